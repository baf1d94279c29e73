#include "tfrmbasebillinput.h"

#include "billgrid.h"
#include "billstore.h"
#include "common.h"
#include "inifile.h"
#include "posting.h"
#include "recordeditors.h"
#include "tdm.h"
#include "tfrmbasemanager.h"
#include "tfrmmutilinput.h"
#include "tfrmposselectsp.h"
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

// The busy window's text for the step that runs now.
void setBusyText(const QString &text)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<TfrmProcess *>(w))
            p->Label1->setText(text);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QLabel *fieldLabel(const QString &text, QWidget *parent, const QString &name = {})
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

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

WarehouseComboBox::WarehouseComboBox(Tdm &dm, QWidget *parent)
    : QComboBox(parent)
    , m_dm(dm)
{
    setEditable(false);
}

void WarehouseComboBox::refill()
{
    const QString current = currentText();
    QStringList items;
    try {
        QSqlQuery q = m_dm.exec(QStringLiteral("SELECT ID, CKName FROM ZlCKInfo ORDER BY ID"));
        while (q.next())
            items << q.value(0).toString() + QLatin1Char(')') + q.value(1).toString().trimmed();
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    setCurrentIndex(int(items.indexOf(current)));
}

void WarehouseComboBox::setWarehouseText(const QString &text)
{
    if (text.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    int at = findText(text);
    if (at < 0) {
        addItem(text);
        at = count() - 1;
    }
    setCurrentIndex(at);
}

void WarehouseComboBox::showPopup()
{
    refill();
    QComboBox::showPopup();
}

void WarehouseComboBox::keyPressEvent(QKeyEvent *event)
{
    // Only the list chooses: typing never picks a warehouse by its first letter.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Escape
        || event->key() == Qt::Key_F4 || (event->modifiers() & Qt::AltModifier)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
}

// ---------------------------------------------------------------------------

TfrmBaseBillInput::TfrmBaseBillInput(Tdm &dm, BillKind kind, QWidget *parent)
    : TfrmBaseInput(parent)
    , m_dm(dm)
    , m_bill(kind)
{
    setObjectName(this->kind().editorName.mid(1));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setWindowTitle(this->kind().captionNew);

    // The record editor's field area becomes the bill's header strip.
    const QFormLayout::TakeRowResult codeRow = m_fields->takeRow(edtCode);
    codeRow.labelItem->widget()->deleteLater();
    delete codeRow.labelItem;
    delete codeRow.fieldItem;
    m_fields->setContentsMargins(0, 0, 0, 0);
    edtCode->setReadOnly(true);
    setBackground(edtCode, palette().color(QPalette::Button));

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

TfrmBaseBillInput::~TfrmBaseBillInput() = default;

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

    auto *header = new QWidget(this);
    auto *g = new QGridLayout(header);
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
    g->addWidget(lbRemark, 1, 6);
    g->addWidget(edtRemark, 1, 7, 1, 3);
    for (int c : { 1, 3, 5, 7, 9 })
        g->setColumnStretch(c, 1);

    if (!kind().partnered) {
        for (QWidget *w : std::initializer_list<QWidget *> { fpLabel, edtFpCode, lbCustom, customBox, orderLabel,
                 edtDBillCode })
            w->hide();
    }

    root->insertWidget(0, Shape1);
    root->insertWidget(1, header);

    connect(btnSelectEmp, &QToolButton::clicked, this, &TfrmBaseBillInput::btnSelectEmpClick);
    connect(btnSelectCustom, &QToolButton::clicked, this, &TfrmBaseBillInput::btnSelectCustomClick);
    connect(cbbInStock, &QComboBox::currentIndexChanged, this, [this] { showStock(); });
    // Enter moves only where the shop's hands expect it: order number → remark → grid.
    connect(edtDBillCode, &QLineEdit::returnPressed, this, [this] { edtRemark->setFocus(); });
    connect(edtRemark, &QLineEdit::returnPressed, this, [this] { strGrid->moveTo(0, 1); });
    if (kind().kind == BillKind::CKJH)
        connect(edtEmp, &QLineEdit::returnPressed, this, [this] { edtDBillCode->setFocus(); });
}

void TfrmBaseBillInput::buildGrid()
{
    strGrid = new BillGrid(this);
    strGrid->setColumns(billColumns(kind()));
    strGrid->setToolTip(BillEditorMessages::GridHint);
    strGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, strGrid, 1);

    btnSelectSP = new QToolButton(strGrid->viewport());
    btnSelectSP->setObjectName(QStringLiteral("btnSelectSP"));
    btnSelectSP->setText(QStringLiteral("..."));
    btnSelectSP->setFixedSize(17, 23);
    btnSelectSP->setFocusPolicy(Qt::NoFocus);
    btnSelectSP->hide();

    connect(btnSelectSP, &QToolButton::clicked, this, &TfrmBaseBillInput::btnSelectSPClick);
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
    edtMoney = total(QStringLiteral("edtMoney"), QStringLiteral("合计金额"), true);
    edtQty = total(QStringLiteral("edtQty"), QStringLiteral("合计数量"), true);
    edtYhMoney = total(QStringLiteral("edtYhMoney"), QStringLiteral("优惠金额"), false);
    edtGetPay = total(QStringLiteral("edtGetPay"), QStringLiteral("本单应付"), true);
    totals->addStretch(1);
    lbStock = new QLabel(pnlSn);
    lbStock->setObjectName(QStringLiteral("lbStock"));
    lbStock->setMinimumWidth(140);
    totals->addWidget(lbStock);
    if (kind().layout != LineLayout::Priced) {
        for (QLineEdit *e : { edtMoney, edtQty, edtYhMoney, edtGetPay }) {
            e->hide();
            if (QWidget *l = totals->itemAt(totals->indexOf(e) - 1)->widget())
                l->hide();
        }
    }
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
    buttons->insertWidget(0, fieldLabel(QStringLiteral("扫描条码"), this));
    buttons->insertWidget(1, edtSn);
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
    const int at = buttons->indexOf(btnSave);
    buttons->insertWidget(at + 1, btnPrint);
    buttons->insertWidget(at + 2, btnSh);
    buttons->insertWidget(buttons->indexOf(btnAdd), btnPrintBarCode);
    // The receipt hands its lines to label printing once the label window exists.
    btnPrintBarCode->setVisible(kind().kind == BillKind::CKJH);
    btnPrintBarCode->setEnabled(false);
    setTabOrder(btnAdd, btnSave);
    setTabOrder(btnSave, btnPrint);
    setTabOrder(btnPrint, btnSh);
    setTabOrder(btnSh, btnClose);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmBaseBillInput::btnAddClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmBaseBillInput::btnSaveClick);
    connect(btnSh, &QPushButton::clicked, this, &TfrmBaseBillInput::btnShClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmBaseBillInput::btnPrintClick);
}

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
        std::optional<Bill> loaded = BillStore::load(m_dm, kind().kind, billCode);
        if (!loaded)
            return false;
        m_bill = *loaded;
    } catch (const LtError &e) {
        ShowError(e.message());
        return false;
    }
    m_storedCode = m_bill.header.billCode;
    m_bill.defaultDiscount = Money(1);
    m_bill.ensureRows(std::max(50, int(m_bill.lines.size()) + 1));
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

bool TfrmBaseBillInput::ViewRecord(const QString &billCode)
{
    const bool ok = EditRecord(billCode);
    FOpt = TOpType::otView;
    setWindowTitle(kind().captionView);
    applyMode();
    return ok;
}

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
    edtCustomName->setText(h.unitCode.trimmed().isEmpty() ? QString() : h.unitCode.trimmed() + QLatin1Char(')') + h.theUnit.trimmed());
    edtDBillCode->setText(h.dBillCode);
    edtRemark->setText(h.note);
    edtFpCode->setText(h.fpCode);
    cbbInStock->setWarehouseText(h.ckId >= 0 ? m_dm.GetCKInfo(h.ckId) : QString());
    edtYhMoney->setText(h.notGetMoney.format(m_dm.settings().moneySet));
}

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
    for (QLineEdit *e : { edtFpCode, edtDBillCode, edtRemark, edtYhMoney })
        e->setReadOnly(view);
    dDate->setReadOnly(view);
    cbbInStock->setEnabled(!view);
    btnSelectEmp->setEnabled(!view);
    btnSelectCustom->setEnabled(!view);
    edtSn->setEnabled(!view);
    strGrid->setReadOnly(view);
    applyRights();
}

void TfrmBaseBillInput::applyRights()
{
    m_denied.clear();
    for (const QString &name : TfrmBaseManager::controlRightsOf(m_dm, kind().moduleKey))
        m_denied << name.trimmed().toLower();
    for (QWidget *w : findChildren<QWidget *>())
        if (m_denied.contains(w->objectName().toLower()))
            w->setEnabled(false);
}

bool TfrmBaseBillInput::denied(const QString &control) const
{
    return m_denied.contains(control.toLower());
}

void TfrmBaseBillInput::enable(QWidget *w, bool on)
{
    w->setEnabled(on && !denied(w->objectName()));
}

void TfrmBaseBillInput::setEditingEnabled(bool on)
{
    strGrid->setEnabled(on);
    if (!on)
        btnSelectSP->hide();
}

// --- the grid ----------------------------------------------------------------

QString TfrmBaseBillInput::formatted(const Money &value, char mask) const
{
    const AppSettings &s = m_dm.settings();
    switch (mask) {
    case 'p':
        return value.format(s.priceSet);
    case 'c':
        return value.format(s.countSet);
    case 'm':
        return value.format(s.moneySet);
    default:
        return value.toString();
    }
}

void TfrmBaseBillInput::showLines()
{
    m_showing = true;
    strGrid->setRowCount(int(m_bill.lines.size()));
    for (int r = 0; r < m_bill.lines.size(); ++r)
        showRow(r);
    m_showing = false;
    placeSelectButton();
}

void TfrmBaseBillInput::showRow(int row)
{
    const BillLine &l = m_bill.lines.at(row);
    const bool goods = l.hasGoods();
    const bool stockTake = kind().layout == LineLayout::StockTake;
    const QList<BillColumn> &cols = strGrid->columns();
    for (int c = 0; c < cols.size(); ++c) {
        const BillColumn &col = cols.at(c);
        QString text;
        auto number = [&](const Money &v, bool blank) {
            if (!blank)
                text = formatted(v, col.mask);
        };
        switch (col.field) {
        case LineField::Sh: text = QString::number(l.sh); break;
        case LineField::SpCode: text = l.spCode; break;
        case LineField::SpName: text = l.spName; break;
        case LineField::SpColor: text = l.spColor; break;
        case LineField::SpSize: text = l.spSize; break;
        case LineField::SpKg: text = l.spKg; break;
        case LineField::SpDw: text = l.spDw; break;
        case LineField::SpNote: text = l.spNote; break;
        case LineField::SpQty: number(l.spQty, stockTake ? l.pdQtyBlank : l.qtyBlank); break;
        case LineField::SpPrice: number(l.spPrice, l.priceBlank); break;
        case LineField::Jk: number(l.jk, l.jkBlank); break;
        case LineField::JkPrice: number(l.jkPrice, l.priceBlank || l.jkBlank); break;
        case LineField::SpMoney: number(l.spMoney, l.moneyBlank); break;
        case LineField::SpPdQty: number(l.spPdQty, l.pdQtyBlank); break;
        case LineField::SpSysQty: number(l.spSysQty, !goods); break;
        }
        QTableWidgetItem *item = strGrid->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (col.editable)
                f |= Qt::ItemIsEditable;
            item->setFlags(f);
            if (col.mask)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            strGrid->setItem(row, c, item);
        }
        if (item->text() != text)
            item->setText(text);
    }
}

void TfrmBaseBillInput::showTotals()
{
    edtMoney->setText(m_bill.header.billMoney.format(m_dm.settings().moneySet));
    edtQty->setText(m_bill.header.billQty.format(m_dm.settings().countSet));
    recomputeGetPay();
}

void TfrmBaseBillInput::recomputeGetPay()
{
    m_bill.header.notGetMoney = Money::fromString(NormalizeNumber(edtYhMoney->text()));
    edtGetPay->setText((m_bill.header.billMoney - m_bill.header.notGetMoney).format(m_dm.settings().moneySet));
}

void TfrmBaseBillInput::cellChanged(int row, int column)
{
    if (row < 0 || row >= m_bill.lines.size() || column < 0 || column >= strGrid->columns().size())
        return;
    BillLine &l = m_bill.lines[row];
    const QString text = strGrid->item(row, column)->text().trimmed();
    auto number = [&](Money &value, bool &blank) {
        blank = text.isEmpty();
        value = Money::fromString(text); // unreadable counts as 0
    };
    bool unused = false;
    switch (strGrid->columns().at(column).field) {
    case LineField::SpQty: number(l.spQty, l.qtyBlank); break;
    case LineField::SpPrice: number(l.spPrice, l.priceBlank); break;
    case LineField::Jk: number(l.jk, l.jkBlank); break;
    case LineField::JkPrice: number(l.jkPrice, unused); break;
    case LineField::SpMoney: number(l.spMoney, l.moneyBlank); break;
    case LineField::SpPdQty: number(l.spPdQty, l.pdQtyBlank); break;
    case LineField::SpNote: l.spNote = text; break;
    default: return;
    }
    m_bill.recalc();
    showLines();
    showTotals();
}

void TfrmBaseBillInput::currentCellMoved()
{
    placeSelectButton();
    showStock();
}

void TfrmBaseBillInput::placeSelectButton()
{
    btnSelectSP->hide();
    const int row = strGrid->currentRow();
    const int column = strGrid->currentColumn();
    if (FOpt == TOpType::otView || !strGrid->isEnabled() || row < 0 || (column != 1 && column != 2))
        return;
    const QRect cell = strGrid->visualRect(strGrid->model()->index(row, column));
    btnSelectSP->move(cell.right() - btnSelectSP->width() + 1, cell.bottom() - btnSelectSP->height() + 1);
    btnSelectSP->show();
    btnSelectSP->raise();
}

void TfrmBaseBillInput::showStock()
{
    const int row = strGrid->currentRow();
    QString text;
    if (row >= 0 && row < m_bill.lines.size() && m_bill.lines.at(row).hasGoods()) {
        const BillLine &l = m_bill.lines.at(row);
        int stockId = -1;
        try {
            stockId = IdOf(cbbInStock->currentText());
            if (stockId >= 0)
                text = QStringLiteral("当前库存：") + BillLookup::stockOf(m_dm, stockId, l.spCode, l.spColor, l.spSize)
                                                      .format(m_dm.settings().countSet);
        } catch (const std::exception &) {
            text.clear();
        }
    }
    lbStock->setText(text);
}

void TfrmBaseBillInput::gridEnter(int row, int column)
{
    if (row < 0)
        return;
    if (column == 1 && !strGrid->isReadOnly()) {
        btnSelectSPClick();
        row = std::max(0, strGrid->currentRow());
    }
    const int to = enterTarget(kind().layout, column);
    if (to == column)
        return;
    if (to < 0) {
        if (row + 1 >= strGrid->rowCount()) {
            if (!btnSave->isHidden() && btnSave->isEnabled())
                btnSave->click();
            return;
        }
        strGrid->moveTo(row + 1, 1);
        return;
    }
    strGrid->moveTo(row, to);
}

// --- choosers ----------------------------------------------------------------

void TfrmBaseBillInput::btnSelectSPClick()
{
    if (FOpt == TOpType::otView || !strGrid->isEnabled())
        return;
    strGrid->commitEditor();
    TfrmMutilInput picker(m_dm, this);
    picker.BillType = kind().pickerType;
    picker.exec();
    if (picker.GetSpCode().isEmpty())
        return;
    QList<PickedGoods> picked;
    for (const Pickers::ChosenVariant &v : picker.chosenVariants()) {
        Pickers::GoodsRow goods = picker.chosenGoods();
        goods.spColor = v.spColor;
        goods.spSize = v.spSize;
        goods.spSn = v.spSn;
        picked << BillLookup::picked(goods, v.spQty);
    }
    QList<int> written;
    if (!m_bill.fillPicked(picked, std::max(0, strGrid->currentRow()), &written)) {
        ShowWarning(BillMessages::Duplicate);
        return;
    }
    showLines();
    showTotals();
    if (!written.isEmpty())
        strGrid->moveTo(written.first(), 7);
}

void TfrmBaseBillInput::btnSelectEmpClick()
{
    TfrmSelectEmp picker(m_dm, this);
    picker.exec();
    edtEmp->setText(picker.GetEmpCode());
}

void TfrmBaseBillInput::btnSelectCustomClick()
{
    try {
        if (!m_dm.CheckCus()) {
            if (!AskYesNo(BillEditorMessages::NoPartnerYet))
                return;
            RecordEditors::addPartner(m_dm, this);
        }
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    TfrmSelectCustom picker(m_dm, this);
    picker.exec();
    choosePartner(picker.GetCusCode());
}

void TfrmBaseBillInput::choosePartner(const QString &text)
{
    edtCustomName->setText(text);
    if (text.trimmed().isEmpty())
        return;
    try {
        if (const auto p = BillLookup::partner(m_dm, LeftOfSep(text, QStringLiteral(")")))) {
            m_partner = *p;
            m_bill.defaultDiscount = p->discount;
        }
    } catch (const LtError &e) {
        ShowError(e.message());
    }
}

void TfrmBaseBillInput::edtSnEnter()
{
    const QString text = edtSn->text().trimmed();
    if (text.isEmpty() || FOpt == TOpType::otView || !strGrid->isEnabled())
        return;
    BillLookup::ScanResult found;
    try {
        found = BillLookup::scan(m_dm, text);
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    if (found.rows.isEmpty()) {
        ShowWarning(BillMessages::NotFound);
        edtSn->selectAll();
        edtSn->setFocus();
        return;
    }
    Pickers::GoodsRow chosen = found.rows.first();
    if (found.rows.size() > 1) {
        TfrmPosSelectSp chooser(m_dm, BillLookup::scanQuery(m_dm.dialect(), text, found.exact), this);
        const QString code = kind().scanCode.toUpper();
        chooser.iPrice = code == QLatin1String("SX") || code == QLatin1String("CK") || code == QLatin1String("ST") ? 2 : 1;
        chooser.exec();
        if (!chooser.IsSelect())
            return;
        chosen = chooser.chosenGoods();
    }
    const int row = m_bill.fillScanned(BillLookup::picked(chosen));
    showLines();
    showTotals();
    strGrid->setCurrentCell(row, 1);
    edtSn->selectAll();
    edtSn->setFocus();
}

void TfrmBaseBillInput::openColorSizeEntry()
{
}

// --- saving, auditing, printing -------------------------------------------------

void TfrmBaseBillInput::gatherHeader()
{
    BillHeader &h = m_bill.header;
    h.billCode = edtCode->text().trimmed();
    h.dDate = dDate->date();
    h.man = edtEmp->text().trimmed();
    h.note = edtRemark->text().trimmed();
    const QString warehouse = cbbInStock->currentText();
    try {
        h.ckId = warehouse.trimmed().isEmpty() ? -1 : IdOf(warehouse);
    } catch (const std::exception &) {
        h.ckId = -1;
    }
    h.ckName = RightOfSep(warehouse, QStringLiteral(")")).trimmed();
    if (kind().partnered) {
        const QString partner = edtCustomName->text().trimmed();
        h.unitCode = partner.contains(QLatin1Char(')')) ? LeftOfSep(partner, QStringLiteral(")")).trimmed() : partner;
        h.theUnit = RightOfSep(partner, QStringLiteral(")")).trimmed();
        h.unitAddr = m_partner.cusAddr;
        h.unitPhone = m_partner.cusPhone;
        h.unitMan = m_partner.cusMan;
        h.dBillCode = edtDBillCode->text().trimmed();
        h.fpCode = edtFpCode->text().trimmed();
        h.notGetMoney = Money::fromString(NormalizeNumber(edtYhMoney->text()));
    }
}

bool TfrmBaseBillInput::CheckBillInput()
{
    strGrid->commitEditor();
    gatherHeader();
    m_bill.recalc();
    const std::optional<BillProblem> problem = m_bill.validate();
    if (!problem)
        return true;
    ShowWarning(problem->message);
    switch (problem->field) {
    case BillProblem::Code: edtCode->setFocus(); break;
    case BillProblem::Man: edtEmp->setFocus(); break;
    case BillProblem::Partner: edtCustomName->setFocus(); break;
    case BillProblem::Warehouse:
        cbbInStock->setFocus();
        if (cbbInStock->isVisible())
            cbbInStock->showPopup();
        break;
    case BillProblem::Lines:
        if (problem->line >= 0)
            strGrid->setCurrentCell(problem->line, 1);
        break;
    default: break;
    }
    return false;
}

bool TfrmBaseBillInput::SaveNewBill()
{
    try {
        const QString code = BillStore::saveNew(m_dm, m_bill, CurrentUser().name);
        edtCode->setText(code);
        m_storedCode = code;
        return true;
    } catch (const LtError &e) {
        ShowWarning(QStringLiteral("提示：") + e.message());
        return false;
    }
}

bool TfrmBaseBillInput::SaveEditedBill()
{
    try {
        BillStore::saveEdited(m_dm, m_bill, CurrentUser().name);
        return true;
    } catch (const LtError &e) {
        ShowWarning(QStringLiteral("提示：") + e.message());
        return false;
    }
}

bool TfrmBaseBillInput::AuditBill()
{
    try {
        if (m_storedCode.isEmpty() || !BillStore::exists(m_dm, kind().kind, m_storedCode)) {
            ShowWarning(kind().notSavedForAudit);
            return false;
        }
        // The stored bill is posted, so the editor and the list page post the same lines.
        Posting::audit(m_dm, kind().kind, m_storedCode, CurrentUser().name);
    } catch (const LtError &e) {
        const QString text = kind().auditErrorPrefix + e.message();
        if (kind().auditErrorIsWarning)
            ShowWarning(text);
        else
            ShowError(text);
        return false;
    }
    btnSh->setEnabled(false);
    btnSave->setEnabled(false);
    return true;
}

void TfrmBaseBillInput::PrintBill()
{
    try {
        // A number shown before the first save may belong to another station's bill.
        if (m_storedCode.isEmpty() || !BillStore::exists(m_dm, kind().kind, m_storedCode)) {
            ShowWarning(BillEditorMessages::PrintNotFound);
            return;
        }
        TfrmReport report(m_dm, this);
        report.ShowReport(TBillType(kind().reportKind), m_storedCode);
    } catch (const LtError &e) {
        ShowError(BillEditorMessages::PrintFailed + e.message());
    }
}

void TfrmBaseBillInput::btnSaveClick()
{
    if (FOpt == TOpType::otView || denied(btnSave->objectName()) || !btnSave->isEnabled())
        return;
    if (!CheckBillInput())
        return;
    bool saved = false;
    {
        BusyScope busy(this);
        setBusyText(BillEditorMessages::Saving);
        saved = FOpt == TOpType::otAdd ? SaveNewBill() : SaveEditedBill();
    }
    if (!saved) {
        ShowError(BillEditorMessages::SaveFailed);
        return;
    }
    m_savedSomething = true;
    btnSave->setEnabled(false);
    setEditingEnabled(false);
    if (FOpt == TOpType::otAdd)
        enable(btnAdd, true);
    FifSave = true;

    const bool canAudit = btnSh->isEnabled() && !btnSh->isHidden();
    const bool auditAfterSave = m_dm.settings().saveAndSh == 1;
    bool auditFailed = false;
    auto audit = [&](const QString &okText) {
        bool ok = false;
        {
            BusyScope busy(this);
            setBusyText(BillEditorMessages::Auditing);
            ok = AuditBill();
        }
        if (ok) {
            FifSave = false;
            ShowInfo(okText);
        } else {
            auditFailed = true;
            ShowError(BillEditorMessages::AuditFailedAfterSave);
        }
    };
    if (!canAudit) {
        FisSh = false;
        ShowInfo(BillEditorMessages::SavedAsDraft);
    } else if (auditAfterSave) {
        FisSh = true;
        audit(BillEditorMessages::SavedAndAudited);
    } else {
        FisSh = true;
        if (AskYesNo(BillEditorMessages::AskAudit))
            audit(BillEditorMessages::AuditedAfterAsk);
    }
    if (!auditFailed && m_dm.settings().savedPopPrint == 1)
        btnPrintClick();
}

void TfrmBaseBillInput::btnShClick()
{
    if (denied(btnSh->objectName()))
        return;
    if (!FifSave) {
        ShowWarning(BillEditorMessages::NotSavedOrAudited);
        return;
    }
    bool ok = false;
    {
        BusyScope busy(this);
        setBusyText(BillEditorMessages::AuditingButton);
        ok = AuditBill();
    }
    if (!ok) {
        ShowError(BillEditorMessages::AuditFailed);
        return;
    }
    FisSh = true;
    FifSave = false;
    if (FOpt == TOpType::otAdd)
        enable(btnAdd, true);
    ShowInfo(BillEditorMessages::AuditOk);
}

void TfrmBaseBillInput::btnPrintClick()
{
    if (denied(btnPrint->objectName()))
        return;
    strGrid->commitEditor();
    PrintBill();
}

void TfrmBaseBillInput::btnAddClick()
{
    if (FOpt != TOpType::otAdd || denied(btnAdd->objectName()))
        return;
    FifSave = false;
    ClearBill();
    btnAdd->setEnabled(false);
    enable(btnSave, true);
    enable(btnSh, FisSh);
    setEditingEnabled(true);
    edtEmp->setFocus();
}

// --- grid commands ------------------------------------------------------------

void TfrmBaseBillInput::mmDelClick()
{
    const int row = strGrid->currentRow();
    if (FOpt == TOpType::otView || !strGrid->isEnabled() || row < 0 || row >= m_bill.lines.size())
        return;
    strGrid->commitEditor();
    if (!AskYesNo(BillEditorMessages::AskDeleteLine))
        return;
    // The line goes from the database at once, but only from the bill this window
    // stored or loaded: the number of an unsaved bill may be another station's.
    try {
        if (!m_storedCode.isEmpty())
            BillStore::deleteLine(m_dm, kind().kind, m_storedCode, m_bill.lines.at(row).sh);
    } catch (const LtError &e) {
        ShowError(BillEditorMessages::DeleteFailed + e.message());
        return;
    }
    m_bill.lines.removeAt(row);
    m_bill.recalc();
    showLines();
    showTotals();
}

void TfrmBaseBillInput::mmAddRowClick()
{
    if (FOpt == TOpType::otView || !strGrid->isEnabled())
        return;
    m_bill.ensureRows(int(m_bill.lines.size()) + 1);
    showLines();
}

void TfrmBaseBillInput::mmCleanClick()
{
    if (FOpt != TOpType::otAdd || !strGrid->isEnabled())
        return;
    if (!AskYesNo(BillEditorMessages::AskClean))
        return;
    m_bill.clearLines(std::max(50, int(m_bill.lines.size())));
    m_bill.recalc();
    showLines();
    showTotals();
}

void TfrmBaseBillInput::N2Click()
{
    strGrid->commitEditor();
    const int columns = strGrid->columnCount();
    QStringList lines;
    QString title;
    for (int c = 1; c < columns; ++c)
        title += strGrid->horizontalHeaderItem(c)->text().trimmed() + QLatin1Char('\t');
    lines << title;
    for (int r = 0; r < strGrid->rowCount(); ++r) {
        if (!m_bill.lines.at(r).hasGoods())
            continue;
        QString line;
        for (int c = 1; c < columns; ++c)
            line += (strGrid->item(r, c) ? strGrid->item(r, c)->text().trimmed() : QString()) + QLatin1Char('\t');
        lines << line;
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

// --- window -------------------------------------------------------------------

QString TfrmBaseBillInput::layoutFile() const
{
    return m_dm.settings().appPath + QStringLiteral("GridDB/") + objectName() + QStringLiteral(".ini");
}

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
    QDialog::keyPressEvent(event);
}
