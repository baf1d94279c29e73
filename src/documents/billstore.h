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

// Stores a new bill under a fresh number taken inside the save (another station
// may have taken the shown one); returns the number. `bill.header.billCode` is set.
QString saveNew(Tdm &dm, Bill &bill, const QString &operatorName, const QDateTime &now = QDateTime::currentDateTime());

// Stores the changes of an unaudited bill: the header (not its number, settled
// amount, input date or states) and exactly the grid's lines.
void saveEdited(Tdm &dm, const Bill &bill, const QString &operatorName, const QDateTime &now = QDateTime::currentDateTime());

// Deletes an unaudited bill with its lines.
void deleteBill(Tdm &dm, BillKind kind, const QString &billCode);

// Deletes one stored line of an unaudited bill at once (the editor's 删除选中行).
// A line that was never stored is no error.
void deleteLine(Tdm &dm, BillKind kind, const QString &billCode, int sh);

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
