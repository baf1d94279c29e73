// The line grid of the bill editor: showing and recalculating lines, Enter moves,
// the goods, partner and employee choosers, barcode entry and the grid commands.
#include "tfrmbasebillinput.h"

#include "billgrid.h"
#include "colorsizeentrydialog.h"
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

// --- the grid ----------------------------------------------------------------

QString TfrmBaseBillInput::formatted(const Money &value, char mask) const
{
    // The mask picks the settings format: 'p' for prices, 'c' for counts and 'm' for money; any
    // other mask, including a zero mask on a text column, falls back to Money::toString.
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

// Rebuilds the whole grid from the model; m_showing is true only while the rows are being written,
// and it is lowered before the select button is placed again.
void TfrmBaseBillInput::showLines()
{
    m_showing = true;
    // The row count follows the model exactly, so surplus grid rows are dropped and new rows are
    // created empty, then filled by showRow.
    strGrid->setRowCount(int(m_bill.lines.size()));
    for (int r = 0; r < m_bill.lines.size(); ++r)
        showRow(r);
    m_showing = false;
    placeSelectButton();
}

void TfrmBaseBillInput::showRow(int row)
{
    // Each cell's text comes from the line field its column is mapped to, so the column order
    // lives in the grid's column list and not here.
    const BillLine &l = m_bill.lines.at(row);
    const bool goods = l.hasGoods();
    // In a stock take the quantity column is blanked by the counted-quantity flag instead of the
    // ordinary quantity flag.
    const bool stockTake = kind().layout == LineLayout::StockTake;
    const QList<BillColumn> &cols = strGrid->columns();
    for (int c = 0; c < cols.size(); ++c) {
        const BillColumn &col = cols.at(c);
        QString text;
        // A blank number leaves the text empty, so an unset figure shows as an empty cell rather
        // than as zero.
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
        // The cost price is blank when either the price or the cost is blank.
        case LineField::JkPrice: number(l.jkPrice, l.priceBlank || l.jkBlank); break;
        case LineField::SpMoney: number(l.spMoney, l.moneyBlank); break;
        case LineField::SpPdQty: number(l.spPdQty, l.pdQtyBlank); break;
        // The system quantity shows only on a line that has goods.
        case LineField::SpSysQty: number(l.spSysQty, !goods); break;
        case LineField::Item: text = l.item; break;
        case LineField::ItemType: text = l.itemType; break;
        case LineField::ItemMoney: number(l.itemMoney, !l.itemKnown); break;
        case LineField::ItemDiscount: number(l.itemDiscount, !l.itemKnown); break;
        case LineField::ItemDue: number(l.itemDue, !l.itemKnown); break;
        case LineField::ItemGeted: number(l.itemGeted, !l.itemKnown); break;
        case LineField::ItemOpen: number(l.itemOpen, !l.itemKnown); break;
        }
        // Items are created once per cell; they are editable only when the column is, and
        // right-aligned when the column has a number mask.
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
        // A cell whose text is already current is not rewritten.
        if (item->text() != text)
            item->setText(text);
    }
}

void TfrmBaseBillInput::showTotals()
{
    // Both figures are the header totals that Bill::recalc keeps, formatted with the money and
    // count settings.
    edtMoney->setText(m_bill.header.billMoney.format(m_dm.settings().moneySet));
    edtQty->setText(m_bill.header.billQty.format(m_dm.settings().countSet));
    // The amount to collect depends on the bill money, so it is recomputed with every totals
    // refresh.
    recomputeGetPay();
}

void TfrmBaseBillInput::recomputeGetPay()
{
    // The discount box is normalised and read on every refresh; for example, with bill money 100
    // and 15 typed, the amount to collect shows 85.
    m_bill.header.notGetMoney = Money::fromString(NormalizeNumber(edtYhMoney->text()));
    try {
        // The subtraction can throw MoneyRangeError, which leaves the amount to collect empty.
        edtGetPay->setText((m_bill.header.billMoney - m_bill.header.notGetMoney).format(m_dm.settings().moneySet));
    } catch (const MoneyRangeError &) {
        // The save names the figure that is out of range.
        edtGetPay->clear();
    }
}

void TfrmBaseBillInput::cellChanged(int row, int column)
{
    // Notifications for rows past the model or for unknown columns are ignored.
    if (row < 0 || row >= m_bill.lines.size() || column < 0 || column >= strGrid->columns().size())
        return;
    BillLine &l = m_bill.lines[row];
    const QString text = strGrid->item(row, column)->text().trimmed();
    // Only the numeric fields and the note reach the model; any other column returns here without
    // a recalculation.
    switch (strGrid->columns().at(column).field) {
    case LineField::SpQty: l.setNumber(BillLine::Qty, text); break;
    case LineField::SpPrice: l.setNumber(BillLine::Price, text); break;
    case LineField::Jk: l.setNumber(BillLine::Jk, text); break;
    case LineField::JkPrice: l.setNumber(BillLine::JkPrice, text); break;
    case LineField::SpMoney: l.setNumber(BillLine::Amount, text); break;
    case LineField::SpPdQty: l.setNumber(BillLine::PdQty, text); break;
    case LineField::SpNote: l.spNote = text; break;
    default: return;
    }
    // The bill is recalculated after every edit, and then the whole grid is redrawn, because
    // recalc can change other cells of the line and the totals.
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
    // The button is hidden first, so every early return leaves it hidden.
    btnSelectSP->hide();
    const int row = strGrid->currentRow();
    const int column = strGrid->currentColumn();
    // Goods are picked from their code or name; a money line from its item only.
    const bool pickColumn = column == 1 || (column == 2 && !kind().isMoney());
    // The button never shows in view mode, on a disabled grid, or when there is no current row.
    if (FOpt == TOpType::otView || !strGrid->isEnabled() || row < 0 || !pickColumn)
        return;
    const QRect cell = strGrid->visualRect(strGrid->model()->index(row, column));
    // The button sits in the cell's bottom-right corner; for a cell whose right edge is at 200 and
    // a button 20 wide, x is 181, so both right edges meet.
    btnSelectSP->move(cell.right() - btnSelectSP->width() + 1, cell.bottom() - btnSelectSP->height() + 1);
    btnSelectSP->show();
    btnSelectSP->raise();
}

void TfrmBaseBillInput::showStock()
{
    const int row = strGrid->currentRow();
    QString text;
    // Stock is shown only for a line with goods and a chosen warehouse; IdOf throwing on an
    // unreadable box text leaves the label empty.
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
    // Enter in the code column opens the goods picker first when the grid is writable. The current
    // row is read again afterwards, because the picker may have moved it.
    if (column == 1 && !strGrid->isReadOnly()) {
        btnSelectSPClick();
        row = std::max(0, strGrid->currentRow());
    }
    // enterTarget gives the next column for the layout; the same column means stay, and a negative
    // value means the row is finished.
    const int to = enterTarget(kind().layout, column);
    if (to == column)
        return;
    if (to < 0) {
        if (row + 1 >= strGrid->rowCount()) {
            // On the last row, Enter saves only when the Save button is visible and enabled.
            if (!btnSave->isHidden() && btnSave->isEnabled())
                btnSave->click();
            return;
        }
        // Counting down a listed warehouse: the next line's counted quantity.
        if (kind().layout == LineLayout::StockTake && row + 1 < m_bill.lines.size() && m_bill.lines.at(row + 1).hasGoods()) {
            // A stock take goes to the counted-quantity column of the next line when it has goods;
            // every other case starts the next row at the code column.
            strGrid->moveTo(row + 1, 7);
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
    // The open editor is committed first, so typed text is in the model before the picker or a
    // kind's beforePick sees it.
    strGrid->commitEditor();
    if (!beforePick())
        return;
    TfrmMutilInput picker(m_dm, this);
    picker.BillType = kind().pickerType;
    picker.exec();
    // An empty code means nothing was picked.
    if (picker.GetSpCode().isEmpty())
        return;
    QList<PickedGoods> picked;
    // Each chosen variant becomes one PickedGoods: the style's row with that variant's colour,
    // size, serial and quantity.
    for (const Pickers::ChosenVariant &v : picker.chosenVariants()) {
        Pickers::GoodsRow goods = picker.chosenGoods();
        goods.spColor = v.spColor;
        goods.spSize = v.spSize;
        goods.spSn = v.spSn;
        picked << BillLookup::picked(goods, v.spQty);
    }
    fillLines(picked, true);
}

bool TfrmBaseBillInput::fillLines(const QList<PickedGoods> &picked, bool fromPicker)
{
    // Nothing is written in view mode, on a disabled grid, or for an empty selection.
    if (FOpt == TOpType::otView || !strGrid->isEnabled() || picked.isEmpty())
        return false;
    strGrid->commitEditor();
    // Writing starts at the current row, or at row 0 when there is none.
    const QList<int> written = placePicked(picked, std::max(0, strGrid->currentRow()), fromPicker);
    if (written.isEmpty())
        return false;
    refreshLines();
    // The cursor goes to the first written line, column 7.
    strGrid->moveTo(written.first(), 7);
    return true;
}

QList<int> TfrmBaseBillInput::placePicked(const QList<PickedGoods> &picked, int startRow, bool)
{
    QList<int> written;
    // fillPicked returning false means a duplicate variant; the whole selection is then refused
    // and no line is written. The base editor ignores fromPicker.
    if (!m_bill.fillPicked(picked, startRow, &written)) {
        ShowWarning(BillMessages::Duplicate);
        return {};
    }
    return written;
}

int TfrmBaseBillInput::placeScanned(const PickedGoods &goods)
{
    // fillScanned returns the row it wrote, which the barcode entry then selects.
    return m_bill.fillScanned(goods);
}

void TfrmBaseBillInput::refreshLines()
{
    showLines();
    showTotals();
}

int TfrmBaseBillInput::warehouseId() const
{
    try {
        // An empty box gives -1 without parsing, and so does text that IdOf cannot read.
        return cbbInStock->currentText().trimmed().isEmpty() ? -1 : IdOf(cbbInStock->currentText());
    } catch (const std::exception &) {
        return -1;
    }
}

void TfrmBaseBillInput::btnSelectEmpClick()
{
    TfrmSelectEmp picker(m_dm, this);
    picker.exec();
    // Whatever the picker returns is written, so an empty result clears the box.
    edtEmp->setText(picker.GetEmpCode());
}

void TfrmBaseBillInput::btnSelectCustomClick()
{
    try {
        // When CheckCus fails, the user is offered to add a partner first; a refusal or any
        // LtError stops before the picker opens.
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
    const QString chosen = picker.GetCusCode();
    // An empty choice skips the kind's veto and just clears the partner box; a non-empty one can
    // be refused by partnerChanging.
    if (!chosen.trimmed().isEmpty() && !partnerChanging(chosen))
        return;
    choosePartner(chosen);
}

void TfrmBaseBillInput::choosePartner(const QString &text)
{
    // The text is shown even when the lookup fails.
    edtCustomName->setText(text);
    if (text.trimmed().isEmpty())
        return;
    try {
        // The key is the text left of ")". A partner that is found replaces the snapshot and sets
        // the bill's default discount; one that is not found keeps the previous snapshot.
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
    strGrid->commitEditor();
    if (!beforePick())
        return;
    BillLookup::ScanResult found;
    try {
        found = BillLookup::scan(m_dm, text);
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    // When nothing matches, the text is selected and focused so the next scan replaces it.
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
        // iPrice is 2 for the scan codes SX, CK and ST, and 1 for every other kind; the code is
        // compared in upper case.
        chooser.iPrice = code == QLatin1String("SX") || code == QLatin1String("CK") || code == QLatin1String("ST") ? 2 : 1;
        chooser.exec();
        // A cancelled chooser adds no line.
        if (!chooser.IsSelect())
            return;
        chosen = chooser.chosenGoods();
    }
    int row = -1;
    try {
        row = placeScanned(BillLookup::picked(chosen));
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    showLines();
    showTotals();
    // After a scan the cursor lands on the written row's code column, and focus returns to the
    // barcode box for the next scan.
    strGrid->setCurrentCell(row, 1);
    edtSn->selectAll();
    edtSn->setFocus();
}

void TfrmBaseBillInput::openColorSizeEntry()
{
    // A style's colours by sizes with the stock of the bill's warehouse; the
    // quantities typed become lines as the goods picker would write them.
    if (FOpt == TOpType::otView || !strGrid->isEnabled() || !beforePick())
        return;
    // The warehouse is written into the header before the entry opens, so the entry shows that
    // warehouse's stock; the value is -1 when none is chosen.
    m_bill.header.ckId = warehouseId();
    const QList<PickedGoods> picked = ColorSizeEntry::choose(m_dm, m_bill, this);
    if (!picked.isEmpty())
        fillLines(picked);
}

// --- grid commands ------------------------------------------------------------

void TfrmBaseBillInput::mmDelClick()
{
    const int row = strGrid->currentRow();
    // Deleting needs a current row that exists in the model, and it is refused in view mode or on
    // a disabled grid.
    if (FOpt == TOpType::otView || !strGrid->isEnabled() || row < 0 || row >= m_bill.lines.size())
        return;
    strGrid->commitEditor();
    if (!AskYesNo(BillEditorMessages::AskDeleteLine))
        return;
    // The line goes from the database at once, but only from the bill this window
    // stored or loaded: the number of an unsaved bill may be another station's.
    try {
        if (!m_storedCode.isEmpty())
            m_bill.header.rowVer = BillStore::deleteLine(m_dm, kind().kind, m_storedCode, m_bill.lines.at(row).sh, m_bill.header.rowVer);
    } catch (const LtError &e) {
        // On failure the line stays in both the model and the grid.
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
    // ensureRows to one more than the current size appends exactly one empty row.
    m_bill.ensureRows(int(m_bill.lines.size()) + 1);
    showLines();
}

void TfrmBaseBillInput::mmCleanClick()
{
    // Clearing is allowed only while adding a new bill.
    if (FOpt != TOpType::otAdd || !strGrid->isEnabled())
        return;
    if (!AskYesNo(BillEditorMessages::AskClean))
        return;
    // The grid keeps at least 50 empty rows: 12 lines become 50 empty rows, while 80 lines become
    // 80.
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
    // Column 0 is left out of the copy, and every cell is followed by a tab, so each copied line
    // ends with a trailing tab.
    for (int c = 1; c < columns; ++c)
        title += strGrid->horizontalHeaderItem(c)->text().trimmed() + QLatin1Char('\t');
    lines << title;
    for (int r = 0; r < strGrid->rowCount(); ++r) {
        // Grid rows are indexed into the model; showLines keeps both the same length, and only
        // filled lines are copied after the header row.
        if (!m_bill.lines.at(r).filled())
            continue;
        QString line;
        for (int c = 1; c < columns; ++c)
            line += (strGrid->item(r, c) ? strGrid->item(r, c)->text().trimmed() : QString()) + QLatin1Char('\t');
        lines << line;
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

