#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Tdm;

// Clearing of data tables ("系统初始化\清除所有系统数据"): a fixed list of tables,
// each cleared on its own when the operator ticked it.
namespace InitSys {

struct Row
{
    QString table;
    QString description;
};
// The rows in the order the window lists them; ZlSpClass is there twice, under two descriptions.
const QList<Row> &rows();

// What goes with a row's table: its line table first where it has one (document
// headers, goods), then the table itself. Names as the schema spells them.
QStringList tablesOf(const QString &table);

enum class Status { None, Cleared, Failed };
QString statusText(Status status); // "", "已清除", "已失败"

// Empties the tables of one row in one transaction; throws DbError.
void clear(Tdm &dm, const QString &table);

inline const QString MenuName = QStringLiteral("mmClean");
inline const QString MenuCaption = QStringLiteral("系统状态初始化管理");

// Clears every ticked row in list order, after the menu right is checked (LtError); a row that fails is rolled back and the
// run goes on with the next one. `done` is told each row's outcome as it comes.
QList<Status> run(Tdm &dm, const QList<bool> &ticked, const std::function<void(int row, Status)> &done = {});

namespace Text {
inline const QString Ask = QStringLiteral(
    "是否真的要执行系统初始化\\清除所有系统数据操作，系统初始化后，数据将不能再恢复，继续吗？");
inline const QString NoneTicked = QStringLiteral("至少要选中列表中的一个项目。");
} // namespace Text

} // namespace InitSys
