/*
 * Turns a page's declared grid columns into what a list shows: the mask each figure column formats
 * with, the text of each cell, which columns sum in the footer, the arranged layout, the auto-fit
 * widths and the SELECT that reads the columns. The text of a cell is chosen by the column's kind
 * rather than by the value's type; the one exception is date text already in its stored form,
 * which passes through unchanged. Fields and captions are matched without regard to case.
 * autoFitWidths pulls rows through a callback until it returns false, so it never holds the whole
 * list at once.
 */
#include "gridcolumn.h"

#include "appsettings.h"
#include "common.h"
#include "money.h"
#include "sql.h"

// Integer counts as a figure here, so ListModel::data right-aligns it like money.
bool GridColumn::isNumber() const
{
    switch (kind) {
    case ColumnKind::Integer:
    case ColumnKind::Money:
    case ColumnKind::Price:
    case ColumnKind::Count:
        return true;
    default:
        return false;
    }
}

DisplayMasks DisplayMasks::of(const AppSettings &settings)
{
    // The braces fill price, count and money in the order DisplayMasks declares them, so the three
    // settings must stay in this order.
    return { settings.priceSet, settings.countSet, settings.moneySet };
}

QString DisplayMasks::maskFor(ColumnKind kind) const
{
    switch (kind) {
    case ColumnKind::Money:
        return money;
    case ColumnKind::Price:
        return price;
    case ColumnKind::Count:
        return count;
    case ColumnKind::Integer:
        return QStringLiteral("0");
    // Text, Date, DateTime and Bool get an empty mask; the export's number formats treat that as
    // no format at all.
    default:
        return {};
    }
}

namespace GridValues {

QString boolText(bool value)
{
    return value ? QStringLiteral("是") : QStringLiteral("否");
}

namespace {

// "yyyy-MM-dd HH:mm:ss", as dates are bound and stored as text.
bool isStoredDateTime(const QString &s)
{
    // A date without seconds is 16 characters long and fails here, so it goes through
    // Sql::toDateTime instead.
    if (s.size() != 19 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-') || s[10] != QLatin1Char(' ')
        || s[13] != QLatin1Char(':') || s[16] != QLatin1Char(':'))
        return false;
    // Every position except the five separators at 4, 7, 10, 13 and 16.
    for (int i : { 0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18 }) {
        if (!s[i].isDigit())
            return false;
    }
    return true;
}

} // namespace

QString display(const GridColumn &column, const QVariant &value, const DisplayMasks &masks)
{
    // Null and invalid values both show as empty, so a NULL figure shows blank and not as a zero.
    if (value.isNull() || !value.isValid())
        return {};
    switch (column.kind) {
    case ColumnKind::Text:
        return value.toString();
    case ColumnKind::Integer:
    case ColumnKind::Money:
    case ColumnKind::Price:
    case ColumnKind::Count:
        // All four figure kinds go through Money with the mask from maskFor, Integer included.
        return Money::fromVariant(value).format(masks.maskFor(column.kind));
    case ColumnKind::Date:
    case ColumnKind::DateTime: {
        const bool withTime = column.kind == ColumnKind::DateTime;
        // Dates stored as text are already in the shown form: no need to go through a
        // local date-time (which asks the time zone for every cell).
        if (value.typeId() == QMetaType::QString && isStoredDateTime(value.toString()))
            return withTime ? value.toString() : value.toString().left(10);
        const QDateTime dt = Sql::toDateTime(value);
        // A value Sql::toDateTime cannot read is shown as it is stored rather than blanked.
        if (!dt.isValid())
            return value.toString();
        return withTime ? dt.toString(Formats::DateTime) : dt.toString(Formats::Date);
    }
    case ColumnKind::Bool:
        return boolText(Sql::toBool(value));
    }
    // Reached only for a kind outside the listed cases, since each listed case returns.
    return value.toString();
}

} // namespace GridValues

void markSummed(GridColumns &columns, const QString &captionList)
{
    // Captions are not trimmed, so with "A, B" the second caption is " B" and matches no column
    // captioned "B". Columns are only ever marked here, never unmarked.
    const QStringList captions = captionList.split(QLatin1Char(','));
    for (GridColumn &c : columns) {
        for (const QString &caption : captions) {
            if (c.caption.compare(caption, Qt::CaseInsensitive) == 0)
                c.summed = true;
        }
    }
}

QList<GridColumnLayout> arrangeColumns(
    const GridColumns &columns, const QList<GridColumnLayout> &saved, int dateTimeWidth)
{
    QList<GridColumnLayout> out;
    // placed stops one column from being taken twice; a saved entry naming a field a second time
    // finds no free column and is dropped, as is any entry naming no current column.
    QList<bool> placed(columns.size(), false);
    for (const GridColumnLayout &s : saved) {
        for (int i = 0; i < columns.size(); ++i) {
            if (!placed[i] && columns[i].field.compare(s.field, Qt::CaseInsensitive) == 0) {
                placed[i] = true;
                // A saved width of zero or less falls back to 100.
                out << GridColumnLayout { columns[i].field, s.width > 0 ? s.width : 100, s.visible };
                break;
            }
        }
    }
    for (int i = 0; i < columns.size(); ++i) {
        if (!placed[i]) {
            // With dateTimeWidth 140 the column opens 140 wide; with 80 it opens 100 wide.
            const int width = columns[i].kind == ColumnKind::DateTime ? std::max(100, dateTimeWidth) : 100;
            out << GridColumnLayout { columns[i].field, width, columns[i].visible };
        }
    }
    return out;
}

int gbkLength(const QString &text)
{
    int bytes = 0;
    for (const QChar c : text) {
        // Example: "AB中" counts 1 + 1 + 2 = 4. For a surrogate pair the high half adds 2 and the
        // low half is skipped, so the pair counts 2 in all.
        if (c.unicode() < 0x80) {
            ++bytes;
        } else if (!c.isLowSurrogate()) {
            // Double-byte in GBK; anything outside it is counted as wide as well.
            bytes += 2;
        }
    }
    return bytes;
}

QList<int> autoFitWidths(const QStringList &captions, const QList<bool> &nullOnCurrentRow,
    const std::function<bool(QStringList &texts)> &rows)
{
    QList<int> widths;
    // A column whose current value is null starts at 10 whatever its caption's length; a missing
    // flag counts as not null.
    for (int c = 0; c < captions.size(); ++c)
        widths << (nullOnCurrentRow.value(c, false) ? 10 : gbkLength(captions[c]));
    QStringList texts;
    while (rows(texts)) {
        // Texts beyond the number of captions are ignored, and a row with fewer texts leaves the
        // later columns as they are.
        for (int c = 0; c < widths.size() && c < texts.size(); ++c) {
            const QString t = texts[c].trimmed();
            if (!t.isEmpty())
                widths[c] = std::max(widths[c], gbkLength(t));
        }
        // Cleared before the next call, so a callback that appends does not carry the previous
        // row's texts along.
        texts.clear();
    }
    for (int &w : widths)
        w += 5;
    return widths;
}

QString selectOf(const GridColumns &columns, const QString &table)
{
    QStringList fields;
    for (const GridColumn &c : columns)
        fields << c.field;
    // Fields and table are inserted verbatim, with no quoting.
    return QStringLiteral("SELECT %1 FROM %2").arg(fields.join(QStringLiteral(", ")), table);
}
