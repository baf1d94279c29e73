#pragma once

#include <QString>
#include <optional>

class Tdm;

// What the operator list and the operator dialog read.
namespace UserManager {

// The list of operators: code, name, state as "使用"/"停用" (UseStateText) and note.
QString listSql();

// An operator as the dialog shows him in edit mode.
struct StoredOperator
{
    QString code;
    QString name;
    bool inUse = true; // UseState 1
    QString note;
};
// Nothing when there is no operator with the code; throws DbError.
std::optional<StoredOperator> load(const Tdm &dm, const QString &code);

} // namespace UserManager
