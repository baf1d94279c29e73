/*
 * Shows one side's ledger for a date range, with an optional settlement-state filter, and prints
 * it. The constructor keeps the side and sets the period to the current month. It builds the
 * columns from the field and title lists in Ledgers and adds a state check box with its drop-down
 * under the dates. Count runs RefreshRecord, which builds the query from filter() and opens it.
 * Print passes the grid's rows and the two dates to FinancePrint.
 */
#include "tfrmledger.h"

#include "financeprint.h"
#include "lterror.h"
#include "ltgrid.h"
#include "userdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLedgerPage::TfrmLedgerPage(Tdm &dm, Ledgers::Side side, QWidget *parent)
    : TfrmBaseQueryLeftManager(dm, side == Ledgers::Side::Receivable ? QStringLiteral("frmYsSum") : QStringLiteral("frmYfSum"),
                               side == Ledgers::Side::Receivable ? QStringLiteral("应收客户账款总帐")
                                                                 : QStringLiteral("应付供应商账款总帐"),
                               parent)
    , m_side(side)
{
    const bool r = side == Ledgers::Side::Receivable;
    setRightsKey(r ? QStringLiteral("mmYsSum") : QStringLiteral("mmYfSum"));
    setButtonShown(QStringLiteral("btnView"), false);
    const QDate today = QDate::currentDate();
    // The default period is the whole current month. For example, any day in April gives the 1st
    // to the 30th.
    dDate1->setDate(QDate(today.year(), today.month(), 1));
    dDate2->setDate(QDate(today.year(), today.month(), today.daysInMonth()));

    GridColumns columns;
    const QStringList &fields = Ledgers::ledgerFields();
    const QStringList titles = Ledgers::ledgerTitles(side);
    // Fields and titles are paired by index. The first two columns are text, the second one 160
    // wide. Every column from the third on is money.
    for (int i = 0; i < fields.size(); ++i)
        columns << GridColumn(fields.at(i), titles.at(i), i >= 2 ? ColumnKind::Money : ColumnKind::Text, i == 1 ? 160 : 100);
    setColumns(columns);
    setDefaultOrder(QStringLiteral("UnitCode"));
    // Every title from the third on is summed, so the sums follow the money columns whatever their
    // number.
    QStringList sums = titles.mid(2);
    DBGridEhSum(sums.join(QLatin1Char(',')));

    auto *box = qobject_cast<QVBoxLayout *>(tsLeft->layout());
    auto *filters = new QGridLayout;
    btnState = new QCheckBox(QStringLiteral("结算状态"), tsLeft);
    btnState->setObjectName(QStringLiteral("btnState"));
    cbbState = new QComboBox(tsLeft);
    cbbState->setObjectName(QStringLiteral("cbbState"));
    cbbState->addItems(Ledgers::stateChoices());
    // The drop-down starts disabled to match the unchecked box. filter() reads it only while the
    // box is checked.
    cbbState->setEnabled(false);
    connect(btnState, &QCheckBox::toggled, cbbState, &QWidget::setEnabled);
    filters->addWidget(btnState, 0, 0);
    filters->addWidget(cbbState, 0, 1);
    filters->setColumnStretch(1, 1);
    // Index 1 in the left panel's layout places the filters directly after its first item.
    box->insertLayout(1, filters);

    connect(btnCount, &QPushButton::clicked, this, [this] { guarded([this] { RefreshRecord(); }); });
}

Ledgers::Filter TfrmLedgerPage::filter() const
{
    Ledgers::Filter f;
    f.from = dDate1->date();
    f.to = dDate2->date();
    // With the box unchecked, state keeps its default, so the query does not narrow by settlement
    // state.
    if (btnState->isChecked())
        f.state = Ledgers::stateOf(cbbState->currentText());
    return f;
}

void TfrmLedgerPage::RefreshRecord()
{
    const ListQuery q = Ledgers::ledger(dm(), m_side, filter());
    setListQuery(q);
    // If the query fails, the grid is closed so no rows from an earlier count stay on screen. The
    // side's own message is put before the error text.
    try {
        openList({});
    } catch (const LtError &e) {
        m_grid->close();
        ShowError((m_side == Ledgers::Side::Receivable ? QStringLiteral("统计应收客户账款总帐发生错误：")
                                                       : QStringLiteral("统计应付供应商账款总帐发生错误："))
                  + e.message());
    }
}

void TfrmLedgerPage::PrintRecord()
{
    FinancePrint::show(dm(), m_side == Ledgers::Side::Receivable ? btYsSum : btYfSum,
                       FinancePrint::mainOf({{QStringLiteral("Title"), windowTitle()}}), FinancePrint::rowsOf(dm(), *m_grid),
                       dDate1->date(), dDate2->date(), this);
}

TfrmYsSum::TfrmYsSum(Tdm &dm, QWidget *parent)
    : TfrmLedgerPage(dm, Ledgers::Side::Receivable, parent)
{ }

TfrmYfSum::TfrmYfSum(Tdm &dm, QWidget *parent)
    : TfrmLedgerPage(dm, Ledgers::Side::Payable, parent)
{ }
