/*
 * Builds the stock viewing page: a goods-class tree on the left, a search bar, a style grid with
 * each style's total stock, and below it DBGrid2 with the current style's stock rows by warehouse,
 * colour and size. The class tree, the warehouse box, the search button and Enter all go through
 * RefreshRecord, which builds a StockView filter from the inputs, reopens the style list and then
 * refreshRows. Moving within the style grid refills only the lower grid. Printing builds main and
 * detail datasets from the same list query for the report window, and the two repair buttons run
 * StockRecompute behind a busy window after a yes/no question. loadList fills the warehouse box
 * before its first refresh because chosenStock reads that box.
 */
#include "tfrmviewstock.h"

#include "classtreeview.h"
#include "ltgrid.h"
#include "listmodel.h"
#include "reportdataset.h"
#include "stockrecompute.h"
#include "tdm.h"
#include "tfrmprocess.h"
#include "tfrmreport.h"
#include "tfrmsizematrix.h"
#include "userdialogs.h"
#include "warehouses.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Caption of the first warehouse entry. chosenStock maps this entry, and index 0, to stock id 0,
// which is the value filter() and refreshRows pass when no single warehouse is chosen.
const QString AllStocks = QStringLiteral("全部仓库");

// AskYesNo shows these texts before each repair. Answering No returns before any recomputation
// runs.
const QString CountStockQuestion = QStringLiteral(
    "由于用户修改或删除了部份的进销存业务单据后，造成的数据冗余\n"
    "或意外情况造成的进销存数据不准确等问题，因此须使用“核算库存”\n"
    "功能来重新核算和整理库存。是否继续？");
const QString CountCostQuestion = QStringLiteral(
    "用户修改或删除了部份的进销存业务单据后，会造成数据冗余\n"
    "和部份商品的库存成本没有及时得到更新，因此须使用“核算成本”\n"
    "功能来重新核算商品库存的成本。是否继续？");

// The rows of a grid's query, every row, for the print service; in the grid's
// order when one is given.
ReportDataset datasetOf(Tdm &dm, const ListQuery &query, const QString &name, const ListOrder &order = {})
{
    // The SQL and its bound values both come from the same ListQuery. With an empty order, the
    // rows come in whatever order the backend returns them.
    QSqlQuery q = dm.exec(ListSql::all(query, order), query.values());
    return ReportDataset::fromQuery(name, q);
}

} // namespace

TfrmViewStock::TfrmViewStock(Tdm &dm, QWidget *parent)
    : TfrmBaseQueryManager(dm, QStringLiteral("frmViewStock"), QStringLiteral("查看商品库存"), parent)
{
    setRightsKey(QStringLiteral("mmViewStock"));
    setButtonShown(QStringLiteral("btnView"), false);
    btnReCountStock = addButton(QStringLiteral("btnReCountStock"), QStringLiteral("重算库存"), 4, QString());
    btnReCountCost = addButton(QStringLiteral("btnReCountCost"), QStringLiteral("重算成本"), 7, QString());
    btnSizeView = addButton(QStringLiteral("btnSizeView"), QStringLiteral("尺码横排"), 14,
                            QStringLiteral("按颜色×尺码查看当前款式在各仓库的库存"));
    connect(btnReCountStock, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnReCountStock"), [this] { btnReCountStockClick(); }); });
    connect(btnReCountCost, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnReCountCost"), [this] { btnReCountCostClick(); }); });
    connect(btnSizeView, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnSizeView"), [this] { btnSizeViewClick(); }); });

    // ClassID is fetched but hidden. SpCount is marked calc, and its caption is the one
    // DBGridEhSum names for the footer total below.
    setColumns({ GridColumn(QStringLiteral("ClassID"), QString(), ColumnKind::Integer).hidden(),
                 { QStringLiteral("SpCode"), QStringLiteral("款号款式"), ColumnKind::Text, 130 },
                 { QStringLiteral("SpName"), QStringLiteral("商品名称"), ColumnKind::Text, 180 },
                 { QStringLiteral("SpDW"), QStringLiteral("单位"), ColumnKind::Text, 60 },
                 { QStringLiteral("SpPinpai"), QStringLiteral("品牌"), ColumnKind::Text, 100 },
                 GridColumn(QStringLiteral("SpCount"), QStringLiteral("库存总数量"), ColumnKind::Count, 100).calc() });
    setDefaultOrder(QStringLiteral("SpCode"));
    // Names the total by the caption of the SpCount column above. The two strings have to stay
    // alike.
    DBGridEhSum(QStringLiteral("库存总数量"));

    // Left: the goods classes.
    tvClass = new QTreeWidget(this);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->setHeaderHidden(true);

    // The search bar above the grids.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel2"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    auto *lblField = new QLabel(QStringLiteral("查询字段 "), bar);
    cbxField = new QComboBox(bar);
    cbxField->setObjectName(QStringLiteral("cbxField"));
    // Index -1 leaves no field selected at start, so filter() passes -1 to searchFieldOf and the
    // placeholder text shows until the user picks a field.
    cbxField->addItems(StockView::searchFieldCaptions());
    cbxField->setCurrentIndex(-1);
    cbxField->setPlaceholderText(QStringLiteral("编码或名称"));
    edtSearch = new QLineEdit(bar);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    chkExact = new QCheckBox(QStringLiteral("精确查询"), bar);
    chkExact->setObjectName(QStringLiteral("chkExact"));
    btnSearch = new QPushButton(QStringLiteral("查询(&S)"), bar);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    auto *lblStock = new QLabel(QStringLiteral("按仓库查询"), bar);
    cbxStock = new QComboBox(bar);
    cbxStock->setObjectName(QStringLiteral("cbxStock"));
    cbxStock->setMinimumWidth(140);
    barLayout->addWidget(lblField);
    barLayout->addWidget(cbxField);
    barLayout->addWidget(edtSearch, 1);
    barLayout->addWidget(chkExact);
    barLayout->addWidget(btnSearch);
    barLayout->addSpacing(16);
    barLayout->addWidget(lblStock);
    barLayout->addWidget(cbxStock);

    DBGrid2 = new LtGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // The lower grid takes its number formats from the same settings as the rest of the data
    // module.
    DBGrid2->setMasks(DisplayMasks::of(dm.settings()));
    DBGrid2->setColumns({ { QStringLiteral("CKName"), QStringLiteral("仓库名称"), ColumnKind::Text, 120 },
                          { QStringLiteral("SpCode"), QStringLiteral("款号款式"), ColumnKind::Text, 130 },
                          { QStringLiteral("SpCount"), QStringLiteral("库存数量"), ColumnKind::Count, 90 },
                          { QStringLiteral("SpColor"), QStringLiteral("颜色"), ColumnKind::Text, 80 },
                          { QStringLiteral("SpSize"), QStringLiteral("尺码"), ColumnKind::Text, 80 },
                          { QStringLiteral("SpCosPrice"), QStringLiteral("平均成本"), ColumnKind::Price, 90 },
                          GridColumn(QStringLiteral("SpMoney"), QStringLiteral("库存金额"), ColumnKind::Money, 110).calc() });
    // A comma-separated list of column captions to total: here the quantity and money columns.
    DBGrid2->setSumCaptions(QStringLiteral("库存数量,库存金额"));

    auto *grids = new QSplitter(Qt::Vertical, this);
    grids->setObjectName(QStringLiteral("Splitter2"));
    // Panel1 is taken out of the base class's root layout and put into the vertical splitter, so
    // the style grid sits above DBGrid2 with a 3:2 share of the height.
    m_root->removeWidget(Panel1);
    grids->addWidget(Panel1);
    grids->addWidget(DBGrid2);
    grids->setStretchFactor(0, 3);
    grids->setStretchFactor(1, 2);
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    rightLayout->addWidget(bar);
    rightLayout->addWidget(grids, 1);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("Splitter1"));
    split->addWidget(tvClass);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    // Starting widths in pixels for the tree and the right side. Only the right side stretches
    // when the window grows.
    split->setSizes({ 200, 900 });
    m_root->addWidget(split, 1);

    connect(btnSearch, &QPushButton::clicked, this, [this] { guarded([this] { btnSearchClick(); }); });
    connect(edtSearch, &QLineEdit::returnPressed, this, [this] { guarded([this] { btnSearchClick(); }); });
    // A warehouse choice reruns the whole list, not only the lower grid, because filter() puts the
    // stock id into the style query too.
    connect(cbxStock, &QComboBox::activated, this, [this] { guarded([this] { RefreshRecord(); }); });
    // Moving to another style refills only the lower grid. The style list stays as it is.
    connect(m_grid, &LtGrid::currentRowChanged, this, [this] { guarded([this] { refreshRows(); }); });
    ClassTreeView::onSelected(tvClass, this, [this] { guarded([this] { RefreshRecord(); }); });
}

// Rebuilds the class tree from ZlSpClass and the warehouse list with 全部仓库 at index 0, then
// refreshes. Clearing the box first means a repeated load does not double its entries.
void TfrmViewStock::loadList()
{
    ClassTreeView::build(dm(), ClassTree::table(QStringLiteral("ZlSpClass")), tvClass);
    cbxStock->clear();
    cbxStock->addItem(AllStocks);
    cbxStock->addItems(Warehouses::choices(dm()));
    RefreshRecord();
}

// Returns 0 when the box is empty (index -1), when the first entry is selected, or when the text
// is 全部仓库. Otherwise it returns the number before the first ')' of the entry text: an entry
// starting "3)" gives 3. A text with no integer there also yields 0 through toInt.
int TfrmViewStock::chosenStock() const
{
    const QString text = cbxStock->currentText();
    if (cbxStock->currentIndex() <= 0 || text == AllStocks)
        return 0;
    return text.section(QLatin1Char(')'), 0, 0).toInt();
}

// Collects every input of the page in one value. With no class node selected, classId is 0.
// noShow0 is true only when the setting equals exactly 1.
StockView::Filter TfrmViewStock::filter() const
{
    StockView::Filter f;
    const auto node = ClassTreeView::selected(tvClass);
    f.classId = node ? node->mainId : 0;
    f.stockId = chosenStock();
    f.field = StockView::searchFieldOf(cbxField->currentIndex());
    f.text = edtSearch->text();
    f.exact = chkExact->isChecked();
    f.noShow0 = dm().settings().noShow0 == 1;
    return f;
}

// The list is opened before refreshRows, so the lower grid reads the current row of the newly
// opened style list rather than the previous one.
void TfrmViewStock::RefreshRecord()
{
    const ListQuery q = StockView::styles(dm(), filter());
    setListQuery(q);
    openList(q.filter);
    refreshRows();
}

void TfrmViewStock::btnSearchClick()
{
    RefreshRecord();
}

void TfrmViewStock::refreshRows()
{
    // When the style grid is empty, the code is empty. DBGrid2 is then reopened for an empty style
    // code instead of keeping the previous style's rows.
    const QString code = m_grid->isEmpty() ? QString() : m_grid->currentValue(QStringLiteral("SpCode")).toString().trimmed();
    DBGrid2->open(dm().db(), StockView::stockRows(dm(), code, chosenStock(), dm().settings().noShow0 == 1));
    // The lower grid's saved layout is restored once, after its first open. The key is the form's
    // object name plus '2' (frmViewStock2), the same key FormClose saves under.
    if (!m_rowsLayoutRestored) {
        m_rowsLayoutRestored = true;
        DBGrid2->restoreLayout(dm().settings().appPath, objectName() + QLatin1Char('2'));
    }
}

void TfrmViewStock::FormClose()
{
    // The base close runs first. Any exception from saving the lower grid's layout is caught and
    // dropped, so it never stops the window from closing.
    TfrmBaseQueryManager::FormClose();
    try {
        DBGrid2->saveLayout(dm().settings().appPath, objectName() + QLatin1Char('2'));
    } catch (...) { }
}

void TfrmViewStock::PrintRecord()
{
    // The menu is shown modally at the mouse position. Each entry prints one of the three report
    // kinds.
    QMenu menu(this);
    menu.addAction(QStringLiteral("打印库存汇总报表"), this, [this] { guarded([this] { printReport(btStockViewSum); }); });
    menu.addAction(QStringLiteral("打印库存分组报表"), this, [this] { guarded([this] { printReport(btStockViewGroup); }); });
    menu.addAction(QStringLiteral("打印库存明细报表"), this, [this] { guarded([this] { printReport(btStockViewDetail); }); });
    menu.exec(QCursor::pos());
}

void TfrmViewStock::printReport(int kind)
{
    ReportDataset main, detail;
    if (!reportDatasets(kind, main, detail))
        return;
    TfrmReport report(dm(), this);
    // kind is one of the btStockView values and is passed on as the report's bill type.
    report.ShowReport(TBillType(kind), main, detail);
}

bool TfrmViewStock::reportDatasets(int kind, ReportDataset &main, ReportDataset &detail)
{
    // Only an empty list gets a warning. A current row with a blank style code returns false
    // without any message.
    if (m_grid->isEmpty()) {
        ShowWarning(QStringLiteral("没有数据可打印。"));
        return false;
    }
    const QString code = m_grid->currentValue(QStringLiteral("SpCode")).toString().trimmed();
    if (code.isEmpty())
        return false;
    const bool noShow0 = dm().settings().noShow0 == 1;
    const int stock = chosenStock();
    // Detail report: main is the list query narrowed to the current style code, and detail is that
    // style's stock rows in the chosen warehouse, honouring noShow0.
    if (kind == btStockViewDetail) {
        // The current style and its stock rows.
        ListQuery one = listQuery();
        one.filter.equals(QStringLiteral("a.SpCode"), code);
        main = datasetOf(dm(), one, ReportBinding::MainName);
        detail = datasetOf(dm(), StockView::stockRows(dm(), code, stock, noShow0), ReportBinding::DetailName);
        return true;
    }
    // The styles as the grid lists them: without an order the backends return them in any order.
    const ListOrder order = m_grid->listModel()->order();
    main = datasetOf(dm(), listQuery(), ReportBinding::MainName,
                     order.isEmpty() ? ListOrder { QStringLiteral("SpCode") } : order);
    // Sum report: detail is main under the detail name, so both bands print the same style list.
    if (kind != btStockViewGroup) {
        detail = main;
        detail.setName(ReportBinding::DetailName);
        return true;
    }
    // Every listed style's stock rows, style by style.
    const ListQuery rows = StockView::listedStockRows(dm(), listQuery(), stock, noShow0);
    detail = datasetOf(dm(), rows, ReportBinding::DetailName);
    return true;
}

namespace {

// Runs a repair with its progress text; the window closes in every case.
bool recompute(QWidget *over, const QString &progress, const std::function<void()> &run, QString *error)
{
    // BusyScope keeps the progress window up for this scope. Only LtError is caught and its
    // message handed back through error, which must not be null. Any other exception leaves the
    // function.
    BusyScope busy(over, progress);
    try {
        run();
        return true;
    } catch (const LtError &e) {
        *error = e.message();
        return false;
    }
}

} // namespace

// On success the user is told to refresh. The grids are not reloaded here, so the page keeps
// showing the old totals until a refresh.
void TfrmViewStock::btnReCountStockClick()
{
    if (!AskYesNo(CountStockQuestion))
        return;
    QString error;
    if (recompute(this, QStringLiteral("正在计算库存，请稍后...因计算机环境因素影响，需少许时间。"),
                  [this] { StockRecompute::quantities(dm()); }, &error))
        ShowInfo(QStringLiteral("计算完成，请点击本窗口的刷新按钮查看最新库存状态。"));
    else
        ShowWarning(QStringLiteral("计算失败。") + error);
}

// Same flow as the stock repair, but it recomputes average costs through StockRecompute::costs.
void TfrmViewStock::btnReCountCostClick()
{
    if (!AskYesNo(CountCostQuestion))
        return;
    QString error;
    if (recompute(this, QStringLiteral("正在计算平均成本，请稍后... 因计算机环境因素影响，需少许时间。"),
                  [this] { StockRecompute::costs(dm()); }, &error))
        ShowInfo(QStringLiteral("成本计算完成。请在本窗口中点击刷新按钮查看最新库存状态。"));
    else
        ShowWarning(QStringLiteral("计算失败：") + error);
}

// Opens the colour × size dialog modally for the current style. It passes the style's name and the
// warehouse chosen in the bar, where 0 means all warehouses.
void TfrmViewStock::btnSizeViewClick()
{
    if (m_grid->isEmpty()) {
        ShowWarning(QStringLiteral("没有数据可查看。"));
        return;
    }
    const QString code = m_grid->currentValue(QStringLiteral("SpCode")).toString().trimmed();
    if (code.isEmpty())
        return;
    TfrmSizeMatrix view(dm(), code, m_grid->currentValue(QStringLiteral("SpName")).toString(), chosenStock(), this);
    view.exec();
}
