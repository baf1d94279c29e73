/*
 * Runs the counter register as a modal dialog that owns the working ticket. Its table model views
 * that ticket. Each action edits `m_ticket`, then `showTicket` repaints the header fields, grid,
 * footer, total and customer display. `backToScan` then returns focus to the scan box so the next
 * barcode can be read. Keys from the scan box and grid pass through `eventFilter`, other keys
 * through `keyPressEvent`, and both dispatch to `handleKey`. Tickets are stored through
 * `PosStore`. The grid's column layout is restored on first show and saved when the register
 * closes.
 */
#include "tfrmpos.h"

#include "accessrights.h"
#include "gridlayout.h"
#include "cashdrawer.h"
#include "posdialogs.h"
#include "posreceipt.h"
#include "posstore.h"
#include "posticketmodel.h"
#include "tdm.h"
#include "tfrmposdisplay.h"
#include "tfrmposselectsp.h"
#include "tfrmselectcustom.h"
#include "tfrmselectemp.h"
#include "userdialogs.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One page right serves both opening the register and the price-change control.
const QString RegisterRights = QStringLiteral("mmPos");
const QString LayoutKey = QStringLiteral("frmPos");

// The sale grid's columns by the names its saved layout keeps.
const QStringList &columnFields()
{
    // The order must match `PosTicketModel::Column`, since a field's index is used as the grid
    // column number.
    static const QStringList fields{QStringLiteral("SpCode"), QStringLiteral("SpName"), QStringLiteral("SpKg"),
                                    QStringLiteral("SpColor"), QStringLiteral("SpSize"), QStringLiteral("SpSn"),
                                    QStringLiteral("SpDw"), QStringLiteral("SpQty"), QStringLiteral("SpPrice"),
                                    QStringLiteral("JK"), QStringLiteral("JKPrice"), QStringLiteral("SpMoney")};
    return fields;
}

const QString PriceControl = QStringLiteral("btnModPrice");

} // namespace

TfrmPos::TfrmPos(Tdm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_settings(PosSettings::load(dm.settings().appPath))
{
    setObjectName(QStringLiteral("frmPos"));
    setWindowTitle(QStringLiteral("前台收银"));
    setModal(true);
    // The model is given `m_ticket` itself, so every later change to the ticket must be followed
    // by `showTicket`, which refreshes it.
    m_model = new PosTicketModel(m_ticket, this);
    const AppSettings &s = dm.settings();
    m_model->setMasks(s.countSet, s.priceSet, s.moneySet);
    buildUi();
    // The ticket starts as a walk-in sale with no customer code.
    m_ticket.unitCode.clear();
    edtCustom->setText(PosTicket::WalkInName);
    // `warehouseChosen` uses `cbbStock`, so it must run after `buildUi`.
    if (!m_settings.stock.trimmed().isEmpty())
        warehouseChosen(m_settings.stock.trimmed());
    setWindowState(windowState() | Qt::WindowMaximized);
    // The display window is created only when POS.INI asks for it, and is shown on the first
    // `showEvent`.
    if (m_settings.customerDisplay) {
        m_display = new TfrmPosDisplay(this);
        m_display->placeOnSecondScreen();
    }
}

void TfrmPos::loadWarehouses()
{
    cbbStock->clear();
    try {
        cbbStock->addItems(PosStore::warehouses(m_dm));
    } catch (const LtError &e) {
        ShowError(QStringLiteral("错误：") + e.message());
    }
    // `findText` gives -1 when the ticket's warehouse is not in the list, which leaves the combo
    // with no current item.
    cbbStock->setCurrentIndex(cbbStock->findText(m_ticket.warehouseText()));
}

void TfrmPos::warehouseChosen(const QString &text)
{
    // The text has the form "id)name". For "3)Main", `ckId` becomes 3 and `ckName` becomes "Main".
    // Text with no ')' first, or with a non-number before it, leaves `ckId` at -1, which `scan`
    // refuses.
    const qsizetype cut = text.indexOf(QLatin1Char(')'));
    bool ok = false;
    const int id = cut > 0 ? text.left(cut).trimmed().toInt(&ok) : -1;
    m_ticket.ckId = ok ? id : -1;
    m_ticket.ckName = ok ? text.mid(cut + 1).trimmed() : QString();
    cbbStock->setCurrentIndex(cbbStock->findText(m_ticket.warehouseText()));
    backToScan();
}

void TfrmPos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The saved layout is applied only on the first show, so later re-shows keep the cashier's
    // current widths.
    if (!m_shownOnce) {
        m_shownOnce = true;
        // The grid as the cashier left it last time.
        for (const GridColumnLayout &c : GridLayoutFile::load(m_dm.settings().appPath, LayoutKey)) {
            // Unknown field names are skipped, and widths below 20 are raised to 20 so no column
            // vanishes.
            const int column = int(columnFields().indexOf(c.field));
            if (column < 0)
                continue;
            DBGRID->setColumnWidth(column, qMax(c.width, 20));
            DBGRID->setColumnHidden(column, !c.visible);
            // The footer hides the same columns so its cells stay under theirs.
            gridFooter->setColumnHidden(column, !c.visible);
        }
        if (m_display)
            m_display->show();
        backToScan();
    }
}

// The register sells and settles: whoever opens it, from the menu or from the
// ticket list's 开单/修改, needs its page right.
bool TfrmPos::mayOpenRegister()
{
    return AccessRights::mayOpen(m_dm, RegisterRights, QStringLiteral("进入前台收银系统"));
}

void TfrmPos::AddRecord()
{
    // The rights check comes first. When no bill number can be fetched, no window is opened.
    if (!mayOpenRegister() || !NewBill())
        return;
    exec();
}

bool TfrmPos::NewBill()
{
    try {
        // The next code is fetched before anything is replaced, so a failure leaves the current
        // ticket and screen untouched.
        const QString code = PosStore::nextCode(m_dm);
        PosTicket fresh;
        fresh.billCode = code;
        fresh.cashier = m_dm.GetDefaultEmp();
        const QString ck = m_dm.GetDefaultCK();
        m_ticket = fresh;
        // Resetting `m_lastRow` makes the customer display fall back to the last line.
        m_lastRow = -1;
        // The default warehouse from `Tdm` takes precedence over the one in POS.INI.
        if (!ck.isEmpty())
            warehouseChosen(ck);
        else if (!m_settings.stock.trimmed().isEmpty())
            warehouseChosen(m_settings.stock.trimmed());
    } catch (const LtError &e) {
        ShowError(QStringLiteral("错误：") + e.message());
        return false;
    }
    edtSN->clear();
    showTicket();
    backToScan();
    return true;
}

bool TfrmPos::EditRecord(const QString &billCode)
{
    if (!mayOpenRegister())
        return false;
    std::optional<PosTicket> t;
    try {
        // An empty result means no such ticket: false with no message.
        t = PosStore::load(m_dm, billCode);
    } catch (const LtError &e) {
        ShowError(QStringLiteral("错误：") + e.message());
        return false;
    }
    if (!t)
        return false;
    m_ticket = *t;
    m_lastRow = -1;
    // Clears the change left over from the previous settle.
    lblChange->clear();
    showTicket();
    backToScan();
    return true;
}

void TfrmPos::showTicket()
{
    edtCode->setText(m_ticket.billCode);
    dDate->setText(m_ticket.dDate.toString(QStringLiteral("yyyy-MM-dd")));
    edtCustom->setText(m_ticket.customerText());
    edtMan->setText(m_ticket.cashier);
    cbbStock->setCurrentIndex(cbbStock->findText(m_ticket.warehouseText()));
    lblMode->setText(m_ticket.mode == PosTicket::Edit ? QStringLiteral("【修改挂起的单据】") : QString());
    // The row is taken before `refresh` because the model reset drops the current index. It is
    // restored clamped afterwards: with 5 lines and row 4 removed, 4 lines remain and row 3 is
    // selected.
    const int row = currentRow();
    m_model->refresh();
    for (int c = 0; c < PosTicketModel::ColumnCount; ++c) {
        auto *item = new QTableWidgetItem(m_model->footer(c));
        item->setTextAlignment(c >= PosTicketModel::Qty ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        gridFooter->setItem(0, c, item);
    }
    edtYsMoney->setText(m_ticket.total().format(m_dm.settings().moneySet));
    if (m_display) {
        // The display shows the last line touched while that index is still valid, otherwise the
        // final line. With no lines it gets an empty name and price.
        const int last = m_lastRow >= 0 && m_lastRow < m_ticket.lines.size() ? m_lastRow : int(m_ticket.lines.size()) - 1;
        const PosLine *l = last >= 0 ? &m_ticket.lines.at(last) : nullptr;
        m_display->showSale(l ? l->spName + QLatin1Char(' ') + l->spColor + QLatin1Char(' ') + l->spSize : QString(),
            l ? l->jkPrice.format(m_dm.settings().priceSet) : QString(), edtYsMoney->text());
    }
    if (!m_ticket.lines.isEmpty())
        setCurrentRow(std::clamp(row, 0, int(m_ticket.lines.size()) - 1));
}

int TfrmPos::currentRow() const
{
    // Without a current index, the first row counts as current when there are lines; otherwise -1.
    return DBGRID->currentIndex().isValid() ? DBGRID->currentIndex().row() : (m_ticket.lines.isEmpty() ? -1 : 0);
}

void TfrmPos::setCurrentRow(int row)
{
    // Out-of-range rows are ignored, so callers can pass -1 or stale indexes.
    if (row < 0 || row >= m_ticket.lines.size())
        return;
    DBGRID->setCurrentIndex(m_model->index(row, 0));
    DBGRID->selectRow(row);
}

void TfrmPos::backToScan()
{
    edtSN->setFocus();
    edtSN->selectAll();
}

void TfrmPos::scan(const QString &text)
{
    // Goods cannot be looked up until a warehouse is chosen.
    if (m_ticket.ckId < 0) {
        ShowWarning(PosMessages::NoWarehouse);
        backToScan();
        return;
    }
    // Blank input is ignored without clearing the box.
    if (text.trimmed().isEmpty())
        return;
    lblChange->clear();
    QList<Pickers::GoodsRow> rows;
    try {
        rows = PosStore::lookup(m_dm, text);
    } catch (const LtError &e) {
        ShowError(QStringLiteral("错误：") + e.message());
        return;
    }
    if (rows.isEmpty()) {
        ShowWarning(PosMessages::NotFound);
        backToScan();
        return;
    }
    Pickers::GoodsRow row = rows.first();
    // Several matches open the picker. Cancelling it adds nothing and leaves the typed text
    // selected.
    if (rows.size() > 1) {
        TfrmPosSelectSp chooser(m_dm, Pickers::goodsLookup(m_dm.dialect(), text.trimmed(), Pickers::GoodsLookup::Pos), this);
        chooser.iPrice = 3;
        chooser.exec();
        if (!chooser.IsSelect()) {
            backToScan();
            return;
        }
        row = chooser.chosenGoods();
    }
    // `addGoods` returns the row it filled, which becomes the display's last row and the selected
    // row.
    const int at = m_ticket.addGoods(row);
    m_lastRow = at;
    showTicket();
    setCurrentRow(at);
    // The box is cleared only after a successful add. Failures leave the text selected by
    // `backToScan`, so it can be retyped.
    edtSN->clear();
    backToScan();
}

bool TfrmPos::CanSave()
{
    // An empty reason means the ticket can be saved.
    const QString why = m_ticket.validate();
    if (why.isEmpty())
        return true;
    ShowWarning(why);
    backToScan();
    return false;
}

bool TfrmPos::store(bool settle, const Money &money)
{
    try {
        // A `PosStateError` message is shown as is, and other `LtError` messages with a prefix.
        // Either way the result is false, and other exceptions pass through.
        PosStore::save(m_dm, m_ticket, settle, money, CurrentUser().name);
        return true;
    } catch (const PosStateError &e) {
        ShowWarning(e.message());
    } catch (const LtError &e) {
        ShowWarning(QStringLiteral("提示：") + e.message());
    }
    return false;
}

void TfrmPos::suspendBill()
{
    if (!CanSave())
        return;
    if (!AskYesNo(QStringLiteral("确定要挂起该单据吗？"))) {
        backToScan();
        return;
    }
    // A stored suspended ticket is replaced on screen by a fresh bill.
    if (store(false, Money()))
        NewBill();
    else
        ShowWarning(QStringLiteral("挂单失败。"));
    backToScan();
}

void TfrmPos::recallBill()
{
    QList<PosSuspended> bills;
    try {
        bills = PosStore::suspended(m_dm);
    } catch (const LtError &e) {
        ShowError(QStringLiteral("错误：") + e.message());
        return;
    }
    if (bills.isEmpty()) {
        ShowWarning(QStringLiteral("没有挂起的单据。"));
        backToScan();
        return;
    }
    TfrmGetPosBill chooser(bills, this);
    chooser.exec();
    if (chooser.IsSelect())
        EditRecord(chooser.sCode);
    backToScan();
}

void TfrmPos::changeQty()
{
    if (m_ticket.lines.isEmpty()) {
        ShowWarning(QStringLiteral("当前没有商品在销售。"));
        backToScan();
        return;
    }
    const int row = currentRow();
    // `currentRow` is not negative here because the ticket has lines.
    TfrmPosModQty dialog(m_ticket.lines.at(row), m_dm.settings().countSet, this);
    // The quantity is applied only when the dialog was accepted and the value actually changed.
    // `setQty` returns the refusal text.
    if (dialog.exec() == QDialog::Accepted && dialog.GetQty() != m_ticket.lines.at(row).qty) {
        if (const QString why = m_ticket.setQty(row, dialog.GetQty()); !why.isEmpty())
            ShowWarning(why);
        // The screen is redrawn even after a refusal, since the ticket may still have changed.
        showTicket();
        setCurrentRow(row);
    }
    backToScan();
}

bool TfrmPos::mayChangePrice()
{
    // Default allowed: only a control right that denies 更改价格 stops it.
    return AccessRights::mayUse(m_dm, RegisterRights, PriceControl);
}

void TfrmPos::changePrice()
{
    if (m_ticket.lines.isEmpty()) {
        ShowWarning(QStringLiteral("当前没有商品在销售。"));
        backToScan();
        return;
    }
    if (!mayChangePrice()) {
        backToScan();
        return;
    }
    const int row = currentRow();
    TfrmPosModPrice dialog(m_ticket.lines.at(row), m_dm.settings().moneySet, this);
    if (dialog.exec() == QDialog::Accepted) {
        // The new price, discount and discounted price are applied together. A non-empty return is
        // the reason for refusing.
        if (const QString why = m_ticket.setPrice(row, dialog.GetNewPrice(), dialog.GetJK(), dialog.GetJKPrice()); !why.isEmpty())
            ShowWarning(why);
        showTicket();
        setCurrentRow(row);
    }
    backToScan();
}

void TfrmPos::clearAll()
{
    // An empty reason means clearing is allowed.
    if (const QString why = m_ticket.clearRefusal(); !why.isEmpty()) {
        ShowWarning(why);
        backToScan();
        return;
    }
    if (AskYesNo(QStringLiteral("是否真的要清空全部货品记录。"))) {
        m_ticket.clear();
        showTicket();
    }
    backToScan();
}

void TfrmPos::deleteLine()
{
    if (m_ticket.lines.isEmpty()) {
        ShowWarning(QStringLiteral("当前没有货品在销售。"));
        backToScan();
        return;
    }
    if (!AskYesNo(QStringLiteral("确定要删除当前选中的行记录吗？"))) {
        backToScan();
        return;
    }
    const int row = currentRow();
    // A ticket loaded for editing already has stored lines. The line is deleted in the database
    // first and the returned row version kept for the next save. If that fails, the line stays in
    // the ticket.
    if (m_ticket.mode == PosTicket::Edit) {
        try {
            m_ticket.rowVer = PosStore::deleteLine(m_dm, m_ticket.billCode, m_ticket.lines.at(row), m_ticket.rowVer);
        } catch (const LtError &e) {
            ShowWarning(QStringLiteral("错误：") + e.message());
            backToScan();
            return;
        }
    }
    m_ticket.removeLine(row);
    showTicket();
    backToScan();
}

void TfrmPos::reprint()
{
    // Printing needs a bill number; the template check happens in `PosReceipt::print`.
    if (m_ticket.billCode.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("单据编号为空，不能打印。"));
        backToScan();
        return;
    }
    PrintBill(m_ticket.billCode, false);
    backToScan();
}

void TfrmPos::designReceipt()
{
    // Design needs no bill. An empty code gives the designer empty data.
    PrintBill(m_ticket.billCode, true);
    backToScan();
}

void TfrmPos::PrintBill(const QString &billCode, bool design)
{
    PosReceipt::print(m_dm, billCode, m_settings, design, this);
}

void TfrmPos::settle()
{
    if (!CanSave())
        return;
    // The amount due is taken before `store` and `NewBill` replace the ticket, so the display can
    // still show it afterwards.
    const Money due = m_ticket.total();
    TfrmGetMoney dialog(due, m_dm.settings().moneySet, this);
    dialog.exec();
    if (!dialog.GetSelect()) {
        backToScan();
        return;
    }
    const Money taken = dialog.GetMoney();
    // A settle with zero taken is refused before anything is stored.
    if (taken.isZero()) {
        ShowWarning(QStringLiteral("本次结帐金额为0, 请您如实收取本单的金额。"));
        backToScan();
        return;
    }
    // The mode is read before `store`. The receipt prints automatically only when settling a new
    // sale, not a recalled one.
    const bool added = m_ticket.mode == PosTicket::Add;
    if (!store(true, taken)) {
        ShowWarning(QStringLiteral("结帐失败。"));
        backToScan();
        return;
    }
    // The code is kept because `NewBill` replaces the ticket before the change is shown.
    const QString code = m_ticket.billCode;
    const Money change = dialog.change();
    if (added && m_settings.ifPrint)
        PosReceipt::print(m_dm, code, m_settings, false, this, dialog.received());
    NewBill();
    // The change stays in sight until the next scan.
    const QString changeText = std::max(change, Money()).format(m_dm.settings().moneySet);
    lblChange->setText(QStringLiteral("找零 ￥%1").arg(changeText));
    if (m_display)
        m_display->showChange(due.format(m_dm.settings().moneySet), changeText);
    backToScan();
}

void TfrmPos::openDrawer()
{
    try {
        // On a port that is not serial, any error is shown as an error. On a serial port, the
        // known init and send messages are shown as they are, and anything else is appended to the
        // send-failed message.
        CashDrawer::open(m_settings.port, m_settings.band, m_settings.command, m_settings.device);
    } catch (const CashDrawer::Error &e) {
        if (!CashDrawer::isSerial(m_settings.port))
            ShowError(QStringLiteral("出错：") + e.message());
        else if (e.message() == CashDrawer::InitFailed || e.message() == CashDrawer::SendFailed)
            ShowWarning(e.message());
        else
            ShowWarning(CashDrawer::SendFailed + QLatin1Char('\n') + e.message());
    }
    backToScan();
}

void TfrmPos::systemSettings()
{
    TfrmPosSysSet dialog(m_dm.settings().appPath, this);
    dialog.exec();
    backToScan();
}

void TfrmPos::chooseCustomer()
{
    // The customer is locked once goods are on the ticket, since their discount would already
    // apply to the lines.
    if (!m_ticket.lines.isEmpty()) {
        ShowWarning(QStringLiteral("当前顾客已经在销售，请结帐后再更换其它顾客。"));
        backToScan();
        return;
    }
    TfrmSelectCustom picker(m_dm, this);
    picker.exec();
    const QString chosen = picker.GetCusCode();
    // The pick has the form "code)name". A cancelled picker or text with no ')' leaves the
    // customer unchanged. If the discount lookup fails, the code and name stay set and the
    // discount keeps its previous value.
    const qsizetype cut = chosen.indexOf(QLatin1Char(')'));
    if (cut > 0) {
        m_ticket.unitCode = chosen.left(cut).trimmed();
        m_ticket.theUnit = chosen.mid(cut + 1).trimmed();
        try {
            m_ticket.jk = PosStore::customerDiscount(m_dm, m_ticket.unitCode);
        } catch (const LtError &e) {
            ShowError(QStringLiteral("错误：") + e.message());
        }
    }
    showTicket();
    backToScan();
}

void TfrmPos::chooseCashier()
{
    TfrmSelectEmp picker(m_dm, this);
    picker.exec();
    // An empty pick keeps the current cashier.
    if (!picker.GetEmpCode().isEmpty())
        m_ticket.cashier = picker.GetEmpCode();
    showTicket();
    backToScan();
}

bool TfrmPos::handleKey(int key)
{
    // The row count and current row are read before any action runs.
    const int rows = int(m_ticket.lines.size());
    const int row = currentRow();
    switch (key) {
    case Qt::Key_F1: suspendBill(); return true;
    case Qt::Key_F2: recallBill(); return true;
    case Qt::Key_F5: changeQty(); return true;
    case Qt::Key_F6: changePrice(); return true;
    case Qt::Key_F7: clearAll(); return true;
    case Qt::Key_F8: reprint(); return true;
    case Qt::Key_F9: designReceipt(); return true;
    case Qt::Key_F10: settle(); return true;
    case Qt::Key_F11: openDrawer(); return true;
    case Qt::Key_F12: systemSettings(); return true;
    case Qt::Key_Delete: deleteLine(); return true;
    case Qt::Key_Down:
        // Down stops at the last row, and Up stops at the first.
        if (rows > 0 && row < rows - 1)
            setCurrentRow(row + 1);
        return true;
    case Qt::Key_Up:
        if (rows > 0 && row > 0)
            setCurrentRow(row - 1);
        return true;
    case Qt::Key_Home:
        if (rows > 0)
            setCurrentRow(0);
        return true;
    case Qt::Key_End:
        if (rows > 0)
            setCurrentRow(rows - 1);
        return true;
    default:
        return false;
    }
}

bool TfrmPos::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the scan box and the grid are intercepted; everything else goes to the
    // dialog as usual.
    if (event->type() == QEvent::KeyPress && (watched == edtSN || watched == DBGRID)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == edtSN && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            scan(edtSN->text());
            return true;
        }
        // A scanner (or the cashier) typing while the grid has the focus: the characters
        // go to the scan box, and its Enter scans.
        if (watched == DBGRID && !key->text().isEmpty() && key->text().at(0).isPrint()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            edtSN->setFocus();
            edtSN->insert(key->text());
            return true;
        }
        // Enter in the grid scans only when the box holds text. With an empty box it falls through
        // to `handleKey`, which ignores it.
        if (watched == DBGRID && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !edtSN->text().isEmpty()) {
            scan(edtSN->text());
            return true;
        }
        // Home and End stay with the scan box's text while it holds any.
        const bool editing = watched == edtSN && !edtSN->text().isEmpty()
            && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End);
        // Only unmodified keys reach `handleKey`, so Shift+F1 and similar pass through to the
        // controls.
        if (!editing && key->modifiers() == Qt::NoModifier && handleKey(key->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPos::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through `reject`, so the cashier is asked before the register closes.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter does not move between controls here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    // Keys pressed while other controls have the focus get the same F-key actions.
    if (handleKey(event->key()))
        return;
    QDialog::keyPressEvent(event);
}

void TfrmPos::reject()
{
    // Declining keeps the register open with focus back on the scan box.
    if (!AskYesNo(QStringLiteral("确定退出翎拓服装进销存前台系统吗？"))) {
        backToScan();
        return;
    }
    QList<GridColumnLayout> layout;
    // Widths and visibility are saved in column order under the field names that `showEvent` reads
    // back.
    for (int c = 0; c < PosTicketModel::ColumnCount; ++c)
        layout << GridColumnLayout{columnFields().at(c), DBGRID->columnWidth(c), !DBGRID->isColumnHidden(c)};
    GridLayoutFile::save(m_dm.settings().appPath, LayoutKey, layout);
    QDialog::reject();
}
