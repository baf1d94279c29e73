/*
 * Holds a generic list page for small catalogues and its five concrete pages. The constructor
 * takes the grid columns, key field and list query from a Catalogue. A catalogue known to
 * CatalogueOrder also gets move-up and move-down buttons and menu items that reorder its rows in
 * the database. Add, edit and view each build a fresh editor through the page's factory and run it
 * in one mode, then hand its key string to the base manager's helpers. Delete checks whether the
 * record is in use before removing it. registerMasterDataPages binds each page to a menu name.
 */
#include "tfrmcataloguepage.h"

#include "lterror.h"
#include "ltgrid.h"
#include "pageregistry.h"
#include "tdm.h"
#include "tfrmeditbank.h"
#include "tfrmeditckinfo.h"
#include "tfrmeditcodename.h"
#include "tfrmeditfeeclass.h"
#include "tfrmzlsp.h"
#include "tfrmzlcustom.h"
#include "tfrmzlemployee.h"
#include "userdialogs.h"

#include <QToolButton>

TfrmCataloguePage::TfrmCataloguePage(Tdm &dm, const QString &formName, const QString &caption, const Catalogue &cat,
    const GridColumns &columns, const Texts &texts, EditorFactory editor, QWidget *parent)
    : TfrmBaseBaseInfoNotLeftManager(dm, formName, caption, parent)
    , m_cat(cat)
    , m_texts(texts)
    , m_editor(std::move(editor))
{
    setColumns(columns);
    setKeyFields({ cat.key });
    // This plain select holds only until addOrderButtons, which replaces it for ordered
    // catalogues.
    setListQuery(selectOf(columns, cat.table));
    if (const CatalogueOrder::List *order = CatalogueOrder::of(cat.table)) {
        QStringList fields;
        // The field list follows the grid's columns in order, so the ordered query selects the
        // same fields the grid shows.
        for (const GridColumn &c : columns)
            fields << c.field;
        addOrderButtons(*order, fields);
    }
}

void TfrmCataloguePage::addOrderButtons(const CatalogueOrder::List &list, const QStringList &fields)
{
    // The ordered query and the ListPlace default sort make the grid show the stored order that
    // moveRecord changes.
    setListQuery(CatalogueOrder::listSql(list, fields));
    setDefaultOrder(QStringLiteral("ListPlace"));
    auto *up = addButton(QStringLiteral("btnMoveUp"), QStringLiteral("上移(&U)"), 11, QStringLiteral("把当前记录向上移动一位"));
    auto *down = addButton(QStringLiteral("btnMoveDown"), QStringLiteral("下移(&D)"), 12, QStringLiteral("把当前记录向下移动一位"));
    // Each button runs its move through guarded under its own object name. The menu items below
    // refer to the same object names with Ctrl+Up and Ctrl+Down.
    connect(up, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnMoveUp"), [this] { moveRecord(-1); }); });
    connect(down, &QToolButton::clicked, this, [this] { guarded(QStringLiteral("btnMoveDown"), [this] { moveRecord(1); }); });
    addMenuSeparator();
    addMenuItem(QStringLiteral("N13"), QStringLiteral("上移"), QKeySequence(QStringLiteral("Ctrl+Up")), QStringLiteral("btnMoveUp"));
    addMenuItem(QStringLiteral("N14"), QStringLiteral("下移"), QKeySequence(QStringLiteral("Ctrl+Down")), QStringLiteral("btnMoveDown"));
}

// step -1 moves the current record up one place and 1 moves it down. On an empty grid, or when the
// move reports false, nothing is refreshed.
void TfrmCataloguePage::moveRecord(int step)
{
    if (grid()->isEmpty())
        return;
    // The key is read before the refresh because the refresh rebuilds the grid and would lose the
    // current row.
    const QVariant key = currentKey();
    // of() is dereferenced without a check; only the buttons added by addOrderButtons call this
    // method, and those exist only when of() returned a list.
    if (!CatalogueOrder::move(dm(), *CatalogueOrder::of(m_cat.table), key, step))
        return;
    // Refreshing with the current filter keeps what the user filtered. locate then puts the cursor
    // back on the moved record.
    RefreshRecord(listQuery().filter);
    grid()->locate(m_cat.key, key.toString());
}

QVariant TfrmCataloguePage::currentKey() const
{
    return grid()->currentValue(m_cat.key);
}

QString TfrmCataloguePage::runEditor(const std::function<void(TfrmCatalogueInput &)> &mode)
{
    // The page owns the editor through unique_ptr, so it is destroyed on return. Its key is read
    // first, while the editor still exists.
    std::unique_ptr<TfrmCatalogueInput> editor(m_editor(dm(), this));
    mode(*editor);
    // An add that is never stored returns an empty string. In edit and view the key is set to the
    // opened code before the form is shown, so that code comes back whether or not anything is
    // saved.
    return editor->savedKey().toString();
}

void TfrmCataloguePage::AddRecord()
{
    // The call is qualified because the private runEditor declared here hides the base manager's
    // runEditor of the same name.
    TfrmBaseBaseInfoManager::runEditor(m_cat.key, [this] { return runEditor([](TfrmCatalogueInput &e) { e.AddRecord(); }); });
}

void TfrmCataloguePage::EditRecord()
{
    openCurrent(m_cat.key, m_texts.emptyEdit, [this](const QVariant &key) {
        // The key is captured by reference, which is valid because runEditor calls the mode
        // callback before this lambda returns.
        return runEditor([&](TfrmCatalogueInput &e) { e.EditRecord(key.toString()); });
    });
}

void TfrmCataloguePage::ViewRecord()
{
    openCurrent(m_cat.key, m_texts.emptyView, [this](const QVariant &key) {
        return runEditor([&](TfrmCatalogueInput &e) { e.ViewRecord(key.toString()); });
    });
}

void TfrmCataloguePage::DelRecord()
{
    // deleteCurrent receives both the in-use test and the removal. When it reports nothing
    // removed, the list is left as it is.
    const bool removed = deleteCurrent(
        m_cat.key, m_texts.emptyDelete, m_texts.question,
        [this](const QVariant &key) { return Catalogues::inUse(dm(), m_cat, key); },
        [this](const QVariant &key) { Catalogues::remove(dm(), m_cat, key); });
    if (!removed)
        return;
    // The refresh after a delete passes an empty filter, unlike moveRecord, which keeps
    // listQuery().filter.
    RefreshRecord({});
    // Of the five pages here, the warehouse, fee item and bank pages set informDeleted; colour and
    // size delete without a message.
    if (m_texts.informDeleted)
        ShowInfo(QStringLiteral("删除成功。"));
}

namespace {

// Each call of the factory creates a new Editor with new; runEditor takes ownership of it.
template <typename Editor> TfrmCataloguePage::EditorFactory editorOf()
{
    return [](Tdm &dm, QWidget *parent) -> TfrmCatalogueInput * { return new Editor(dm, parent); };
}

} // namespace

// The Texts fields come in declaration order: emptyEdit, emptyView, emptyDelete, question,
// informDeleted. Here the iID and ColorValue columns are loaded but hidden.
TfrmZlColor::TfrmZlColor(Tdm &dm, QWidget *parent)
    : TfrmCataloguePage(dm, QStringLiteral("frmZlColor"), QStringLiteral("颜色管理"), Catalogues::color(),
        { GridColumn(QStringLiteral("iID"), QStringLiteral("iID"), ColumnKind::Integer).hidden(),
            { QStringLiteral("ColorCode"), QStringLiteral("颜色条码"), ColumnKind::Text, 120 },
            { QStringLiteral("SpColor"), QStringLiteral("颜色名称"), ColumnKind::Text, 160 },
            GridColumn(QStringLiteral("ColorValue"), QStringLiteral("ColorValue")).hidden() },
        { QStringLiteral("当前没有颜色记录。"), QStringLiteral("当前没有颜色记录。"),
            QStringLiteral("当前没有商品颜色信息。"), QStringLiteral("是否真的要删除当前选中的颜色。"), false },
        editorOf<TfrmEditColor>(), parent)
{ }

TfrmSize::TfrmSize(Tdm &dm, QWidget *parent)
    : TfrmCataloguePage(dm, QStringLiteral("frmSize"), QStringLiteral("商品尺码管理"), Catalogues::size(),
        { GridColumn(QStringLiteral("iID"), QStringLiteral("iID"), ColumnKind::Integer).hidden(),
            { QStringLiteral("SizeCode"), QStringLiteral("尺码条码"), ColumnKind::Text, 120 },
            { QStringLiteral("SizeName"), QStringLiteral("尺码名称"), ColumnKind::Text, 160 } },
        { QStringLiteral("当前没有尺码记录。"), QStringLiteral("当前没有尺码记录。"),
            QStringLiteral("当前没有尺码记录。"), QStringLiteral("是否真的要删除当前选中的尺码。"), false },
        editorOf<TfrmEditSize>(), parent)
{ }

// Unlike the other pages, the warehouse page shows its ID column, 70 wide, and lists the
// bookkeeping columns and the default flag.
TfrmZlCKInfo::TfrmZlCKInfo(Tdm &dm, QWidget *parent)
    : TfrmCataloguePage(dm, QStringLiteral("frmZlCKInfo"), QStringLiteral("仓库位置管理"), Catalogues::warehouse(),
        { { QStringLiteral("ID"), QStringLiteral("仓库存ID"), ColumnKind::Integer, 70 },
            { QStringLiteral("CKName"), QStringLiteral("仓库名称"), ColumnKind::Text, 140 },
            { QStringLiteral("CKMan"), QStringLiteral("仓库管理员") },
            { QStringLiteral("CKLinkMan"), QStringLiteral("联系人") },
            { QStringLiteral("CKPhone"), QStringLiteral("联系电话"), ColumnKind::Text, 120 },
            { QStringLiteral("CKAddr"), QStringLiteral("所在地址"), ColumnKind::Text, 160 },
            { QStringLiteral("CKNote"), QStringLiteral("备注"), ColumnKind::Text, 160 },
            { QStringLiteral("InputDate"), QStringLiteral("录入时间"), ColumnKind::DateTime, 140 },
            { QStringLiteral("LastDate"), QStringLiteral("最后修改时间"), ColumnKind::DateTime, 140 },
            { QStringLiteral("OperMan"), QStringLiteral("操作员") },
            { QStringLiteral("IfDefault"), QStringLiteral("是否默认"), ColumnKind::Bool, 70 } },
        { QStringLiteral("当前没有仓库位置管理记录。"), QStringLiteral("当前没有仓库位置管理记录。"),
            QStringLiteral("当前没有仓库位置管理记录。"), QStringLiteral("是否真的要删除当前选中的仓库位置管理记录。"),
            true },
        editorOf<TfrmEditCKInfo>(), parent)
{ }

// The first text, used when editing on an empty list, differs from the view and delete texts.
TfrmZlFeeClass::TfrmZlFeeClass(Tdm &dm, QWidget *parent)
    : TfrmCataloguePage(dm, QStringLiteral("frmZlFeeClass"), QStringLiteral("费用项目(名称)管理"), Catalogues::feeClass(),
        { GridColumn(QStringLiteral("ID"), QStringLiteral("ID"), ColumnKind::Integer).hidden(),
            { QStringLiteral("FeeName"), QStringLiteral("费用名称"), ColumnKind::Text, 200 },
            { QStringLiteral("OperMan"), QStringLiteral("操作员") },
            { QStringLiteral("InputDate"), QStringLiteral("录入时间"), ColumnKind::DateTime, 140 } },
        { QStringLiteral("当前没有费用项目记录。"), QStringLiteral("当前没有费用项目类别记录。"),
            QStringLiteral("当前没有费用项目类别记录。"), QStringLiteral("是否真的要删除当前选中的费用项目类别。"), true },
        editorOf<TfrmEditFeeClass>(), parent)
{ }

// The bank page loads the running balance BankMoney but hides it, showing only the opening balance
// BankInitMoney.
TfrmZlBank::TfrmZlBank(Tdm &dm, QWidget *parent)
    : TfrmCataloguePage(dm, QStringLiteral("frmZlBank"), QStringLiteral("银行帐户资料管理"), Catalogues::bank(),
        { GridColumn(QStringLiteral("iID"), QStringLiteral("iID"), ColumnKind::Integer).hidden(),
            { QStringLiteral("BankName"), QStringLiteral("帐户名称"), ColumnKind::Text, 140 },
            { QStringLiteral("BankCode"), QStringLiteral("银行帐号"), ColumnKind::Text, 160 },
            { QStringLiteral("BankAddr"), QStringLiteral("开户行地址"), ColumnKind::Text, 160 },
            { QStringLiteral("BankMan"), QStringLiteral("开户人") },
            GridColumn(QStringLiteral("BankMoney"), QStringLiteral("帐户余额"), ColumnKind::Money).hidden(),
            { QStringLiteral("BankInitMoney"), QStringLiteral("期初余额"), ColumnKind::Money },
            { QStringLiteral("BankNote"), QStringLiteral("备注说明"), ColumnKind::Text, 160 },
            { QStringLiteral("OperMan"), QStringLiteral("操作员") },
            { QStringLiteral("InputDate"), QStringLiteral("录入时间"), ColumnKind::DateTime, 140 },
            { QStringLiteral("LastDate"), QStringLiteral("最后修改时间"), ColumnKind::DateTime, 140 } },
        { QStringLiteral("当前没有银行帐户信息。"), QStringLiteral("当前没有银行帐户信息。"),
            QStringLiteral("当前没有银行帐户信息。"), QStringLiteral("是否真的要删除当前选中的银行帐户信息。"), true },
        editorOf<TfrmEditBank>(), parent)
{ }

// Each lambda builds its page when called with the given parent. Besides the five catalogue pages,
// the goods, partner and employee list pages are registered as well.
void registerMasterDataPages()
{
    PageRegistry::add(QStringLiteral("mmColor"), [](QWidget *parent) { return new TfrmZlColor(*dm, parent); });
    PageRegistry::add(QStringLiteral("mmSize"), [](QWidget *parent) { return new TfrmSize(*dm, parent); });
    PageRegistry::add(QStringLiteral("mmCkInfo"), [](QWidget *parent) { return new TfrmZlCKInfo(*dm, parent); });
    PageRegistry::add(QStringLiteral("mmFeeClass"), [](QWidget *parent) { return new TfrmZlFeeClass(*dm, parent); });
    PageRegistry::add(QStringLiteral("mmBank"), [](QWidget *parent) { return new TfrmZlBank(*dm, parent); });
    PageRegistry::add(QStringLiteral("mmSpInfo"), [](QWidget *parent) { return new TfrmZlSp(*dm, parent); });
    PageRegistry::add(QStringLiteral("mmCustom"), [](QWidget *parent) { return new TfrmZlCustom(*dm, parent); });
    PageRegistry::add(QStringLiteral("mmEmp"), [](QWidget *parent) { return new TfrmZlEmployee(*dm, parent); });
}
