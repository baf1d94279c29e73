/*
 * Runs each document detail report from one class shaped by a DetailReports::Kind, held by
 * reference, so the kind must outlive the page. The constructor builds a check box and drop-down
 * for each filter the kind lists, with a picker button for partner, employee and goods fields and
 * an optional audit-state choice. m_rows maps each filter field to its controls. loadList fills
 * the fixed lists and runs the report; filter() reads only the checked rows into a
 * DetailReports::Filter, which RefreshRecord turns into the list query. ViewRecord and PrintRecord
 * work from the grid's current row and current order.
 */
#include "tfrmdetailreport.h"

#include "billeditors.h"
#include "catalogueorder.h"
#include "listmodel.h"
#include "ltgrid.h"
#include "pickers.h"
#include "reportbinding.h"
#include "reportdataset.h"
#include "tdm.h"
#include "tfrmreport.h"
#include "tfrmselectcustom.h"
#include "tfrmselectemp.h"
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

using DetailReports::FilterField;

namespace {

// Ties a filter field to the object names of its controls and says whether its drop-down accepts
// typing.
struct FilterWidgets
{
    FilterField field;
    const char *check;
    const char *combo;
    const char *picker; // nullptr: a fixed list without a picker
    bool typing;
};

// Object names of each filter's controls; the pickers' buttons have the names of
// the in/out detail's.
const FilterWidgets kWidgets[] = {
    {FilterField::Unit, "chkUnit", "cbxUnit", "btnSelectUnit", true},
    {FilterField::Man, "chkMan", "cbxMan", "btnSelectMan", true},
    {FilterField::SpCode, "chkCode", "cbxCode", "btnSelectSp", true},
    {FilterField::SpName, "chkName", "cbxName", "btnSelectSpName", true},
    {FilterField::SpKg, "chkKg", "cbxKg", "btnSelectSpKg", true},
    {FilterField::SpColor, "chkColor", "cbxColor", nullptr, false},
    {FilterField::SpSize, "chkSize", "cbxSize", nullptr, false},
    {FilterField::Stock, "chkStock", "cbxStock", nullptr, false},
    {FilterField::Fee, "chkFee", "cbxFee", nullptr, false},
};

// Linear search over kWidgets; a field not in the table gets the first entry's names.
const FilterWidgets &widgetsOf(FilterField f)
{
    for (const FilterWidgets &w : kWidgets) {
        if (w.field == f)
            return w;
    }
    return kWidgets[0];
}

} // namespace

TfrmDetailReport::TfrmDetailReport(Tdm &dm, const DetailReports::Kind &kind, QWidget *parent)
    : TfrmBaseQueryLeftManager(dm, kind.formName(), kind.caption, parent)
    , m_kind(kind)
{
    setRightsKey(kind.menuItem);
    const QDate today = QDate::currentDate();
    dDate1->setDate(QDate(today.year(), today.month(), 1));
    dDate2->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    // Columns and sum rows come straight from the kind.
    setColumns(kind.columns);
    DBGridEhSum(kind.sums);
    addFilters();
    // Only kinds with stateChoice get the radios; for the others filter() asks for all documents.
    if (kind.stateChoice)
        addStateChoice();

    // 查看 with an empty list names the kind's report, not the lists' common text.
    disconnect(btnView, &QToolButton::clicked, this, &TfrmBaseQueryManager::btnViewClick);
    // The replacement runs ViewRecord under guarded with the btnView key, so an empty list shows
    // the kind's own emptyViewText.
    connect(btnView, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnView"), [this] { ViewRecord(); }); });
    // 生成报表 runs the report under guarded.
    connect(btnCount, &QPushButton::clicked, this, [this] { guarded([this] { RefreshRecord(); }); });
}

void TfrmDetailReport::addFilters()
{
    // The left panel must have a QVBoxLayout: the filter grid goes in at index 1 and the state
    // box, if any, at index 2.
    auto *box = qobject_cast<QVBoxLayout *>(tsLeft->layout());
    auto *grid = new QGridLayout;
    int r = 0;
    // One grid row per FilterDef, in the kind's order; the row number r advances only here.
    for (const DetailReports::FilterDef &def : m_kind.filters) {
        const FilterWidgets &w = widgetsOf(def.field);
        Row row;
        row.check = new QCheckBox(def.caption, tsLeft);
        row.check->setObjectName(QString::fromLatin1(w.check));
        row.combo = new QComboBox(tsLeft);
        row.combo->setObjectName(QString::fromLatin1(w.combo));
        // Free-text fields accept typing; colour, size, warehouse and fee take only items from
        // their lists.
        row.combo->setEditable(w.typing);
        row.combo->setEnabled(false);
        connect(row.check, &QCheckBox::toggled, row.combo, &QWidget::setEnabled);
        grid->addWidget(row.check, r, 0);
        grid->addWidget(row.combo, r, 1);
        // Only fields with a picker name in kWidgets get a button in column 2, enabled along with
        // its check box.
        if (w.picker) {
            row.picker = new QToolButton(tsLeft);
            row.picker->setObjectName(QString::fromLatin1(w.picker));
            row.picker->setText(QStringLiteral("..."));
            row.picker->setEnabled(false);
            connect(row.check, &QCheckBox::toggled, row.picker, &QWidget::setEnabled);
            // The field is copied into the lambda so each button picks for its own row.
            const FilterField f = def.field;
            connect(row.picker, &QToolButton::clicked, this, [this, f] { guarded([this, f] { pick(f); }); });
            grid->addWidget(row.picker, r, 2);
        }
        // QMap::insert replaces, so a field listed twice keeps only the controls of its last row
        // in m_rows, though both rows are shown.
        m_rows.insert(def.field, row);
        ++r;
    }
    grid->setColumnStretch(1, 1);
    box->insertLayout(1, grid);
}

void TfrmDetailReport::addStateChoice()
{
    auto *box = qobject_cast<QVBoxLayout *>(tsLeft->layout());
    auto *state = new QGroupBox(tsLeft);
    state->setObjectName(QStringLiteral("rgState"));
    auto *layout = new QVBoxLayout(state);
    rbAudited = new QRadioButton(QStringLiteral("统计已审核单据"), state);
    rbAudited->setObjectName(QStringLiteral("rbAudited"));
    rbNotAudited = new QRadioButton(QStringLiteral("统计未审核单据"), state);
    rbNotAudited->setObjectName(QStringLiteral("rbNotAudited"));
    rbAll = new QRadioButton(QStringLiteral("统计全部单据"), state);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbAudited->setChecked(true);
    for (QRadioButton *rb : {rbAudited, rbNotAudited, rbAll}) {
        layout->addWidget(rb);
        // Only the newly checked button refreshes, and not before the page counts as created.
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on && isCreated())
                guarded([this] { RefreshRecord(); });
        });
    }
    box->insertWidget(2, state);
}

QCheckBox *TfrmDetailReport::check(FilterField field) const
{
    // value() on a missing field gives a default Row, hence nullptr for filters the kind lacks.
    return m_rows.value(field).check;
}

QComboBox *TfrmDetailReport::combo(FilterField field) const
{
    return m_rows.value(field).combo;
}

void TfrmDetailReport::loadList()
{
    try {
        // Adds the items and clears the selection so the drop-down starts blank; does nothing when
        // the kind has no such filter.
        const auto fill = [this](FilterField f, const QStringList &items) {
            if (QComboBox *c = combo(f)) {
                c->addItems(items);
                c->setCurrentIndex(-1);
            }
        };
        // Partner and goods fields get no list here; they are typed or picked.
        if (combo(FilterField::Man))
            fill(FilterField::Man, Warehouses::employeeNames(dm()));
        if (combo(FilterField::SpColor))
            fill(FilterField::SpColor, CatalogueOrder::names(dm(), CatalogueOrder::colors()));
        if (combo(FilterField::SpSize))
            fill(FilterField::SpSize, CatalogueOrder::names(dm(), CatalogueOrder::sizes()));
        if (combo(FilterField::Stock))
            fill(FilterField::Stock, Warehouses::choices(dm()));
        if (combo(FilterField::Fee))
            fill(FilterField::Fee, Pickers::feeNames(dm()));
    } catch (const LtError &e) {
        // A failed fill is reported, yet the report still runs below with whatever lists were
        // loaded.
        ShowError(QStringLiteral("初始化失败。") + e.message());
    }
    RefreshRecord();
}

void TfrmDetailReport::pick(FilterField field)
{
    // Does nothing for a field the kind does not offer.
    QComboBox *c = combo(field);
    if (!c)
        return;
    QString chosen;
    // The partner and employee pickers hand back their code whatever exec returns; an empty code
    // leaves the text as it is.
    if (field == FilterField::Unit) {
        TfrmSelectCustom picker(dm(), this);
        picker.exec();
        chosen = picker.GetCusCode();
    } else if (field == FilterField::Man) {
        TfrmSelectEmp picker(dm(), this);
        picker.exec();
        chosen = picker.GetEmpCode();
    } else {
        TfrmSelectSp picker(dm(), this);
        if (picker.exec() != QDialog::Accepted || picker.GetSpCode().isEmpty())
            return; // the name or 规格型号 keeps its text
        const QString code = picker.GetSpCode();
        // All three goods fields use the same style picker: the code goes in as is, the name as
        // the first part of goodsNameAndKg and 规格型号 as the second.
        if (field == FilterField::SpCode)
            chosen = code;
        else if (field == FilterField::SpName)
            chosen = Pickers::goodsNameAndKg(dm(), code).first;
        else
            chosen = Pickers::goodsNameAndKg(dm(), code).second;
    }
    if (!chosen.isEmpty())
        c->setCurrentText(chosen);
}

DetailReports::Filter TfrmDetailReport::filter() const
{
    DetailReports::Filter f;
    f.from = dDate1->date();
    f.to = dDate2->date();
    // A missing or unchecked filter reads as empty text.
    const auto text = [this](FilterField field) {
        const Row r = m_rows.value(field);
        return r.check && r.check->isChecked() ? r.combo->currentText().trimmed() : QString();
    };
    // Partners and warehouses are chosen as "code)name": the filter takes the code.
    f.unitCode = text(FilterField::Unit).section(QLatin1Char(')'), 0, 0).trimmed();
    f.man = text(FilterField::Man);
    f.spCode = text(FilterField::SpCode);
    f.spName = text(FilterField::SpName);
    f.spKg = text(FilterField::SpKg);
    f.spColor = text(FilterField::SpColor);
    f.spSize = text(FilterField::SpSize);
    // Same split for the warehouse, then toInt: "3)Main" gives 3, and empty text gives 0.
    f.stockId = text(FilterField::Stock).section(QLatin1Char(')'), 0, 0).trimmed().toInt();
    f.feeName = text(FilterField::Fee);
    // Without a state choice the filter asks for all documents.
    if (rbAudited)
        f.state = rbAudited->isChecked() ? BillState::Audited
            : rbNotAudited->isChecked()  ? BillState::NotAudited
                                         : BillState::All;
    else
        f.state = BillState::All;
    return f;
}

void TfrmDetailReport::RefreshRecord()
{
    // The query is built outside the try, so only a failure to open the list is reported here.
    const ListQuery q = DetailReports::listQuery(dm().dialect(), m_kind, filter());
    setListQuery(q);
    try {
        openList({});
    } catch (const LtError &e) {
        const QString text = m_kind.errorText + e.message();
        // Each kind decides whether its failure shows as an error or a warning.
        if (m_kind.errorAsError)
            ShowError(text);
        else
            ShowWarning(text);
    }
}

bool TfrmDetailReport::isEmptyList() const
{
    // A grid that is not open counts as empty.
    return !grid()->isOpen() || grid()->isEmpty();
}

void TfrmDetailReport::ViewRecord()
{
    if (isEmptyList()) {
        ShowWarning(m_kind.emptyViewText);
        return;
    }
    // A blank BillCode on the current row opens nothing.
    const QString code = grid()->currentValue(QStringLiteral("BillCode")).toString().trimmed();
    if (!code.isEmpty())
        BillEditors::view(dm(), m_kind.bill, code, this);
}

void TfrmDetailReport::PrintRecord()
{
    if (isEmptyList()) {
        ShowWarning(QStringLiteral("没有数据可打印。"));
        return;
    }
    // Printing also needs a current row with a BillCode; otherwise it returns without a message.
    if (grid()->currentValue(QStringLiteral("BillCode")).toString().trimmed().isEmpty())
        return;
    // Reruns the list query in the grid's current order so the printout follows the screen.
    QSqlQuery q = dm().exec(ListSql::all(listQuery(), grid()->listModel()->order()), listQuery().values());
    const ReportDataset rows = ReportDataset::fromQuery(ReportBinding::DetailName, q);
    TfrmReport report(dm(), this);
    // Unlike the statistics pages, the dates come from the date edits as they stand now, as
    // midnight date-times.
    report.FBeginDate = dDate1->date().startOfDay();
    report.FEndDate = dDate2->date().startOfDay();
    // The main dataset is empty; the kind's print type chooses the template.
    report.ShowReport(m_kind.print, ReportDataset(ReportBinding::MainName, {}), rows);
}
