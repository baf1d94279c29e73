/*
 * Writes report datasets to CSV or XLSX files, building each file aside and moving it into place
 * only after every write has succeeded. writeCsv quotes fields through csvField and gets their
 * text from cellText. writeXlsx gives each dataset a sheet named through sheetName, writes numbers
 * and dates as typed cells and all other values as text cleaned by sheetText. Both return false on
 * failure and put a message in the optional error string through fail.
 */
#include "dataexport.h"

#include "common.h"
#include "money.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstdio>

#include <xlsxwriter.h>

namespace {

// Stores the message only when the caller passed an error pointer and always returns false, so
// exporters can end with return fail(...).
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// A field stays bare unless it holds a comma, quote, CR or LF; otherwise each quote is doubled and
// the field is wrapped, so a"b,c becomes "a""b,c".
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Cuts text to 32767 characters, the most one spreadsheet cell holds, and turns control characters
// other than tab, LF and CR into spaces.
QByteArray sheetText(const QString &text)
{
    QString t = text.left(32767);
    for (QChar &c : t) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return t.toUtf8();
}

// Drops characters that sheet names may not contain, trims the rest and keeps at most 31
// characters; if nothing remains, an index of 2 gives Sheet3.
QString sheetName(const QString &name, int index)
{
    QString n;
    for (const QChar c : name) {
        if (!QStringLiteral("[]:*?/\\'").contains(c))
            n += c;
    }
    n = n.trimmed().left(31);
    return n.isEmpty() ? QStringLiteral("Sheet%1").arg(index + 1) : n;
}

} // namespace

namespace DataExport {

// Null gives empty text. Doubles go through Money as Money values do, so both read alike; booleans
// become the two fixed words.
QString cellText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.userType() == qMetaTypeId<Money>())
        return value.value<Money>().toString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromDouble(value.toDouble()).toString();
    case QMetaType::QDate:
        return value.toDate().toString(Formats::Date);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Formats::DateTime);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    default:
        return value.toString();
    }
}

bool writeCsv(const ReportDataset &data, const QString &fileName, QString *error)
{
    // QSaveFile keeps the output aside until commit, so a failure before commit leaves any
    // existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, file.errorString());
    QStringList lines;
    QStringList header;
    for (const QString &c : data.columns())
        header << csvField(c);
    lines << header.join(QLatin1Char(','));
    for (int r = 0; r < data.rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < data.columns().size(); ++c)
            fields << csvField(cellText(data.value(r, c)));
        lines << fields.join(QLatin1Char(','));
    }
    // The byte-order mark goes first; every line, the last included, ends with CRLF.
    file.write("\xEF\xBB\xBF");
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!file.commit())
        return fail(error, file.errorString());
    return true;
}

bool writeXlsx(const QList<ReportDataset> &data, const QString &fileName, QString *error)
{
    const QString target = QFileInfo(fileName).absoluteFilePath();
    QString partName;
    {
        // The part file is made in the target's own directory so the final rename stays on one
        // file system; auto-removal is off, and the block closes the file, leaving its unique name
        // for libxlsxwriter.
        QTemporaryFile part(QFileInfo(target).absolutePath() + QStringLiteral("/.ltsale-report-XXXXXX.part"));
        if (!part.open())
            return fail(error, part.errorString());
        part.setAutoRemove(false);
        partName = part.fileName();
    }
    lxw_workbook_options options{};
    const QByteArray tmpDir = QDir::tempPath().toUtf8();
    options.tmpdir = const_cast<char *>(tmpDir.constData());
    const QByteArray partUtf8 = QFile::encodeName(partName);
    lxw_workbook *wb = workbook_new_opt(partUtf8.constData(), &options);
    if (!wb) {
        QFile::remove(partName);
        return fail(error, QStringLiteral("无法建立文件"));
    }
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format *dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format *dateTimeFormat = workbook_add_format(wb);
    format_set_num_format(dateTimeFormat, "yyyy-mm-dd hh:mm:ss");

    lxw_error err = LXW_NO_ERROR;
    QStringList used;
    // Every loop stops at the first libxlsxwriter error, which err keeps for the message.
    for (int d = 0; d < data.size() && err == LXW_NO_ERROR; ++d) {
        const ReportDataset &ds = data[d];
        QString name = sheetName(ds.name(), d);
        // Sheet names must differ regardless of case; on a clash the dataset's number goes after
        // at most 28 characters, so a second sheet named Lines becomes Lines2.
        while (used.contains(name, Qt::CaseInsensitive))
            name = sheetName(name.left(28) + QString::number(d + 1), d);
        used << name;
        lxw_worksheet *ws = workbook_add_worksheet(wb, name.toUtf8().constData());
        if (!ws) {
            // A null worksheet has no error code, so a fixed one is set for lxw_strerror to
            // report.
            err = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
            break;
        }
        for (int c = 0; c < ds.columns().size() && err == LXW_NO_ERROR; ++c)
            err = worksheet_write_string(ws, 0, lxw_col_t(c), sheetText(ds.columns()[c]).constData(), bold);
        for (int r = 0; r < ds.rowCount() && err == LXW_NO_ERROR; ++r) {
            for (int c = 0; c < ds.columns().size() && err == LXW_NO_ERROR; ++c) {
                const QVariant v = ds.value(r, c);
                // Data starts at row 1 because row 0 holds the column names; null cells stay
                // blank.
                const lxw_row_t row = lxw_row_t(r + 1);
                if (!v.isValid() || v.isNull())
                    continue;
                if (isNumberValue(v)) {
                    err = worksheet_write_number(ws, row, lxw_col_t(c), Money::fromVariant(v).toDouble(), nullptr);
                } else if ((v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                           && v.toDateTime().date().year() >= 1900) {
                    // Only dates from 1900 on reach this branch; earlier ones are written as text.
                    // A date-time at exactly midnight gets the date-only format.
                    const QDateTime dt = v.toDateTime();
                    lxw_datetime x{dt.date().year(), dt.date().month(), dt.date().day(),
                                   dt.time().hour(), dt.time().minute(), double(dt.time().second())};
                    const bool hasTime = v.typeId() == QMetaType::QDateTime && dt.time() != QTime(0, 0);
                    err = worksheet_write_datetime(ws, row, lxw_col_t(c), &x, hasTime ? dateTimeFormat : dateFormat);
                } else {
                    const QString text = cellText(v);
                    if (!text.isEmpty())
                        err = worksheet_write_string(ws, row, lxw_col_t(c), sheetText(text).constData(), nullptr);
                }
            }
        }
    }
    // The workbook is closed even after an error, because closing also frees it; the earlier error
    // is the one reported.
    const lxw_error closed = workbook_close(wb);
    if (err != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        QFile::remove(partName);
        return fail(error, QString::fromUtf8(lxw_strerror(err != LXW_NO_ERROR ? err : closed)));
    }
    // rename(2) replaces the old file in one step.
    if (std::rename(partUtf8.constData(), QFile::encodeName(target).constData()) != 0) {
        // On every failure path the part file is removed, so none is left beside the target.
        QFile::remove(partName);
        return fail(error, QStringLiteral("无法写入文件 %1").arg(target));
    }
    return true;
}

} // namespace DataExport
