/*
 * Goods management page with two grids: the style list inherited from TfrmBaseBaseInfoLeftManager
 * on top, and DBGridEh1 below with the current style's colour and size variants, the two held in a
 * vertical splitter. The upper grid's currentRowChanged signal, RefreshRecord and DelRecord each
 * lead to loadVariants(), which reopens the lower grid filtered on the current SpCode. Style add,
 * edit, view and delete go through the base class helpers with TfrmEditSp, while variant deletion,
 * label printing and pinyin code generation are handled here. The lower grid's layout is restored
 * on its first load and saved on close under the page's object name plus "2".
 */
#include "tfrmzlsp.h"

#include "labels.h"
#include "tfrmprintbarcode.h"
#include "pinyincodes.h"

#include "goods.h"
#include "lterror.h"
#include "ltgrid.h"
#include "tdm.h"
#include "tfrmeditsp.h"
#include "tfrmexcelimport.h"
#include "tfrmprocess.h"
#include "userdialogs.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by edit, view and delete as the message for an empty style list.
const QString kNoGoods = QStringLiteral("当前没有商品记录。");

GridColumns goodsColumns()
{
    return { { QStringLiteral("SpCode"), QStringLiteral("款号款式") },
        GridColumn(QStringLiteral("SpSN"), QStringLiteral("条形码")).hidden(),
        { QStringLiteral("IMCode"), QStringLiteral("拼音码") },
        { QStringLiteral("SpName"), QStringLiteral("商品名称"), ColumnKind::Text, 140 },
        GridColumn(QStringLiteral("SpKg"), QStringLiteral("商品规格")).hidden(),
        { QStringLiteral("SpPinPai"), QStringLiteral("商品品牌") },
        GridColumn(QStringLiteral("ClassID"), QStringLiteral("ClassID"), ColumnKind::Integer).hidden(),
        { QStringLiteral("SpDw"), QStringLiteral("单位"), ColumnKind::Text, 60 },
        { QStringLiteral("SpPrice"), QStringLiteral("入库价"), ColumnKind::Price },
        { QStringLiteral("SpOutPrice"), QStringLiteral("出库价"), ColumnKind::Price },
        { QStringLiteral("SpPosPrice"), QStringLiteral("零售价"), ColumnKind::Price },
        { QStringLiteral("SpNote"), QStringLiteral("备注") },
        { QStringLiteral("InputDate"), QStringLiteral("录入时间"), ColumnKind::DateTime, 140 },
        { QStringLiteral("LastModDate"), QStringLiteral("最后修改时间"), ColumnKind::DateTime, 140 },
        { QStringLiteral("OperMan"), QStringLiteral("操作员") }, { QStringLiteral("SpState"), QStringLiteral("状态") },
        { QStringLiteral("JZ"), QStringLiteral("所属季节") }, { QStringLiteral("SpSnKj"), QStringLiteral("条码规则") } };
}

GridColumns variantColumns()
{
    return { GridColumn(QStringLiteral("SH"), QStringLiteral("序号"), ColumnKind::Integer).hidden(),
        { QStringLiteral("SpCode"), QStringLiteral("款号/款式") }, { QStringLiteral("SpColor"), QStringLiteral("商品颜色") }, { QStringLiteral("SpSize"), QStringLiteral("商品尺码") },
        { QStringLiteral("SpSn"), QStringLiteral("条形码"), ColumnKind::Text, 140 },
        { QStringLiteral("MyCode"), QStringLiteral("商品编码") },
        { QStringLiteral("SpHi"), QStringLiteral("库存上限"), ColumnKind::Count },
        { QStringLiteral("SpLow"), QStringLiteral("库存下限"), ColumnKind::Count } };
}

} // namespace

TfrmZlSp::TfrmZlSp(Tdm &dm, QWidget *parent)
    : TfrmBaseBaseInfoLeftManager(dm, QStringLiteral("frmZlSp"), QStringLiteral("商品资料管理"), parent)
{
    // goodsColumns() is called again for the list query, so the grid and the query are built from
    // the same column list.
    setColumns(goodsColumns());
    setKeyFields({ QStringLiteral("SpCode") });
    setListQuery(selectOf(goodsColumns(), QStringLiteral("ZlSpInfo")));
    setDefaultOrder(QStringLiteral("SpCode"));
    setClassTable(QStringLiteral("ZlSpClass"));
    setSearchFields({ { QStringLiteral("款号款式"), QStringLiteral("SpCode") },
        { QStringLiteral("拼音码"), QStringLiteral("IMCode") }, { QStringLiteral("商品名称"), QStringLiteral("SpName") },
        { QStringLiteral("计量单位"), QStringLiteral("SpDW") }, { QStringLiteral("状态"), QStringLiteral("SpState") } });

    offerImport(QStringLiteral("商品资料EXCEL文件导入"), [this] { return TfrmExcelImport::run(this->dm(), SheetImport::Target::Goods, this); });

    // static_cast assumes Panel2's layout is a QHBoxLayout; with any other layout type the
    // insertWidget calls below would be undefined.
    auto *bar = static_cast<QHBoxLayout *>(Panel2->layout());
    btnPrintSN = new QPushButton(QStringLiteral("条码标签打印(&P)"), Panel2);
    btnPrintSN->setObjectName(QStringLiteral("btnPrintSN"));
    connect(btnPrintSN, &QPushButton::clicked, this,
        [this] { guarded(QStringLiteral("btnPrintSN"), [this] { btnPrintSNClick(); }); });
    BitBtn1 = new QPushButton(QStringLiteral("生成拼音简码"), Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Inserting at count() - 1 keeps the bar's last item at the end: with items A, B, Last,
    // btnPrintSN lands at index 2, the count becomes 4, and BitBtn1 lands at index 3, giving A, B,
    // btnPrintSN, BitBtn1, Last.
    bar->insertWidget(bar->count() - 1, btnPrintSN);
    bar->insertWidget(bar->count() - 1, BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); }); });

    // The variants of the current style below the styles.
    DBGridEh1 = new LtGrid(Panel1);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setMasks(DisplayMasks::of(dm.settings()));
    DBGridEh1->setColumns(variantColumns());
    // SH is the hidden 序号 column, so the lower grid's default order follows it rather than any
    // visible column.
    DBGridEh1->setDefaultOrder({ QStringLiteral("SH"), false });
    DBGridEh1->setFooterVisible(false);
    auto *panel = static_cast<QVBoxLayout *>(Panel1->layout());
    // m_grid is taken out of Panel1's layout so the splitter can hold it; QSplitter::addWidget
    // reparents it, and the splitter is then appended to the layout.
    panel->removeWidget(m_grid);
    Splitter1 = new QSplitter(Qt::Vertical, Panel1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(m_grid);
    Splitter1->addWidget(DBGridEh1);
    // Stretch factors 3 and 1 give the styles three quarters of any extra height on resize and the
    // variants one quarter.
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 1);
    panel->addWidget(Splitter1);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction *n17 = PopupMenu2->addAction(QStringLiteral("删除当前商品信息"));
    n17->setObjectName(QStringLiteral("N17"));
    // The variant delete runs under the guard name "btnDel" rather than its own object name N17.
    connect(n17, &QAction::triggered, this, [this] { guarded(QStringLiteral("btnDel"), [this] { N17Click(); }); });
    // CustomContextMenu makes the view emit customContextMenuRequested; for a scroll area the
    // position is relative to its viewport, so it is mapped through viewport() to global
    // coordinates.
    DBGridEh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1->view(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { PopupMenu2->popup(DBGridEh1->view()->viewport()->mapToGlobal(pos)); });

    // Each current-row change of the style grid reloads the variants for the newly current style.
    connect(m_grid, &LtGrid::currentRowChanged, this, [this] { guarded([this] { loadVariants(); }); });
}

void TfrmZlSp::btnPrintSNClick()
{
    // The current style's variants, one label each, ready to print or to add to.
    QList<Labels::LabelRow> rows;
    const QString code = currentCode();
    // With no current style the label window still opens, only with no rows.
    if (!code.isEmpty())
        rows = Labels::rowsOfStyle(dm(), code);
    TfrmPrintBarCode labels(dm(), this);
    labels.setRows(rows);
    labels.exec();
}

QString TfrmZlSp::currentCode() const
{
    // An unopened or empty grid gives an empty code instead of a read of a current value that does
    // not exist.
    if (!m_grid->isOpen() || m_grid->isEmpty())
        return {};
    return m_grid->currentValue(QStringLiteral("SpCode")).toString().trimmed();
}

void TfrmZlSp::RefreshRecord(const Condition &where)
{
    // The base refresh runs first so the style grid's current row is settled before the variants
    // are loaded for it.
    TfrmBaseBaseInfoLeftManager::RefreshRecord(where);
    loadVariants();
}

void TfrmZlSp::loadVariants()
{
    const QString code = currentCode();
    ListQuery q;
    // The lower grid is reopened on every call; with an empty code the SpCode filter is still
    // applied with the empty string.
    q.select = selectOf(variantColumns(), QStringLiteral("ZlSpInfo_2"));
    q.own.equals(QStringLiteral("SpCode"), code);
    DBGridEh1->open(dm().db(), q);
    // The saved layout is applied once, after the first open, so later reloads keep the user's
    // changes; the key matches the one FormClose saves under.
    if (!m_variantLayoutRestored) {
        m_variantLayoutRestored = true;
        DBGridEh1->restoreLayout(dm().settings().appPath, objectName() + QStringLiteral("2"));
    }
}

template <typename Mode> QString TfrmZlSp::runEditor(Mode mode)
{
    // The editor is a local object, so savedCode is read inside this call before the editor is
    // destroyed; mode decides which editor mode runs.
    TfrmEditSp editor(dm(), this);
    mode(editor);
    return editor.savedCode();
}

void TfrmZlSp::AddRecord()
{
    // Qualified because the member template runEditor declared in this class hides the base
    // class's runEditor; the base one gets the key field SpCode and this class's editor call.
    TfrmBaseBaseInfoManager::runEditor(
        QStringLiteral("SpCode"), [this] { return runEditor([](TfrmEditSp &e) { e.AddRecord(); }); });
}

void TfrmZlSp::EditRecord()
{
    // openCurrent hands the lambda the current row's SpCode value, with kNoGoods as the message
    // for an empty list.
    openCurrent(QStringLiteral("SpCode"), kNoGoods, [this](const QVariant &code) {
        // code is captured by reference; the lambda runs inside runEditor while code is still in
        // scope.
        return runEditor([&](TfrmEditSp &e) { e.EditRecord(code.toString().trimmed()); });
    });
}

void TfrmZlSp::ViewRecord()
{
    openCurrent(QStringLiteral("SpCode"), kNoGoods, [this](const QVariant &code) {
        return runEditor([&](TfrmEditSp &e) { e.ViewRecord(code.toString().trimmed()); });
    });
}

void TfrmZlSp::DelRecord()
{
    // deleteCurrent gets the confirmation text, an in-use check and the removal, both called with
    // the current SpCode; its result tells whether a style was removed.
    const bool removed = deleteCurrent(
        QStringLiteral("SpCode"), kNoGoods, QStringLiteral("是否真的要删除当前选中的商品资料。"),
        [this](const QVariant &code) { return Goods::styleInUse(dm(), code.toString().trimmed()); },
        [this](const QVariant &code) { Goods::removeStyle(dm(), code.toString().trimmed()); });
    if (!removed)
        return;
    // The row is remembered before the list reopens and then clamped to the new last row: deleting
    // row 5 of rows 0 to 5 leaves five rows, so min(5, 4) selects row 4.
    const int row = m_grid->currentRow();
    // Reopening with the current filter keeps the same class or search in view.
    openList(listQuery().filter);
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(std::min(row, m_grid->rowCount() - 1));
    // Called explicitly so the lower grid matches the style now selected.
    loadVariants();
}

void TfrmZlSp::N17Click()
{
    // The lower grid is checked itself, since the style list may have rows while the current style
    // has no variants.
    if (!DBGridEh1->isOpen() || DBGridEh1->isEmpty()) {
        ShowWarning(kNoGoods);
        return;
    }
    // A variant is identified by style code, colour and size together, each trimmed.
    const QString code = DBGridEh1->currentValue(QStringLiteral("SpCode")).toString().trimmed();
    const QString color = DBGridEh1->currentValue(QStringLiteral("SpColor")).toString().trimmed();
    const QString size = DBGridEh1->currentValue(QStringLiteral("SpSize")).toString().trimmed();
    // The check and the removal are both inside the try, so an LtError from either shows the
    // failure message and skips the reload.
    try {
        // A non-empty reason from variantInUse is shown and nothing is removed.
        if (const QString why = Goods::variantInUse(dm(), code, color, size); !why.isEmpty()) {
            ShowWarning(why);
            return;
        }
        if (!AskYesNo(QStringLiteral("是否真的要删除当前选中颜色尺码的商品。")))
            return;
        Goods::removeVariant(dm(), code, color, size);
    } catch (const LtError &e) {
        ShowError(QStringLiteral("删除失败。错误信息：") + e.message());
        return;
    }
    // Only reached after a successful removal.
    loadVariants();
}

void TfrmZlSp::BitBtn1Click()
{
    if (!listHasRows(QStringLiteral("当前没有货品记录。")))
        return;
    try {
        // BusyScope lasts only for the try block, so it ends before either message box appears.
        BusyScope busy(this);
        // The current list query is passed with the table, key and name fields, so the refresh
        // works from the same list the grid shows.
        PinyinCodes::refresh(dm(), QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"), QStringLiteral("SpName"), listQuery());
    } catch (const LtError &e) {
        ShowInfo(QStringLiteral("错误:") + e.message());
        return;
    }
    // The list is reopened with its filter so the new IMCode values appear.
    openList(listQuery().filter);
    ShowInfo(QStringLiteral("生成拼音简码成功。"));
}

void TfrmZlSp::FormClose()
{
    // The base close runs first; the lower grid's layout is then saved under the key loadVariants
    // restores from, and any exception from the save is swallowed so it cannot break off the
    // close.
    TfrmBaseBaseInfoLeftManager::FormClose();
    try {
        DBGridEh1->saveLayout(dm().settings().appPath, objectName() + QStringLiteral("2"));
    } catch (...) { }
}
