#pragma once

#include "documentkinds.h"
#include "money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The header of a bill, as the editor shows it and the header table stores it.
// Warehouses are their ZlCKInfo ID (-1: none chosen) and name.
struct BillHeader
{
    QString billCode;
    QDate dDate;
    QString man;              // 经手人 (JhMan, SXMan, ...)
    QString unitCode, theUnit, unitAddr, unitPhone, unitMan;
    QString dBillCode;        // order number
    QString note;             // JhNote, SxNote, RKNote ...
    QString remark;           // RKRemark ... (kinds with a remark column)
    QString inOutType;        // other receipts and issues
    QString fpCode;           // invoice number; IsFp follows it
    int ckId = -1;
    QString ckName;
    int inCk = -1, outCk = -1; // transfer
    QString inCkName, outCkName;
    Money billMoney, billQty, notGetMoney, getedMoney;
    // The account of a money document: ZlBank's iID (-1: none chosen), name and number.
    int bankId = -1;
    QString bankName, bankCode;
    bool isSh = false;
    QString shMan, operMan;
    QDateTime inputDate, lastDate;
    // The stored row's version when it was loaded or last written by this bill (RowVer).
    int rowVer = 0;

    Money amountDue() const { return billMoney - notGetMoney; }
};

// One line of the grid. `sh` is its line number, kept when rows move.
struct BillLine
{
    int sh = 0;
    QString spCode, spName, spColor, spSize, spKg, spDw, spNote;
    Money spQty;              // quantity; the stock-take's signed difference
    Money spPrice, jk, jkPrice, spMoney;
    Money spPdQty, spSysQty;  // stock-take: counted and on record
    // Cells left blank are not the same as 0 for the completeness checks.
    bool qtyBlank = true, priceBlank = true, jkBlank = true, moneyBlank = true, pdQtyBlank = true;
    // Number cells whose text is no number the line can hold ("NaN", "1e20", 25 digits):
    // they read as 0 but the bill is refused until they are typed again.
    enum Cell : unsigned { Qty = 1, Price = 2, Jk = 4, JkPrice = 8, Amount = 16, PdQty = 32 };
    unsigned badCells = 0;
    void setBad(Cell cell, bool bad) { badCells = bad ? (badCells | cell) : (badCells & ~unsigned(cell)); }
    // The computed amount did not fit (quantity times price beyond any amount).
    bool amountOverflow = false;
    // A number cell as typed: empty is blank, text that is no number reads as 0 and
    // marks the cell bad (typing a number again clears it).
    void setNumber(Cell cell, const QString &text);

    // Money documents: `item` is the settled document's number (BusBillCode) or the
    // fee name (FeeName), `itemType` the settled item's BillType text; the amount set
    // against it (ThisGet, FeeMoney) is spMoney / moneyBlank and its remark spNote.
    // The settled item's amounts are shown beside the line, never stored with it.
    QString item, itemType;
    Money itemMoney, itemDiscount, itemDue, itemGeted, itemOpen;
    bool itemKnown = false;

    bool hasGoods() const { return !spCode.trimmed().isEmpty(); }
    // A row in use: goods, a settled item or a fee.
    bool filled() const { return hasGoods() || !item.trimmed().isEmpty(); }
    bool sameVariant(const QString &code, const QString &color, const QString &size) const;
};

// Where a validation failure points: a header field, or a line.
struct BillProblem
{
    enum Field { Code, Man, Partner, Warehouse, InOutType, Lines, InWarehouse, SameWarehouse, Account, Total, Text };
    Field field;
    QString message;
    int line = -1;
};

// Goods as the pickers and the scanner hand them to a bill.
struct PickedGoods
{
    QString spCode, spName, spKg, spDw;
    Money spPrice, spOutPrice;
    QString spColor, spSize;
    Money spQty;
};

// A bill being entered: header and grid lines with the recalculation, the checks
// and the line fills of the editor, without any widget.
class Bill
{
public:
    explicit Bill(BillKind kind);

    const DocumentKind &kind() const { return *m_kind; }

    BillHeader header;
    QList<BillLine> lines; // grid rows, empty ones included

    // Default discount of new priced lines: 1, or the chosen partner's factor.
    Money defaultDiscount = Money(1);

    // Computed cells and totals: priced lines' discounted price and amount, plain
    // lines' amount, the stock-take's difference; BillQty and BillMoney. Everything
    // at four decimals; only the display rounds.
    void recalc();

    // The editor's checks before saving, in their order; nothing when the bill may be saved.
    std::optional<BillProblem> validate() const;
    // The lines' part of validate: at least one complete goods line, no incomplete one.
    std::optional<BillProblem> validateLines() const;
    // Numbers the bill can store and compute with: no unreadable cell, every quantity,
    // price and amount within NumberLimits, the totals too. Part of validate.
    std::optional<BillProblem> validateNumbers() const;

    // Lines that are stored: a goods code and the layout's key cell filled.
    QList<BillLine> storedLines() const;

    // Grid rows: makes sure there are at least `count` rows, numbering new ones
    // after the highest line number.
    void ensureRows(int count);
    // Empties every row and numbers them 1..n again.
    void clearLines(int rows = 50);

    // The variants ticked in the goods picker, from row `startRow` on. Refused as a
    // whole (false, nothing changed) when one of them is already a line; filled lines
    // are never overwritten: each goes to the next empty row, and rows are added
    // when the grid is full. Returns the rows written in `written`.
    bool fillPicked(const QList<PickedGoods> &picked, int startRow, QList<int> *written = nullptr);
    // A scanned variant: adds 1 to its line when there is one, else writes it with
    // quantity 1 into the first empty row (a row is added when none is empty).
    // Returns the row.
    int fillScanned(const PickedGoods &goods);

    // The price and discount a new line gets, by the picker or scan code.
    void priceNewLine(BillLine &line, const PickedGoods &goods, const QString &code) const;

    int nextLineNumber() const;
    // The row of the line holding the variant, from row `from` on; -1 when none does.
    int lineOf(const QString &code, const QString &color, const QString &size, int from = 0) const;
    // The first row without goods from `from` on; a row is added when none is empty.
    int emptyRow(int from = 0);

private:
    int firstEmptyRow(int from = 0) const;
    std::optional<BillProblem> validateMoney() const;

    const DocumentKind *m_kind;
    // The last recalculation's totals did not fit.
    bool m_totalsOverflow = false;
};

namespace BillMessages {
inline const QString CodeBlank = QStringLiteral("单据编号不能为空。");
inline const QString ManBlank = QStringLiteral("请选择经手人。");
inline const QString Duplicate = QStringLiteral("表格中已存在相同的商品，请重新选择。\r\n提示：存在相同的商品不需要多次选择，在数量上累加即可。");
inline const QString NotFound = QStringLiteral("找不到该商品信息，请重新扫描或输入。");
// A stock-take posts each line's difference: two lines of one variant would post it twice.
inline const QString StockTakeDuplicate = QStringLiteral("第%1行与第%2行是同一商品的同一颜色尺码，盘点单中每个商品只能有一行，请合并后再保存。");
inline const QString BadNumber = QStringLiteral("第%1行的“%2”不是有效的数字，请重新输入。");
inline const QString NumberTooLarge = QStringLiteral("第%1行的“%2”超出允许的范围（绝对值须小于%3）。");
inline const QString AmountOverflow = QStringLiteral("第%1行的金额超出允许的范围，请检查数量和单价。");
inline const QString HeaderTooLarge = QStringLiteral("“%1”超出允许的范围（绝对值须小于%2）。");
inline const QString TotalTooLarge = QStringLiteral("单据合计超出允许的范围，请分成几张单据录入。");
} // namespace BillMessages
