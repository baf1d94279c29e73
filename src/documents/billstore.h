#pragma once

#include "bill.h"
#include "lterror.h"

#include <optional>

class Tdm;

// Stored bills: load, save new, save edited, delete with lines, delete one line.
// Every write is one transaction, and every write to a stored bill happens only
// while it is still unaudited in the database.
namespace BillStore {

// The bill as stored, its lines in SH order; nothing when there is no such bill.
std::optional<Bill> load(Tdm &dm, BillKind kind, const QString &billCode);

// What a save refuses before any SQL runs: numbers the bill cannot hold
// (Bill::validateNumbers) and texts longer than their column, naming the field.
std::optional<BillProblem> checkStorable(const Bill &bill);
std::optional<BillProblem> checkTexts(const Bill &bill);
// The name a shop knows a header or line column by ("经手人", "备注" …).
QString fieldTitle(const QString &column);

// Stores a new bill under a fresh number taken inside the save (another station
// may have taken the shown one); returns the number. `bill.header.billCode` and
// its version are set. LtError with the problem when checkStorable refuses it.
QString saveNew(Tdm &dm, Bill &bill, const QString &operatorName, const QDateTime &now = QDateTime::currentDateTime());

// Stores the changes of an unaudited bill: the header (not its number, settled
// amount, input date or states) and exactly the grid's lines. Only over the
// version the bill was loaded with (header.rowVer), which then becomes the new
// one; else BillChangedError and nothing is written.
void saveEdited(Tdm &dm, Bill &bill, const QString &operatorName, const QDateTime &now = QDateTime::currentDateTime());

// Deletes an unaudited bill with its lines, when it is still the version the list
// showed; refused while a receipt or payment line names it.
void deleteBill(Tdm &dm, BillKind kind, const QString &billCode, int rowVer);

// Deletes one stored line of an unaudited bill at once (the editor's 删除选中行) and
// rewrites the header's totals from the lines left; only over the version the
// editor holds. Returns the bill's new version. A line that was never stored is no error.
int deleteLine(Tdm &dm, BillKind kind, const QString &billCode, int sh, int rowVer);

// The stored bill's version (RowVer) as it is now: for callers that act on what is
// stored right now rather than on what a window showed.
int version(Tdm &dm, BillKind kind, const QString &billCode);

// Whether the bill is stored, and whether it is audited.
bool exists(Tdm &dm, BillKind kind, const QString &billCode);
bool isAudited(Tdm &dm, BillKind kind, const QString &billCode);

// SQL condition of an unaudited header row.
QString unauditedCondition(const Tdm &dm);

} // namespace BillStore

// A bill that was audited (or deleted) by another station meanwhile.
class BillChangedError : public LtError
{
public:
    using LtError::LtError;
};

namespace BillStoreMessages {
inline const QString AuditedMeanwhile = QStringLiteral("单据已被审核或删除，不能再修改，请刷新后重试。");
inline const QString ChangedElsewhere = QStringLiteral("单据已被其他用户修改或删除，请刷新后重试。");
inline const QString NamedBySettlement = QStringLiteral("该单据已被收款单/付款单引用，不能删除。");
inline const QString TextTooLong = QStringLiteral("“%1”最多可输入%2个字符，现在有%3个字符，请删减后再保存。");
inline const QString LineTextTooLong = QStringLiteral("第%1行的“%2”最多可输入%3个字符，现在有%4个字符，请删减后再保存。");
} // namespace BillStoreMessages

#include <QSqlQuery>
#include <map>
#include <memory>

namespace BillStore {

// Many new bills in the caller's transaction (the demo shop, imports): each stored
// exactly as saveNew stores it, but under the number the caller gives and with the
// statements prepared once. No retry: a taken number throws DbError.
class BulkWriter
{
public:
    explicit BulkWriter(Tdm &dm);
    void insert(Bill &bill, const QString &code, const QString &operatorName, const QDateTime &now);

private:
    QSqlQuery &statement(const QString &table, const QStringList &names);

    Tdm &m_dm;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_statements; // by table and column list
};

} // namespace BillStore
