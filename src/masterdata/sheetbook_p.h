#pragma once

#include "sheetbook.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

// What the readers of the single formats share: a sheet as loose cells, turned
// into a SheetTable by one routine so every format gets the same headings and rows.
namespace SheetBookDetail {

// Cells by 0-based row, then 0-based column; only cells that hold something.
struct RawSheet
{
    QString name;
    std::map<int, std::map<int, QVariant>> cells;
    qint64 count = 0;

    void set(int row, int col, QVariant value);
};

// The file name the messages show.
QString displayName(const QString &path);

QString damaged(const QString &path);
QString passwordProtected(const QString &path);
QString tooManyCells(const QString &path);

// Headings, padded rows and row numbers out of the loose cells. Throws LtError
// when the table would be larger than MaxCells.
SheetTable buildTable(const QString &path, const RawSheet &raw);

// "A", "B", …, "Z", "AA", … of a 0-based column.
QString columnLetters(int col);

// Runs `read` in a child process, so a parser that aborts or crashes on a damaged
// file (Debian's liborcus keeps its assertions) costs only a message: `failure`.
QList<SheetTable> readIsolated(
    const QString &path, const QString &failure, const std::function<QList<SheetTable>()> &read);

QList<SheetTable> readXls(const QString &path);
QList<SheetTable> readOrcus(const QString &path, const QByteArray &bytes, bool ods);
QList<SheetTable> readCsv(const QString &path, const QByteArray &bytes);

// Text handed over by liborcus, which speaks UTF-8.
inline QString utf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// 0-based row and column of an A1 reference ("B7", "$B$7", "Sheet1!B7"); throws
// std::invalid_argument on anything else.
std::pair<int, int> cellAddress(std::string_view ref);

// The inline-string cells (row, column, text) of each sheet of an .xlsx, by sheet
// name; sheets without any are absent. Throws what liborcus's zip and XML readers throw.
using InlineCellsBySheet = std::map<QString, std::vector<std::tuple<int, int, QString>>>;
InlineCellsBySheet inlineStrings(const QByteArray &bytes);

} // namespace SheetBookDetail
