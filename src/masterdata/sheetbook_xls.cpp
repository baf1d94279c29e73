/*
 * Reads a legacy .xls workbook with FreeXL into SheetTables in two passes over the file. A
 * cell-less pass opened with freexl_open_info adds up every sheet's declared rows times columns
 * and stops at SheetBook::MaxCells, before FreeXL would allocate that many cells. Only then does
 * the full open walk each sheet cell by cell into a RawSheet, which buildTable turns into headings
 * and rows. Password protection, FreeXL failures and oversize books become LtError messages built
 * from the shared helpers.
 */
#include "lterror.h"
#include "sheetbook_p.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <freexl.h>

namespace SheetBookDetail {

namespace {

// Closes the handle on every way out; FreeXL wants a close even after a failed open.
class XlsHandle
{
public:
    // Runs on every exit, exceptions included, so neither pass leaks a handle when it throws
    // midway.
    ~XlsHandle()
    {
        if (h)
            freexl_close(h);
    }
    const void *h = nullptr;
};

bool isPasswordProtected(const void *h)
{
    unsigned int value = 0;
    // A failed info query counts as not protected, so the caller falls through to its damaged-file
    // message.
    return freexl_get_info(h, FREEXL_BIFF_PASSWORD, &value) == FREEXL_OK && value == FREEXL_BIFF_OBFUSCATED;
}

QString latin(const char *text)
{
    // FreeXL's date and time texts are plain digits and separators, and a null pointer becomes a
    // null QString rather than a crash.
    return text ? QString::fromLatin1(text) : QString();
}

QVariant cellValue(const FreeXL_CellValue &cell)
{
    // Integers are widened to double so every numeric cell reaches the import as
    // QMetaType::Double, the only numeric type Rows::text and Rows::number handle. Blank, error
    // and unknown cell types fall to the default and become an invalid QVariant.
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QVariant();
    // A date FreeXL cannot hand over in ISO form is kept as text, so the value still shows and can
    // be reported.
    case FREEXL_CELL_DATE: {
        const QString text = latin(cell.value.text_value);
        const QDate d = QDate::fromString(text, Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant(text);
    }
    case FREEXL_CELL_DATETIME: {
        const QString text = latin(cell.value.text_value);
        const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? QVariant(dt) : QVariant(text);
    }
    // Times stay as text; Rows::date accepts only a date or a text with a year in front.
    case FREEXL_CELL_TIME:
        return latin(cell.value.text_value);
    default:
        return {};
    }
}

} // namespace

QList<SheetTable> readXls(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    {
        // A first look without the cells: FreeXL would allocate every cell of the
        // declared dimensions, so a damaged size record must be caught before that.
        XlsHandle info;
        const int rc = freexl_open_info(file.constData(), &info.h);
        if (rc != FREEXL_OK) {
            if (info.h && isPasswordProtected(info.h))
                throw LtError(passwordProtected(path));
            throw LtError(damaged(path));
        }
        if (isPasswordProtected(info.h))
            throw LtError(passwordProtected(path));
        unsigned int sheets = 0;
        if (freexl_get_info(info.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
            throw LtError(damaged(path));
        qint64 declared = 0;
        // The 0xFFFF bound caps the loop however large a sheet count a damaged header reports.
        for (unsigned int s = 0; s < sheets && s < 0xFFFF; ++s) {
            unsigned int rows = 0;
            unsigned short cols = 0;
            if (freexl_select_active_worksheet(info.h, s) != FREEXL_OK
                || freexl_worksheet_dimensions(info.h, &rows, &cols) != FREEXL_OK)
                throw LtError(damaged(path));
            // Both factors are widened before multiplying, so a sheet declaring the largest
            // dimensions cannot overflow unsigned int.
            declared += qint64(rows) * cols;
            if (declared > SheetBook::MaxCells)
                throw LtError(tooManyCells(path));
        }
    }

    XlsHandle xls;
    // The second open repeats the password and sheet-count checks because it is a fresh handle on
    // the same file.
    if (freexl_open(file.constData(), &xls.h) != FREEXL_OK) {
        if (xls.h && isPasswordProtected(xls.h))
            throw LtError(passwordProtected(path));
        throw LtError(damaged(path));
    }
    if (isPasswordProtected(xls.h))
        throw LtError(passwordProtected(path));
    unsigned int sheets = 0;
    if (freexl_get_info(xls.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        throw LtError(damaged(path));
    qint64 total = 0;
    QList<SheetTable> tables;
    for (unsigned int s = 0; s < sheets && s < 0xFFFF; ++s) {
        const char *name = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_get_worksheet_name(xls.h, s, &name) != FREEXL_OK
            || freexl_select_active_worksheet(xls.h, s) != FREEXL_OK
            || freexl_worksheet_dimensions(xls.h, &rows, &cols) != FREEXL_OK)
            throw LtError(damaged(path));
        // Checked again with each sheet's dimensions, so the limit still holds even if this open
        // reports larger sizes than the first pass.
        total += qint64(rows) * cols;
        if (total > SheetBook::MaxCells)
            throw LtError(tooManyCells(path));
        RawSheet raw;
        // An unnamed sheet gets a 1-based fallback name; the third sheet becomes "Sheet3".
        raw.name = name ? QString::fromUtf8(name) : QStringLiteral("Sheet%1").arg(s + 1);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                // One unreadable cell rejects the whole workbook rather than leaving a gap in the
                // data.
                if (freexl_get_cell_value(xls.h, r, c, &cell) != FREEXL_OK)
                    throw LtError(damaged(path));
                raw.set(int(r), int(c), cellValue(cell));
            }
        }
        // buildTable can still throw tooManyCells on what the loose cells amount to.
        tables << buildTable(path, raw);
    }
    return tables;
}

} // namespace SheetBookDetail
