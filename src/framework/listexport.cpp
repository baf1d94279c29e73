/*
 * Writes list rows to an .xlsx workbook through libxlsxwriter and drives the export command around
 * it. write builds the sheet in a hidden part file next to the target in constant-memory mode:
 * captions first, then rows pulled one at a time from a RowSource, then the footer. Only after the
 * workbook closes cleanly does it give the file normal permissions and rename it onto the target,
 * and a Cleanup guard removes the part file on every earlier return. writeList feeds write from a
 * fresh query over the model's filter, and ExcelExport::run asks for the file name, refuses names
 * already taken and reports the outcome.
 */
#include "listexport.h"

#include "listmodel.h"
#include "sql.h"
#include "userdialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <xlsxwriter.h>

namespace {

// Excel's limit for one cell's text.
constexpr int MaxCellText = 32767;

QByteArray cellText(const QString &text)
{
    // The limit is counted in QString units before the UTF-8 encoding; each control character
    // becomes one space, so the length stays the same.
    QString t = text.left(MaxCellText);
    // Control characters other than tab and line breaks are not allowed in the sheet's XML.
    for (QChar &c : t) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return t.toUtf8();
}

// Excel's own number format syntax is the same as the masks' ("0.00", "#,##0.00").
class Formats
{
public:
    explicit Formats(lxw_workbook *wb, const DisplayMasks &masks)
        : m_wb(wb)
        , m_masks(masks)
    {
        // All formats are added to the workbook, which owns them; they are used until
        // workbook_close.
        m_header = workbook_add_format(wb);
        format_set_bold(m_header);
        format_set_align(m_header, LXW_ALIGN_CENTER);
        m_date = numberFormat("yyyy-mm-dd");
        m_dateTime = numberFormat("yyyy-mm-dd hh:mm:ss");
    }
    lxw_format *header() const { return m_header; }
    // Returns nullptr for Text and Bool, which writes those cells with the default format.
    lxw_format *forColumn(const GridColumn &c)
    {
        switch (c.kind) {
        case ColumnKind::Date:
            return m_date;
        case ColumnKind::DateTime:
            return m_dateTime;
        default:
            break;
        }
        const QString mask = m_masks.maskFor(c.kind);
        if (mask.isEmpty())
            return nullptr;
        // One format per distinct mask text: when money and price share a mask they reuse one
        // lxw_format instead of adding a duplicate to the workbook.
        auto it = m_numbers.find(mask);
        if (it == m_numbers.end())
            it = m_numbers.insert(mask, numberFormat(mask.toUtf8().constData()));
        return *it;
    }

private:
    lxw_format *numberFormat(const char *text)
    {
        lxw_format *f = workbook_add_format(m_wb);
        format_set_num_format(f, text);
        return f;
    }
    lxw_workbook *m_wb;
    DisplayMasks m_masks;
    lxw_format *m_header = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
    QMap<QString, lxw_format *> m_numbers;
};

lxw_error writeCell(
    lxw_worksheet *ws, lxw_row_t row, lxw_col_t col, const GridColumn &c, const QVariant &value, lxw_format *format)
{
    // Null values leave the cell unwritten rather than writing a zero or an empty string.
    if (value.isNull() || !value.isValid())
        return LXW_NO_ERROR;
    switch (c.kind) {
    case ColumnKind::Integer:
    case ColumnKind::Money:
    case ColumnKind::Price:
    case ColumnKind::Count:
        // Written as a double so the sheet can calculate with it, while the number format decides
        // the decimals shown.
        return worksheet_write_number(ws, row, col, Money::fromVariant(value).toDouble(), format);
    case ColumnKind::Date:
    case ColumnKind::DateTime: {
        const QDateTime dt = Sql::toDateTime(value);
        // Excel has no dates before 1900; such a value is kept as the text stored.
        if (!dt.isValid() || dt.date().year() < 1900)
            return worksheet_write_string(ws, row, col, cellText(value.toString()).constData(), nullptr);
        // A Date column keeps the time at zero even when the stored value carries a time, so only
        // the day shows.
        lxw_datetime d { dt.date().year(), dt.date().month(), dt.date().day(), 0, 0, 0 };
        if (c.kind == ColumnKind::DateTime) {
            d.hour = dt.time().hour();
            d.min = dt.time().minute();
            d.sec = dt.time().second();
        }
        return worksheet_write_datetime(ws, row, col, &d, format);
    }
    case ColumnKind::Bool:
        return worksheet_write_string(
            ws, row, col, cellText(GridValues::boolText(Sql::toBool(value))).constData(), nullptr);
    case ColumnKind::Text:
        break;
    }
    const QString text = value.toString();
    // An empty text leaves the cell blank instead of writing an empty string cell.
    if (text.isEmpty())
        return LXW_NO_ERROR;
    return worksheet_write_string(ws, row, col, cellText(text).constData(), nullptr);
}

QString errorText(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

} // namespace

namespace XlsxExport {

QString withExtension(const QString &fileName)
{
    // Example: "list.XLSX" is kept as it is, while "list.xls" becomes "list.xls.xlsx".
    if (fileName.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return fileName;
    return fileName + QStringLiteral(".xlsx");
}

QString sheetName(const QString &caption)
{
    QString name;
    for (const QChar c : caption) {
        // These characters are dropped, not replaced.
        if (!QStringLiteral("[]:*?/\\").contains(c))
            name += c;
    }
    name = name.trimmed();
    // Leading apostrophes go before the cut to 31 characters and trailing ones after it, so the
    // cut cannot leave one at the end.
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    name = name.left(31);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

bool write(const QString &fileName, const QString &sheet, const GridColumns &columns, const DisplayMasks &masks,
    const RowSource &rows, const QMap<QString, Money> &footer, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QString target = QFileInfo(fileName).absoluteFilePath();
    // Checked first, so nothing is built for a name already taken; the rename checks again at the
    // end.
    if (QFileInfo::exists(target))
        return fail(ExcelExport::FileExists);

    // The sheet is built beside the target, so that the final step is a rename on one file system.
    QString partName;
    {
        // The name starts with a dot inside the target's folder. With auto-remove off, closing the
        // QTemporaryFile at the end of the block keeps the empty file, whose name the workbook is
        // then written under.
        QTemporaryFile part(QFileInfo(target).absolutePath() + QStringLiteral("/.ltsale-export-XXXXXX.part"));
        if (!part.open())
            return fail(part.errorString());
        part.setAutoRemove(false);
        partName = part.fileName();
    }
    // Removes the part file on every return until its name is cleared after the rename.
    struct Cleanup
    {
        QString name;
        ~Cleanup()
        {
            if (!name.isEmpty())
                QFile::remove(name);
        }
    } cleanup { partName };

    lxw_workbook_options options {};
    // In constant-memory mode rows must be written in increasing order, which the loops below
    // keep; tmpDir stays alive until the function returns, since options.tmpdir points into it.
    options.constant_memory = LXW_TRUE;
    const QByteArray tmpDir = QDir::tempPath().toUtf8();
    options.tmpdir = const_cast<char *>(tmpDir.constData());
    const QByteArray partUtf8 = QFile::encodeName(partName);
    lxw_workbook *wb = workbook_new_opt(partUtf8.constData(), &options);
    if (!wb)
        return fail(QStringLiteral("无法建立文件"));
    Formats formats(wb, masks);
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetName(sheet).toUtf8().constData());
    if (!ws) {
        // The workbook is closed to release it; the part file is then removed by the cleanup
        // guard.
        workbook_close(wb);
        return fail(QStringLiteral("无法建立工作表"));
    }

    lxw_error err = LXW_NO_ERROR;
    for (int c = 0; c < columns.size() && err == LXW_NO_ERROR; ++c) {
        // Grid widths are pixels; a spreadsheet character is about seven of them.
        err = worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max(columns[c].width, 20) / 7.0, nullptr);
    }
    for (int c = 0; c < columns.size() && err == LXW_NO_ERROR; ++c)
        err = worksheet_write_string(ws, 0, lxw_col_t(c), cellText(columns[c].caption).constData(), formats.header());

    // One format per column, looked up before the rows, so cellFormats[c] lines up with
    // columns[c].
    QList<lxw_format *> cellFormats;
    bool sums = false;
    for (const GridColumn &c : columns) {
        cellFormats << formats.forColumn(c);
        sums = sums || c.summed;
    }

    lxw_row_t row = 1;
    QVariantList values;
    // err is checked before the next row is pulled, so a failed write stops reading the source.
    while (err == LXW_NO_ERROR && rows(values)) {
        for (int c = 0; c < columns.size() && err == LXW_NO_ERROR; ++c)
            err = writeCell(ws, row, lxw_col_t(c), columns[c], values.value(c), cellFormats[c]);
        ++row;
        values.clear();
    }
    // The footer goes on the row after the last record; with no records it sits directly under the
    // captions.
    if (err == LXW_NO_ERROR && sums && !columns.isEmpty()) {
        for (int c = 0; c < columns.size() && err == LXW_NO_ERROR; ++c) {
            if (columns[c].summed)
                err = worksheet_write_number(
                    ws, row, lxw_col_t(c), footer.value(columns[c].field).toDouble(), cellFormats[c]);
        }
        // The first column's footer reads "合计", as the grid shows it.
        if (err == LXW_NO_ERROR)
            err = worksheet_write_string(ws, row, 0, cellText(QStringLiteral("合计")).constData(), formats.header());
    }
    // The workbook is closed even after a write error so that it is released; the write error is
    // reported ahead of any close error.
    const lxw_error closed = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        return fail(errorText(err));
    if (closed != LXW_NO_ERROR)
        return fail(errorText(closed));
    // The part file was made readable by its owner only; the workbook gets the
    // permissions of any new file (0666 less the umask), to be shared as usual.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::chmod(QFile::encodeName(partName).constData(), 0666 & ~mask) != 0)
        return fail(QStringLiteral("无法设置文件权限"));
    // rename() never replaces an existing file, even one that appeared meanwhile.
    if (!QFile::rename(partName, target))
        return fail(QFileInfo::exists(target) ? ExcelExport::FileExists : QStringLiteral("无法写入文件"));
    // Clearing the name keeps the finished file from the cleanup destructor.
    cleanup.name.clear();
    return true;
}

bool writeList(
    const QString &fileName, const QString &sheet, const ListModel &model, const GridColumns &shown, QString *error)
{
    const QStringList fields = model.fields();
    QList<int> source;
    for (const GridColumn &c : shown)
        source << int(fields.indexOf(c.field));
    try {
        // Runs the model's own SQL with its bound values again, so the file holds every row even
        // when the grid has fetched only part of them; the lambda captures q by reference, which
        // holds because write runs inside this scope.
        QSqlQuery q = Sql::exec(model.database(), model.rowsSql(), model.listQuery().values());
        const RowSource rows = [&](QVariantList &values) {
            if (!q.next())
                return false;
            for (int i : source)
                values << (i >= 0 ? q.value(i) : QVariant());
            return true;
        };
        return write(fileName, sheet, shown, model.masks(), rows, model.sums(), error);
    } catch (const LtError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

} // namespace XlsxExport

namespace ExcelExport {

QString suggestedName(const QString &folder, const QString &caption, const QDate &date)
{
    QString base;
    for (const QChar c : caption.trimmed()) {
        // Characters no file system takes, or that would make a path of the name.
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            continue;
        base += c;
    }
    // Leading dots are removed so the name can neither start a hidden file nor read as "..".
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    if (base.isEmpty())
        base = QStringLiteral("导出数据");
    // Example: caption " A/B " in folder "/x" gives "/x/AB_" followed by the day as yyyyMMdd and
    // ".xlsx".
    const QString name = base + QLatin1Char('_') + date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".xlsx");
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

QString run(bool hasData, const std::function<bool(const QString &file)> &write,
    const std::function<void(const QString &file)> &openFile, const QString &suggested)
{
    if (!hasData) {
        ShowWarning(NoData);
        return {};
    }
    const std::optional<QString> chosen = userDialogs().saveFileName(DialogTitle, suggested, Filter);
    // Cancelling or entering a blank name returns empty with no message.
    if (!chosen || chosen->trimmed().isEmpty())
        return {};
    const QString file = XlsxExport::withExtension(*chosen);
    // Both forms are checked: typing "a" when "a" exists is refused even though "a.xlsx" would be
    // written.
    if (QFileInfo::exists(*chosen) || QFileInfo::exists(file)) {
        ShowWarning(FileExists);
        return {};
    }
    if (!write(file)) {
        // The detail of the failure is not shown; the user sees only the general Failed message.
        ShowError(Failed);
        return {};
    }
    // The question is asked even when openFile is empty; the file is returned either way.
    if (AskYesNo(AskOpen) && openFile)
        openFile(file);
    return file;
}

} // namespace ExcelExport
