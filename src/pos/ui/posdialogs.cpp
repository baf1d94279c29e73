/*
 * Builds the register's modal dialogs for taking money, changing a quantity, changing a price,
 * recalling a suspended ticket and editing counter settings. Figures are typed into edits that
 * accept only digits and '.'. On confirm each figure is read through PosMoney and held to a
 * NumberLimits bound; a bad figure brings a warning and refocuses the edit instead of closing.
 * Each dialog overrides keyPressEvent so Enter runs its confirm or choose step, and other keys
 * reach QDialog, which handles Esc. The caller reads results through getters; the money and recall
 * dialogs also raise a flag set only on their confirm path.
 */
#include "posdialogs.h"

#include "cashdrawer.h"
#include "possettings.h"
#include "userdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A figure the dialog may hand on; else the cashier is told and types it again.
bool acceptable(QLineEdit *edit, const Money &limit)
{
    // Left empty it counts as 0, as before.
    if (edit->text().trimmed().isEmpty() || PosMoney::read(edit->text(), limit))
        return true;
    // The message names the limit, and the text is selected so the cashier can type over it at
    // once.
    ShowWarning(PosMessages::BadNumber.arg(NumberLimits::text(limit)));
    edit->setFocus();
    edit->selectAll();
    return false;
}

// Digits and '.' only, as the counter's figures are typed.
QLineEdit *figureEdit(const QString &name, QWidget *parent, int pointSize = 0)
{
    // The validator keeps out letters and the minus sign, so a typed figure is never negative.
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), e));
    if (pointSize > 0) {
        QFont f = e->font();
        f.setPointSize(pointSize);
        f.setBold(true);
        e->setFont(f);
        // The height grows with the font so large digits are not clipped; at 20 points the edit is
        // at least 52 pixels high.
        e->setMinimumHeight(pointSize * 2 + 12);
    }
    return e;
}

QLineEdit *shownEdit(const QString &name, const QString &text, QWidget *parent)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(name);
    // Display-only fields are read-only and take no focus, so Tab and Enter stay with the figure
    // being typed.
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Both the main Return key and the keypad Enter count.
bool isEnter(const QKeyEvent *e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

} // namespace

// ---- TfrmGetMoney ----

TfrmGetMoney::TfrmGetMoney(const Money &due, const QString &moneyMask, QWidget *parent)
    : TfrmBaseDialog(parent)
    , m_due(due)
    , m_mask(moneyMask)
{
    setObjectName(QStringLiteral("frmGetMoney"));
    setWindowTitle(QStringLiteral("收款窗口"));
    auto *form = new QFormLayout;
    // The amount received starts equal to the amount due, so pressing Enter at once takes the
    // exact sum with change 0.
    const QString text = due.format(moneyMask);
    edtYsMoney = figureEdit(QStringLiteral("edtYsMoney"), this, 20);
    edtYsMoney->setText(text);
    edtYsMoney->setReadOnly(true);
    edtYsMoney->setFocusPolicy(Qt::NoFocus);
    edtSsMoney = figureEdit(QStringLiteral("edtSsMoney"), this, 20);
    edtSsMoney->setText(text);
    edtZlMoney = figureEdit(QStringLiteral("edtZlMoney"), this, 28);
    edtZlMoney->setText(QStringLiteral("0"));
    edtZlMoney->setReadOnly(true);
    edtZlMoney->setFocusPolicy(Qt::NoFocus);
    edtZlMoney->setStyleSheet(QStringLiteral("color: #c00000;"));
    const auto label = [this](const char *t) {
        auto *l = new QLabel(QString::fromUtf8(t), this);
        QFont f = l->font();
        f.setPointSize(16);
        l->setFont(f);
        return l;
    };
    form->addRow(label("应收金额 ￥"), edtYsMoney);
    form->addRow(label("实收金额 ￥"), edtSsMoney);
    form->addRow(label("找零金额 ￥"), edtZlMoney);
    btnOK = new QPushButton(QStringLiteral("确定 【Enter】"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消 【Esc】"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With auto-default off, Enter pressed while a button has focus is not taken by the button; it
    // reaches keyPressEvent, which confirms.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(buttons);
    // textEdited fires only on the cashier's typing, not on setText, so the change is recomputed
    // as each key is pressed.
    connect(edtSsMoney, &QLineEdit::textEdited, this, [this] { recompute(); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmGetMoney::confirm);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    edtSsMoney->selectAll();
    edtSsMoney->setFocus();
    resize(460, 0);
}

// Unreadable or beyond any amount counts as 0, which settling refuses.
Money TfrmGetMoney::received() const
{
    return PosMoney::read(edtSsMoney->text(), NumberLimits::Amount).value_or(Money());
}
// For example, with due 80 and "100" typed, change() gives 20 and GetMoney() gives 80; with "50"
// typed, they give −30 and 50.
Money TfrmGetMoney::change() const { return PosMoney::change(m_due, received()); }
Money TfrmGetMoney::GetMoney() const { return PosMoney::taken(m_due, received()); }

void TfrmGetMoney::recompute()
{
    // The change is shown in the money format and can be negative while the amount typed is short.
    edtZlMoney->setText(change().format(m_mask));
}

void TfrmGetMoney::confirm()
{
    // The change is redrawn before closing so the field shows the final figure; m_selected is set
    // only on this path, so GetSelect stays false after Esc.
    recompute();
    m_selected = true;
    accept();
}

void TfrmGetMoney::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- TfrmPosModQty ----

TfrmPosModQty::TfrmPosModQty(const PosLine &line, const QString &countMask, QWidget *parent)
    : TfrmBaseDialog(parent)
    , m_qty(line.qty)
{
    // m_qty starts at the line's quantity, so closing with Esc hands back the old value.
    setObjectName(QStringLiteral("frmPosModQty"));
    setWindowTitle(QStringLiteral("更改数量"));
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("商品编码"), shownEdit(QStringLiteral("edtCode"), line.spCode, this));
    form->addRow(QStringLiteral("商品名称"), shownEdit(QStringLiteral("edtName"), line.spName, this));
    form->addRow(QStringLiteral("商品规格"), shownEdit(QStringLiteral("edtKg"), line.spKg, this));
    form->addRow(QStringLiteral("原数量"), shownEdit(QStringLiteral("edtOldQty"), line.qty.format(countMask), this));
    edtNewQty = figureEdit(QStringLiteral("edtNewQty"), this, 16);
    // The old quantity is shown in the count format, but the editable text is the plain value, so
    // editing starts from the full figure.
    edtNewQty->setText(line.qty.toString());
    form->addRow(QStringLiteral("新数量"), edtNewQty);
    form->addRow(new QLabel(QStringLiteral("按回车键确定，按Esc键取消。"), this));
    edtNewQty->selectAll();
    edtNewQty->setFocus();
    resize(380, 0);
}

void TfrmPosModQty::confirm()
{
    // The new quantity is held to the quantity limit. An empty box passes this check and parses to
    // 0.
    if (!acceptable(edtNewQty, NumberLimits::Quantity))
        return;
    m_qty = PosMoney::parse(edtNewQty->text());
    accept();
}

void TfrmPosModQty::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- TfrmPosModPrice ----

TfrmPosModPrice::TfrmPosModPrice(const PosLine &line, const QString &moneyMask, QWidget *parent)
    : TfrmBaseDialog(parent)
    , m_mask(moneyMask)
    , m_newPrice(line.price)
    , m_jk(line.jk)
    , m_jkPrice(line.jkPrice)
{
    // The three results start at the line's values, so Esc hands them back unchanged.
    setObjectName(QStringLiteral("frmPosModPrice"));
    setWindowTitle(QStringLiteral("更改价格"));
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("商品编码"), shownEdit(QStringLiteral("edtCode"), line.spCode, this));
    form->addRow(QStringLiteral("商品名称"), shownEdit(QStringLiteral("edtName"), line.spName, this));
    form->addRow(QStringLiteral("商品规格"), shownEdit(QStringLiteral("edtKg"), line.spKg, this));
    form->addRow(QStringLiteral("原单价"), shownEdit(QStringLiteral("edtOldPrice"), line.price.format(moneyMask), this));
    edtJK = figureEdit(QStringLiteral("edtJK"), this, 14);
    edtJK->setText(line.jk.toString());
    edtJKPrice = figureEdit(QStringLiteral("edtJKPrice"), this, 14);
    // The discounted price is shown in the money format; the discount and new price are shown as
    // plain values.
    edtJKPrice->setText(line.jkPrice.format(moneyMask));
    edtNewPrice = figureEdit(QStringLiteral("edtNewPrice"), this, 14);
    edtNewPrice->setText(line.price.toString());
    form->addRow(QStringLiteral("折扣"), edtJK);
    form->addRow(QStringLiteral("折后价"), edtJKPrice);
    form->addRow(QStringLiteral("新单价"), edtNewPrice);
    form->addRow(new QLabel(QStringLiteral("按回车键确定，按Esc键取消。"), this));
    // Editing the discount or the new price recomputes the discounted price; editing the
    // discounted price recomputes the new price. setText raises no textEdited, so the updates do
    // not call each other in a loop.
    connect(edtJK, &QLineEdit::textEdited, this, [this] { fromPrice(); });
    connect(edtNewPrice, &QLineEdit::textEdited, this, [this] { fromPrice(); });
    connect(edtJKPrice, &QLineEdit::textEdited, this, [this] { fromDiscounted(); });
    edtNewPrice->selectAll();
    edtNewPrice->setFocus();
    resize(380, 0);
}

// The results are shown in the money format, so they are rounded to its decimals.
void TfrmPosModPrice::fromPrice()
{
    // For example, new price 100 and discount 0.9 show 折后价 90 in the money format; a product
    // outside the price limit shows 0.
    const Money jkPrice = PosMoney::discounted(PosMoney::parse(edtNewPrice->text()), PosMoney::parse(edtJK->text()));
    edtJKPrice->setText(jkPrice.format(m_mask));
}

void TfrmPosModPrice::fromDiscounted()
{
    const Money jk = PosMoney::parse(edtJK->text());
    // With a zero discount the new price is left as typed.
    if (jk.isZero())
        return;
    // For example, discounted price 90 and discount 0.9 give new price 100; if the quotient is
    // unusable, the typed new price stays.
    const Money price = PosMoney::undiscounted(PosMoney::parse(edtJKPrice->text()), jk, PosMoney::parse(edtNewPrice->text()));
    edtNewPrice->setText(price.format(m_mask));
}

void TfrmPosModPrice::confirm()
{
    // New price, discount and discounted price are checked in that order against the price limit;
    // the first bad one gets focus and the dialog stays open.
    for (QLineEdit *edit : {edtNewPrice, edtJK, edtJKPrice})
        if (!acceptable(edit, NumberLimits::Price))
            return;
    // The three figures are handed on as typed and are not recomputed from one another here.
    m_newPrice = PosMoney::parse(edtNewPrice->text());
    m_jk = PosMoney::parse(edtJK->text());
    m_jkPrice = PosMoney::parse(edtJKPrice->text());
    accept();
}

void TfrmPosModPrice::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- TfrmGetPosBill ----

TfrmGetPosBill::TfrmGetPosBill(const QList<PosSuspended> &bills, QWidget *parent)
    : TfrmBaseDialog(parent)
{
    setObjectName(QStringLiteral("frmGetPosBill"));
    setWindowTitle(QStringLiteral("取得草稿单据"));
    // One row per ticket passed in, with four read-only columns; only whole rows can be selected,
    // one at a time.
    DBGridEh1 = new QTableWidget(int(bills.size()), 4, this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setHorizontalHeaderLabels(
        {QStringLiteral("单据编号"), QStringLiteral("业务日期"), QStringLiteral("顾客编码"), QStringLiteral("顾客名称")});
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < bills.size(); ++r) {
        const PosSuspended &b = bills.at(r);
        const QStringList cells{b.billCode, b.dDate.toString(QStringLiteral("yyyy-MM-dd")), b.unitCode, b.theUnit};
        for (int c = 0; c < cells.size(); ++c)
            DBGridEh1->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    DBGridEh1->resizeColumnsToContents();
    // The first row is preselected, so Enter at once recalls the first ticket of the list.
    if (!bills.isEmpty())
        DBGridEh1->selectRow(0);
    auto *root = new QVBoxLayout(this);
    root->addWidget(DBGridEh1);
    root->addWidget(new QLabel(QStringLiteral("选中单据后按回车键取得，按Esc键返回。"), this));
    // A double-click chooses the row as Enter does.
    connect(DBGridEh1, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    DBGridEh1->setFocus();
    resize(620, 360);
}

void TfrmGetPosBill::choose()
{
    const int row = DBGridEh1->currentRow();
    // With an empty table or no current row, the cashier is warned and the dialog stays open.
    if (DBGridEh1->rowCount() == 0 || row < 0) {
        ShowWarning(QStringLiteral("没有草稿单据。"));
        return;
    }
    // The ticket number comes from column 0 of the current row; m_selected is set only here.
    sCode = DBGridEh1->item(row, 0)->text();
    m_selected = true;
    accept();
}

void TfrmGetPosBill::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        choose();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- TfrmPosSysSet ----

TfrmPosSysSet::TfrmPosSysSet(const QString &appPath, QWidget *parent)
    : TfrmBaseDialog(parent)
    , m_appPath(appPath)
{
    setObjectName(QStringLiteral("frmPosSysSet"));
    setWindowTitle(QStringLiteral("前台参数设置"));
    // The form is filled from the settings as loaded for this dialog.
    const PosSettings s = PosSettings::load(appPath, PosSettings::Dialog);

    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("常规设置"));

    auto *print = new QGroupBox(QStringLiteral("打印设置"), page);
    chkPrint = new QCheckBox(QStringLiteral("结帐后打印小票"), print);
    chkPrint->setObjectName(QStringLiteral("chkPrint"));
    chkPrint->setChecked(s.ifPrint);
    chkPrview = new QCheckBox(QStringLiteral("不预览直接打印"), print);
    chkPrview->setObjectName(QStringLiteral("chkPrview"));
    chkPrview->setChecked(s.ifPrview);
    chkNarrow = new QCheckBox(QStringLiteral("小票按48毫米打印宽度排版（58毫米纸）"), print);
    chkNarrow->setObjectName(QStringLiteral("chkNarrow"));
    chkNarrow->setChecked(s.narrow);
    chkDisplay = new QCheckBox(QStringLiteral("显示顾客显示屏（有第二个屏幕时显示在第二个屏幕上）"), print);
    chkDisplay->setObjectName(QStringLiteral("chkDisplay"));
    chkDisplay->setChecked(s.customerDisplay);
    auto *pl = new QVBoxLayout(print);
    pl->addWidget(chkPrint);
    pl->addWidget(chkPrview);
    pl->addWidget(chkNarrow);
    pl->addWidget(chkDisplay);

    auto *drawer = new QGroupBox(QStringLiteral("钱箱设置"), page);
    const auto combo = [drawer](const QString &name, const QStringList &items, const QString &value, bool editable) {
        auto *c = new QComboBox(drawer);
        c->setObjectName(name);
        c->addItems(items);
        c->setEditable(editable);
        // A stored value found in the list is selected. If it is not found, an editable box shows
        // it as typed text, and a fixed box shows no selection, leaving currentText empty.
        const int at = int(items.indexOf(value));
        if (at >= 0)
            c->setCurrentIndex(at);
        else if (editable)
            c->setEditText(value);
        else
            c->setCurrentIndex(-1);
        return c;
    };
    // The port is matched trimmed and upper-cased and the baud rate trimmed; the command is
    // matched as stored.
    cbbPort = combo(QStringLiteral("cbbPort"), CashDrawer::ports(), s.port.trimmed().toUpper(), false);
    cbbBand = combo(QStringLiteral("cbbBand"), CashDrawer::baudRates(), s.band.trimmed(), false);
    cbbCommand = combo(QStringLiteral("cbbCommand"), CashDrawer::commands(), s.command, true);
    cbbCommand->setMinimumContentsLength(34);
    btnTest = new QPushButton(QStringLiteral("测试钱箱"), drawer);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    auto *dl = new QFormLayout(drawer);
    dl->addRow(QStringLiteral("连接端口 "), cbbPort);
    dl->addRow(QStringLiteral("波特率 "), cbbBand);
    dl->addRow(QStringLiteral("钱箱指令"), cbbCommand);
    dl->addRow(QString(), btnTest);

    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(print);
    pageLayout->addWidget(drawer);
    pageLayout->addStretch();

    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto *root = new QVBoxLayout(this);
    root->addWidget(tabs);
    root->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &TfrmPosSysSet::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTest, &QPushButton::clicked, this, &TfrmPosSysSet::testDrawer);
}

void TfrmPosSysSet::save()
{
    // Settings are reloaded and only the fields on this form are overwritten, so the rest keep
    // their stored values. The dialog stays open after saving.
    PosSettings s = PosSettings::load(m_appPath, PosSettings::Dialog);
    s.ifPrint = chkPrint->isChecked();
    s.ifPrview = chkPrview->isChecked();
    s.narrow = chkNarrow->isChecked();
    s.customerDisplay = chkDisplay->isChecked();
    s.port = cbbPort->currentText();
    s.band = cbbBand->currentText();
    s.command = cbbCommand->currentText();
    QString error;
    if (!s.save(m_appPath, &error)) {
        ShowError(QStringLiteral("出错：") + error);
        return;
    }
    ShowInfo(QStringLiteral("保存成功。"));
}

void TfrmPosSysSet::testDrawer()
{
    // The test uses the form's current choices, not the saved ones, so a setup can be tried before
    // it is saved.
    const QString port = cbbPort->currentText().trimmed();
    if (port.isEmpty()) {
        ShowWarning(QStringLiteral("请选择端口。"));
        cbbPort->showPopup();
        return;
    }
    const bool serial = CashDrawer::isSerial(port);
    // A baud rate is required only for a serial port.
    if (serial && cbbBand->currentText().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择波特率。"));
        cbbBand->showPopup();
        return;
    }
    if (cbbCommand->currentText().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择开钱箱的命令。"));
        cbbCommand->showPopup();
        return;
    }
    // Only the device field is taken from the saved settings.
    const PosSettings saved = PosSettings::load(m_appPath, PosSettings::Dialog);
    try {
        CashDrawer::open(port, cbbBand->currentText(), cbbCommand->currentText(), saved.device);
    } catch (const CashDrawer::Error &e) {
        // A non-serial port reports the raw message as an error. A serial port turns the two known
        // messages into short warnings and adds any other message under a generic warning.
        if (!serial)
            ShowError(QStringLiteral("出错：") + e.message());
        else if (e.message() == CashDrawer::InitFailed)
            ShowWarning(CashDrawer::InitFailed);
        else if (e.message() == CashDrawer::SendFailed)
            ShowWarning(QStringLiteral("钱箱打开失败。"));
        else
            ShowWarning(QStringLiteral("钱箱打开失败。") + QLatin1Char('\n') + e.message());
        return;
    }
    // Success is confirmed only for a serial port.
    if (serial)
        ShowInfo(QStringLiteral("钱箱已打开，请检查。"));
}
