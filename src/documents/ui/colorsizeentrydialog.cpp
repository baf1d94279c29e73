/*
 * Runs the colour-and-size entry window for one style against the stock of the bill's warehouse.
 * loadStyle fetches a ColorSizeGrid for a code and m_ckId, and fillTable mirrors it into grdEntry
 * with an extra totals row and column. Every edit goes through cellEdited into m_entry, which
 * remains the only store of quantities; the cells only display it. EntryDelegate supplies the
 * numeric editor, paints each cell by its kind with the stock in the corner, and turns Enter and
 * Up/Down inside an editor into signals the dialog answers with its own cell moves. m_filling
 * keeps the dialog's own cell writes from being taken as edits.
 */
#include "colorsizeentrydialog.h"

#include "lterror.h"
#include "tdm.h"
#include "tfrmselectsp.h"
#include "userdialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Item roles shared by fillTable and paint: StockRole holds the stock as text, and KindRole holds
// a CellKind so the painting and the item flags agree on which cells are enterable, missing or
// totals.
constexpr int StockRole = Qt::UserRole + 1;
constexpr int KindRole = Qt::UserRole + 2;
enum CellKind { Enterable, Missing, Total };

const QString NothingEntered = QStringLiteral("请在表格中录入商品数量。");
const QString NoVariants = QStringLiteral("该商品没有颜色尺码信息，请先在商品资料中录入。");

// Zero is shown as an empty cell, so untouched cells and totals stay blank; a zero quantity gives
// an empty string, and 3 gives the Money text of 3.
QString quantityText(Money m)
{
    return m.isZero() ? QString() : m.toString();
}

// Quantities only: digits with up to four decimals, never a sign.
class EntryDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Each new editor is remembered in m_editor, which is mutable because createEditor is const,
    // so that commitOpenEditor can reach it later.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("edtQty"));
        // Up to seven digits, then optionally a dot and up to four decimals; the pattern has no
        // sign, so a minus cannot be typed, and an empty text passes and later means zero.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,7}(\\.\\d{0,4})?")), e));
        e->setAlignment(Qt::AlignCenter);
        e->setFrame(false);
        m_editor = e;
        return e;
    }

    // The editor starts from the cell text, which after cellEdited is always the grid's own
    // quantity.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(index.data(Qt::EditRole).toString());
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Writing the text into the item raises the table's cellChanged, which the dialog handles
        // in cellEdited; the delegate itself never parses the value.
        model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
    }

    // Writes and closes the open editor, if any. An editor the view closed is only
    // hidden until it is deleted later, and is not written twice.
    void commitOpenEditor()
    {
        // The QPointer is null once the editor is deleted, and the hidden check skips an editor
        // the view has closed but not yet deleted.
        if (m_editor && !m_editor->isHidden()) {
            QWidget *e = m_editor;
            emit commitData(e);
            emit closeEditor(e, NoHint);
        }
    }

    // Missing cells become a flat grey block with no text. Other cells draw the standard item
    // background with their text removed, then draw the quantity themselves in a larger font, bold
    // for totals and for any cell that has a quantity.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const int kind = index.data(KindRole).toInt();
        painter->save();
        if (kind == Missing) {
            painter->fillRect(opt.rect, QColor(0xe4, 0xe4, 0xe4));
        } else {
            if (kind == Total && !(opt.state & QStyle::State_Selected))
                opt.backgroundBrush = QColor(0xf4, 0xf1, 0xe6);
            const QString text = opt.text;
            opt.text.clear();
            QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
            const bool selected = opt.state & QStyle::State_Selected;
            QFont big = opt.font;
            big.setPointSizeF(big.pointSizeF() * 1.15);
            big.setBold(kind == Total || !text.isEmpty());
            painter->setFont(big);
            painter->setPen(opt.palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
            const QRect r = opt.rect.adjusted(4, 2, -4, -2);
            // Totals are centred in the whole cell; enterable cells push the quantity down by a
            // third of the height, which leaves the top line free for the stock figure.
            painter->drawText(kind == Total ? r : r.adjusted(0, r.height() / 3, 0, 0), Qt::AlignCenter, text);
            if (kind == Enterable) {
                // Negative stock is drawn in red and other stock in grey; a selected cell uses the
                // highlight text colour so the figure stays readable.
                const Money stock = Money::fromString(index.data(StockRole).toString());
                QFont small = opt.font;
                small.setPointSizeF(small.pointSizeF() * 0.8);
                painter->setFont(small);
                painter->setPen(selected ? opt.palette.color(QPalette::Active, QPalette::HighlightedText)
                        : stock < Money() ? QColor(0xc0, 0x20, 0x20)
                                          : QColor(0x80, 0x80, 0x80));
                painter->drawText(r, Qt::AlignTop | Qt::AlignRight, QStringLiteral("存 ") + stock.toString());
            }
        }
        painter->restore();
    }

signals:
    void enterPressed();
    void verticalMove(int step);

protected:
    // Key presses inside an open cell editor. Enter commits and closes the editor before emitting
    // enterPressed, so the dialog moves on from a cell whose value has already reached the grid.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto *editor = qobject_cast<QWidget *>(object);
                emit commitData(editor);
                emit closeEditor(editor, NoHint);
                emit enterPressed();
                return true;
            }
            // Up and down leave the cell with what was typed in it.
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                auto *editor = qobject_cast<QWidget *>(object);
                emit commitData(editor);
                emit closeEditor(editor, NoHint);
                // The step is -1 for Up and +1 for Down; the dialog walks from the current row in
                // that direction to the next cell the style has.
                emit verticalMove(key == Qt::Key_Up ? -1 : 1);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    mutable QPointer<QLineEdit> m_editor;
};

} // namespace

// m_ckId comes from the bill through entryWarehouse and is fixed for the life of the dialog, so
// every style loaded here shows the stock of the same warehouse.
TfrmColorSizeEntry::TfrmColorSizeEntry(Tdm &dm, const Bill &bill, QWidget *parent)
    : TfrmBaseDialog(parent)
    , m_dm(dm)
    , m_ckId(entryWarehouse(bill))
    , m_bill(bill)
{
    setObjectName(QStringLiteral("frmColorSizeEntry"));
    setWindowTitle(QStringLiteral("颜色尺码录入"));

    auto *codeLabel = new QLabel(QStringLiteral("款号(&K)"), this);
    edtSpCode = new QLineEdit(this);
    edtSpCode->setObjectName(QStringLiteral("edtSpCode"));
    edtSpCode->setMaximumWidth(160);
    codeLabel->setBuddy(edtSpCode);
    btnSelectSp = new QPushButton(QStringLiteral("选择(&S)..."), this);
    btnSelectSp->setObjectName(QStringLiteral("btnSelectSp"));
    lblSpName = new QLabel(this);
    lblSpName->setObjectName(QStringLiteral("lblSpName"));
    lblCk = new QLabel(this);
    lblCk->setObjectName(QStringLiteral("lblCk"));
    // The warehouse text is cut after its first ')' and only the rest is shown; a negative id or
    // an empty remainder shows the no-warehouse message instead.
    const QString ck = m_ckId >= 0 ? dm.GetCKInfo(m_ckId).section(QLatin1Char(')'), 1) : QString();
    lblCk->setText(ck.isEmpty() ? QStringLiteral("未选择仓库，不显示库存") : QStringLiteral("库存仓库：") + ck);

    auto *top = new QHBoxLayout;
    top->addWidget(codeLabel);
    top->addWidget(edtSpCode);
    top->addWidget(btnSelectSp);
    top->addSpacing(12);
    top->addWidget(lblSpName, 1);
    top->addWidget(lblCk);

    grdEntry = new QTableWidget(this);
    grdEntry->setObjectName(QStringLiteral("grdEntry"));
    auto *delegate = new EntryDelegate(grdEntry);
    grdEntry->setItemDelegate(delegate);
    grdEntry->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key press starts editing, so typing a digit on a selected cell opens the editor with it;
    // the dialog's filter on grdEntry sees Enter, Delete, Backspace and Minus first and consumes
    // them.
    grdEntry->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed);
    grdEntry->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdEntry->horizontalHeader()->setDefaultSectionSize(72);
    grdEntry->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdEntry->verticalHeader()->setDefaultSectionSize(40);
    grdEntry->verticalHeader()->setMinimumWidth(72);
    grdEntry->installEventFilter(this);
    connect(grdEntry, &QTableWidget::cellChanged, this, &TfrmColorSizeEntry::cellEdited);
    connect(delegate, &EntryDelegate::enterPressed, this, &TfrmColorSizeEntry::enterOnCell);
    // Up/Down from an open editor step row by row in the same column, skipping cells the style
    // lacks, and stay put when they run off the top or bottom; the totals row is never reached
    // because the loop stops at rowCount().
    connect(delegate, &EntryDelegate::verticalMove, this, [this](int step) {
        const int column = grdEntry->currentColumn();
        for (int r = grdEntry->currentRow() + step; r >= 0 && r < m_entry.rowCount(); r += step) {
            if (m_entry.exists(r, column)) {
                grdEntry->setCurrentCell(r, column);
                grdEntry->setFocus();
                return;
            }
        }
    });

    auto *hint = new QLabel(QStringLiteral("Tab 键或方向键移动，回车到下一格，最后一格回车即确定；格中右上角灰色小字为当前库存。"), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setStyleSheet(QStringLiteral("color: #606060"));
    hint->setWordWrap(true);
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setMinimumWidth(lblTotal->fontMetrics().horizontalAdvance(QStringLiteral("合计数量：0000000")));
    btnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // No button is auto-default, so Enter in the table or in the code box never presses OK on its
    // own.
    for (QPushButton *b : { btnSelectSp, btnOK, btnCancel })
        b->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TfrmColorSizeEntry::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSelectSp, &QPushButton::clicked, this, &TfrmColorSizeEntry::btnSelectSpClick);
    edtSpCode->installEventFilter(this);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(hint, 1);
    bottom->addWidget(lblTotal);
    bottom->addSpacing(12);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);

    auto *root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(grdEntry, 1);
    root->addLayout(bottom);
    resize(760, 440);
    // At this point the table has no items yet, so updateTotals only sets the total label.
    updateTotals();
}

// The grid is loaded into a local first, so a failed load or a style without variants leaves the
// current table and its quantities untouched.
bool TfrmColorSizeEntry::loadStyle(const QString &spCode)
{
    if (spCode.trimmed().isEmpty())
        return false;
    ColorSizeGrid entry;
    try {
        entry = ColorSizeGrid::load(m_dm, spCode, m_ckId);
    } catch (const LtError &e) {
        ShowWarning(e.message());
        edtSpCode->selectAll();
        return false;
    }
    if (entry.isEmpty()) {
        ShowWarning(NoVariants);
        return false;
    }
    m_entry = entry;
    const PickedGoods &s = m_entry.style();
    // The code box is rewritten with the code the loaded grid reports, together with the name and
    // the optional text in the label beside it.
    edtSpCode->setText(s.spCode);
    QStringList about { s.spName };
    if (!s.spKg.isEmpty())
        about << s.spKg;
    lblSpName->setText(about.join(QStringLiteral("  ")));
    fillTable();
    return true;
}

// Rebuilds every item: rows are the colours plus a totals row, columns the sizes plus a totals
// column; 3 colours by 4 sizes give a 4 by 5 table with the totals in row 3 and column 4.
void TfrmColorSizeEntry::fillTable()
{
    // Set while items are created, because setItem raises cellChanged and cellEdited must not take
    // those as edits.
    m_filling = true;
    grdEntry->clear();
    const int rows = m_entry.rowCount(), columns = m_entry.columnCount();
    grdEntry->setRowCount(rows + 1);
    grdEntry->setColumnCount(columns + 1);
    grdEntry->setVerticalHeaderLabels(m_entry.colors() + QStringList { QStringLiteral("合计") });
    grdEntry->setHorizontalHeaderLabels(m_entry.sizes() + QStringList { QStringLiteral("合计") });
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            auto *item = new QTableWidgetItem;
            if (r == rows || c == columns) {
                item->setData(KindRole, Total);
                item->setFlags(Qt::NoItemFlags); // Tab and the arrows pass over the totals
            } else if (m_entry.exists(r, c)) {
                item->setData(KindRole, Enterable);
                // Stock is kept as text under StockRole; paint turns it back into Money for the
                // figure and its colour.
                item->setData(StockRole, m_entry.stock(r, c).toString());
                item->setText(quantityText(m_entry.quantity(r, c)));
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            } else {
                item->setData(KindRole, Missing);
                item->setFlags(Qt::NoItemFlags);
                item->setToolTip(QStringLiteral("该款没有这个颜色尺码"));
            }
            item->setTextAlignment(Qt::AlignCenter);
            grdEntry->setItem(r, c, item);
        }
    }
    m_filling = false;
    updateTotals();
}

// Ignores the dialog's own writes and any edit in the totals row or column; otherwise it parses
// the text, lets the grid accept or refuse it, and rewrites the cell from the grid.
void TfrmColorSizeEntry::cellEdited(int row, int column)
{
    if (m_filling || row >= m_entry.rowCount() || column >= m_entry.columnCount())
        return;
    QTableWidgetItem *item = grdEntry->item(row, column);
    bool ok = false;
    const QString text = item->text().trimmed();
    // Empty text means zero. Text that does not parse leaves ok false, and a value setQuantity
    // refuses is not stored either; in both cases the totals are not touched.
    const Money qty = text.isEmpty() ? Money() : Money::fromString(text, &ok);
    if ((text.isEmpty() || ok) && m_entry.setQuantity(row, column, qty)) {
        updateTotals();
    }
    // The cell always shows what the table holds (a refused value is put back).
    m_filling = true;
    item->setText(quantityText(m_entry.quantity(row, column)));
    m_filling = false;
}

// Writes the row totals into the last column, the column totals into the last row and the grand
// total into the corner, then the label. The row-count check skips the cells while the table does
// not have the grid's shape, as in the constructor.
void TfrmColorSizeEntry::updateTotals()
{
    m_filling = true;
    const int rows = m_entry.rowCount(), columns = m_entry.columnCount();
    if (grdEntry->rowCount() == rows + 1) {
        for (int r = 0; r < rows; ++r)
            grdEntry->item(r, columns)->setText(quantityText(m_entry.rowTotal(r)));
        for (int c = 0; c < columns; ++c)
            grdEntry->item(rows, c)->setText(quantityText(m_entry.columnTotal(c)));
        grdEntry->item(rows, columns)->setText(quantityText(m_entry.total()));
    }
    m_filling = false;
    lblTotal->setText(QStringLiteral("合计数量：%1").arg(m_entry.total().toString()));
}

// Scans backwards from the bottom right to the last cell the style has and compares it with the
// given one; if the last colour lacks the largest size, the cell before it counts as last. An
// empty grid has no last cell.
bool TfrmColorSizeEntry::isLastCell(int row, int column) const
{
    for (int r = m_entry.rowCount() - 1; r >= 0; --r) {
        for (int c = m_entry.columnCount() - 1; c >= 0; --c) {
            if (m_entry.exists(r, c))
                return r == row && c == column;
        }
    }
    return false;
}

// Row-major scan to the first cell the style has; nothing happens for an empty grid.
void TfrmColorSizeEntry::focusFirstCell()
{
    for (int r = 0; r < m_entry.rowCount(); ++r) {
        for (int c = 0; c < m_entry.columnCount(); ++c) {
            if (m_entry.exists(r, c)) {
                grdEntry->setCurrentCell(r, c);
                grdEntry->setFocus();
                return;
            }
        }
    }
}

// On the last cell Enter acts as OK. Otherwise the position is flattened to row * columns + column
// and walked forward to the next existing cell, wrapping into the next colour; with 4 sizes, Enter
// on (1,3) tries index 8, which is (2,0).
void TfrmColorSizeEntry::enterOnCell()
{
    grdEntry->setFocus(); // back from the closed cell editor
    const int row = grdEntry->currentRow(), column = grdEntry->currentColumn();
    if (isLastCell(row, column)) {
        btnOKClick();
        return;
    }
    const int columns = m_entry.columnCount();
    for (int i = row * columns + column + 1; i < m_entry.rowCount() * columns; ++i) {
        if (m_entry.exists(i / columns, i % columns)) {
            grdEntry->setCurrentCell(i / columns, i % columns);
            return;
        }
    }
}

// The open cell editor is committed first, because its text reaches the grid only through
// cellEdited; without this the last typed quantity would be missing from picked().
void TfrmColorSizeEntry::btnOKClick()
{
    static_cast<EntryDelegate *>(grdEntry->itemDelegate())->commitOpenEditor();
    const QList<PickedGoods> chosen = picked();
    if (chosen.isEmpty()) {
        ShowWarning(NothingEntered);
        focusFirstCell();
        return;
    }
    // A variant already on the bill is refused here, where the quantities can still be changed.
    Bill trial = m_bill;
    // fillPicked runs on a copy, so the check never changes the dialog's bill; false means a
    // picked variant repeats one of that bill's lines, and the dialog stays open with its
    // quantities.
    if (!trial.fillPicked(chosen, 0)) {
        ShowWarning(BillMessages::Duplicate);
        return;
    }
    accept();
}

void TfrmColorSizeEntry::btnSelectSpClick()
{
    // An empty code from the picker is treated like a cancel.
    TfrmSelectSp picker(m_dm, this);
    if (picker.exec() != QDialog::Accepted || picker.GetSpCode().isEmpty())
        return;
    if (loadStyle(picker.GetSpCode()))
        focusFirstCell();
}

bool TfrmColorSizeEntry::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the code box loads the style and goes to its first cell.
    if (watched == edtSpCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (loadStyle(edtSpCode->text()))
                focusFirstCell();
            return true;
        }
    }
    // Keys on the table itself, not in an open editor. Delete and Backspace clear only an
    // enterable cell, and the cellChanged that follows stores zero. Minus is swallowed so
    // AnyKeyPressed never opens an editor with it.
    if (watched == grdEntry && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int row = grdEntry->currentRow(), column = grdEntry->currentColumn();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            enterOnCell();
            return true;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            if (m_entry.exists(row, column))
                grdEntry->item(row, column)->setText(QString());
            return true;
        case Qt::Key_Minus:
            return true;
        default:
            break;
        }
    }
    return TfrmBaseDialog::eventFilter(watched, event);
}

namespace ColorSizeEntry {

// Opens on spCode when that style loads and leaves the code box to the operator otherwise; after
// OK, the goods are read from the same grid btnOKClick checked.
QList<PickedGoods> choose(Tdm &dm, const Bill &bill, QWidget *parent, const QString &spCode)
{
    TfrmColorSizeEntry window(dm, bill, parent);
    if (!spCode.trimmed().isEmpty() && window.loadStyle(spCode))
        window.focusFirstCell();
    if (window.exec() != QDialog::Accepted)
        return {};
    return window.picked();
}

} // namespace ColorSizeEntry

#include "colorsizeentrydialog.moc"
