/*
 * Builds the customer sales ranking page on the shared sales page. rankingSetup gives its names,
 * columns and SpMoney order. The constructor adds a partner filter with a picker and an
 * audit-state filter. filter() turns the checked controls into a SalesReports::Filter for the
 * ranking query, and reportChart draws the 20 largest rows as bars.
 */
#include "tfrmcustomsale.h"

#include "tdm.h"
#include "tfrmselectcustom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace SalesReports;

namespace {

TfrmSalesReport::Setup rankingSetup()
{
    const GridColumns columns = customerRankingColumns();
    return {QStringLiteral("frmCustomSale"), QStringLiteral("客户销售排行榜"), QStringLiteral("mmCustomSaleReport"),
            btCustomReport, QStringLiteral("生成客户销售报表错误："), columns, {QStringLiteral("SpMoney"), true}};
}

} // namespace

TfrmCustomSale::TfrmCustomSale(Tdm &dm, QWidget *parent)
    : TfrmSalesReport(dm, rankingSetup(), parent)
{
    auto *filters = new QGridLayout;
    chkUnit = new QCheckBox(QStringLiteral("往来单位"), tsLeft);
    chkUnit->setObjectName(QStringLiteral("chkUnit"));
    cbxUnit = new QComboBox(tsLeft);
    cbxUnit->setObjectName(QStringLiteral("cbxUnit"));
    cbxUnit->setEditable(true);
    chkState = new QCheckBox(QStringLiteral("审核状态"), tsLeft);
    chkState->setObjectName(QStringLiteral("chkState"));
    cbxState = new QComboBox(tsLeft);
    cbxState->setObjectName(QStringLiteral("cbxState"));
    cbxState->addItems(stateItems());
    btnSelectUnit = new QToolButton(tsLeft);
    btnSelectUnit->setObjectName(QStringLiteral("btnSelectUnit"));
    btnSelectUnit->setText(QStringLiteral("..."));
    btnSelectUnit->setToolTip(QStringLiteral("选择往来单位"));
    // The partner drop-down and its picker stay disabled until 往来单位 is checked, and follow the box
    // from then on.
    for (QWidget *w : std::initializer_list<QWidget *>{cbxUnit, btnSelectUnit}) {
        w->setEnabled(false);
        connect(chkUnit, &QCheckBox::toggled, w, &QWidget::setEnabled);
    }
    cbxState->setEnabled(false);
    connect(chkState, &QCheckBox::toggled, cbxState, &QWidget::setEnabled);
    connect(btnSelectUnit, &QToolButton::clicked, this, [this] {
        guarded([this] {
            TfrmSelectCustom picker(this->dm(), this);
            // A cancelled picker, or one that returns no code, leaves the typed text alone.
            if (picker.exec() == QDialog::Accepted && !picker.GetCusCode().isEmpty())
                cbxUnit->setCurrentText(picker.GetCusCode());
        });
    });
    filters->addWidget(chkUnit, 0, 0);
    filters->addWidget(cbxUnit, 0, 1);
    filters->addWidget(btnSelectUnit, 0, 2);
    filters->addWidget(chkState, 1, 0);
    filters->addWidget(cbxState, 1, 1);
    filters->setColumnStretch(1, 1);
    // The filter grid goes in just before the left panel's last item.
    leftBox()->insertLayout(leftBox()->count() - 1, filters);
}

void TfrmCustomSale::fillLists()
{
    // No item is preselected, so each filter starts blank.
    cbxUnit->setCurrentIndex(-1);
    cbxState->setCurrentIndex(-1);
}

SalesReports::Filter TfrmCustomSale::filter() const
{
    Filter f;
    f.from = dDate1->date();
    f.to = dDate2->date();
    // Unchecked filters leave the Filter's own defaults; a checked partner is taken as typed,
    // trimmed.
    if (chkUnit->isChecked())
        f.unitCode = cbxUnit->currentText().trimmed();
    if (chkState->isChecked())
        f.state = stateOf(cbxState->currentText());
    return f;
}

ListQuery TfrmCustomSale::reportQuery()
{
    return customerRanking(dm().dialect(), filter());
}

ChartData TfrmCustomSale::reportChart(const ListQuery &query)
{
    // Bars group on TheUnit and SHState, measure SpMoney and stop at 20.
    ChartData d = chart(dm().db(), query, QStringLiteral("TheUnit,SHState"), QStringLiteral("SpMoney"),
                        setup().order, ChartData::Kind::Bar, 20);
    d.title = QStringLiteral("销售额");
    return d;
}
