/*
 * Builds and drives the common bill editor on the record-editor base: the constructor reshapes the
 * base form into a title strip, a header grid, the BillGrid of lines, a totals panel and a bottom
 * row, each part shown or hidden by the BillKind's settings. AddRecord, EditRecord and ViewRecord
 * fill m_bill and push it into the widgets through setHeaderFromBill, showLines and showTotals,
 * then applyMode and applyRights decide what may be used. The window size and column widths come
 * from a per-editor ini file on first show and are written back in done.
 */
#include "tfrmbasebillinput.h"

#include "accessrights.h"

#include "billgrid.h"
#include "billstore.h"
#include "common.h"
#include "inifile.h"
#include "labels.h"
#include "posting.h"
#include "recordeditors.h"
#include "tdm.h"
#include "tfrmbasemanager.h"
#include "tfrmmutilinput.h"
#include "tfrmposselectsp.h"
#include "tfrmprintbarcode.h"
#include "tfrmprocess.h"
#include "tfrmreport.h"
#include "tfrmselectcustom.h"
#include "tfrmselectemp.h"
#include "userdialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Captions are right-aligned so they line up against their fields; the object name is set only
// when given, for labels found or matched by name.
QLabel *fieldLabel(const QString &text, QWidget *parent, const QString &name = {})
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// NoFocus keeps the picker buttons out of the tab chain, so Tab moves from field to field.
QToolButton *pickerButton(const QString &name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// An edit with its picker button at the right.
QWidget *withButton(QLineEdit *edit, QToolButton *button, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    h->addWidget(edit, 1);
    h->addWidget(button);
    return box;
}

// Both Window and Base are set, so frames and edit boxes alike take the colour.
void setBackground(QWidget *w, const QColor &colour)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Base, colour);
    w->setPalette(pal);
}

} // namespace


// ---------------------------------------------------------------------------

TfrmBaseBillInput::TfrmBaseBillInput(Tdm &dm, BillKind kind, QWidget *parent)
    : TfrmBaseInput(parent)
    , m_dm(dm)
    , m_bill(kind)
{
    // The object name is the kind's editorName without its first character; layoutFile uses it to
    // name the window's ini file.
    setObjectName(this->kind().editorName.mid(1));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setWindowTitle(this->kind().captionNew);

    // The record editor's field area becomes the bill's header strip.
    const QFormLayout::TakeRowResult codeRow = m_fields->takeRow(edtCode);
    // takeRow hands the label and field items to the caller: the label widget is deleted later and
    // both layout items are freed, while edtCode itself is kept and placed in the header grid by
    // buildHeader.
    codeRow.labelItem->widget()->deleteLater();
    delete codeRow.labelItem;
    delete codeRow.fieldItem;
    m_fields->setContentsMargins(0, 0, 0, 0);
    edtCode->setReadOnly(true);
    setBackground(edtCode, palette().color(QPalette::Button));

    // The order matters: buildHeader puts the title strip and header at layout indexes 0 and 1,
    // buildGrid inserts the grid at 2, buildBottom the totals panel at 3, and buildMenu must exist
    // before applyMode touches its actions.
    buildHeader();
    buildGrid();
    buildBottom();
    buildMenu();

    m_bill.defaultDiscount = Money(1);
    dDate->setDate(QDate::currentDate());
    btnAdd->setEnabled(false);
    edtEmp->setFocus();
    resize(898, 560);
}

// Cutting every grid connection to this dialog stops an editor committed during the base
// destruction from reaching cellChanged.
TfrmBaseBillInput::~TfrmBaseBillInput()
{
    // Closing a visible editor hides it only in QDialog's destructor, which commits an
    // open cell editor; the bill it would write into is gone by then.
    strGrid->disconnect(this);
}

// Takes over the base's vertical layout; only the first spacer is removed, so the grid added later
// gets all the spare height.
void TfrmBaseBillInput::buildHeader()
{
    auto *root = static_cast<QVBoxLayout *>(layout());
    root->setContentsMargins(0, 0, 0, 6);
    // Drop the record editor's stretch: the grid takes the height.
    for (int i = 0; i < root->count(); ++i) {
        if (root->itemAt(i)->spacerItem()) {
            delete root->takeAt(i);
            break;
        }
    }
    Bevel1->hide();

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFixedHeight(32);
    setBackground(Shape1, QColor(209, 209, 209));
    lbTitle = new QLabel(kind().title, Shape1);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont tf(QStringLiteral("Tahoma"));
    tf.setPixelSize(20);
    tf.setBold(true);
    lbTitle->setFont(tf);
    auto *titleRow = new QHBoxLayout(Shape1);
    titleRow->setContentsMargins(12, 0, 12, 0);
    titleRow->addWidget(lbTitle);
    titleRow->addStretch(1);

    dDate = new QDateEdit(this);
    dDate->setObjectName(QStringLiteral("dDate"));
    dDate->setCalendarPopup(true);
    dDate->setDisplayFormat(Formats::Date);

    edtEmp = new QLineEdit(this);
    edtEmp->setObjectName(QStringLiteral("edtEmp"));
    edtEmp->setReadOnly(true);
    btnSelectEmp = pickerButton(QStringLiteral("btnSelectEmp"), this);
    lbEmp = fieldLabel(QStringLiteral("经手人"), this, QStringLiteral("lbEmp"));

    cbbInStock = new WarehouseComboBox(m_dm, this);
    cbbInStock->setObjectName(QStringLiteral("cbbInStock"));
    // Each configurable label falls back to a default caption when the kind leaves it empty.
    lbInStock = fieldLabel(kind().warehouseLabel.isEmpty() ? QStringLiteral("仓库") : kind().warehouseLabel, this,
        QStringLiteral("lbInStock"));

    edtFpCode = new QLineEdit(this);
    edtFpCode->setObjectName(QStringLiteral("edtFpCode"));
    edtCustomName = new QLineEdit(this);
    edtCustomName->setObjectName(QStringLiteral("edtCustomName"));
    edtCustomName->setReadOnly(true);
    btnSelectCustom = pickerButton(QStringLiteral("btnSelectCustom"), this);
    lbCustom = fieldLabel(kind().partnerLabel.isEmpty() ? QStringLiteral("往来单位") : kind().partnerLabel, this,
        QStringLiteral("lbCustom"));
    edtDBillCode = new QLineEdit(this);
    edtDBillCode->setObjectName(QStringLiteral("edtDBillCode"));
    edtRemark = new QLineEdit(this);
    edtRemark->setObjectName(QStringLiteral("edtRemark"));
    lbRemark = fieldLabel(kind().remarkLabel.isEmpty() ? QStringLiteral("摘要说明") : kind().remarkLabel, this,
        QStringLiteral("lbRemark"));
    edtNote = new QLineEdit(this);
    edtNote->setObjectName(QStringLiteral("edtNote"));
    lbNote = fieldLabel(kind().noteLabel, this, QStringLiteral("lbNote"));
    cbbType = new ChoiceComboBox(m_dm, [](Tdm &d) { return BillLookup::inOutTypes(d); }, this);
    cbbType->setObjectName(QStringLiteral("cbbType"));
    lbType = fieldLabel(kind().typeLabel, this, QStringLiteral("lbType"));

    // The header grid has two rows with label and field alternating over columns 0 to 9; the odd
    // columns stretch so the fields share the width.
    auto *header = new QWidget(this);
    auto *g = new QGridLayout(header);
    m_headerGrid = g;
    g->setContentsMargins(8, 6, 8, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    g->addWidget(fieldLabel(QStringLiteral("单据编号"), header), 0, 0);
    g->addWidget(edtCode, 0, 1);
    g->addWidget(fieldLabel(QStringLiteral("业务日期 "), header), 0, 2);
    g->addWidget(dDate, 0, 3);
    g->addWidget(lbEmp, 0, 4);
    g->addWidget(withButton(edtEmp, btnSelectEmp, header), 0, 5);
    g->addWidget(lbInStock, 0, 6);
    g->addWidget(cbbInStock, 0, 7);
    auto *fpLabel = fieldLabel(QStringLiteral("开票号码"), header, QStringLiteral("lbFpCode"));
    g->addWidget(fpLabel, 0, 8);
    g->addWidget(edtFpCode, 0, 9);

    auto *customBox = withButton(edtCustomName, btnSelectCustom, header);
    g->addWidget(lbCustom, 1, 0);
    g->addWidget(customBox, 1, 1, 1, 3);
    auto *orderLabel = fieldLabel(QStringLiteral("订单号"), header, QStringLiteral("lbDBillCode"));
    g->addWidget(orderLabel, 1, 4);
    g->addWidget(edtDBillCode, 1, 5);
    for (int c : { 1, 3, 5, 7, 9 })
        g->setColumnStretch(c, 1);

    // Partnered kinds keep the invoice, partner and order fields and put the remark after the
    // order number on row 1; the others hide those and reuse row 1 for the note and the remark.
    if (kind().partnered) {
        g->addWidget(lbRemark, 1, 6);
        g->addWidget(edtRemark, 1, 7, 1, 3);
    } else {
        for (QWidget *w : std::initializer_list<QWidget *> { fpLabel, edtFpCode, lbCustom, customBox, orderLabel,
                 edtDBillCode })
            w->hide();
        // The warehouse documents: the type where the invoice number would be, the
        // note and the remark on the second row (the transfer: its remark only).
        if (!kind().noteLabel.isEmpty()) {
            g->addWidget(lbNote, 1, 0);
            g->addWidget(edtNote, 1, 1, 1, 5);
            g->addWidget(lbRemark, 1, 6);
            g->addWidget(edtRemark, 1, 7, 1, 3);
        } else {
            g->addWidget(lbRemark, 1, 0);
            g->addWidget(edtRemark, 1, 1, 1, 9);
        }
        if (kind().hasInOutType) {
            g->addWidget(lbType, 0, 8);
            g->addWidget(cbbType, 0, 9);
        }
    }
    // lbNote and edtNote are built for every kind, so a kind without a note label hides them here,
    // partnered or not.
    if (kind().noteLabel.isEmpty()) {
        lbNote->hide();
        edtNote->hide();
    }
    if (!kind().hasInOutType) {
        lbType->hide();
        cbbType->hide();
    }

    root->insertWidget(0, Shape1);
    root->insertWidget(1, header);

    connect(btnSelectEmp, &QToolButton::clicked, this, &TfrmBaseBillInput::btnSelectEmpClick);
    connect(btnSelectCustom, &QToolButton::clicked, this, &TfrmBaseBillInput::btnSelectCustomClick);
    // Each warehouse change calls showStock again.
    connect(cbbInStock, &QComboBox::currentIndexChanged, this, [this] { showStock(); });
    // Enter moves only where the shop's hands expect it: order number → remark → grid.
    connect(edtDBillCode, &QLineEdit::returnPressed, this, [this] { edtRemark->setFocus(); });
    connect(edtNote, &QLineEdit::returnPressed, this, [this] { edtRemark->setFocus(); });
    connect(edtRemark, &QLineEdit::returnPressed, this, [this] { strGrid->moveTo(0, 1); });
    // Only CKJH lets Enter in the employee box jump to the order number.
    if (kind().kind == BillKind::CKJH)
        connect(edtEmp, &QLineEdit::returnPressed, this, [this] { edtDBillCode->setFocus(); });
}

// The grid's columns come from billColumns for the kind, and it sits at layout index 2, between
// the header and the totals panel, with all the stretch.
void TfrmBaseBillInput::buildGrid()
{
    strGrid = new BillGrid(this);
    strGrid->setColumns(billColumns(kind()));
    if (kind().gridHint)
        strGrid->setToolTip(BillEditorMessages::GridHint);
    strGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, strGrid, 1);

    // The goods picker button lives on the grid's viewport so it can sit over a cell; it starts
    // hidden and placeSelectButton moves it on every scroll.
    btnSelectSP = new QToolButton(strGrid->viewport());
    btnSelectSP->setObjectName(QStringLiteral("btnSelectSP"));
    btnSelectSP->setText(QStringLiteral("..."));
    btnSelectSP->setFixedSize(17, 23);
    btnSelectSP->setFocusPolicy(Qt::NoFocus);
    btnSelectSP->hide();

    connect(btnSelectSP, &QToolButton::clicked, this, &TfrmBaseBillInput::btnSelectSPClick);
    // Item changes made while m_showing is set, that is while lines are being shown, are not
    // passed to cellChanged.
    connect(strGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_showing)
            cellChanged(item->row(), item->column());
    });
    connect(strGrid, &QTableWidget::currentCellChanged, this, [this] { currentCellMoved(); });
    connect(strGrid, &BillGrid::enterPressed, this, &TfrmBaseBillInput::gridEnter);
    connect(strGrid, &BillGrid::pickRequested, this, &TfrmBaseBillInput::btnSelectSPClick);
    connect(strGrid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { pMenu->popup(strGrid->viewport()->mapToGlobal(at)); });
    connect(strGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeSelectButton(); });
    connect(strGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeSelectButton(); });
}

void TfrmBaseBillInput::buildBottom()
{
    auto *root = static_cast<QVBoxLayout *>(layout());

    pnlSn = new QFrame(this);
    pnlSn->setObjectName(QStringLiteral("pnlSn"));
    pnlSn->setFixedHeight(35);
    setBackground(pnlSn, QColor(228, 228, 228));
    auto *totals = new QHBoxLayout(pnlSn);
    totals->setContentsMargins(8, 4, 8, 4);
    // Adds a caption label and then its edit, so each total's label is always the item just before
    // its edit; that is how lbMoney and lbQty are found and how hidden totals lose their label
    // below.
    auto total = [this, totals](const QString &name, const QString &caption, bool readOnly) {
        auto *e = new QLineEdit(QStringLiteral("0"), pnlSn);
        e->setObjectName(name);
        e->setReadOnly(readOnly);
        e->setMaximumWidth(110);
        e->setAlignment(Qt::AlignRight);
        totals->addWidget(fieldLabel(caption, pnlSn));
        totals->addWidget(e);
        return e;
    };
    edtMoney = total(QStringLiteral("edtMoney"), kind().moneyLabel, true);
    lbMoney = qobject_cast<QLabel *>(totals->itemAt(totals->indexOf(edtMoney) - 1)->widget());
    edtQty = total(QStringLiteral("edtQty"), kind().qtyLabel, true);
    lbQty = qobject_cast<QLabel *>(totals->itemAt(totals->indexOf(edtQty) - 1)->widget());
    edtYhMoney = total(QStringLiteral("edtYhMoney"), QStringLiteral("优惠金额"), false);
    edtGetPay = total(QStringLiteral("edtGetPay"), QStringLiteral("本单应付"), true);
    totals->addStretch(1);
    lbStock = new QLabel(pnlSn);
    lbStock->setObjectName(QStringLiteral("lbStock"));
    lbStock->setMinimumWidth(140);
    totals->addWidget(lbStock);
    // The plain layout totals quantity and amount, the money documents their amount
    // only; the stock-take has no totals panel.
    QList<QLineEdit *> hidden;
    // Priced kinds that are not money documents keep all four totals; a layout that is neither
    // Plain nor Priced, and not a money kind, hides all four.
    if (kind().layout == LineLayout::Plain)
        hidden = { edtYhMoney, edtGetPay };
    else if (kind().isMoney())
        hidden = { edtQty, edtYhMoney, edtGetPay };
    else if (kind().layout != LineLayout::Priced)
        hidden = { edtMoney, edtQty, edtYhMoney, edtGetPay };
    for (QLineEdit *e : hidden) {
        e->hide();
        if (QWidget *l = totals->itemAt(totals->indexOf(e) - 1)->widget())
            l->hide();
    }
    if (kind().layout == LineLayout::StockTake)
        pnlSn->hide();
    // Digits, dots and minus are allowed in any order; each change calls recomputeGetPay.
    edtYhMoney->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), edtYhMoney));
    connect(edtYhMoney, &QLineEdit::textChanged, this, [this] { recomputeGetPay(); });
    root->insertWidget(3, pnlSn);

    // Bottom row: the barcode box at the left, the buttons at the right.
    auto *buttons = static_cast<QHBoxLayout *>(root->itemAt(root->count() - 1)->layout());
    buttons->setContentsMargins(8, 0, 8, 0);
    edtSn = new QLineEdit(this);
    edtSn->setObjectName(QStringLiteral("edtSn"));
    edtSn->setMinimumWidth(200);
    setBackground(edtSn, QColor(255, 255, 200));
    QFont sf(QStringLiteral("Tahoma"));
    sf.setPixelSize(13);
    edtSn->setFont(sf);
    auto *snLabel = fieldLabel(QStringLiteral("扫描条码"), this);
    buttons->insertWidget(0, snLabel);
    buttons->insertWidget(1, edtSn);
    // Money documents have no goods to scan.
    if (kind().isMoney()) {
        snLabel->hide();
        edtSn->hide();
        // The stretch takes the barcode box's place so the buttons stay at the right.
        buttons->insertStretch(2, 1);
    }
    connect(edtSn, &QLineEdit::returnPressed, this, &TfrmBaseBillInput::edtSnEnter);

    auto makeButton = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setMinimumWidth(75);
        return b;
    };
    btnAdd->setText(QStringLiteral("开单(&A)"));
    btnPrint = makeButton(QStringLiteral("btnPrint"), QStringLiteral("打印(&P)"));
    btnSh = makeButton(QStringLiteral("btnSh"), QStringLiteral("审核(&Y)"));
    btnPrintBarCode = makeButton(QStringLiteral("btnPrintBarCode"), QStringLiteral("打印条码(&N)"));
    // Print and audit go right after Save; the label button goes just before Add.
    const int at = buttons->indexOf(btnSave);
    buttons->insertWidget(at + 1, btnPrint);
    buttons->insertWidget(at + 2, btnSh);
    buttons->insertWidget(buttons->indexOf(btnAdd), btnPrintBarCode);
    // The receipt hands its lines over to label printing.
    btnPrintBarCode->setVisible(kind().kind == BillKind::CKJH);
    setTabOrder(btnAdd, btnSave);
    setTabOrder(btnSave, btnPrint);
    setTabOrder(btnPrint, btnSh);
    setTabOrder(btnSh, btnClose);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmBaseBillInput::btnAddClick);
    connect(btnPrintBarCode, &QPushButton::clicked, this, &TfrmBaseBillInput::btnPrintBarCodeClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmBaseBillInput::btnSaveClick);
    connect(btnSh, &QPushButton::clicked, this, &TfrmBaseBillInput::btnShClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmBaseBillInput::btnPrintClick);
}

// The grid's context menu; the F7 action is also added to the window, so the shortcut works
// without opening the menu.
void TfrmBaseBillInput::buildMenu()
{
    pMenu = new QMenu(this);
    pMenu->setObjectName(QStringLiteral("pMenu"));
    auto item = [this](const QString &name, const QString &text) {
        auto *a = pMenu->addAction(text);
        a->setObjectName(name);
        return a;
    };
    mmAddSp = item(QStringLiteral("mmAddSp"), QStringLiteral("增加信息"));
    mmColorSize = item(QStringLiteral("mmColorSize"), QStringLiteral("颜色尺码录入(&M)"));
    mmColorSize->setShortcut(Qt::Key_F7);
    mmColorSize->setShortcutContext(Qt::WindowShortcut);
    addAction(mmColorSize);
    mmPrint = item(QStringLiteral("mmPrint"), QStringLiteral("打印单据"));
    mmDel = item(QStringLiteral("mmDel"), QStringLiteral("删除选中行"));
    N2 = item(QStringLiteral("N2"), QStringLiteral("复制表格信息"));
    N1 = pMenu->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    mmAddRow = item(QStringLiteral("mmAddRow"), QStringLiteral("增加表格行"));
    mmClean = item(QStringLiteral("mmClean"), QStringLiteral("清除表格数据"));

    connect(mmAddSp, &QAction::triggered, this, &TfrmBaseBillInput::btnSelectSPClick);
    connect(mmColorSize, &QAction::triggered, this, &TfrmBaseBillInput::openColorSizeEntry);
    connect(mmPrint, &QAction::triggered, this, &TfrmBaseBillInput::btnPrintClick);
    connect(mmDel, &QAction::triggered, this, &TfrmBaseBillInput::mmDelClick);
    connect(N2, &QAction::triggered, this, &TfrmBaseBillInput::N2Click);
    connect(mmAddRow, &QAction::triggered, this, &TfrmBaseBillInput::mmAddRowClick);
    connect(mmClean, &QAction::triggered, this, &TfrmBaseBillInput::mmCleanClick);
}

// --- opening -----------------------------------------------------------------

bool TfrmBaseBillInput::AddRecord()
{
    // The mode is set before applyMode runs, then ClearBill starts a fresh bill, and its result is
    // returned.
    FOpt = TOpType::otAdd;
    setWindowTitle(kind().captionNew);
    applyMode();
    return ClearBill();
}

bool TfrmBaseBillInput::EditRecord(const QString &billCode)
{
    FOpt = TOpType::otEdit;
    setWindowTitle(kind().captionEdit);
    try {
        // A bill that is not found gives false without a message; a load error is shown and also
        // gives false, leaving m_bill as it was.
        std::optional<Bill> loaded = BillStore::load(m_dm, kind().kind, billCode);
        if (!loaded)
            return false;
        m_bill = *loaded;
    } catch (const LtError &e) {
        ShowError(e.message());
        return false;
    }
    // m_storedCode keeps the code the bill was loaded under; ClearBill empties it for a new bill.
    m_storedCode = m_bill.header.billCode;
    m_bill.defaultDiscount = Money(1);
    // Pads the lines with empty rows: at least 50, and always one more than the loaded lines, so
    // 60 lines give 61 rows.
    m_bill.ensureRows(std::max(50, int(m_bill.lines.size()) + 1));
    // The partner is rebuilt from the stored header, since the loaded bill carries only these
    // fields of it.
    m_partner = {};
    m_partner.cusCode = m_bill.header.unitCode;
    m_partner.cusAddr = m_bill.header.unitAddr;
    m_partner.cusPhone = m_bill.header.unitPhone;
    m_partner.cusMan = m_bill.header.unitMan;
    setHeaderFromBill();
    showLines();
    showTotals();
    applyMode();
    return true;
}

// Loads through EditRecord, then switches to view mode and applies the mode again, so the widgets
// end read-only; the title and mode change even when loading failed.
bool TfrmBaseBillInput::ViewRecord(const QString &billCode)
{
    const bool ok = EditRecord(billCode);
    FOpt = TOpType::otView;
    setWindowTitle(kind().captionView);
    applyMode();
    return ok;
}

// Any std::exception while resetting makes this return false; whatever was set before the throw
// stays in place.
bool TfrmBaseBillInput::ClearBill()
{
    try {
        m_bill = Bill(kind().kind);
        m_storedCode.clear();
        m_bill.header.dDate = QDate::currentDate();
        m_bill.header.billCode = m_dm.GetBillCode(kind().header, QStringLiteral("BillCode"), kind().prefix);
        m_bill.header.man = m_dm.GetDefaultEmp();
        m_bill.defaultDiscount = Money(1);
        m_partner = {};
        setHeaderFromBill();
        cbbInStock->setWarehouseText(m_dm.GetDefaultCK());
        edtYhMoney->setText(QStringLiteral("0"));
        showLines();
        showTotals();
        edtMoney->setText(QStringLiteral("0"));
        edtQty->setText(QStringLiteral("0"));
        edtGetPay->setText(QStringLiteral("0"));
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

void TfrmBaseBillInput::setHeaderFromBill()
{
    const BillHeader &h = m_bill.header;
    dDate->setDate(h.dDate.isValid() ? h.dDate : QDate::currentDate());
    edtCode->setText(h.billCode);
    edtEmp->setText(h.man);
    // The partner is shown as code, ')' and name; a blank code shows nothing at all.
    edtCustomName->setText(h.unitCode.trimmed().isEmpty() ? QString() : h.unitCode.trimmed() + QLatin1Char(')') + h.theUnit.trimmed());
    edtDBillCode->setText(h.dBillCode);
    // Kinds without a remark column edit the header note in the remark box.
    edtRemark->setText(kind().remarkColumn.isEmpty() ? h.note : h.remark);
    edtNote->setText(h.note);
    cbbType->setChoiceText(h.inOutType);
    edtFpCode->setText(h.fpCode);
    // A negative warehouse id clears the box.
    cbbInStock->setWarehouseText(h.ckId >= 0 ? m_dm.GetCKInfo(h.ckId) : QString());
    edtYhMoney->setText(h.notGetMoney.format(m_dm.settings().moneySet));
}

// View mode hides Add, Save and audit and makes the fields read-only; Add is disabled in every
// mode here, and clearing the table is offered only for a new bill. applyRights runs last so
// denied controls stay off whatever this sets.
void TfrmBaseBillInput::applyMode()
{
    const bool view = FOpt == TOpType::otView;
    btnAdd->setVisible(!view);
    btnSave->setVisible(!view);
    btnSh->setVisible(!view);
    btnAdd->setEnabled(false);
    btnSave->setEnabled(!view);
    btnSh->setEnabled(!view);
    mmClean->setEnabled(FOpt == TOpType::otAdd);
    for (QAction *a : { mmAddSp, mmAddRow, mmDel, mmColorSize })
        a->setEnabled(!view);
    // A bill being viewed can still be scrolled, copied and printed.
    setEditingEnabled(true);
    if (view)
        btnSelectSP->hide();
    for (QLineEdit *e : { edtFpCode, edtDBillCode, edtRemark, edtNote, edtYhMoney })
        e->setReadOnly(view);
    dDate->setReadOnly(view);
    // Every ChoiceComboBox child, the type box among them, follows the mode.
    for (ChoiceComboBox *box : findChildren<ChoiceComboBox *>())
        box->setEnabled(!view);
    btnSelectEmp->setEnabled(!view);
    btnSelectCustom->setEnabled(!view);
    edtSn->setEnabled(!view);
    strGrid->setReadOnly(view);
    modeApplied(view);
    applyRights();
}

// Rebuilds m_denied from the module's rights: names are trimmed and lowercased, and every child
// widget whose lowercased object name is listed is disabled.
void TfrmBaseBillInput::applyRights()
{
    m_denied.clear();
    const AccessRights::PageRights rights = AccessRights::read(m_dm, kind().moduleKey);
    if (!rights.error.isEmpty()) {
        // Rights that cannot be read deny every controlled button of the editor.
        ShowWarning(AccessRights::unreadable(rights.error));
        m_denied = QStringList{QStringLiteral("btnadd"), QStringLiteral("btnsave"), QStringLiteral("btnsh"),
            QStringLiteral("btnprint"), QStringLiteral("btnprintbarcode")};
    }
    for (const QString &name : rights.deniedControls)
        m_denied << name.trimmed().toLower();
    for (QWidget *w : findChildren<QWidget *>())
        if (m_denied.contains(w->objectName().toLower()))
            w->setEnabled(false);
}

bool TfrmBaseBillInput::denied(const QString &control) const
{
    return m_denied.contains(control.toLower());
}

// Turning a control on still respects the rights, so a denied control stays disabled.
void TfrmBaseBillInput::enable(QWidget *w, bool on)
{
    w->setEnabled(on && !denied(w->objectName()));
}

// Disabling editing also hides the picker button floating over the grid.
void TfrmBaseBillInput::setEditingEnabled(bool on)
{
    strGrid->setEnabled(on);
    if (!on)
        btnSelectSP->hide();
}

// --- window -------------------------------------------------------------------

QString TfrmBaseBillInput::layoutFile() const
{
    return m_dm.settings().appPath + QStringLiteral("GridDB/") + objectName() + QStringLiteral(".ini");
}

// Nothing is applied when the file cannot be loaded or did not exist, so the built-in size stays.
// Widths are keyed by the trimmed header text from column 1 on; a column whose key is missing
// keeps its width.
void TfrmBaseBillInput::GetFormInfo()
{
    IniFile ini;
    if (!ini.load(layoutFile()) || !ini.existedOnLoad())
        return;
    resize(ini.readInteger(QStringLiteral("FormXY"), QStringLiteral("X"), 862),
        ini.readInteger(QStringLiteral("FormXY"), QStringLiteral("Y"), 530));
    for (int c = 1; c < strGrid->columnCount(); ++c) {
        const QString title = strGrid->horizontalHeaderItem(c)->text().trimmed();
        if (ini.keyExists(QStringLiteral("FormGrid"), title))
            strGrid->setColumnWidth(c, ini.readInteger(QStringLiteral("FormGrid"), title, 80));
    }
}

void TfrmBaseBillInput::SaveFormInfo()
{
    // The GridDB folder is created before the file is written; size and every column width from
    // column 1 on are stored under the same keys GetFormInfo reads.
    QDir().mkpath(m_dm.settings().appPath + QStringLiteral("GridDB"));
    IniFile ini;
    ini.load(layoutFile());
    ini.writeInteger(QStringLiteral("FormXY"), QStringLiteral("X"), width());
    ini.writeInteger(QStringLiteral("FormXY"), QStringLiteral("Y"), height());
    for (int c = 1; c < strGrid->columnCount(); ++c)
        ini.writeInteger(QStringLiteral("FormGrid"), strGrid->horizontalHeaderItem(c)->text().trimmed(),
            strGrid->columnWidth(c));
    ini.save();
}

void TfrmBaseBillInput::showEvent(QShowEvent *event)
{
    TfrmBaseInput::showEvent(event);
    if (!m_layoutRead) {
        m_layoutRead = true;
        FisSh = false;
        GetFormInfo();
        if (FOpt != TOpType::otView && strGrid->rowCount() > 0)
            strGrid->setCurrentCell(0, 1);
        edtEmp->setFocus();
    }
}

// The open cell is committed before the base closes the dialog, and the layout is saved on every
// close, accepted or rejected.
void TfrmBaseBillInput::done(int result)
{
    strGrid->commitEditor();
    SaveFormInfo();
    TfrmBaseInput::done(result);
}

void TfrmBaseBillInput::keyPressEvent(QKeyEvent *event)
{
    // Enter does not walk the header: only the boxes that use it move on.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Enter is swallowed above, so QDialog never presses a default button; every other key gets
    // QDialog's handling.
    QDialog::keyPressEvent(event);
}


// Commits the editor, recalculates and validates every line first; a problem is shown and focused
// and no labels are printed. Only lines with goods and a quantity that is not blank are handed to
// label printing.
void TfrmBaseBillInput::btnPrintBarCodeClick()
{
    strGrid->commitEditor();
    m_bill.recalc();
    if (const std::optional<BillProblem> problem = m_bill.validateLines()) {
        ShowWarning(BillEditorMessages::LabelLinesIncomplete);
        focusProblem(*problem);
        return;
    }
    QList<Labels::LineRef> lines;
    for (const BillLine &l : m_bill.lines) {
        if (l.hasGoods() && !l.qtyBlank)
            lines << Labels::LineRef{l.spCode, l.spName, l.spColor, l.spSize, l.spQty};
    }
    TfrmPrintBarCode labels(m_dm, this);
    labels.setRows(Labels::rowsOfLines(m_dm, lines));
    labels.exec();
}
