/*
 * Edits and reads the three class trees. The edit routines check the selected node, ask through
 * userDialogs, run one statement through Tdm and report in a message box. descendants and filter
 * turn a class into its subtree keys and a Condition over them. Table names are written into the
 * SQL text and come from the fixed list in table().
 */
#include "classtree.h"

#include "lterror.h"
#include "schema.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QHash>

namespace ClassTree {

namespace {

const QString AddTitle = QStringLiteral("增加分类");
const QString AddPrompt = QStringLiteral("请输入该级别下不同名称的分类：");

// LIMIT 1 stops at the first matching row; only the key is bound, while both names are pasted into
// the text.
bool exists(Tdm &dm, const QString &table, const QString &column, int key)
{
    return dm.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table, column), { key }).isValid();
}

// A cancelled or blank answer returns false without a message. The trimmed name is checked against
// the ClassName length by Schema::tooLongFor, whose non-empty text is the warning. An LtError from
// the insert is shown and counts as no change.
bool insertClass(Tdm &dm, const ClassTable &table, int parentId)
{
    const std::optional<QString> answer = userDialogs().inputText(AddTitle, AddPrompt);
    if (!answer || answer->trimmed().isEmpty())
        return false;
    if (const QString tooLong = Schema::tooLongFor(table.classTable, QStringLiteral("ClassName"), answer->trimmed());
        !tooLong.isEmpty()) {
        ShowWarning(tooLong);
        return false;
    }
    try {
        dm.exec(QStringLiteral("INSERT INTO %1 (ParentID, ClassName) VALUES (?, ?)").arg(table.classTable),
            { parentId, answer->trimmed() });
    } catch (const LtError &e) {
        ShowError(QStringLiteral("保存失败：") + e.message());
        return false;
    }
    ShowInfo(QStringLiteral("保存成功。"));
    return true;
}

void collect(const QHash<int, QList<int>> &children, int mainId, QList<int> &out)
{
    // A class edited by hand into its own ancestor must not loop forever.
    if (out.contains(mainId))
        return;
    out << mainId;
    for (int child : children.value(mainId))
        collect(children, child, out);
}

} // namespace

// Matched without regard to case; the returned reference points into a function-local static list
// and stays valid for the life of the program.
const ClassTable &table(const QString &classTable)
{
    static const QList<ClassTable> tables = {
        { QStringLiteral("ZlSpClass"), QStringLiteral("ZlSpInfo") },
        { QStringLiteral("ZlCustomClass"), QStringLiteral("ZlCustom") },
        { QStringLiteral("ZlEmployeeClass"), QStringLiteral("ZlEmployee") },
    };
    for (const ClassTable &t : tables)
        if (t.classTable.compare(classTable, Qt::CaseInsensitive) == 0)
            return t;
    throw LtError(QStringLiteral("没有这个分类表：%1").arg(classTable));
}

QList<ClassNode> load(Tdm &dm, const ClassTable &table)
{
    QList<ClassNode> out;
    QSqlQuery q
        = dm.exec(QStringLiteral("SELECT MainID, ParentID, ClassName FROM %1 ORDER BY MainID").arg(table.classTable));
    while (q.next())
        out.append({ q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString() });
    return out;
}

// The root has no parent row, so a sibling of it is refused; the new class takes the selected
// node's parentId.
bool addSibling(Tdm &dm, const ClassTable &table, const std::optional<ClassNode> &selected)
{
    if (!selected) {
        ShowInfo(QStringLiteral("请选中一个同级的分类。"));
        return false;
    }
    if (selected->isRoot()) {
        ShowInfo(QStringLiteral("当前选中的已是项级分类。。。请新增下级分类"));
        return false;
    }
    return insertClass(dm, table, selected->parentId);
}

// The root is allowed here: its mainId 0 becomes the new class's ParentID, making a top-level
// class.
bool addChild(Tdm &dm, const ClassTable &table, const std::optional<ClassNode> &selected)
{
    if (!selected) {
        ShowInfo(QStringLiteral("请选中一个分类。"));
        return false;
    }
    return insertClass(dm, table, selected->mainId);
}

bool rename(Tdm &dm, const ClassTable &table, const std::optional<ClassNode> &selected)
{
    if (!selected) {
        ShowInfo(QStringLiteral("请选择一个要修改的分类"));
        return false;
    }
    if (selected->isRoot()) {
        ShowInfo(QStringLiteral("顶级分类，不能修改。。。"));
        return false;
    }
    const std::optional<QString> answer
        = userDialogs().inputText(QStringLiteral("分类修改"), QStringLiteral("请输入分类名称："), selected->name);
    if (!answer)
        return false;
    const QString name = answer->trimmed();
    // A blank or unchanged name returns false without a message and without touching the table.
    if (name.isEmpty() || name == selected->name)
        return false;
    if (const QString tooLong = Schema::tooLongFor(table.classTable, QStringLiteral("ClassName"), name);
        !tooLong.isEmpty()) {
        ShowWarning(tooLong);
        return false;
    }
    try {
        dm.exec(QStringLiteral("UPDATE %1 SET ClassName = ? WHERE MainID = ?").arg(table.classTable),
            { name, selected->mainId });
    } catch (const LtError &e) {
        ShowError(QStringLiteral("保存失败：") + e.message());
        return false;
    }
    ShowInfo(QStringLiteral("修改成功"));
    return true;
}

bool remove(Tdm &dm, const ClassTable &table, const std::optional<ClassNode> &selected)
{
    if (!selected) {
        ShowInfo(QStringLiteral("请选中一个待删除的分类。"));
        return false;
    }
    if (selected->isRoot()) {
        ShowInfo(QStringLiteral("顶级分类不能删除。"));
        return false;
    }
    // Child classes are checked before records, so a class with both reports its subclasses; a
    // failure in either check or the DELETE shows as a delete failure.
    try {
        if (exists(dm, table.classTable, QStringLiteral("ParentID"), selected->mainId)) {
            ShowInfo(QStringLiteral("该类别下有子类，请删除子类再删除该类别。"));
            return false;
        }
        if (exists(dm, table.recordTable, QStringLiteral("ClassID"), selected->mainId)) {
            ShowInfo(QStringLiteral("该类别已经被相关的资料表引用，请删除相关的资料。"));
            return false;
        }
        dm.exec(QStringLiteral("DELETE FROM %1 WHERE MainID = ?").arg(table.classTable), { selected->mainId });
    } catch (const LtError &e) {
        ShowError(QStringLiteral("删除失败：") + e.message());
        return false;
    }
    ShowInfo(QStringLiteral("删除成功。"));
    return true;
}

// Groups keys by parent, then walks from mainId. Example: classes 1 (parent 0), 2 (parent 1), 3
// (parent 2), 4 (parent 1) give children 1→[2,4], 2→[3], so descendants(classes, 1) returns [1, 2,
// 3, 4].
QList<int> descendants(const QList<ClassNode> &classes, int mainId)
{
    QHash<int, QList<int>> children;
    for (const ClassNode &c : classes)
        children[c.parentId].append(c.mainId);
    QList<int> out;
    collect(children, mainId, out);
    return out;
}

Condition filter(Tdm &dm, const ClassTable &table, int mainId, const QString &column)
{
    Condition c;
    if (mainId == 0)
        return c;
    // The list always holds mainId itself, so the IN list has at least one placeholder; the tree
    // is read afresh on each call.
    const QList<int> keys = descendants(load(dm, table), mainId);
    QStringList marks;
    QVariantList values;
    for (int key : keys) {
        marks << QStringLiteral("?");
        values << key;
    }
    c.andWhere(
        Condition::checkedColumn(column) + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + ')', values);
    return c;
}

QString classText(int mainId, const QString &name)
{
    return QString::number(mainId) + QLatin1Char(')') + name;
}

// Example: "12)男装" gives 12; text without ")" gives 0, and so does text whose part before it is
// not a number, as toInt then fails.
int classIdOf(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1Char(')'));
    return at < 0 ? 0 : text.left(at).trimmed().toInt();
}

} // namespace ClassTree
