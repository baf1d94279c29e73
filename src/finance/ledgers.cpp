/*
 * Builds the statement, ledger and aging queries for the receivable or payable side from one union
 * of items. items turns each Part of the side into a SELECT over its table with the same columns,
 * negating a return's amounts and marking each row settled or not. It returns the SQL with its
 * values in placeholder order. statement lists that union, ledger sums it per partner, and aging
 * sorts its open amounts by age. itemKindOf maps a number's prefix back to its kind of row.
 */
#include "ledgers.h"

#include "tdm.h"

namespace Ledgers {

namespace {

struct Part
{
    const char *table;
    const char *man;
    const char *note;
    const char *type;
    int sign;        // -1: a return, its amounts shown negated
    bool opening;    // a row of ZlInitMoney
};

const Part kReceivable[] = {
    {"SXCH", "SXMan", "SxNote", "销售出货单", +1, false},
    {"SXTH", "SXMan", "SxNote", "销售退货单", -1, false},
    {"ZlInitMoney", "InMan", "InNote", "期初应收", +1, true},
};

const Part kPayable[] = {
    {"CKJH", "JhMan", "JhNote", "采购入库单", +1, false},
    {"CKTH", "ThMan", "ThNote", "采购退货单", -1, false},
    {"ZlInitMoney", "InMan", "InNote", "期初应付", +1, true},
};

const QString Settled = QStringLiteral("已结算");
const QString Unsettled = QStringLiteral("未结算");

// Settled: what was settled reaches the amount due, both as stored (a return's own
// positive amounts; a negative opening balance is settled downwards).
QString settledSql(const Dialect &d, const QString &due, const QString &geted)
{
    const QString dd = d.money(due), g = d.money(geted);
    return QStringLiteral("((%1 >= 0 AND %2 >= %1) OR (%1 < 0 AND %2 <= %1))").arg(dd, g);
}

QString negated(const QString &expr, int sign)
{
    return sign < 0 ? QStringLiteral("(0 - %1)").arg(expr) : expr;
}

} // namespace

const QStringList &stateChoices()
{
    static const QStringList c{"统计全部", "统计未结算", "统计已结算"};
    return c;
}

SettleState stateOf(const QString &choice)
{
    const int i = stateChoices().indexOf(choice);
    // A text not in the list (index -1) counts as All.
    return i == 1 ? SettleState::Unsettled : i == 2 ? SettleState::Settled : SettleState::All;
}

const QStringList &statementFields()
{
    static const QStringList f{"BillCode", "dDate", "Man", "BillType", "UnitCode", "TheUnit", "DBillCode", "FpCode",
                               "BillMoney", "NotGetMoney", "YMoney", "GetedMoney", "NoGetMoney", "SettleState",
                               "OperMan", "SHMan", "Note"};
    return f;
}

QStringList statementTitles(Side side)
{
    return {"单据编号", "业务日期", "经手人", "单据类型", "往来单位简码", "往来单位", "订单号", "发票号码",
            "单据金额", "优惠金额", side == Side::Receivable ? "本单应收" : "本单应付", "已结算金额",
            "未结算金额", "结算状态", "操作员", "审核人", "摘要说明"};
}

Condition items(Tdm &dm, Side side, const Filter &f, bool withPeriodStart)
{
    const Dialect &d = dm.dialect();
    Condition out;
    QStringList parts;
    for (const Part &p : side == Side::Receivable ? kReceivable : kPayable) {
        const QString bill = QStringLiteral("COALESCE(h.BillMoney, 0)");
        // ZlInitMoney rows have no discount, so theirs is 0 and the amount due is the whole
        // BillMoney.
        const QString discount = p.opening ? QStringLiteral("0") : QStringLiteral("COALESCE(h.NotGetMoney, 0)");
        const QString due = QStringLiteral("(%1 - %2)").arg(bill, discount);
        const QString geted = QStringLiteral("COALESCE(h.GetedMoney, 0)");
        const QString open = QStringLiteral("(%1 - %2)").arg(due, geted);
        // Example, a return with BillMoney 100, NotGetMoney 10 and GetedMoney 90: due is 90 and
        // settled is true. Shown negated, it has BillMoney -100, YMoney -90 and NoGetMoney 0.
        const QString settled = settledSql(d, due, geted);

        Condition c;
        c.billState(d, QStringLiteral("h.IsSH"), BillState::Audited);
        // ZlInitMoney holds both sides, so its rows are kept to BillType 1 for receivables and 2
        // for payables, the values of InitMoney::Type.
        if (p.opening)
            c.equals(QStringLiteral("h.BillType"), side == Side::Receivable ? 1 : 2);
        if (withPeriodStart)
            c.dateRange(d, QStringLiteral("h.dDate"), f.from, f.to);
        else
            c.andWhere(QStringLiteral("h.dDate < ?"), {QDateTime(f.to.addDays(1), QTime(0, 0))});
        if (!f.unitCode.isEmpty())
            c.equals(QStringLiteral("h.UnitCode"), f.unitCode);
        if (!f.man.isEmpty())
            c.equals(QStringLiteral("h.") + QLatin1String(p.man), f.man);
        // The same settled expression decides this filter and the row's SettleState text, so the
        // two agree.
        if (f.state == SettleState::Settled)
            c.andWhere(settled);
        else if (f.state == SettleState::Unsettled)
            c.andWhere(QStringLiteral("NOT ") + settled);

        const QString empty = QStringLiteral("CAST('' AS VARCHAR(255))");
        parts << QStringLiteral("SELECT h.BillCode AS BillCode, h.dDate AS dDate, h.%1 AS Man, "
                                "CAST(? AS VARCHAR(20)) AS BillType, h.UnitCode AS UnitCode, h.TheUnit AS TheUnit, "
                                "%2 AS DBillCode, %3 AS FpCode, %4 AS BillMoney, %5 AS NotGetMoney, %6 AS YMoney, "
                                "%7 AS GetedMoney, %8 AS NoGetMoney, CASE WHEN %9 THEN ? ELSE ? END AS SettleState, "
                                "h.OperMan AS OperMan, h.SHMan AS SHMan, h.%10 AS Note FROM %11 h")
                         .arg(QLatin1String(p.man), p.opening ? empty : QStringLiteral("h.DBillCode"),
                              p.opening ? empty : QStringLiteral("h.FpCode"), negated(bill, p.sign),
                              negated(discount, p.sign), negated(due, p.sign), negated(geted, p.sign),
                              negated(open, p.sign), settled, QLatin1String(p.note), QLatin1String(p.table))
            + c.whereClause();
        // The type text and the two state words are bound before the condition values, because
        // their placeholders sit in the SELECT list and CASE, ahead of the WHERE clause.
        out.values << QString::fromUtf8(p.type) << Settled << Unsettled;
        out.values += c.values;
    }
    out.sql = parts.join(QStringLiteral(" UNION ALL "));
    return out;
}

ListQuery statement(Tdm &dm, Side side, const Filter &filter)
{
    const Condition c = items(dm, side, filter);
    ListQuery q;
    q.select = QStringLiteral("SELECT * FROM (%1) st").arg(c.sql);
    q.selectValues = c.values;
    return q;
}

const QStringList &ledgerFields()
{
    static const QStringList f{"UnitCode", "TheUnit", "BillMoney", "NotGetMoney", "YMoney", "GetedMoney", "NoGetMoney"};
    return f;
}

QStringList ledgerTitles(Side side)
{
    const bool r = side == Side::Receivable;
    return {"往来单位编码", "往来单位名称", "单据总金额", "优惠总金额", r ? "应收款总金额" : "应付款总金额",
            r ? "已收款总金额" : "已付款总金额", r ? "本期应收余额" : "本期应付余额"};
}

ListQuery ledger(Tdm &dm, Side side, const Filter &filter)
{
    Filter f = filter;
    // The ledger covers every partner and employee; only the dates and the state filter narrow it.
    f.unitCode.clear();
    f.man.clear();
    const Condition c = items(dm, side, f);
    ListQuery q;
    q.select = QStringLiteral("SELECT UnitCode, TheUnit, SUM(BillMoney) AS BillMoney, SUM(NotGetMoney) AS NotGetMoney, "
                              "SUM(YMoney) AS YMoney, SUM(GetedMoney) AS GetedMoney, SUM(NoGetMoney) AS NoGetMoney "
                              "FROM (%1) st")
                   .arg(c.sql);
    q.selectValues = c.values;
    q.tail = QStringLiteral("GROUP BY UnitCode, TheUnit");
    return q;
}

const QStringList &agingFields()
{
    static const QStringList f{"UnitCode", "TheUnit", "Days30", "Days60", "Days90", "DaysOver", "NoGetMoney"};
    return f;
}

const QStringList &agingTitles()
{
    static const QStringList t{"往来单位编码", "往来单位名称", "0-30天", "31-60天", "61-90天", "90天以上", "未结算合计"};
    return t;
}

ListQuery aging(Tdm &dm, Side side, const QDate &asOf, const QString &unitCode, const QString &man)
{
    Filter f;
    f.to = asOf;
    f.unitCode = unitCode;
    f.man = man;
    const Condition c = items(dm, side, f, false);
    // A document dated on or after the day `n` days before asOf is at most n days old.
    const auto since = [&](int days) { return QVariant(QDateTime(asOf.addDays(-days), QTime(0, 0))); };
    ListQuery q;
    q.select = QStringLiteral("SELECT UnitCode, TheUnit, "
                              "SUM(CASE WHEN dDate >= ? THEN NoGetMoney ELSE 0 END) AS Days30, "
                              "SUM(CASE WHEN dDate < ? AND dDate >= ? THEN NoGetMoney ELSE 0 END) AS Days60, "
                              "SUM(CASE WHEN dDate < ? AND dDate >= ? THEN NoGetMoney ELSE 0 END) AS Days90, "
                              "SUM(CASE WHEN dDate < ? THEN NoGetMoney ELSE 0 END) AS DaysOver, "
                              "SUM(NoGetMoney) AS NoGetMoney FROM (%1) st")
                   .arg(c.sql);
    // The six bounds go in the order of the CASE placeholders, all before the items' own values,
    // since the outer SELECT's placeholders come first. A document 45 days before asOf is before
    // since(30) and on or after since(60), so it falls in Days60.
    q.selectValues << since(30) << since(30) << since(60) << since(60) << since(90) << since(90);
    q.selectValues += c.values;
    // The HAVING compares the summed open amount in the dialect's money form. Partners with a
    // negative total stay listed; only a zero total drops them.
    q.tail = QStringLiteral("GROUP BY UnitCode, TheUnit HAVING %1 <> 0").arg(dm.dialect().money(QStringLiteral("SUM(NoGetMoney)")));
    return q;
}

ItemKind itemKindOf(Side side, const QString &billCode)
{
    // Only the first two letters count, upper-cased. "st.0001" on the receivable side is a Return,
    // while a YS number on the payable side is None.
    const QString p = billCode.trimmed().left(2).toUpper();
    const bool r = side == Side::Receivable;
    if (p == (r ? QLatin1String("SX") : QLatin1String("JH")))
        return ItemKind::Issue;
    if (p == (r ? QLatin1String("ST") : QLatin1String("TH")))
        return ItemKind::Return;
    if (p == (r ? QLatin1String("YS") : QLatin1String("YF")))
        return ItemKind::Opening;
    return ItemKind::None;
}

} // namespace Ledgers
