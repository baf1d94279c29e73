#pragma once

#include "money.h"
#include "sheetimport.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <optional>

class Tdm;

// What the checks of the three targets share: reading cells by target column, and
// collecting the problems of the rows. Internal to the import.
namespace SheetImport::Rows {

// A cell as text: integral numbers without ".0", dates as yyyy-MM-dd, bools 是/否.
QString text(const QVariant &cell);
// A number cell or a numeric text ("12.5", "1,234.5", full-width digits); nullopt
// when the cell holds something else. Call only for non-empty cells.
std::optional<Money> number(const QVariant &cell);
// A date cell, a date-time cell, or a text such as 2024-03-01, 2024/3/1, 2024年3月1日.
std::optional<QDate> date(const QVariant &cell);

const Field *field(const TargetInfo &info, const QString &column);

// The sheet read by target column, and the problems found so far.
class Reader
{
public:
    // Reports every mapped heading the sheet lacks; such a column counts as unmapped.
    Reader(const SheetTable &sheet, const TargetInfo &info, const Mapping &mapping, Plan &plan);

    int size() const { return int(m_sheet.rows.size()); }
    int sheetRow(int row) const;
    bool mapped(const QString &column) const { return m_columns.contains(column); }
    QVariant cell(int row, const QString &column) const;
    QString text(int row, const QString &column) const { return Rows::text(cell(row, column)); }
    // Whether the sheet's first column of the row is empty.
    bool firstCellEmpty(int row) const;

    void problem(int row, const QString &column, const QString &value, const QString &message);
    void sheetProblem(const QString &label, const QString &value, const QString &message);
    bool bad(int row) const { return m_bad.contains(row); }
    // The problems sorted by sheet row and the count of bad rows, into the plan.
    void finish();

    // The checks every target makes; each returns false after reporting a problem.
    bool required(int row, const QString &column, const QString &value, const QString &message);
    // `column` of `table` holds `value`; the problem is shown under the target column
    // `shownAs` when that is another one.
    bool fits(int row, const QString &table, const QString &column, const QString &value, const QString &shownAs = {});
    // The code seen on an earlier row, or one already stored.
    void uniqueCode(
        int row, const QString &column, const QString &code, QHash<QString, int> &seen, const QSet<QString> &stored);

private:
    const SheetTable &m_sheet;
    const TargetInfo &m_info;
    Plan &m_plan;
    QHash<QString, int> m_columns;
    QSet<int> m_bad;
};

// Trimmed non-empty values of one column of a table.
QSet<QString> storedValues(const Tdm &dm, const QString &table, const QString &column);
// Whether the class exists; otherwise reports it on the sheet as a whole.
bool classKnown(const Tdm &dm, const TargetInfo &info, int classId, Reader &reader);

QString duplicateInSheet(const QString &label, const QString &code, int firstSheetRow);
QString alreadyStored(const QString &label, const QString &code);

// The goods check and write (sheetimportgoods.cpp).
void checkGoods(const Tdm &dm, const SheetTable &sheet, const Mapping &mapping, const Choices &choices, Plan &plan);
int writeGoods(Tdm &dm, const Plan &plan, const QString &operMan, const QDateTime &now);

} // namespace SheetImport::Rows
