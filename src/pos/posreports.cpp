#include "posreports.h"

#include "dialect.h"

namespace PosReports {

ListQuery billList()
{
    ListQuery q;
    q.select = QStringLiteral("SELECT * FROM SXPOS");
    return q;
}

ListQuery day(const Dialect &d, const QDate &from, const QDate &to)
{
    ListQuery q;
    q.select = QStringLiteral("SELECT a.dDate AS dDate, SUM(b.SpQty) AS SpQty, SUM(b.SpMoney) AS SpMoney "
                              "FROM SXPOS a LEFT JOIN SXPOS_2 b ON a.BillCode = b.BillCode");
    q.own.dateRange(d, QStringLiteral("a.dDate"), from, to);
    q.own.andWhere(QStringLiteral("a.IsSH = %1").arg(d.boolLiteral(true)));
    q.tail = QStringLiteral(" GROUP BY a.dDate");
    return q;
}

ListQuery month(const Dialect &d, const QDate &from, const QDate &to)
{
    ListQuery q;
    const QString m = d.monthOf(QStringLiteral("a.dDate"));
    q.select = QStringLiteral("SELECT %1 AS YearMonth, SUM(b.SpQty) AS SpQty, SUM(b.SpMoney) AS SpMoney "
                              "FROM SXPOS a JOIN SXPOS_2 b ON b.BillCode = a.BillCode")
                   .arg(m);
    q.own.dateRange(d, QStringLiteral("a.dDate"), from, to);
    q.own.andWhere(QStringLiteral("a.IsSH = %1").arg(d.boolLiteral(true)));
    q.tail = QStringLiteral(" GROUP BY %1").arg(m);
    return q;
}

ListQuery detail(const Dialect &d, const QDate &from, const QDate &to, BillState state)
{
    ListQuery q;
    q.select = QStringLiteral(
        "SELECT a.BillCode AS BillCode, a.dDate AS dDate, a.UnitCode AS UnitCode, a.TheUnit AS TheUnit, "
        "a.SXMan AS SXMan, a.IsSH AS IsSH, b.SpCode AS SpCode, b.SpName AS SpName, b.SpKg AS SpKg, "
        "b.SpColor AS SpColor, b.SpSize AS SpSize, b.SpSn AS SpSn, b.SpDw AS SpDw, b.SpQty AS SpQty, "
        "b.SpPrice AS SpPrice, b.JK AS JK, b.JKPrice AS JKPrice, b.SpMoney AS SpMoney, b.SpNote AS SpNote "
        "FROM SXPOS a JOIN SXPOS_2 b ON b.BillCode = a.BillCode");
    q.own.dateRange(d, QStringLiteral("a.dDate"), from, to);
    q.own.billState(d, QStringLiteral("a.IsSH"), state);
    return q;
}

const QStringList &periods()
{
    static const QStringList list{QStringLiteral("本月"), QStringLiteral("上月"), QStringLiteral("下月"),
                                  QStringLiteral("近2月"), QStringLiteral("近6月"), QStringLiteral("今年"),
                                  QStringLiteral("上半年"), QStringLiteral("下半年")};
    return list;
}

std::pair<QDate, QDate> period(const QString &name, const QDate &today, const QDate &end)
{
    const auto first = [](const QDate &d) { return QDate(d.year(), d.month(), 1); };
    const auto last = [](const QDate &d) { return QDate(d.year(), d.month(), d.daysInMonth()); };
    const int y = today.year();
    if (name == QStringLiteral("上月")) {
        const QDate m = first(end).addMonths(-1);
        return {m, last(m)};
    }
    if (name == QStringLiteral("下月")) {
        const QDate m = first(end).addMonths(1);
        return {m, last(m)};
    }
    if (name == QStringLiteral("近2月"))
        return {first(today).addMonths(-1), last(today)};
    if (name == QStringLiteral("近6月"))
        return {first(today).addMonths(-5), last(today)};
    if (name == QStringLiteral("今年"))
        return {QDate(y, 1, 1), QDate(y, 12, 31)};
    if (name == QStringLiteral("上半年"))
        return {QDate(y, 1, 1), QDate(y, 6, 30)};
    if (name == QStringLiteral("下半年"))
        return {QDate(y, 7, 1), QDate(y, 12, 31)};
    return {first(today), last(today)};
}

} // namespace PosReports
