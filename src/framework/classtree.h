#pragma once

#include "condition.h"

#include <QList>
#include <QString>
#include <optional>

class Tdm;

// One class of a class tree; MainID 0 stands for the root "所有类别".
struct ClassNode
{
    int mainId = 0;
    int parentId = 0;
    QString name;

    bool isRoot() const { return mainId == 0; }
};

// A class table and the records that point to it by ClassID. Only these three
// exist; table names are never taken from anywhere else.
struct ClassTable
{
    QString classTable;
    QString recordTable;
};

// The rules shared by the class manager pages, the class picker and the trees
// beside the master-data lists. Each edit works on the selected node (nullopt:
// nothing selected), asks for a name where needed, reports in a message box and
// returns whether the table changed; the caller rebuilds its tree afterwards.
namespace ClassTree {

inline const QString RootText = QStringLiteral("所有类别");

// The table by its class-table name; throws LtError for any other name.
const ClassTable &table(const QString &classTable);

// Every class in key order, so a parent always comes before its children.
QList<ClassNode> load(Tdm &dm, const ClassTable &table);

bool addSibling(Tdm &dm, const ClassTable &table, const std::optional<ClassNode> &selected);
bool addChild(Tdm &dm, const ClassTable &table, const std::optional<ClassNode> &selected);
bool rename(Tdm &dm, const ClassTable &table, const std::optional<ClassNode> &selected);
// Asks nothing itself: the page asks before calling.
bool remove(Tdm &dm, const ClassTable &table, const std::optional<ClassNode> &selected);

// The class and every class below it, depth first.
QList<int> descendants(const QList<ClassNode> &classes, int mainId);
// The records of a class and of all classes below it; empty for the root.
Condition filter(Tdm &dm, const ClassTable &table, int mainId, const QString &column = QStringLiteral("ClassID"));

// "12)男装": how a class is shown in edit boxes and returned by the picker.
QString classText(int mainId, const QString &name);
// The key before the first ")"; 0 when there is none.
int classIdOf(const QString &text);

} // namespace ClassTree
