/*
 * Turns finance data into the named datasets that the report window prints, and opens that window.
 * A grid's rows are queried again with its list query and order. Named values become a one-row
 * main set. A partner statement becomes a main set of titles and totals plus a detail set whose
 * first row is the opening balance.
 */
#include "financeprint.h"

#include "listmodel.h"
#include "ltgrid.h"
#include "reportbinding.h"
#include "tdm.h"
#include "tfrmreport.h"

#include <QSqlQuery>

namespace FinancePrint {

ReportDataset rowsOf(Tdm &dm, const LtGrid &grid)
{
    // The grid must have a list model; it is dereferenced without a check.
    const ListModel &model = *grid.listModel();
    // Runs the model's list query again in the grid's order, rather than reading the rows the grid
    // already holds.
    QSqlQuery q = dm.exec(ListSql::all(model.listQuery(), model.order()), model.listQuery().values());
    return ReportDataset::fromQuery(ReportBinding::DetailName, q);
}

ReportDataset mainOf(const QVariantMap &values)
{
    // QVariantMap iterates in key order, so the column names from keys() and the values appended
    // below line up one to one.
    ReportDataset main(ReportBinding::MainName, values.keys());
    QVariantList row;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row << it.value();
    main.appendRow(row);
    return main;
}

void datasetsOf(const PartnerStatement::Statement &s, ReportDataset &main, ReportDataset &detail)
{
    // Receivable picks the customer titles and column headings; the payable side picks the
    // supplier ones.
    const bool r = s.side == Ledgers::Side::Receivable;
    main = mainOf({
        {QStringLiteral("Title"), r ? QStringLiteral("客户对账单") : QStringLiteral("供应商对账单")},
        {QStringLiteral("UnitCode"), s.unitCode},
        {QStringLiteral("TheUnit"), s.theUnit},
        {QStringLiteral("BeginDate"), s.from},
        {QStringLiteral("EndDate"), s.to},
        {QStringLiteral("DueTitle"), r ? QStringLiteral("应收金额") : QStringLiteral("应付金额")},
        {QStringLiteral("PaidTitle"), r ? QStringLiteral("收款金额") : QStringLiteral("付款金额")},
        {QStringLiteral("OpenMoney"), QVariant::fromValue(s.opening)},
        {QStringLiteral("DueMoney"), QVariant::fromValue(s.totalDue)},
        {QStringLiteral("PaidMoney"), QVariant::fromValue(s.totalSettled)},
        {QStringLiteral("CloseMoney"), QVariant::fromValue(s.closing)},
    });
    detail = ReportDataset(ReportBinding::DetailName,
                           {QStringLiteral("dDate"), QStringLiteral("BillCode"), QStringLiteral("BillType"),
                            QStringLiteral("Note"), QStringLiteral("DueMoney"), QStringLiteral("PaidMoney"),
                            QStringLiteral("Balance")});
    // The opening row is dated on the period's first day and has no code or amounts; it carries
    // the opening amount as its balance.
    detail.appendRow({s.from, QString(), QStringLiteral("期初余额"), QString(), QVariant(), QVariant(),
                      QVariant::fromValue(s.opening)});
    // Zero due or settled amounts go out as null, so those cells print blank; the balance is
    // always filled.
    for (const PartnerStatement::Line &l : s.lines)
        detail.appendRow({l.date, l.billCode, l.billType, l.note,
                          l.due.isZero() ? QVariant() : QVariant::fromValue(l.due),
                          l.settled.isZero() ? QVariant() : QVariant::fromValue(l.settled),
                          QVariant::fromValue(l.balance)});
}

void show(Tdm &dm, TBillType kind, const ReportDataset &main, const ReportDataset &detail, const QDate &from,
          const QDate &to, QWidget *parent)
{
    TfrmReport report(dm, parent);
    // Both ends are passed as midnight, the end date too, so the report receives the start of the
    // last day as its end.
    report.FBeginDate = from.startOfDay();
    report.FEndDate = to.startOfDay();
    report.ShowReport(kind, main, detail);
}

} // namespace FinancePrint
