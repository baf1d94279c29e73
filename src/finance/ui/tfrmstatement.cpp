/*
 * Shows one side's statement: the period's items, filtered by partner, handler and settlement
 * state, with an aging tab beside it. The constructor keeps the side, sets the period to the
 * current month and builds both grids and the filter boxes. It then moves the statement grid into
 * a tab widget whose second tab holds the aging grid with its print and export buttons. Count runs
 * RefreshRecord, which opens the statement from filter() and, only when that works, RefreshAging.
 * View opens the document behind a row, and the partner button builds and prints one partner's
 * statement for the period.
 */
#include "tfrmstatement.h"

#include "billeditors.h"
#include "financeprint.h"
#include "lterror.h"
#include "ltgrid.h"
#include "partnerstatement.h"
#include "pickercombobox.h"
#include "tdm.h"
#include "tfrmeditinitmoney.h"
#include "tfrmselectcustom.h"
#include "tfrmselectemp.h"
#include "userdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fields and titles are paired by index. Fields 8 to 12 are money, dDate is a date and the rest
// are text. BillCode is 160 wide, TheUnit 140 and every other column 90.
GridColumns statementColumns(Ledgers::Side side)
{
    const QStringList &fields = Ledgers::statementFields();
    const QStringList titles = Ledgers::statementTitles(side);
    GridColumns out;
    for (int i = 0; i < fields.size(); ++i) {
        const QString &f = fields.at(i);
        const bool money = i >= 8 && i <= 12;
        out << GridColumn(f, titles.at(i),
                          money ? ColumnKind::Money : f == QLatin1String("dDate") ? ColumnKind::Date : ColumnKind::Text,
                          // A document number ("SX.20261213-00001") is read whole.
                          f == QLatin1String("BillCode") ? 160 : f == QLatin1String("TheUnit") ? 140 : 90);
    }
    return out;
}

// The first two aging columns are text, the second one 160 wide. Every later column is money and
// 100 wide.
GridColumns agingColumns()
{
    GridColumns out;
    const QStringList &fields = Ledgers::agingFields();
    for (int i = 0; i < fields.size(); ++i)
        out << GridColumn(fields.at(i), Ledgers::agingTitles().at(i), i >= 2 ? ColumnKind::Money : ColumnKind::Text,
                          i == 1 ? 160 : 100);
    return out;
}

} // namespace

// The side picks each string: frmYsGetCount and mmYSCount for receivable, frmYfPayCount and
// mmYfCount for payable.
TfrmStatementPage::TfrmStatementPage(Tdm &dm, Ledgers::Side side, QWidget *parent)
    : TfrmBaseQueryLeftManager(dm, side == Ledgers::Side::Receivable ? QStringLiteral("frmYsGetCount") : QStringLiteral("frmYfPayCount"),
                               side == Ledgers::Side::Receivable ? QStringLiteral("应收往来账款对账单")
                                                                 : QStringLiteral("应付往来账款对账单"),
                               parent)
    , m_side(side)
{
    const bool r = side == Ledgers::Side::Receivable;
    setRightsKey(r ? QStringLiteral("mmYSCount") : QStringLiteral("mmYfCount"));
    const QDate today = QDate::currentDate();
    dDate1->setDate(QDate(today.year(), today.month(), 1));
    dDate2->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    setColumns(statementColumns(side));
    setKeyFields({QStringLiteral("BillCode")});
    // The summed columns are named by caption. Only the third caption, the bill's own receivable
    // or payable amount, changes with the side.
    DBGridEhSum(r ? QStringLiteral("单据金额,优惠金额,本单应收,已结算金额,未结算金额")
                  : QStringLiteral("单据金额,优惠金额,本单应付,已结算金额,未结算金额"));

    // The filters under the dates: each box enables its drop-down.
    auto *box = qobject_cast<QVBoxLayout *>(tsLeft->layout());
    auto *filters = new QGridLayout;
    // Puts a new check box in column 0 of the given row and the drop-down in column 1. The
    // drop-down starts disabled to match the unchecked box. filter() reads a drop-down only while
    // its box is checked.
    const auto check = [&](int row, const char *name, const char *caption, QWidget *combo) {
        auto *c = new QCheckBox(QString::fromUtf8(caption), tsLeft);
        c->setObjectName(QString::fromLatin1(name));
        combo->setEnabled(false);
        connect(c, &QCheckBox::toggled, combo, &QWidget::setEnabled);
        filters->addWidget(c, row, 0);
        filters->addWidget(combo, row, 1);
        return c;
    };
    cbbUnit = new PickerComboBox(tsLeft);
    cbbUnit->setObjectName(QStringLiteral("cbbUnit"));
    // The pickers' exec results are not checked, so the returned code stands as the picker leaves
    // it.
    cbbUnit->setPicker([this] {
        TfrmSelectCustom picker(this->dm(), this);
        picker.exec();
        return picker.GetCusCode();
    });
    cbbMan = new PickerComboBox(tsLeft);
    cbbMan->setObjectName(QStringLiteral("cbbMan"));
    cbbMan->setPicker([this] {
        TfrmSelectEmp picker(this->dm(), this);
        picker.exec();
        return picker.GetEmpCode();
    });
    cbbState = new QComboBox(tsLeft);
    cbbState->setObjectName(QStringLiteral("cbbState"));
    cbbState->addItems(Ledgers::stateChoices());
    // The check boxes are made after the drop-downs because check needs each combo to wire it up.
    btnUnit = check(0, "btnUnit", "往来单位", cbbUnit);
    btnMan = check(1, "btnMan", "经手人", cbbMan);
    btnState = check(2, "btnState", "结算状态", cbbState);
    filters->setColumnStretch(1, 1);
    box->insertLayout(1, filters);

    btnUnitStatement = new QPushButton(r ? QStringLiteral("打印客户对账单") : QStringLiteral("打印供应商对账单"), tsLeft);
    btnUnitStatement->setObjectName(QStringLiteral("btnUnitStatement"));
    btnUnitStatement->setToolTip(QStringLiteral("按所选往来单位打印本期对账单：期初余额、本期单据与收付款、余额"));
    // The partner button goes below the filters at index 1, and the aging note below the button.
    box->insertWidget(2, btnUnitStatement);
    box->insertWidget(3, new QLabel(QStringLiteral("账龄按结束日期计算各单据未结算金额。"), tsLeft));

    // The statement and the aging share the place of the grid, one tab each.
    auto *panel = qobject_cast<QVBoxLayout *>(Panel1->layout());
    pgMain = new QTabWidget(Panel1);
    pgMain->setObjectName(QStringLiteral("pgMain"));
    // The statement grid leaves the panel's layout to become tab 0. The aging page is tab 1, and
    // ToExcel and btnAgingExcelClick depend on that index.
    panel->removeWidget(m_grid);
    pgMain->addTab(m_grid, QStringLiteral("对账明细"));
    auto *agingPage = new QWidget(pgMain);
    auto *agingBox = new QVBoxLayout(agingPage);
    auto *agingBar = new QHBoxLayout;
    btnAgingPrint = new QToolButton(agingPage);
    btnAgingPrint->setObjectName(QStringLiteral("btnAgingPrint"));
    btnAgingPrint->setText(QStringLiteral("打印账龄表"));
    btnAgingExcel = new QToolButton(agingPage);
    btnAgingExcel->setObjectName(QStringLiteral("btnAgingExcel"));
    btnAgingExcel->setText(QStringLiteral("导出账龄表"));
    agingBar->addWidget(btnAgingPrint);
    agingBar->addWidget(btnAgingExcel);
    agingBar->addStretch();
    DBGridAging = new LtGrid(agingPage);
    DBGridAging->setObjectName(QStringLiteral("DBGridAging"));
    // The aging grid takes its display masks from the same settings object the page reads.
    DBGridAging->setMasks(DisplayMasks::of(dm.settings()));
    DBGridAging->setColumns(agingColumns());
    DBGridAging->setSumCaptions(QStringLiteral("0-30天,31-60天,61-90天,90天以上,未结算合计"));
    agingBox->addLayout(agingBar);
    agingBox->addWidget(DBGridAging, 1);
    pgMain->addTab(agingPage, QStringLiteral("账龄分析"));
    panel->addWidget(pgMain);

    connect(btnCount, &QPushButton::clicked, this, [this] { guarded([this] { RefreshRecord(); }); });
    connect(btnUnitStatement, &QPushButton::clicked, this, [this] { guarded([this] { btnUnitStatementClick(); }); });
    // The print and export buttons of the aging tab pass the names btnPrint and btnExcel to
    // guarded, and the other two connections pass no name.
    connect(btnAgingPrint, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnPrint"), [this] { btnAgingPrintClick(); }); });
    connect(btnAgingExcel, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnExcel"), [this] { btnAgingExcelClick(); }); });
}

Ledgers::Filter TfrmStatementPage::filter() const
{
    Ledgers::Filter f;
    f.from = dDate1->date();
    f.to = dDate2->date();
    if (btnUnit->isChecked())
        f.unitCode = cbbUnit->value().section(QLatin1Char(')'), 0, 0).trimmed();
    if (btnMan->isChecked())
        f.man = cbbMan->value();
    if (btnState->isChecked())
        f.state = Ledgers::stateOf(cbbState->currentText());
    return f;
}

void TfrmStatementPage::RefreshRecord()
{
    // The query is rebuilt from the current filters on each count, then installed before opening.
    const ListQuery q = Ledgers::statement(dm(), m_side, filter());
    setListQuery(q);
    try {
        openList({});
    } catch (const LtError &e) {
        m_grid->close();
        ShowError((m_side == Ledgers::Side::Receivable ? QStringLiteral("统计应收账款对账单时发生错误：")
                                                       : QStringLiteral("统计应付账款对账单时发生错误："))
                  + e.message());
        // The early return keeps the aging tab from counting after the statement has failed.
        return;
    }
    RefreshAging();
}

void TfrmStatementPage::RefreshAging()
{
    const Ledgers::Filter f = filter();
    try {
        const bool first = !DBGridAging->isOpen();
        // Aging is computed as of the end date, for the same partner and handler. The
        // settlement-state filter is not passed.
        DBGridAging->open(dm().db(), Ledgers::aging(dm(), m_side, f.to, f.unitCode, f.man));
        // The saved layout is restored only on the first open, so later refreshes keep any column
        // changes made during the session.
        if (first)
            DBGridAging->restoreLayout(dm().settings().appPath, agingLayoutKey());
    } catch (const LtError &e) {
        // On an error the aging grid is closed so its old rows do not remain.
        DBGridAging->close();
        ShowError(QStringLiteral("统计账龄时发生错误：") + e.message());
    }
}

QString TfrmStatementPage::agingLayoutKey() const
{
    return objectName() + QStringLiteral("Aging");
}

void TfrmStatementPage::FormClose()
{
    // The base closes first. Errors from saving the aging layout are dropped so they cannot stop
    // the page from closing.
    TfrmBaseQueryLeftManager::FormClose();
    try {
        DBGridAging->saveLayout(dm().settings().appPath, agingLayoutKey());
    } catch (...) { }
}

void TfrmStatementPage::ViewRecord()
{
    // The message for an empty grid is different for each side.
    if (m_grid->isEmpty()) {
        ShowWarning(m_side == Ledgers::Side::Receivable ? QStringLiteral("当前没有往来账款对账单。")
                                                        : QStringLiteral("当前没有往来账款单据要统计。"));
        return;
    }
    const QString code = m_grid->currentValue(QStringLiteral("BillCode")).toString().trimmed();
    const bool r = m_side == Ledgers::Side::Receivable;
    // The item kind comes from the side and the code. Issues and returns open the side's document
    // editor read-only, an opening balance opens the balance editor, and None does nothing.
    switch (Ledgers::itemKindOf(m_side, code)) {
    case Ledgers::ItemKind::Issue:
        BillEditors::view(dm(), r ? BillKind::SXCH : BillKind::CKJH, code, this);
        break;
    case Ledgers::ItemKind::Return:
        BillEditors::view(dm(), r ? BillKind::SXTH : BillKind::CKTH, code, this);
        break;
    case Ledgers::ItemKind::Opening: {
        // The editor lives on the stack, and ViewRecord runs it before it is destroyed at the end
        // of the case.
        TfrmEditInitMoney editor(dm(), r ? InitMoney::Receivable : InitMoney::Payable, this);
        editor.ViewRecord(code);
        break;
    }
    case Ledgers::ItemKind::None:
        break;
    }
}

void TfrmStatementPage::PrintRecord()
{
    FinancePrint::show(dm(), m_side == Ledgers::Side::Receivable ? btNotGet : btNotPay,
                       FinancePrint::mainOf({{QStringLiteral("Title"), windowTitle()}}), FinancePrint::rowsOf(dm(), *m_grid),
                       dDate1->date(), dDate2->date(), this);
}

void TfrmStatementPage::ToExcel(LtGrid *grid, const QString &sheetName)
{
    // An export request for the main grid while the aging tab is showing exports the aging grid
    // instead.
    if (grid == m_grid && pgMain->currentIndex() == 1) {
        btnAgingExcelClick();
        return;
    }
    TfrmBaseQueryLeftManager::ToExcel(grid, sheetName);
}

void TfrmStatementPage::btnAgingPrintClick()
{
    // The aging grid must be both open and not empty. A closed grid, for example after a failed
    // count, is reported the same way as one with no rows.
    if (!DBGridAging->isOpen() || DBGridAging->isEmpty()) {
        ShowWarning(QStringLiteral("没有数据可打印。"));
        return;
    }
    const bool r = m_side == Ledgers::Side::Receivable;
    // AsOf is the end date, the same date RefreshAging passes as the aging date.
    FinancePrint::show(dm(), btAging,
                       FinancePrint::mainOf({{QStringLiteral("Title"), r ? QStringLiteral("应收账款账龄分析表")
                                                                         : QStringLiteral("应付账款账龄分析表")},
                                             {QStringLiteral("AsOf"), QVariant(dDate2->date())}}),
                       FinancePrint::rowsOf(dm(), *DBGridAging), dDate1->date(), dDate2->date(), this);
}

void TfrmStatementPage::btnAgingExcelClick()
{
    if (!DBGridAging->isOpen() || DBGridAging->isEmpty()) {
        ShowWarning(QStringLiteral("没有数据可导出。"));
        return;
    }
    // The base ToExcel is called directly, and the sheet takes the aging tab's caption as its
    // name.
    TfrmBaseQueryLeftManager::ToExcel(DBGridAging, pgMain->tabText(1));
}

void TfrmStatementPage::btnUnitStatementClick()
{
    // The partner counts only while its box is checked. Otherwise unit stays empty and the warning
    // is shown.
    const QString unit = btnUnit->isChecked() ? cbbUnit->value().section(QLatin1Char(')'), 0, 0).trimmed() : QString();
    if (unit.isEmpty()) {
        ShowWarning(QStringLiteral("请先勾选往来单位并选择要对账的单位。"));
        return;
    }
    // The statement is built for one partner over the page's dates and then split into main and
    // detail datasets. The printed period is taken from the built statement's from and to dates.
    const PartnerStatement::Statement s = PartnerStatement::build(dm(), m_side, unit, dDate1->date(), dDate2->date());
    ReportDataset main, detail;
    FinancePrint::datasetsOf(s, main, detail);
    FinancePrint::show(dm(), btPartnerStatement, main, detail, s.from, s.to, this);
}

TfrmYsGetCount::TfrmYsGetCount(Tdm &dm, QWidget *parent)
    : TfrmStatementPage(dm, Ledgers::Side::Receivable, parent)
{ }

TfrmYfPayCount::TfrmYfPayCount(Tdm &dm, QWidget *parent)
    : TfrmStatementPage(dm, Ledgers::Side::Payable, parent)
{ }
