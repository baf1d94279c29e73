/*
 * Lets a goods document pick one goods style in the searchable upper grid, then tick several of
 * its colour-size variants, each with a quantity, in the lower grid. VariantRows holds the
 * variants of a single style. Whenever the upper grid's current SpCode changes, loadVariants
 * rebuilds it, so ticks and quantities from the previous style are dropped. Choose copies the
 * ticked rows and the current upper row into the results before accepting, and Back clears them
 * before rejecting. The lower grid's layout is restored in AfterShow and saved in done.
 */
#include "tfrmmutilinput.h"

#include "lterror.h"
#include "ltgrid.h"
#include "numberedit.h"
#include "recordeditors.h"
#include "tdm.h"
#include "tfrmselectrows.h"
#include "userdialogs.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// The lower grid's column order. VariantFields and VariantCaptions are indexed by these values, so
// all three must stay in the same order. ColumnCount also sizes the width table in the
// constructor.
enum VariantColumn { CheckSp, SpCode, SpColor, SpSize, SpSn, MyCode, SpHi, SpLow, SpQty, ColumnCount };

const QStringList VariantFields { QStringLiteral("CheckSp"), QStringLiteral("SpCode"), QStringLiteral("SpColor"),
    QStringLiteral("SpSize"), QStringLiteral("SpSn"), QStringLiteral("MyCode"), QStringLiteral("SpHi"),
    QStringLiteral("SpLow"), QStringLiteral("SpQty") };

const QStringList VariantCaptions { QStringLiteral("商品选择"), QStringLiteral("款号款式"), QStringLiteral("颜色"),
    QStringLiteral("尺码"), QStringLiteral("条形码"), QStringLiteral("商品编码"), QStringLiteral("库存上限"),
    QStringLiteral("库存下限"), QStringLiteral("录入数量") };

// Background of the read-only variant columns; the quantity cell stays white to mark it as the one
// to type into.
const QColor Grey(236, 236, 236);

// The quantity is typed in the numeric box; malformed text is refused with the
// message and the cell keeps its quantity.
class QuantityEditor : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Each quantity edit opens a frameless NumberEdit so it fills the cell.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new NumberEdit(parent);
        edit->setCaption(QStringLiteral("录入数量"));
        edit->setFrame(false);
        return edit;
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<NumberEdit *>(editor);
        // Any other editor falls back to the default delegate behaviour.
        if (!edit)
            return QStyledItemDelegate::setModelData(editor, model, index);
        const NumberText::Result r = edit->parsed();
        // Returning without setData leaves the row's previous quantity in place.
        if (!r.ok) {
            ShowWarning(r.message);
            return;
        }
        // The parsed value goes back as text, which VariantRows::setData parses again with
        // Money::fromString.
        model->setData(index, r.value.toString(), Qt::EditRole);
    }
};

} // namespace

// The variants of the current style; only the tick and the quantity can be changed.
class VariantRows : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // One variant with its tick and quantity.
    struct Row
    {
        Pickers::Variant variant;
        bool checked = false;
        Money qty = 1;
    };

    // The SpCode these rows belong to; the row-change handler compares against it to skip
    // reloading the same style.
    QString style;
    QList<Row> rows;

    // Replaces every row in one model reset, which drops any open editor and selection. Each
    // variant starts unticked with quantity 1.
    void reset(const QString &spCode, const QList<Pickers::Variant> &variants)
    {
        beginResetModel();
        style = spCode;
        rows.clear();
        for (const Pickers::Variant &v : variants)
            rows.append({ v, false, 1 });
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }

    // Only the tick column is checkable and only the quantity column is editable; every other cell
    // is display only.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == CheckSp)
            f |= Qt::ItemIsUserCheckable;
        if (index.column() == SpQty)
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rows.size())
            return {};
        const Row &r = rows[index.row()];
        const int c = index.column();
        if (role == Qt::CheckStateRole && c == CheckSp)
            return r.checked ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            switch (c) {
            case SpCode:
                return r.variant.spCode;
            case SpColor:
                return r.variant.spColor;
            case SpSize:
                return r.variant.spSize;
            case SpSn:
                return r.variant.spSn;
            case MyCode:
                return r.variant.myCode;
            case SpHi:
                return QString::number(r.variant.spHi);
            case SpLow:
                return QString::number(r.variant.spLow);
            case SpQty:
                return r.qty.toString();
            default:
                return {};
            }
        }
        // The tick column gets no background so its check box keeps the view's default look.
        if (role == Qt::BackgroundRole && c != CheckSp)
            return c == SpQty ? QColor(Qt::white) : Grey;
        if (role == Qt::FontRole && c == SpQty) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (role == Qt::TextAlignmentRole)
            return int((c == SpHi || c == SpLow || c == SpQty ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        return {};
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || index.row() >= rows.size())
            return false;
        Row &r = rows[index.row()];
        if (index.column() == CheckSp && role == Qt::CheckStateRole) {
            // Only Qt::Checked counts as ticked; a partially checked state is stored as unticked.
            r.checked = value.toInt() == Qt::Checked;
        } else if (index.column() == SpQty && role == Qt::EditRole) {
            bool ok = false;
            const Money qty = Money::fromString(value.toString(), &ok);
            // Text that Money cannot parse leaves the quantity unchanged and reports failure to
            // the view.
            if (!ok)
                return false;
            r.qty = qty;
        } else {
            return false;
        }
        emit dataChanged(index, index, { role });
        return true;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Vertical headers and out-of-range sections fall back to the base class.
        if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
            return QAbstractTableModel::headerData(section, orientation, role);
        if (role == Qt::DisplayRole)
            return VariantCaptions[section];
        // The quantity heading is red and bold, like the bold quantity cells below it.
        if (section == SpQty && role == Qt::ForegroundRole)
            return QColor(Qt::red);
        if (section == SpQty && role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
};

TfrmMutilInput::TfrmMutilInput(Tdm &dm, QWidget *parent)
    : TfrmSelectBase(dm, Pickers::Kind::Goods, QStringLiteral("frmMutilInput"), QStringLiteral("商品选择"), parent)
    , m_variants(new VariantRows(this))
{
    resize(960, 600);
    edtKey->setObjectName(QStringLiteral("edtSpKey"));
    btnSelect->setText(QStringLiteral("确定选择(&S)"));
    QFont bold = btnSelect->font();
    bold.setBold(true);
    btnSelect->setFont(bold);
    btnSelect->setStyleSheet(QStringLiteral("color: red;"));
    btnAdd->setObjectName(QStringLiteral("btnAddSp"));

    gdGrid->setOddRowColor(QColor(245, 245, 245));
    // The hidden columns keep ClassID, OperMan and SpSnKj in each row without showing them.
    setColumns({
        { QStringLiteral("SpCode"), QStringLiteral("款号款式") },
        { QStringLiteral("SpSN"), QStringLiteral("条形码") },
        { QStringLiteral("SpName"), QStringLiteral("商品名称") },
        { QStringLiteral("SpKg"), QStringLiteral("商品规格") },
        { QStringLiteral("SpPinPai"), QStringLiteral("商品品牌") },
        GridColumn(QStringLiteral("ClassID"), QStringLiteral("ClassID"), ColumnKind::Integer).hidden(),
        { QStringLiteral("SpDw"), QStringLiteral("单位"), ColumnKind::Text, 60 },
        { QStringLiteral("SpPrice"), QStringLiteral("参考进价"), ColumnKind::Money, 80 },
        { QStringLiteral("SpOutPrice"), QStringLiteral("参考批发价"), ColumnKind::Money, 80 },
        { QStringLiteral("SpPosPrice"), QStringLiteral("参考零售价"), ColumnKind::Money, 80 },
        { QStringLiteral("SpNote"), QStringLiteral("备注") },
        { QStringLiteral("InputDate"), QStringLiteral("InputDate"), ColumnKind::DateTime, 130 },
        { QStringLiteral("LastModDate"), QStringLiteral("LastModDate"), ColumnKind::DateTime, 130 },
        GridColumn(QStringLiteral("OperMan"), QStringLiteral("OperMan")).hidden(),
        { QStringLiteral("SpState"), QStringLiteral("状态"), ColumnKind::Text, 60 },
        { QStringLiteral("JZ"), QStringLiteral("JZ"), ColumnKind::Text, 60 },
        GridColumn(QStringLiteral("SpSnKj"), QStringLiteral("SpSnKj")).hidden(),
    });

    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(m_variants);
    // Only the quantity column gets the numeric editor. AllEditTriggers lets typing start an edit
    // at once.
    DBGridEh1->setItemDelegateForColumn(SpQty, new QuantityEditor(DBGridEh1));
    DBGridEh1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGridEh1->verticalHeader()->setDefaultSectionSize(30);
    DBGridEh1->horizontalHeader()->setSectionsMovable(true);
    DBGridEh1->horizontalHeader()->setFixedHeight(25);
    DBGridEh1->horizontalHeader()->setHighlightSections(false);
    // One width per VariantColumn, in enum order.
    const int widths[ColumnCount] = { 64, 90, 70, 60, 110, 110, 66, 66, 80 };
    for (int c = 0; c < ColumnCount; ++c)
        DBGridEh1->setColumnWidth(c, widths[c]);
    rightSide()->addWidget(DBGridEh1);
    // Initial pane sizes of the right side: 330 for the goods grid above, 220 for the variants.
    rightSide()->setSizes({ 330, 220 });

    // Moving in the upper grid reloads the variants only when the style changes, so ticks and
    // quantities survive moves that stay on the same SpCode.
    connect(gdGrid, &LtGrid::currentRowChanged, this, [this] {
        const QString code = gdGrid->currentValue(QStringLiteral("SpCode")).toString();
        if (code != m_variants->style)
            loadVariants(code);
    });
}

QAbstractItemModel *TfrmMutilInput::variantModel() const
{
    return m_variants;
}

QString TfrmMutilInput::variantsStyle() const
{
    return m_variants->style;
}

void TfrmMutilInput::loadVariants(const QString &spCode)
{
    QList<Pickers::Variant> variants;
    // An empty code skips the lookup and leaves the lower grid empty. A failed lookup shows the
    // error and also resets to an empty list, still marked with spCode.
    if (!spCode.isEmpty()) {
        try {
            variants = Pickers::variantsOf(dm(), spCode);
        } catch (const LtError &e) {
            ShowError(e.message());
        }
    }
    m_variants->reset(spCode, variants);
    // The first variant's tick cell becomes current so keyboard entry starts there.
    if (!variants.isEmpty())
        DBGridEh1->setCurrentIndex(m_variants->index(0, CheckSp));
}

void TfrmMutilInput::ListChanged()
{
    // When the upper grid is not open, the variants are cleared and the style becomes empty.
    loadVariants(gdGrid->isOpen() ? gdGrid->currentValue(QStringLiteral("SpCode")).toString() : QString());
}

void TfrmMutilInput::RowActivated()
{
    // The choice is made in the variants below.
    DBGridEh1->setFocus(Qt::OtherFocusReason);
}

void TfrmMutilInput::AfterShow()
{
    // The name plus '2' is a separate layout key for the lower grid.
    ViewLayout::restore(DBGridEh1, VariantFields, dm().settings().appPath, objectName() + QLatin1Char('2'));
    // Of the three reference prices, only the one priceFieldFor gives for BillType stays visible.
    // The columns are matched by field name, so the loop does not depend on column positions.
    const QString shown = Pickers::priceFieldFor(BillType);
    const GridColumns &columns = gdGrid->declaredColumns();
    for (int c = 0; c < columns.size(); ++c) {
        const QString &f = columns[c].field;
        if (f == QLatin1String("SpPrice") || f == QLatin1String("SpOutPrice") || f == QLatin1String("SpPosPrice"))
            gdGrid->setColumnVisible(c, f == shown);
    }
}

void TfrmMutilInput::done(int result)
{
    // Saving in done keeps the layout whether the window is accepted or rejected; it is saved
    // before the base class closes the window.
    ViewLayout::save(DBGridEh1, VariantFields, dm().settings().appPath, objectName() + QLatin1Char('2'));
    TfrmSelectBase::done(result);
}

void TfrmMutilInput::Choose()
{
    // Without a current goods row there is no style to deliver, so the window stays open after the
    // message.
    if (!HasCurrentRow(QStringLiteral("没有商品信息。")))
        return;
    QList<Pickers::ChosenVariant> chosen;
    for (const VariantRows::Row &r : m_variants->rows) {
        if (!r.checked)
            continue;
        Pickers::ChosenVariant v;
        // ChosenVariant's Variant part is copied from the row through a base reference, then the
        // typed quantity is added.
        static_cast<Pickers::Variant &>(v) = r.variant;
        v.spQty = r.qty;
        chosen << v;
    }
    // Choosing a style without ticking any variant is refused, and the window stays open.
    if (chosen.isEmpty()) {
        ShowWarning(QStringLiteral("请在下面的表格中勾选商品并输入数量后再选入。"));
        return;
    }
    // The style's fields are read by field name from the upper grid's current row.
    m_chosenGoods = Pickers::goodsRowOf([this](const QString &field) { return gdGrid->currentValue(field); });
    // The style's own barcode is not a variant's.
    m_chosenGoods.spColor.clear();
    m_chosenGoods.spSize.clear();
    m_chosenGoods.spSn.clear();
    m_chosenVariants = chosen;
    // FstrSpCode is what GetSpCode reports; a non-empty value tells the caller a choice was made.
    FstrSpCode = m_chosenGoods.spCode.trimmed();
    accept();
}

void TfrmMutilInput::Back()
{
    // Clearing the code and the variants lets callers see the cancel through an empty GetSpCode.
    FstrSpCode.clear();
    m_chosenVariants.clear();
    reject();
}

bool TfrmMutilInput::AddRecord()
{
    // Adding a style goes through the shared goods editor, and its result is returned to the base
    // class.
    return RecordEditors::addGoods(dm(), this);
}
