/*
 * Builds and runs the goods-style editor: a two-column field form sits above a variant grid, and
 * each grid row holds a colour, a size, a code, a barcode and stock limits. Colour and size cells
 * take values only from CellComboBox lists laid over the current cell, or many at once from the
 * matrix dialog through addCombinations. Every choice remakes that row's code and barcode from the
 * style code and the selected barcode rule. The grid is read and written as Goods::VariantRow
 * lists through rows() and setRows(); hidden columns carry the colour and size codes, and the
 * number cell's ShRole data carries each row's sh. EditRecord and ViewRecord load a style through
 * loadStyle before showModal, CheckRecord validates the fields and then the rows, and the save
 * methods hand inputs() and rows() to Goods::insert or Goods::update.
 */
#include "tfrmeditsp.h"
#include "pinyincodes.h"

#include "appsettings.h"
#include "catalogueorder.h"
#include "common.h"
#include "classtree.h"
#include "columnlimit.h"
#include "lterror.h"
#include "numberedit.h"
#include "recordeditors.h"
#include "tdm.h"
#include "tfrmclassselect.h"
#include "tfrmcolorsizematrix.h"
#include "tfrmeditcodename.h"
#include "tfrmgroup.h"
#include "userdialogs.h"
#include "variantinput.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

// Emits aboutToShowPopup before opening, so the connected handler can refill the list from the
// catalogue. If the list is still empty afterwards, the popup stays closed, for example when the
// user declines to add a first colour.
void CellComboBox::showPopup()
{
    emit aboutToShowPopup();
    if (count() > 0)
        QComboBox::showPopup();
}

namespace {

// Data role on the number cell that carries each row's sh between setRows and rows(); it is never
// displayed.
constexpr int ShRole = Qt::UserRole;
// Blank rows kept below the last filled row. For example, 45 filled rows give a grid of 55, while
// fewer than 39 filled rows still leave InitialRows (49).
constexpr int SpareRows = 10;

// Stock limits are typed in the numeric box; a typed barcode fits its column.
class VariantDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The stock-limit columns get a frameless NumberEdit. Any other editable column gets the
    // default editor, and in the barcode column its length is limited to the SpSn column of
    // ZlSpInfo_2.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() == TfrmEditSp::ColHi || index.column() == TfrmEditSp::ColLow) {
            auto *number = new NumberEdit(parent);
            number->setFrame(false);
            return number;
        }
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && index.column() == TfrmEditSp::ColBarcode)
            limitToColumn(edit, QStringLiteral("ZlSpInfo_2"), QStringLiteral("SpSn"));
        return editor;
    }
};

// Red captions mark the fields that CheckRecord refuses when empty; the help text in BitBtn1Click
// points the user to this colour.
QLabel *requiredLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

// An edit with a "..." button at its right, for the pickers.
QWidget *withButton(QLineEdit *edit, QPushButton *&button, const QString &name, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // The button is handed back through the reference parameter so the caller can connect it. It
    // never takes focus and is never the default button, so Tab and Enter stay with the edit.
    button = new QPushButton(QStringLiteral("..."), box);
    button->setObjectName(name);
    button->setFixedWidth(26);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(edit, 1);
    row->addWidget(button);
    return box;
}

} // namespace

TfrmEditSp::TfrmEditSp(Tdm &dm, QWidget *parent)
    : TfrmBaseBaseInfoInput(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmEditSp"));
    resize(640, 560);

    // The fields sit in two columns instead of the base's single form.
    m_fields->removeRow(edtCode);
    // An empty column name skips the length limit; edtClass uses this because it holds a picked
    // class text, not a value typed into a stored column.
    auto makeEdit = [this](const QString &name, const QString &column) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        if (!column.isEmpty())
            limitToColumn(e, QStringLiteral("ZlSpInfo"), column);
        return e;
    };
    edtCode = makeEdit(QStringLiteral("edtCode"), QStringLiteral("SpCode"));
    edtName = makeEdit(QStringLiteral("edtName"), QStringLiteral("SpName"));
    edtIMCode = makeEdit(QStringLiteral("edtIMCode"), QStringLiteral("IMCode"));
    // Only edtNameChange and loadStyle write the pinyin code; the grey background shows that it
    // cannot be typed.
    edtIMCode->setReadOnly(true);
    edtIMCode->setStyleSheet(QStringLiteral("background: rgb(236,236,236);"));
    edtClass = makeEdit(QStringLiteral("edtClass"), QString());
    // Only the class picker and loadStyle fill this field; inputs() turns its text back into a
    // class id through ClassTree::classIdOf.
    edtClass->setReadOnly(true);
    cbbPinPai = makeEdit(QStringLiteral("cbbPinPai"), QStringLiteral("SpPinPai"));
    cbbJZ = makeEdit(QStringLiteral("cbbJZ"), QStringLiteral("JZ"));
    cbbDW = makeEdit(QStringLiteral("cbbDW"), QStringLiteral("SpDw"));
    cbbState = new QComboBox(this);
    cbbState->setObjectName(QStringLiteral("cbbState"));
    // ClearInputs selects 启用 by its text, and CheckRecord asks for confirmation when 停用 is chosen.
    cbbState->addItems({ QStringLiteral("停用"), QStringLiteral("启用") });
    cbbSnKj = new QComboBox(this);
    cbbSnKj->setObjectName(QStringLiteral("cbbSnKj"));
    // The selected text is mapped back to a rule with Goods::ruleOf wherever codes are made.
    cbbSnKj->addItems(Goods::ruleTexts());
    auto makeNumber = [this](const QString &name, const QString &caption) {
        auto *e = new NumberEdit(this);
        e->setObjectName(name);
        e->setCaption(caption);
        return e;
    };
    edtPrices = makeNumber(QStringLiteral("edtPrices"), QStringLiteral("入库价"));
    edtOutPrice = makeNumber(QStringLiteral("edtOutPrice"), QStringLiteral("出库价"));
    edtPosPrice = makeNumber(QStringLiteral("edtPosPrice"), QStringLiteral("零售价"));
    edtRemark = makeEdit(QStringLiteral("edtRemark"), QStringLiteral("SpNote"));

    // Four columns: label/field pairs sit in columns 0–1 and 2–3, and only the two field columns
    // stretch.
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    // Form column 0 or 1 maps to grid columns 0/1 or 2/3. A label gets a buddy only when the field
    // is itself a QLineEdit, so fields wrapped by withButton and the combo boxes get none.
    auto place = [this, form](int row, int column, QLabel *label, QWidget *field) {
        label->setParent(this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (auto *buddy = qobject_cast<QLineEdit *>(field))
            label->setBuddy(buddy);
        form->addWidget(label, row, column * 2);
        form->addWidget(field, row, column * 2 + 1);
    };
    auto label = [this](const QString &text) { return new QLabel(text, this); };
    place(0, 0, requiredLabel(QStringLiteral("款号款式"), this), edtCode);
    place(0, 1, requiredLabel(QStringLiteral("商品名称"), this), edtName);
    place(1, 0, label(QStringLiteral("拼音码")), edtIMCode);
    place(1, 1, requiredLabel(QStringLiteral("所属分类"), this), withButton(edtClass, btnClass, QStringLiteral("btnClass"), this));
    place(2, 0, label(QStringLiteral("商品品牌")), withButton(cbbPinPai, btnPinPai, QStringLiteral("btnPinPai"), this));
    place(2, 1, label(QStringLiteral("所属季节")), withButton(cbbJZ, btnJZ, QStringLiteral("btnJZ"), this));
    place(3, 0, label(QStringLiteral("计量单位")), withButton(cbbDW, btnDW, QStringLiteral("btnDW"), this));
    place(3, 1, requiredLabel(QStringLiteral("商品状态"), this), cbbState);
    place(4, 0, requiredLabel(QStringLiteral("条码规则"), this), cbbSnKj);
    place(4, 1, label(QStringLiteral("入库价")), edtPrices);
    place(5, 0, label(QStringLiteral("出库价")), edtOutPrice);
    place(5, 1, label(QStringLiteral("零售价")), edtPosPrice);
    auto *remarkLabel = label(QStringLiteral("备注说明"));
    remarkLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    remarkLabel->setBuddy(edtRemark);
    form->addWidget(remarkLabel, 6, 0);
    // The remark spans grid columns 1 to 3, so it fills the width of both pairs.
    form->addWidget(edtRemark, 6, 1, 1, 3);
    m_fields->addRow(form);

    // The variant grid with its two commands above it.
    btnMatrix = new QPushButton(QStringLiteral("批量生成颜色尺码(&G)"), this);
    btnMatrix->setObjectName(QStringLiteral("btnMatrix"));
    btnMatrix->setAutoDefault(false);
    BitBtn1 = new QPushButton(QStringLiteral("操作说明"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    auto *gridBar = new QHBoxLayout;
    gridBar->addWidget(new QLabel(QStringLiteral("颜色尺码（选中颜色、尺码格按空格键选择）"), this));
    gridBar->addStretch();
    gridBar->addWidget(btnMatrix);
    gridBar->addWidget(BitBtn1);
    m_fields->addRow(gridBar);

    strGrid = new QTableWidget(0, ColumnCount, this);
    strGrid->setObjectName(QStringLiteral("strGrid"));
    strGrid->setHorizontalHeaderLabels({ QStringLiteral("序号"), QStringLiteral("颜色"), QStringLiteral("尺码"),
        QStringLiteral("编码"), QStringLiteral("条形码"), QStringLiteral("库存上限"), QStringLiteral("库存下限"),
        QString(), QString() });
    strGrid->verticalHeader()->hide();
    strGrid->verticalHeader()->setDefaultSectionSize(20);
    strGrid->horizontalHeader()->setFixedHeight(30);
    strGrid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: rgb(218,236,249); border: 1px solid rgb(215,215,215); }"));
    strGrid->setAlternatingRowColors(true);
    strGrid->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(215,215,215); "
                                          "alternate-background-color: rgb(239,239,239); background: white; }"));
    strGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    strGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    strGrid->setItemDelegate(new VariantDelegate(strGrid));
    // Seven widths cover the visible columns ColNo to ColLow; the loop stops before ColColorCode,
    // so the two hidden code columns need none.
    const int widths[] = { 40, 60, 62, 97, 148, 60, 59 };
    for (int c = 0; c < ColColorCode; ++c)
        strGrid->setColumnWidth(c, widths[c]);
    strGrid->setColumnHidden(ColColorCode, true);
    strGrid->setColumnHidden(ColSizeCode, true);
    strGrid->setMinimumHeight(240);
    // eventFilter lets the keyboard open the colour and size lists.
    strGrid->installEventFilter(this);
    // The grid starts with 49 numbered blank rows; ClearInputs then rebuilds them through
    // setRows({}).
    setRowCount(InitialRows);
    m_fields->addRow(strGrid);

    // The lists are children of the viewport, so visualItemRect (in viewport coordinates) places
    // them exactly over a cell. They stay hidden until a colour or size cell becomes current.
    cbbColor = new CellComboBox(strGrid->viewport());
    cbbColor->setObjectName(QStringLiteral("cbbColor"));
    cbbSize = new CellComboBox(strGrid->viewport());
    cbbSize->setObjectName(QStringLiteral("cbbSize"));
    for (CellComboBox *box : { cbbColor, cbbSize }) {
        box->hide();
        // Focus stays on the grid, so eventFilter keeps seeing the keys while a list is shown.
        box->setFocusPolicy(Qt::NoFocus);
        const bool colors = box == cbbColor;
        // The list is refilled from the catalogue each time, just before it drops down.
        connect(box, &CellComboBox::aboutToShowPopup, this, [this, box, colors] { fillCellList(box, colors); });
        connect(box, &QComboBox::activated, this, [this, box, colors](int index) {
            const int row = strGrid->currentRow();
            // No current cell, or an activation without an item, changes nothing.
            if (row < 0 || index < 0)
                return;
            colors ? chooseColor(row, box->itemText(index)) : chooseSize(row, box->itemText(index));
            // Keyboard entry goes on: colour → size → the next row's colour.
            strGrid->setFocus();
            if (colors)
                strGrid->setCurrentCell(row, ColSize);
            else if (row + 1 < strGrid->rowCount())
                strGrid->setCurrentCell(row + 1, ColColor);
        });
    }

    // Each change of the name rewrites the pinyin code.
    connect(edtName, &QLineEdit::textChanged, this, &TfrmEditSp::edtNameChange);
    // Choosing a rule, even the same one again, remakes the codes (after the style
    // code changed, say); loading a style sets the rule without a signal.
    connect(cbbSnKj, &QComboBox::currentIndexChanged, this, &TfrmEditSp::cbbSnKjChange);
    connect(cbbSnKj, &QComboBox::activated, this, &TfrmEditSp::cbbSnKjChange);
    connect(btnClass, &QPushButton::clicked, this, &TfrmEditSp::edtClassRightButtonClick);
    // An empty name from the dialog (nothing picked) leaves the field as it was.
    connect(btnPinPai, &QPushButton::clicked, this, [this] {
        if (const QString name = openGroupDialog(m_dm, 2, this); !name.isEmpty())
            cbbPinPai->setText(name);
    });
    connect(btnJZ, &QPushButton::clicked, this, [this] {
        if (const QString name = openGroupDialog(m_dm, 5, this); !name.isEmpty())
            cbbJZ->setText(name);
    });
    connect(btnDW, &QPushButton::clicked, this, [this] {
        if (const QString name = openGroupDialog(m_dm, 6, this); !name.isEmpty())
            cbbDW->setText(name);
    });
    bindPicker(edtClass, btnClass);
    bindPicker(cbbPinPai, btnPinPai);
    bindPicker(cbbJZ, btnJZ);
    bindPicker(cbbDW, btnDW);
    connect(btnMatrix, &QPushButton::clicked, this, &TfrmEditSp::btnMatrixClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmEditSp::BitBtn1Click);
    // Moving the current cell moves the matching list over the new cell and hides the other one.
    connect(strGrid, &QTableWidget::currentCellChanged, this,
        [this](int row, int column) { strGridSelectCell(row, column); });
    // setRowCount blocks the grid's signals, so the rows it adds never re-enter this handler.
    connect(strGrid, &QTableWidget::itemChanged, this, [this] { keepSpareRows(); });

    setTabOrder(edtCode, edtName);
    setTabOrder(edtName, edtClass);
    setTabOrder(edtClass, cbbPinPai);
    setTabOrder(cbbPinPai, cbbJZ);
    setTabOrder(cbbJZ, cbbDW);
    setTabOrder(cbbDW, cbbState);
    setTabOrder(cbbState, cbbSnKj);
    setTabOrder(cbbSnKj, edtPrices);
    setTabOrder(edtPrices, edtOutPrice);
    setTabOrder(edtOutPrice, edtPosPrice);
    setTabOrder(edtPosPrice, edtRemark);
    setTabOrder(edtRemark, btnMatrix);
    setTabOrder(btnMatrix, strGrid);
    setTabOrder(strGrid, btnSave);
    setTabOrder(btnSave, btnAdd);
    setTabOrder(btnAdd, btnClose);
    // The form opens cleared: state 启用, barcode rule none and a blank grid.
    ClearInputs();
}

// --- the grid -------------------------------------------------------------------

QString TfrmEditSp::cell(int row, int column) const
{
    // A cell without an item reads as empty text, so unset cells count as blank.
    const QTableWidgetItem *item = strGrid->item(row, column);
    return item ? item->text() : QString();
}

void TfrmEditSp::setCell(int row, int column, const QString &text)
{
    // Items are created only on first write, and their editable flag is settled once, at creation.
    QTableWidgetItem *item = strGrid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        // Only the barcode and the stock limits are typed; colour and size come from their lists.
        if (column != ColBarcode && column != ColHi && column != ColLow)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        strGrid->setItem(row, column, item);
    }
    item->setText(text);
}

void TfrmEditSp::setRowCount(int count)
{
    // Signals are blocked while rows are filled, so itemChanged cannot call keepSpareRows in the
    // middle of a resize.
    const QSignalBlocker quiet(strGrid);
    const int before = strGrid->rowCount();
    strGrid->setRowCount(count);
    // Only new rows are filled, each numbered r + 1 (row 0 shows 1). Existing rows keep their
    // contents, and a smaller count simply drops rows.
    for (int r = before; r < count; ++r) {
        for (int c = 0; c < ColumnCount; ++c)
            setCell(r, c, c == ColNo ? QString::number(r + 1) : QString());
    }
}

void TfrmEditSp::keepSpareRows()
{
    // Scans from the bottom for the last row with a colour or a size; -1 means no row has either.
    int last = -1;
    for (int r = strGrid->rowCount() - 1; r >= 0; --r) {
        if (!cell(r, ColColor).isEmpty() || !cell(r, ColSize).isEmpty()) {
            last = r;
            break;
        }
    }
    // The grid grows only when the last filled row is its final row, and it never shrinks. For
    // example, in 49 rows a colour chosen in row 48 gives last + 1 = 49 > 48, so the grid grows to
    // max(49, 59) = 59.
    if (last + 1 > strGrid->rowCount() - 1)
        setRowCount(std::max(InitialRows, last + 1 + SpareRows));
}

QList<Goods::VariantRow> TfrmEditSp::rows() const
{
    QList<Goods::VariantRow> out;
    // Every grid row is returned, blank rows included, so index i is grid row i. A row never
    // loaded from a stored style has no ShRole data, and its sh reads as 0.
    for (int r = 0; r < strGrid->rowCount(); ++r) {
        Goods::VariantRow v;
        const QTableWidgetItem *no = strGrid->item(r, ColNo);
        v.sh = no ? no->data(ShRole).toInt() : 0;
        v.color = cell(r, ColColor);
        v.size = cell(r, ColSize);
        v.myCode = cell(r, ColCode);
        v.barcode = cell(r, ColBarcode);
        v.hi = cell(r, ColHi);
        v.low = cell(r, ColLow);
        v.colorCode = cell(r, ColColorCode);
        v.sizeCode = cell(r, ColSizeCode);
        out << v;
    }
    return out;
}

void TfrmEditSp::setRows(const QList<Goods::VariantRow> &rows)
{
    const QSignalBlocker quiet(strGrid);
    // Emptying the grid first makes setRowCount recreate every cell, with fresh items and flags.
    // The new size is max(49, n + 10): 5 rows give 49 and 60 rows give 70.
    strGrid->setRowCount(0);
    setRowCount(std::max<int>(InitialRows, rows.size() + SpareRows));
    for (int r = 0; r < rows.size(); ++r) {
        const Goods::VariantRow &v = rows.at(r);
        // The number item exists here because setRowCount has just created every cell of the row.
        strGrid->item(r, ColNo)->setData(ShRole, v.sh);
        setCell(r, ColColor, v.color);
        setCell(r, ColSize, v.size);
        setCell(r, ColCode, v.myCode);
        setCell(r, ColBarcode, v.barcode);
        setCell(r, ColHi, v.hi);
        setCell(r, ColLow, v.low);
        setCell(r, ColColorCode, v.colorCode);
        setCell(r, ColSizeCode, v.sizeCode);
    }
}

void TfrmEditSp::writeCodes(int row)
{
    // Reads the grid into rows and takes one of them. Goods::makeCodes fills its code and barcode
    // from the current rule and the style code as typed, and only those two cells are written
    // back.
    Goods::VariantRow v = rows().at(row);
    Goods::makeCodes(v, Goods::ruleOf(cbbSnKj->currentText()), edtCode->text());
    setCell(row, ColCode, v.myCode);
    setCell(row, ColBarcode, v.barcode);
}

void TfrmEditSp::chooseColor(int row, const QString &item)
{
    if (row < 0 || row >= strGrid->rowCount() || item.isEmpty())
        return;
    // fillCellList builds each entry as code + ')' + name, so the name goes to the visible cell
    // and the code to the hidden code column.
    setCell(row, ColColor, RightOfSep(item, QStringLiteral(")")));
    setCell(row, ColColorCode, LeftOfSep(item, QStringLiteral(")")));
    // The new code goes into the row's code and barcode first; the grid may then grow so that
    // spare rows remain.
    writeCodes(row);
    keepSpareRows();
}

void TfrmEditSp::chooseSize(int row, const QString &item)
{
    if (row < 0 || row >= strGrid->rowCount() || item.isEmpty())
        return;
    setCell(row, ColSize, RightOfSep(item, QStringLiteral(")")));
    setCell(row, ColSizeCode, LeftOfSep(item, QStringLiteral(")")));
    writeCodes(row);
    keepSpareRows();
}

int TfrmEditSp::addCombinations(const QList<Goods::NamedCode> &colors, const QList<Goods::NamedCode> &sizes)
{
    QList<Goods::VariantRow> all = rows();
    // Goods::combine receives the current rows and returns only the new ones; when it returns
    // none, the grid stays untouched and 0 is returned.
    const QList<Goods::VariantRow> added
        = Goods::combine(all, colors, sizes, Goods::ruleOf(cbbSnKj->currentText()), edtCode->text());
    if (added.isEmpty())
        return 0;
    // New rows go below the last filled row; blank rows in between stay blank.
    int last = -1;
    // Trailing blank rows are dropped before appending. For example, with filled rows 0 and 3,
    // rows 1 and 2 stay blank, the list is cut to 4 rows, and the added rows start at index 4;
    // setRows then pads the grid again.
    for (int r = 0; r < all.size(); ++r) {
        if (!all.at(r).isBlank())
            last = r;
    }
    all = all.mid(0, last + 1);
    all += added;
    setRows(all);
    // The cursor lands on the colour cell of the first added row.
    strGrid->setCurrentCell(last + 1, ColColor);
    return int(added.size());
}

void TfrmEditSp::strGridSelectCell(int row, int column)
{
    cbbColor->hide();
    cbbSize->hide();
    // In view mode no list is ever shown; a negative row means the grid has no current cell.
    if (row < 0 || FOpt == TOpType::otView)
        return;
    if (column == ColColor)
        placeCellList(cbbColor, row, column);
    else if (column == ColSize)
        placeCellList(cbbSize, row, column);
}

void TfrmEditSp::placeCellList(CellComboBox *box, int row, int column)
{
    // The list stays empty until it is about to drop down; fillCellList fills it then.
    box->clear();
    // The list opens empty; the cell's value stays readable behind it.
    box->setPlaceholderText(cell(row, column));
    box->setGeometry(strGrid->visualItemRect(strGrid->item(row, column)));
    box->show();
}

void TfrmEditSp::fillCellList(CellComboBox *box, bool colors)
{
    box->clear();
    try {
        // When the catalogue has no entries yet, the user is asked to add one. Declining leaves
        // the list empty, so showPopup keeps it closed.
        const bool any = colors ? m_dm.CheckColor() : m_dm.CheckSize();
        if (!any) {
            const QString question = colors ? QStringLiteral("您还没有录入颜色信息，点击是可以现在添加。")
                                            : QStringLiteral("您还没有录入尺码信息，点击是可以现在添加。");
            if (!AskYesNo(question))
                return;
            // The catalogue is read after the editor closes, so whatever that editor stored is
            // offered at once.
            if (colors) {
                TfrmEditColor editor(m_dm, this);
                editor.AddRecord();
            } else {
                TfrmEditSize editor(m_dm, this);
                editor.AddRecord();
            }
        }
        for (const Goods::NamedCode &c : colors ? VariantInput::colors(m_dm) : VariantInput::sizes(m_dm))
            box->addItem(c.code + QLatin1Char(')') + c.name);
    } catch (const LtError &e) {
        ShowError(e.message());
    }
    // With no item selected, the placeholder (the cell's current value) stays visible, and picking
    // any entry, even the first one, emits activated.
    box->setCurrentIndex(-1);
}

bool TfrmEditSp::eventFilter(QObject *watched, QEvent *event)
{
    // In the colour and size columns the keyboard opens the list; typed text is swallowed.
    if (watched == strGrid && event->type() == QEvent::KeyPress && FOpt != TOpType::otView) {
        // Space, F4, Return, Enter and Alt+Down open the list, and printable keys are consumed so
        // they do nothing in these columns. Arrows, Tab and other keys pass on to the grid.
        const auto *key = static_cast<QKeyEvent *>(event);
        const int column = strGrid->currentColumn();
        if (column == ColColor || column == ColSize) {
            CellComboBox *box = column == ColColor ? cbbColor : cbbSize;
            const bool opens = key->key() == Qt::Key_Space || key->key() == Qt::Key_F4
                || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
            if (opens) {
                // The list can be hidden while its cell is current, for example after ClearInputs,
                // so it is placed first.
                if (!box->isVisible())
                    placeCellList(box, strGrid->currentRow(), column);
                box->showPopup();
                return true;
            }
            if (!key->text().isEmpty() && key->text().at(0).isPrint())
                return true;
        }
    }
    return TfrmBaseBaseInfoInput::eventFilter(watched, event);
}

// --- fields ---------------------------------------------------------------------

void TfrmEditSp::edtNameChange()
{
    // loadStyle sets the name before the stored pinyin code, so the stored code overwrites the one
    // computed here.
    edtIMCode->setText(PinyinCodes::of(edtName->text()));
}

void TfrmEditSp::cbbSnKjChange()
{
    // Remakes the code and barcode of every row under the current rule; blocking signals keeps
    // keepSpareRows from running for each written cell.
    QList<Goods::VariantRow> all = rows();
    Goods::remakeCodes(all, Goods::ruleOf(cbbSnKj->currentText()), edtCode->text());
    const QSignalBlocker quiet(strGrid);
    for (int r = 0; r < all.size(); ++r) {
        setCell(r, ColCode, all.at(r).myCode);
        setCell(r, ColBarcode, all.at(r).barcode);
    }
}

void TfrmEditSp::edtClassRightButtonClick()
{
    // An empty result from the picker leaves the current class unchanged.
    if (const QString text = selectClass(m_dm, QStringLiteral("ZlSpClass"), this); !text.isEmpty())
        edtClass->setText(text);
}

void TfrmEditSp::btnMatrixClick()
{
    TfrmColorSizeMatrix matrix(m_dm, this);
    // With no colours or sizes in the catalogue, the matrix dialog is never shown.
    if (matrix.isEmpty()) {
        ShowWarning(QStringLiteral("请先在基础资料中录入颜色和尺码。"));
        return;
    }
    if (matrix.exec() != QDialog::Accepted)
        return;
    // The number of added rows is not used here.
    addCombinations(matrix.chosenColors(), matrix.chosenSizes());
}

void TfrmEditSp::BitBtn1Click()
{
    ShowInfo(QStringLiteral(
        "1、红色标题的项目必须填写。\n"
        "2、条码规则：商品的条形码由款号款式、颜色条码和尺码条码按规则组合而成。例如款号款式为A001，"
        "颜色条码为002，尺码条码为009，规则为“款号款式+颜色+尺码”时，条形码为A001002009；规则为“无”时不生成条形码。\n"
        "3、下面的表格用来一次录入该款商品所有的颜色和尺码组合：在颜色、尺码格中按空格键或点击选择；"
        "也可以点“批量生成颜色尺码”勾选多个颜色和尺码，一次生成全部组合。"));
}

void TfrmEditSp::ClearInputs()
{
    // The base clears its inputs first; the defaults of this form are set afterwards.
    TfrmBaseBaseInfoInput::ClearInputs();
    cbbState->setCurrentText(QStringLiteral("启用"));
    {
        // Blocked so that selecting the none rule does not remake codes in the rows that setRows
        // is about to discard.
        const QSignalBlocker quiet(cbbSnKj);
        cbbSnKj->setCurrentText(Goods::ruleText(Goods::BarcodeRule::None));
    }
    // An empty list still leaves 49 blank rows, none with sh data.
    setRows({});
    cbbColor->hide();
    cbbSize->hide();
}

// --- modes ----------------------------------------------------------------------

void TfrmEditSp::AddRecord()
{
    TfrmBaseBaseInfoInput::AddRecord();
    // In add mode the style code can be typed. addGoods reads savedCount right after this returns,
    // so showModal must have finished the dialog by then.
    edtCode->setEnabled(true);
    showModal();
}

void TfrmEditSp::loadStyle(const QString &code)
{
    // Goods::load may throw LtError; EditRecord and ViewRecord catch it and never show the dialog.
    const Goods::Style s = Goods::load(m_dm, code);
    edtCode->setText(s.code);
    edtName->setText(s.name);
    edtIMCode->setText(s.imCode);
    cbbDW->setText(s.unit);
    // Every stored decimal: a save of the unchanged style stores the same prices.
    edtPrices->setValue(s.price);
    edtOutPrice->setValue(s.outPrice);
    edtPosPrice->setValue(s.posPrice);
    edtRemark->setText(s.note);
    cbbState->setCurrentText(s.state);
    // The field shows the class as code and name text; inputs() maps that text back to an id.
    edtClass->setText(m_dm.GetZlClassCodeAndName(QStringLiteral("ZlSpClass"), s.classId));
    {
        // Blocked so that selecting the stored rule does not remake codes; the grid then receives
        // the codes exactly as stored.
        const QSignalBlocker quiet(cbbSnKj);
        cbbSnKj->setCurrentText(Goods::ruleText(Goods::ruleOf(s.rule)));
    }
    cbbJZ->setText(s.season);
    cbbPinPai->setText(s.brand);
    setRows(Goods::variants(m_dm, s.code));
}

void TfrmEditSp::EditRecord(const QString &code)
{
    // The base mode is set before loading; when the load fails, an error is shown and the dialog
    // does not open.
    TfrmBaseBaseInfoInput::EditRecord(code);
    try {
        loadStyle(code);
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    edtName->setFocus();
    showModal();
}

void TfrmEditSp::ViewRecord(const QString &code)
{
    TfrmBaseBaseInfoInput::ViewRecord(code);
    try {
        loadStyle(code);
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    // The variants can still be scrolled, not changed.
    strGrid->setEnabled(true);
    // The grid stays enabled so it can scroll, while no trigger can start an edit.
    strGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    showModal();
}

bool TfrmEditSp::CheckRecord()
{
    // The checks stop at the first failure, and each one returns refuse's result. The field checks
    // run first, then the duplicate lookup in the database, then the row checks.
    if (edtCode->text().trimmed().isEmpty())
        return refuse(edtCode, QStringLiteral("款号款式 不能为空。"));
    if (edtName->text().trimmed().isEmpty())
        return refuse(edtName, QStringLiteral("商品名称不能为空。"));
    if (edtClass->text().trimmed().isEmpty())
        return refuse(edtClass, QStringLiteral("该商品所属分类不能为空，请点分类框右边的小按钮选择或新增分类。"));
    if (cbbState->currentText().trimmed().isEmpty()) {
        // For the two combo boxes the list is also opened after the message, and false is returned
        // directly.
        refuse(cbbState, QStringLiteral("使用状态不能为空。"));
        cbbState->showPopup();
        return false;
    }
    if (cbbSnKj->currentText().trimmed().isEmpty()) {
        refuse(cbbSnKj,
            QStringLiteral("条码生成规则不能为空值，每一样商品的条形码都是根据一定的规则组合而成的，请选择。"));
        cbbSnKj->showPopup();
        return false;
    }
    // Malformed prices were refused before the checks; empty ones are 0.
    for (NumberEdit *e : { edtPrices, edtOutPrice, edtPosPrice }) {
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
    }
    // The code must be unique only when adding.
    if (FOpt == TOpType::otAdd
        && m_dm.HaveValue(QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"), edtCode->text().trimmed()))
        return refuse(edtCode,
            QStringLiteral("注：款号款式具有唯一性，不能重复。系统已存在了相同的款号款式，重新录入。"), true);
    // Choosing 停用 needs confirmation; answering no refuses the save.
    if (cbbState->currentText() == QStringLiteral("停用")
        && !AskYesNo(QStringLiteral("停用后将不能在出入库单据中使用本商品资料，继续吗？")))
        return false;
    // Whole-row problems come first. A row of -1 means the problem has no single row, so only the
    // grid gets focus.
    const Goods::RowProblem problem = Goods::checkRows(rows());
    if (!problem.ok()) {
        ShowWarning(problem.message);
        strGrid->setFocus();
        if (problem.row >= 0)
            strGrid->setCurrentCell(problem.row, ColColor);
        return false;
    }
    // Cell problems pick their column: Hi, Low and Code map to their columns, and any other cell
    // goes to the barcode column.
    const VariantInput::Problem cells = VariantInput::check(rows());
    if (!cells.ok()) {
        ShowWarning(cells.message);
        strGrid->setFocus();
        const int column = cells.cell == VariantInput::Cell::Hi ? ColHi
            : cells.cell == VariantInput::Cell::Low             ? ColLow
            : cells.cell == VariantInput::Cell::Code            ? ColCode
                                                                : ColBarcode;
        strGrid->setCurrentCell(cells.row, column);
        return false;
    }
    return true;
}

Goods::Style TfrmEditSp::inputs() const
{
    Goods::Style s;
    // Every text is trimmed, the class id comes from the class text, and operMan is the current
    // user's name.
    s.code = edtCode->text().trimmed();
    s.imCode = edtIMCode->text().trimmed();
    s.name = edtName->text().trimmed();
    s.unit = cbbDW->text().trimmed();
    s.note = edtRemark->text().trimmed();
    s.state = cbbState->currentText().trimmed();
    s.rule = cbbSnKj->currentText().trimmed();
    s.season = cbbJZ->text().trimmed();
    s.brand = cbbPinPai->text().trimmed();
    s.price = edtPrices->value();
    s.outPrice = edtOutPrice->value();
    s.posPrice = edtPosPrice->value();
    s.classId = ClassTree::classIdOf(edtClass->text());
    s.operMan = CurrentUser().name;
    return s;
}

bool TfrmEditSp::SaveAddRecord()
{
    try {
        // When the store fails, storeFailed's result is returned and neither the saved code nor
        // the count changes. Each success raises m_savedCount, since one editor can store more
        // than once.
        Goods::insert(m_dm, inputs(), rows(), QDateTime::currentDateTime());
    } catch (const LtError &e) {
        return storeFailed(e.message());
    }
    m_savedCode = edtCode->text().trimmed();
    ++m_savedCount;
    return true;
}

bool TfrmEditSp::SaveEditRecord()
{
    try {
        Goods::update(m_dm, inputs(), rows(), QDateTime::currentDateTime());
    } catch (const LtError &e) {
        return storeFailed(e.message());
    }
    m_savedCode = edtCode->text().trimmed();
    ++m_savedCount;
    return true;
}

// Returns true when at least one style was stored before the modal editor closed.
bool RecordEditors::addGoods(Tdm &dm, QWidget *parent)
{
    TfrmEditSp editor(dm, parent);
    editor.AddRecord();
    return editor.savedCount() > 0;
}
