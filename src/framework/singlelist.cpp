/*
 * Keeps the fixed table of the five name lists and the dialogs that add, rename and delete one
 * name. Each entry ties a list type and a menu name to the table and column it edits and to the
 * texts of its dialogs. Lookups return pointers into a function-local static, so they stay valid
 * for the rest of the program. add and rename trim the entered text, and then storeName checks the
 * length and duplicates and writes inside its own transaction. Table and column names come from
 * this table and are written into the SQL; the names themselves are bound as values.
 */
#include "singlelist.h"

#include "schema.h"
#include "sql.h"
#include "tdm.h"
#include "userdialogs.h"

namespace {

const QList<SingleList> &lists()
{
    // Fields in declaration order: type, menu name, table, column, caption, add prompt, edit
    // prompt. Types run from 2 to 6.
    static const QList<SingleList> all = {
        { 2, QStringLiteral("mmPinPai"), QStringLiteral("ZlSpPinPai"), QStringLiteral("SpPinPai"),
            QStringLiteral("商品品牌管理"), QStringLiteral("新增商品品牌"), QStringLiteral("输入新的商品品牌") },
        { 3, QStringLiteral("mmkg"), QStringLiteral("ZlSpKg"), QStringLiteral("SpKg"), QStringLiteral("商品规格管理"),
            QStringLiteral("新增商品规格"), QStringLiteral("输入新的商品规格") },
        { 4, QStringLiteral("mmInOutType"), QStringLiteral("ZlInOutType"), QStringLiteral("ClassName"),
            QStringLiteral("出入库类型管理"), QStringLiteral("新增出入库类型"), QStringLiteral("输入新的出入库类型") },
        { 5, QStringLiteral("mmJZ"), QStringLiteral("ZlJZ"), QStringLiteral("JZ"), QStringLiteral("商品季节管理"),
            QStringLiteral("新增季节"), QStringLiteral("输入新的季节") },
        { 6, QStringLiteral("mmDW"), QStringLiteral("ZlDW"), QStringLiteral("DW"), QStringLiteral("计量单位管理"),
            QStringLiteral("新增计量单位"), QStringLiteral("输入新的单位") },
    };
    return all;
}

// The same words whether the check or the unique key caught the duplicate.
const QString Duplicate = QStringLiteral("系统已存在相同的名称，请重新输入。");

} // namespace

const SingleList *SingleList::byType(int type)
{
    for (const SingleList &l : lists())
        if (l.type == type)
            return &l;
    return nullptr;
}

const SingleList *SingleList::byMenu(const QString &menuName)
{
    for (const SingleList &l : lists())
        if (l.menuName.compare(menuName, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

QStringList SingleList::names(Tdm &dm) const
{
    QStringList out;
    // Ordered by ID, so names come back in the order they were entered.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(column, table));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

bool SingleList::add(Tdm &dm) const
{
    const std::optional<QString> answer = userDialogs().inputText(QStringLiteral("新增记录"), addPrompt);
    // A cancelled dialog or a blank answer writes nothing and shows no message.
    if (!answer || answer->trimmed().isEmpty())
        return false;
    const QString name = answer->trimmed();
    return storeName(dm, name, QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column), { name });
}

bool SingleList::rename(Tdm &dm, const QString &current) const
{
    const std::optional<QString> answer = userDialogs().inputText(QStringLiteral("修改记录"), editPrompt, current);
    if (!answer || answer->trimmed().isEmpty())
        return false;
    const QString name = answer->trimmed();
    // An unchanged name returns before the duplicate check, which would otherwise find the row
    // itself and refuse it.
    if (name == current)
        return false;
    // The row is found by its old name; %2 fills both the SET and the WHERE.
    return storeName(dm, name, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, column), { name, current });
}

bool SingleList::storeName(Tdm &dm, const QString &name, const QString &sql, const QVariantList &values) const
{
    // The length is checked before any database read, so a name that is too long never reaches the
    // table.
    if (const QString tooLong = Schema::tooLongFor(table, column, name); !tooLong.isEmpty()) {
        ShowWarning(tooLong);
        return false;
    }
    // The check gives the message early; the unique key keeps two stations from both succeeding.
    try {
        if (dm.HaveValue(table, column, name)) {
            ShowWarning(Duplicate);
            return false;
        }
        // Its own savepoint, so a clash rolls back only this write inside a larger transaction.
        Transaction t(dm.db(), dm.dialect());
        dm.exec(sql, values);
        t.commit();
    } catch (const DbError &e) {
        // A unique-key clash shows the same words as the early check; any other database error
        // shows its own message.
        if (e.isUniqueViolation())
            ShowWarning(Duplicate);
        else
            ShowError(e.message());
        return false;
    } catch (const LtError &e) {
        ShowError(e.message());
        return false;
    }
    return true;
}

bool SingleList::remove(Tdm &dm, const QString &current) const
{
    if (!AskYesNo(QStringLiteral("确定要删除吗？")))
        return false;
    try {
        // Deletes by name; a failure is shown and the method returns false.
        dm.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, column), { current });
    } catch (const LtError &e) {
        ShowError(e.message());
        return false;
    }
    return true;
}
