#pragma once

#include "gridlayout.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

struct AppSettings;

// What a column holds decides its display mask, alignment and spreadsheet cell type.
enum class ColumnKind { Text, Integer, Money, Price, Count, Date, DateTime, Bool };

// One column of a list grid as a page declares it. The field is the name the page's
// query gives the value; it is also what sorting and the saved layout refer to.
struct GridColumn
{
    QString field;
    QString caption;
    ColumnKind kind = ColumnKind::Text;
    int width = 100;
    // Computed from other columns (本单应收, 未收金额): the title click never sorts by it.
    bool calculated = false;
    // Summed in the footer row.
    bool summed = false;
    bool visible = true;

    GridColumn() = default;
    GridColumn(const QString &field, const QString &caption, ColumnKind kind = ColumnKind::Text, int width = 100)
        : field(field)
        , caption(caption)
        , kind(kind)
        , width(width)
    { }
    GridColumn &calc()
    {
        calculated = true;
        return *this;
    }
    GridColumn &sum()
    {
        summed = true;
        return *this;
    }
    GridColumn &hidden()
    {
        visible = false;
        return *this;
    }

    bool isNumber() const;
    // A key the page needs but the operator never sees (ClassID, iID): declared hidden
    // and without a caption of its own. The column set-up does not offer it.
    bool isInternal() const
    {
        return !visible && (caption.trimmed().isEmpty() || caption.compare(field, Qt::CaseInsensitive) == 0);
    }
};

using GridColumns = QList<GridColumn>;

// The three FloatSet masks ("0.00") the lists display figures with.
struct DisplayMasks
{
    QString price = QStringLiteral("0.00");
    QString count = QStringLiteral("0.00");
    QString money = QStringLiteral("0.00");

    static DisplayMasks of(const AppSettings &settings);
    // The mask of a figure column; empty for other kinds.
    QString maskFor(ColumnKind kind) const;
};

namespace GridValues {

// The text a cell shows for a value read from the database.
QString display(const GridColumn &column, const QVariant &value, const DisplayMasks &masks);
QString boolText(bool value);

} // namespace GridValues

// "SELECT <the columns' fields> FROM <table>": a list reading exactly its columns.
QString selectOf(const GridColumns &columns, const QString &table);

// Length of a text in GBK bytes, as display widths have always been counted: a
// Chinese character takes two. Characters GBK lacks count two as well.
int gbkLength(const QString &text);

// AutoFitGridColumns: the display width in characters of each column. A column starts
// at 10 when its value on the current row is null, otherwise at its caption's length;
// every non-empty (trimmed) text of any row widens it; then 5 is added.
// `rows` yields one text per column and row, false after the last.
QList<int> autoFitWidths(const QStringList &captions, const QList<bool> &nullOnCurrentRow,
    const std::function<bool(QStringList &texts)> &rows);

// Marks the columns whose caption is in the comma-separated list as summed, captions
// compared without regard to case; the rule the footer line of every list follows.
void markSummed(GridColumns &columns, const QString &captionList);

// The order, widths and visibility a grid shows: the saved layout where it names a
// column, then the columns it does not name in their declared order. Without a saved
// layout every column is 100 wide, as the lists have always opened; a date-time column
// opens `dateTimeWidth` wide when that is more, so that "yyyy-MM-dd HH:mm:ss" is never cut.
QList<GridColumnLayout> arrangeColumns(
    const GridColumns &columns, const QList<GridColumnLayout> &saved, int dateTimeWidth = 0);
