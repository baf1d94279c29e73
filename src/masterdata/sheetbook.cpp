/*
 * Opens a workbook file and turns each sheet's loose cells into a rectangular table. open checks
 * the path, kind and size. It then gives the bytes to the CSV reader in this process, or to the
 * xls, xlsx and ods readers through readIsolated. Each reader fills a RawSheet and calls
 * buildTable, which picks the width, names the columns from the first row and pads every later
 * row. The messages for damaged, protected or oversized files are built here so all readers share
 * them.
 */
#include "sheetbook.h"

#include "lterror.h"
#include "sheetbook_p.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace SheetBookDetail {

void RawSheet::set(int row, int col, QVariant value)
{
    // An empty text is an empty cell, so it neither makes a column nor keeps a row.
    if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return;
    // Keeps the first value given for a position, since emplace does not overwrite, and counts
    // each newly filled position once; the CSV reader compares that count against MaxCells.
    auto &line = cells[row];
    if (line.emplace(col, std::move(value)).second)
        ++count;
}

QString displayName(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString damaged(const QString &path)
{
    if (path.endsWith(QLatin1String(".ods"), Qt::CaseInsensitive))
        return QStringLiteral("文件“%1”不是有效的ODS文件或已损坏。").arg(displayName(path));
    return QStringLiteral("文件“%1”不是有效的EXCEL文件或已损坏。").arg(displayName(path));
}

QString passwordProtected(const QString &path)
{
    return QStringLiteral("文件“%1”设有密码保护，无法读取。请在EXCEL中取消密码，保存后再导入。").arg(displayName(path));
}

QString tooManyCells(const QString &path)
{
    // The limit is shown in units of ten thousand: MaxCells of 2,000,000 prints as 200.
    return QStringLiteral("文件“%1”的单元格太多（超过%2万个），请分成几个文件导入。")
        .arg(displayName(path))
        .arg(SheetBook::MaxCells / 10000);
}

QString columnLetters(int col)
{
    QString letters;
    // Bijective base 26: col 0 gives n=1 and "A"; col 27 gives n=28, so 'B' first, then n=1 puts
    // 'A' in front, giving "AB".
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

namespace {

QString headingText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        // Fifteen significant digits drop a trailing ".0", so a numeric heading 2024 reads "2024".
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString().trimmed();
    }
}

} // namespace

SheetTable buildTable(const QString &path, const RawSheet &raw)
{
    SheetTable t;
    t.name = raw.name;

    // A filled cell right of the last heading still gets a column (named by its
    // letters), so nothing the user typed is dropped without a word.
    int width = 0;
    int lastRow = 0;
    for (const auto &[row, line] : raw.cells) {
        if (line.empty())
            continue;
        // A row's map is ordered by column, so rbegin holds its highest column index.
        width = std::max(width, line.rbegin()->first + 1);
        lastRow = std::max(lastRow, row);
    }
    if (width == 0)
        return t;
    // The check uses the padded rectangle, not the filled count. A single cell at row index 1999
    // and column index 999 gives 1000 × 2000 = 2,000,000, still allowed; one column further is
    // rejected.
    if (qint64(width) * (lastRow + 1) > SheetBook::MaxCells)
        throw LtError(tooManyCells(path));

    const auto head = raw.cells.find(0);
    QSet<QString> used;
    for (int c = 0; c < width; ++c) {
        QString h;
        if (head != raw.cells.end()) {
            const auto cell = head->second.find(c);
            if (cell != head->second.end())
                h = headingText(cell->second);
        }
        if (h.isEmpty())
            h = QStringLiteral("列") + columnLetters(c);
        QString name = h;
        // A repeated heading takes the first free suffix: a third "名称" becomes "名称(3)".
        for (int n = 2; used.contains(name); ++n)
            name = QStringLiteral("%1(%2)").arg(h).arg(n);
        used.insert(name);
        t.columns << name;
    }

    // Row 0 is the heading row, so data starts at 1 and its number in the sheet is r + 1. An empty
    // row inside stays as a list of invalid values.
    for (int r = 1; r <= lastRow; ++r) {
        QVariantList values(width);
        const auto line = raw.cells.find(r);
        if (line != raw.cells.end())
            for (const auto &[c, v] : line->second)
                values[c] = v;
        t.rows << values;
        t.rowNumbers << r + 1;
    }
    return t;
}

} // namespace SheetBookDetail

using namespace SheetBookDetail;

SheetBook SheetBook::open(const QString &path)
{
    const QFileInfo info(path);
    const QString name = displayName(path);
    if (!info.exists())
        throw LtError(QStringLiteral("文件“%1”不存在。").arg(path));
    if (!info.isFile())
        throw LtError(QStringLiteral("“%1”不是文件。").arg(path));
    const QString ext = info.suffix().toLower();
    if (ext != u"xls" && ext != u"xlsx" && ext != u"ods" && ext != u"csv")
        throw LtError(
            QStringLiteral("无法导入文件“%1”：只能读取EXCEL文件（.xls、.xlsx）、ODS文件（.ods）和CSV文件（.csv）。")
                .arg(name));
    if (info.size() > MaxFileBytes)
        throw LtError(
            QStringLiteral("文件“%1”太大（超过%2MB），无法导入。").arg(name).arg(MaxFileBytes / (1024 * 1024)));

    SheetBook book;
    book.m_path = path;
    if (ext == u"xls") {
        book.m_sheets = readIsolated(path, damaged(path), [&] { return readXls(path); });
    } else {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw LtError(QStringLiteral("无法读取文件“%1”：%2").arg(name, f.errorString()));
        // Reading one byte past the limit catches a file that grew after the size check above.
        const QByteArray bytes = f.read(MaxFileBytes + 1);
        if (bytes.size() > MaxFileBytes)
            throw LtError(
                QStringLiteral("文件“%1”太大（超过%2MB），无法导入。").arg(name).arg(MaxFileBytes / (1024 * 1024)));
        // CSV is parsed in this process; xlsx and ods go through readIsolated with the
        // damaged-file message as their failure text.
        if (ext == u"csv")
            book.m_sheets = readCsv(path, bytes);
        else
            book.m_sheets = readIsolated(path, damaged(path), [&] { return readOrcus(path, bytes, ext == u"ods"); });
    }
    if (book.m_sheets.isEmpty())
        throw LtError(QStringLiteral("文件“%1”中没有工作表。").arg(name));
    return book;
}

QStringList SheetBook::sheetNames() const
{
    QStringList names;
    for (const SheetTable &s : m_sheets)
        names << s.name;
    return names;
}

const SheetTable &SheetBook::sheet(const QString &name) const
{
    for (const SheetTable &s : m_sheets)
        if (s.name == name)
            return s;
    throw LtError(QStringLiteral("工作表“%1”不存在。").arg(name));
}

QString SheetBook::fileFilter()
{
    return QStringLiteral("EXCEL文件 (*.xls *.xlsx *.ods *.csv)");
}
