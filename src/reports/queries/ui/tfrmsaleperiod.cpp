/*
 * Serves the daily, monthly and yearly sales pages from one class over the shared sales page. The
 * grouping fixes the names, the columns and, for month and year, a period list that fills the
 * dates. The constructor adds eight filters, picker buttons for partner, employee and goods, an
 * issues-or-returns choice and a bar-or-line chart choice. filter() gathers the checked filters
 * and the type into a SalesReports::Filter for the period query, and reportChart plots SpMoney
 * against the first column.
 */
#include "tfrmsaleperiod.h"

#include "catalogueorder.h"
#include "ltgrid.h"
#include "periods.h"
#include "pickers.h"
#include "tdm.h"
#include "tfrmselectcustom.h"
#include "tfrmselectemp.h"
#include "tfrmselectsp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace SalesReports;

namespace {

TfrmSalesReport::Setup setupOf(Grouping g)
{
    TfrmSalesReport::Setup s;
    // Columns and the first column's order are set first so the aggregate assignments below can
    // carry them over; the columns must not be empty.
    s.columns = periodColumns(g);
    s.order = {s.columns.first().field, false};
    // A value outside the three cases returns s with only its columns and order set.
    switch (g) {
    case Grouping::Day:
        s = {QStringLiteral("frmDaySale"), QStringLiteral("每日销售报表"), QStringLiteral("mmDaySaleReport"),
             btDayReport, QStringLiteral("生成日销售报表错误："), s.columns, s.order};
        break;
    case Grouping::Month:
        s = {QStringLiteral("frmMonthSale"), QStringLiteral("月度销售报表"), QStringLiteral("mmMonthSaleReport"),
             btMonthReport, QStringLiteral("生成月销售报表错误,请重试："), s.columns, s.order};
        break;
    case Grouping::Year:
        s = {QStringLiteral("frmYearSale"), QStringLiteral("年终销售报表"), QStringLiteral("mmYearSaleReport"),
             btYearReport, QStringLiteral("生成年终销售报表错误："), s.columns, s.order};
        break;
    }
    return s;
}

} // namespace

TfrmSalePeriod::TfrmSalePeriod(Tdm &dm, Grouping grouping, QWidget *parent)
    : TfrmSalesReport(dm, setupOf(grouping), parent)
    , m_grouping(grouping)
{
    // Only the month and year pages get the period list; on the day page cbbDate is not assigned
    // here.
    if (grouping == Grouping::Month) {
        cbbDate = addChoice(QStringLiteral("cbbDate"), QStringLiteral("业务日期"), Periods::reportMonthItems());
    } else if (grouping == Grouping::Year) {
        cbbDate = addChoice(QStringLiteral("cbbDate"), QStringLiteral("业务日期"), Periods::reportYearItems());
    }
    if (cbbDate) {
        // The list sits above the dates it sets.
        leftBox()->insertItem(0, leftBox()->takeAt(leftBox()->count() - 2));
        // textActivated fires only on the user's choices, so setting the list from code does not
        // move the dates.
        connect(cbbDate, &QComboBox::textActivated, this, &TfrmSalePeriod::choosePeriod);
    }

    // The filters under the dates: each check box enables its drop-down.
    auto *filters = new QGridLayout;
    // Each row makes a check box and a drop-down that stays disabled until the box is checked;
    // typing decides whether the text is editable.
    const auto row = [&](int r, const char *name, const char *caption, QCheckBox *&check, const char *comboName,
                         QComboBox *&combo, bool typing) {
        check = new QCheckBox(QString::fromUtf8(caption), tsLeft);
        check->setObjectName(QString::fromLatin1(name));
        combo = new QComboBox(tsLeft);
        combo->setObjectName(QString::fromLatin1(comboName));
        combo->setEditable(typing);
        combo->setEnabled(false);
        connect(check, &QCheckBox::toggled, combo, &QWidget::setEnabled);
        filters->addWidget(check, r, 0);
        filters->addWidget(combo, r, 1);
    };
    row(0, "chkUnit", "往来单位", chkUnit, "cbxUnit", cbxUnit, true);
    row(1, "chkMan", "经手人", chkMan, "cbxMan", cbxMan, true);
    row(2, "chkCode", "款号款式", chkCode, "cbxCode", cbxCode, true);
    row(3, "chkName", "商品名称", chkName, "cbxName", cbxName, true);
    row(4, "chkKg", "规格型号", chkKg, "cbxKg", cbxKg, true);
    row(5, "chkColor", "商品颜色", chkColor, "cbxColor", cbxColor, false);
    row(6, "chkSize", "商品尺码", chkSize, "cbxSize", cbxSize, false);
    // Only the state drop-down is filled here; colour and size are filled in fillLists.
    row(7, "chkState", "审核状态", chkState, "cbxState", cbxState, false);
    cbxState->addItems(stateItems());
    // Picker buttons sit in column 2 of their row, follow their check box and run their action
    // under guarded.
    const auto pickerButton = [&](int r, const char *name, const char *hint, QCheckBox *check,
                                  const std::function<void()> &click) {
        auto *b = new QToolButton(tsLeft);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("..."));
        b->setToolTip(QString::fromUtf8(hint));
        b->setEnabled(false);
        connect(check, &QCheckBox::toggled, b, &QWidget::setEnabled);
        connect(b, &QToolButton::clicked, this, [this, click] { guarded(click); });
        filters->addWidget(b, r, 2);
        return b;
    };
    // A picked partner or employee code replaces the text only when the dialog is accepted and the
    // code is not empty.
    btnSelectUnit = pickerButton(0, "btnSelectUnit", "选择往来单位", chkUnit, [this] {
        TfrmSelectCustom picker(this->dm(), this);
        if (picker.exec() == QDialog::Accepted && !picker.GetCusCode().isEmpty())
            cbxUnit->setCurrentText(picker.GetCusCode());
    });
    btnSelectMan = pickerButton(1, "btnSelectMan", "选择经手人", chkMan, [this] {
        TfrmSelectEmp picker(this->dm(), this);
        if (picker.exec() == QDialog::Accepted && !picker.GetEmpCode().isEmpty())
            cbxMan->setCurrentText(picker.GetEmpCode());
    });
    btnSelectSp = pickerButton(2, "btnSelectSp", "选择商品", chkCode, [this] {
        const QString code = pickStyle();
        if (!code.isEmpty())
            cbxCode->setCurrentText(code);
    });
    // The name and 规格型号 pickers also choose a style, then take the first or second part of
    // goodsNameAndKg for that code.
    btnSelectSpName = pickerButton(3, "btnSelectSpName", "选择商品", chkName, [this] {
        const QString code = pickStyle();
        if (!code.isEmpty())
            cbxName->setCurrentText(Pickers::goodsNameAndKg(this->dm(), code).first);
    });
    btnSelectSpKg = pickerButton(4, "btnSelectSpKg", "选择商品", chkKg, [this] {
        const QString code = pickStyle();
        if (!code.isEmpty())
            cbxKg->setCurrentText(Pickers::goodsNameAndKg(this->dm(), code).second);
    });
    filters->setColumnStretch(1, 1);
    // The filters go just before the left panel's last item, as does the type box below.
    leftBox()->insertLayout(leftBox()->count() - 1, filters);

    auto *type = new QGroupBox(QStringLiteral("报表类型"), tsLeft);
    auto *typeLayout = new QVBoxLayout(type);
    rbIssues = new QRadioButton(typeCaption(grouping, SalesType::Issues), type);
    rbIssues->setObjectName(QStringLiteral("rbIssues"));
    rbReturns = new QRadioButton(typeCaption(grouping, SalesType::Returns), type);
    rbReturns->setObjectName(QStringLiteral("rbReturns"));
    // Issues is the default; filter() reads Returns only when its button is checked.
    rbIssues->setChecked(true);
    typeLayout->addWidget(rbIssues);
    typeLayout->addWidget(rbReturns);
    leftBox()->insertWidget(leftBox()->count() - 1, type);

    cbxChart = addChoice(QStringLiteral("cbxChart"), QStringLiteral("图表"),
                         {QStringLiteral("柱形图"), QStringLiteral("折线图")});
    // A new chart kind reruns the report only once the page is created and the grid is open, so it
    // does not open a list that was closed.
    connect(cbxChart, &QComboBox::currentIndexChanged, this, [this] {
        if (isCreated() && grid()->isOpen())
            guarded([this] { RefreshRecord(); });
    });
}

void TfrmSalePeriod::fillLists()
{
    cbxColor->addItems(CatalogueOrder::names(dm(), CatalogueOrder::colors()));
    cbxSize->addItems(CatalogueOrder::names(dm(), CatalogueOrder::sizes()));
    // Clearing every selection, the state list included, starts all filters blank.
    for (QComboBox *c : {cbxUnit, cbxMan, cbxCode, cbxName, cbxKg, cbxColor, cbxSize, cbxState})
        c->setCurrentIndex(-1);
}

QString TfrmSalePeriod::pickStyle()
{
    TfrmSelectSp picker(dm(), this);
    // A cancelled dialog yields an empty code, which each caller skips.
    if (picker.exec() != QDialog::Accepted)
        return {};
    return picker.GetSpCode();
}

void TfrmSalePeriod::choosePeriod(const QString &name)
{
    // The year list needs only today; the month list also gets the current end date. The result
    // sets begin before end.
    const Period p = m_grouping == Grouping::Year ? Periods::reportYear(name, QDate::currentDate())
                                                  : Periods::reportMonth(name, QDate::currentDate(), dDate2->date());
    dDate1->setDate(p.begin);
    dDate2->setDate(p.end);
}

SalesReports::Filter TfrmSalePeriod::filter() const
{
    Filter f;
    f.from = dDate1->date();
    f.to = dDate2->date();
    // An unchecked filter gives empty text; the state text goes through stateOf like the rest.
    const auto text = [](QCheckBox *check, QComboBox *combo) {
        return check->isChecked() ? combo->currentText().trimmed() : QString();
    };
    f.unitCode = text(chkUnit, cbxUnit);
    f.sxMan = text(chkMan, cbxMan);
    f.spCode = text(chkCode, cbxCode);
    f.spName = text(chkName, cbxName);
    f.spKg = text(chkKg, cbxKg);
    f.spColor = text(chkColor, cbxColor);
    f.spSize = text(chkSize, cbxSize);
    f.state = stateOf(text(chkState, cbxState));
    f.type = rbReturns->isChecked() ? SalesType::Returns : SalesType::Issues;
    return f;
}

ListQuery TfrmSalePeriod::reportQuery()
{
    return period(dm().dialect(), m_grouping, filter());
}

ChartData TfrmSalePeriod::reportChart(const ListQuery &query)
{
    const GridColumns &c = setup().columns;
    // The x axis is the first column's field and the values are SpMoney, in the setup's order.
    // Chart index 1 draws lines and any other index bars, with no row cap passed. The title is the
    // third column's caption, so the columns need at least three entries.
    ChartData d = chart(dm().db(), query, c.at(0).field, QStringLiteral("SpMoney"), setup().order,
                        cbxChart->currentIndex() == 1 ? ChartData::Kind::Line : ChartData::Kind::Bar);
    d.title = c.at(2).caption;
    return d;
}
