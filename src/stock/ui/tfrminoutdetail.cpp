/*
 * Builds the in/out detail report page on the left-panel query manager. The constructor adds
 * filter rows (a check box, a drop-down and, for goods, a picker button) and audit-state radio
 * buttons to the left panel. loadList fills the drop-downs and runs the first query. filter()
 * reads the controls into an InOutDetail::Filter, and RefreshRecord turns that into the grid's
 * ListQuery. PrintRecord runs the stored query again for the report.
 */
#include "tfrminoutdetail.h"

#include "catalogueorder.h"
#include "ltgrid.h"
#include "pickers.h"
#include "reportdataset.h"
#include "tdm.h"
#include "tfrmreport.h"
#include "tfrmselectsp.h"
#include "userdialogs.h"
#include "warehouses.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmInOutDetail::TfrmInOutDetail(Tdm &dm, QWidget *parent)
    : TfrmBaseQueryLeftManager(dm, QStringLiteral("frmInOutDetail"), QStringLiteral("商品出入库明细报表"), parent)
{
    // The rights key is the same menu key under which the page is registered.
    setRightsKey(QStringLiteral("mmInOutDetail"));
    setButtonShown(QStringLiteral("btnView"), false);
    const QDate today = QDate::currentDate();
    // The default range is the whole current month, from the 1st to its last day, for example 29
    // in a leap-year February.
    dDate1->setDate(QDate(today.year(), today.month(), 1));
    dDate2->setDate(QDate(today.year(), today.month(), today.daysInMonth()));

    GridColumns columns;
    const QStringList &fields = InOutDetail::fields();
    const QStringList &titles = InOutDetail::titles();
    for (int i = 0; i < fields.size(); ++i) {
        const QString &f = fields.at(i);
        // SpQty, dDate and StockID get count, date and integer columns and every other field is
        // text; BillCode and SpName are wider at 140.
        const ColumnKind kind = f == QLatin1String("SpQty") ? ColumnKind::Count
            : f == QLatin1String("dDate")                  ? ColumnKind::Date
            : f == QLatin1String("StockID")                ? ColumnKind::Integer
                                                            : ColumnKind::Text;
        columns << GridColumn(f, titles.at(i), kind, f == QLatin1String("BillCode") || f == QLatin1String("SpName") ? 140 : 90);
    }
    setColumns(columns);
    DBGridEhSum(QStringLiteral("库存变动"));

    // The filters under the dates: each check box enables its drop-down.
    auto *box = qobject_cast<QVBoxLayout *>(tsLeft->layout());
    auto *filters = new QGridLayout;
    // Each drop-down starts disabled and follows its check box; typing is allowed only for code,
    // name and 规格型号, while colour, size and warehouse are picked from lists.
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
    row(0, "chkCode", "款号款式", chkCode, "cbxCode", cbxCode, true);
    row(1, "chkName", "商品名称", chkName, "cbxName", cbxName, true);
    row(2, "chkKg", "规格型号", chkKg, "cbxKg", cbxKg, true);
    row(3, "chkColor", "商品颜色", chkColor, "cbxColor", cbxColor, false);
    row(4, "chkSize", "商品尺码", chkSize, "cbxSize", cbxSize, false);
    row(5, "chkStock", "仓库过滤", chkStock, "cbxStock", cbxStock, false);
    // The goods filters take their text from the goods picker (or typing).
    const auto pickerButton = [&](int r, const char *name, QCheckBox *check, void (TfrmInOutDetail::*click)()) {
        auto *b = new QToolButton(tsLeft);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("..."));
        b->setToolTip(QStringLiteral("选择商品"));
        b->setEnabled(false);
        connect(check, &QCheckBox::toggled, b, &QWidget::setEnabled);
        // The member pointer lets one lambda serve all three buttons, and guarded wraps each
        // click.
        connect(b, &QToolButton::clicked, this, [this, click] { guarded([this, click] { (this->*click)(); }); });
        filters->addWidget(b, r, 2);
        return b;
    };
    btnSelectSp = pickerButton(0, "btnSelectSp", chkCode, &TfrmInOutDetail::btnSelectSpClick);
    btnSelectSpName = pickerButton(1, "btnSelectSpName", chkName, &TfrmInOutDetail::btnSelectSpNameClick);
    btnSelectSpKg = pickerButton(2, "btnSelectSpKg", chkKg, &TfrmInOutDetail::btnSelectSpKgClick);
    filters->setColumnStretch(1, 1);
    auto *state = new QGroupBox(tsLeft);
    auto *stateLayout = new QVBoxLayout(state);
    rbAudited = new QRadioButton(QStringLiteral("统计已审核单据"), state);
    rbAudited->setObjectName(QStringLiteral("rbAudited"));
    rbNotAudited = new QRadioButton(QStringLiteral("统计未审核单据"), state);
    rbNotAudited->setObjectName(QStringLiteral("rbNotAudited"));
    rbAll = new QRadioButton(QStringLiteral("统计全部单据"), state);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbAudited->setChecked(true);
    for (QRadioButton *rb : {rbAudited, rbNotAudited, rbAll}) {
        stateLayout->addWidget(rb);
        // toggled fires for the button turned off as well as the one turned on, so `on` limits
        // this to one refresh; isCreated keeps toggles before the page exists from querying.
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on && isCreated())
                guarded([this] { RefreshRecord(); });
        });
    }
    box->insertLayout(1, filters);
    box->insertWidget(2, state);

    connect(btnCount, &QPushButton::clicked, this, [this] { guarded([this] { RefreshRecord(); }); });
}

void TfrmInOutDetail::loadList()
{
    // After filling, every drop-down is set to no current item, so no filter text is preselected.
    cbxColor->addItems(CatalogueOrder::names(dm(), CatalogueOrder::colors()));
    cbxSize->addItems(CatalogueOrder::names(dm(), CatalogueOrder::sizes()));
    cbxStock->addItems(Warehouses::choices(dm()));
    for (QComboBox *c : {cbxCode, cbxName, cbxKg, cbxColor, cbxSize, cbxStock})
        c->setCurrentIndex(-1);
    RefreshRecord();
}

QString TfrmInOutDetail::pickStyle()
{
    TfrmSelectSp picker(dm(), this);
    if (picker.exec() != QDialog::Accepted)
        return {};
    return picker.GetSpCode();
}

void TfrmInOutDetail::btnSelectSpClick()
{
    const QString code = pickStyle();
    // A cancelled picker returns an empty code and leaves the drop-down unchanged.
    if (!code.isEmpty())
        cbxCode->setCurrentText(code);
}

void TfrmInOutDetail::btnSelectSpNameClick()
{
    const QString code = pickStyle();
    if (!code.isEmpty())
        cbxName->setCurrentText(Pickers::goodsNameAndKg(dm(), code).first);
}

void TfrmInOutDetail::btnSelectSpKgClick()
{
    const QString code = pickStyle();
    if (!code.isEmpty())
        cbxKg->setCurrentText(Pickers::goodsNameAndKg(dm(), code).second);
}

InOutDetail::Filter TfrmInOutDetail::filter() const
{
    InOutDetail::Filter f;
    f.from = dDate1->date();
    f.to = dDate2->date();
    // An unchecked filter yields empty text, whatever its drop-down shows.
    const auto text = [](QCheckBox *check, QComboBox *combo) {
        return check->isChecked() ? combo->currentText().trimmed() : QString();
    };
    f.spCode = text(chkCode, cbxCode);
    f.spName = text(chkName, cbxName);
    f.spKg = text(chkKg, cbxKg);
    f.spColor = text(chkColor, cbxColor);
    f.spSize = text(chkSize, cbxSize);
    // The warehouse text is cut at its first ')' and parsed, so a text such as "3)…" gives 3; an
    // unchecked box or a text without a leading number gives 0.
    f.stockId = text(chkStock, cbxStock).section(QLatin1Char(')'), 0, 0).toInt();
    f.state = rbAudited->isChecked() ? BillState::Audited : rbNotAudited->isChecked() ? BillState::NotAudited : BillState::All;
    return f;
}

void TfrmInOutDetail::RefreshRecord()
{
    const ListQuery q = InOutDetail::listQuery(dm(), filter());
    // The query is stored before opening, because PrintRecord reads this stored query and not the
    // controls.
    setListQuery(q);
    try {
        openList({});
    } catch (const LtError &e) {
        ShowError(QStringLiteral("生成商品出入库明细报表错误,请重试：") + e.message());
    }
}

void TfrmInOutDetail::PrintRecord()
{
    // Printing uses the filter as of the last refresh, even if the controls have changed since.
    QSqlQuery q = dm().exec(listQuery().innerSql(), listQuery().values());
    // The report's one query serves as both of its datasets.
    const ReportDataset rows = ReportDataset::fromQuery(ReportBinding::DetailName, q);
    ReportDataset main = rows;
    main.setName(ReportBinding::MainName);
    TfrmReport report(dm(), this);
    // Both dates are passed as the start of their day.
    report.FBeginDate = dDate1->date().startOfDay();
    report.FEndDate = dDate2->date().startOfDay();
    report.ShowReport(btInOutReport, main, rows);
}
