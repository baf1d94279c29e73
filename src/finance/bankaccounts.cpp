/*
 * Builds the account pages' queries over ZlBank and the four kinds of audited money documents, and
 * the account choices a drop-down offers. movements stacks one SELECT per kParts entry with UNION
 * ALL, each naming its type and signing its amount. It wraps the union so filters such as
 * accountFilter apply to the whole. balances adds the opening balance to the stored BankMoney.
 */
#include "bankaccounts.h"

#include "tdm.h"

#include <QSqlQuery>

namespace BankAccounts {

namespace {

struct Part
{
    const char *table;
    const char *type;
    const char *amount;
    int sign;
};

const Part kParts[] = {
    {"SRDJ", "日常收入", "BillMoney", +1},
    {"ZCDJ", "日常支出", "BillMoney", -1},
    {"SXSK", "销售收入", "GetedMoney", +1},
    {"JHFK", "采购支出", "GetedMoney", -1},
};

} // namespace

const QStringList &movementFields()
{
    static const QStringList f{"BillCode", "dDate", "MoveType", "BankID", "BankName", "BankCode", "MoveMoney"};
    return f;
}

const QStringList &movementTitles()
{
    static const QStringList t{"单据编号", "业务日期", "收支类型", "帐户编号", "银行名称", "卡号", "收支金额"};
    return t;
}

ListQuery movements(Tdm &dm, const QDate &from, const QDate &to)
{
    const Dialect &d = dm.dialect();
    QStringList parts;
    ListQuery q;
    for (const Part &p : kParts) {
        Condition c;
        c.dateRange(d, QStringLiteral("dDate"), from, to);
        c.billState(d, QStringLiteral("IsSH"), BillState::Audited);
        const QString amount = QStringLiteral("COALESCE(%1, 0)").arg(QLatin1String(p.amount));
        parts << QStringLiteral("SELECT BillCode, dDate, CAST(? AS VARCHAR(20)) AS MoveType, BankID, BankName, BankCode, "
                                "%1 AS MoveMoney FROM %2")
                         .arg(p.sign < 0 ? QStringLiteral("(0 - %1)").arg(amount) : amount, QLatin1String(p.table))
            + c.whereClause();
        // The type text is bound before the part's condition values because its placeholder in the
        // SELECT list comes before the WHERE clause's. Each part adds one type value, then its own
        // date and audit values.
        q.selectValues << QString::fromUtf8(p.type);
        q.selectValues += c.values;
    }
    q.select = QStringLiteral("SELECT * FROM (%1) BankTable").arg(parts.join(QStringLiteral(" UNION ALL ")));
    return q;
}

Condition accountFilter(int bankId)
{
    return Condition().equals(QStringLiteral("BankID"), bankId);
}

ListQuery balances()
{
    ListQuery q;
    q.select = QStringLiteral("SELECT iID, BankName, BankCode, BankAddr, BankMan, COALESCE(BankMoney, 0) AS BankMoney, "
                              "COALESCE(BankInitMoney, 0) AS BankInitMoney, BankNote, OperMan, InputDate, LastDate, "
                              "(COALESCE(BankMoney, 0) + COALESCE(BankInitMoney, 0)) AS BMoney FROM ZlBank");
    return q;
}

QStringList choices(Tdm &dm)
{
    QStringList out;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT iID, BankName, BankCode FROM ZlBank ORDER BY iID"));
    while (q.next())
        out << QStringLiteral("%1)%2)%3").arg(q.value(0).toString(), q.value(1).toString().trimmed(),
                                              q.value(2).toString().trimmed());
    return out;
}

int idOf(const QString &choice)
{
    // Takes the text before the first ')': "12)Main)6222" gives 12, and a text with no number
    // before it gives 0.
    return choice.section(QLatin1Char(')'), 0, 0).trimmed().toInt();
}

} // namespace BankAccounts
