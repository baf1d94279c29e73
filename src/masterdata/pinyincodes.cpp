/*
 * Derives pinyin-initial codes from names and writes them back: refresh reads every selected code
 * and name first, then updates each row's IMCode inside one transaction and commits.
 */
#include "pinyincodes.h"

#include "imcode.h"
#include "listquery.h"
#include "sql.h"
#include "tdm.h"

namespace PinyinCodes {

QString of(const QString &name)
{
    return IMCode::GetPinyinInitials(name, IMCode::UnknownAsQuestion, Width);
}

int refresh(const Tdm &dm, const QString &table, const QString &codeField, const QString &nameField,
    const ListQuery &list)
{
    QList<QPair<QString, QString>> rows;
    QSqlQuery q = dm.exec(ListSql::rows(list, { codeField, nameField }), list.values());
    while (q.next())
        rows.append({ q.value(0).toString(), of(q.value(1).toString()) });
    // The table and code column go through Condition::checkedColumn; the new code binds before the
    // record code, matching the placeholders' order.
    Transaction t(dm.db(), dm.dialect());
    const QString sql = QStringLiteral("UPDATE %1 SET IMCode = ? WHERE %2 = ?")
                            .arg(Condition::checkedColumn(table), Condition::checkedColumn(codeField));
    for (const auto &[code, im] : rows)
        dm.exec(sql, { im, code });
    t.commit();
    return int(rows.size());
}

} // namespace PinyinCodes
