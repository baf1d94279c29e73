#pragma once

#include "gridcolumn.h"
#include "money.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariantList>
#include <functional>

class ListModel;

// Writing a list to an .xlsx file: the captions as the first row, one row per record
// with figures as numbers and dates as dates, then the footer line when the list sums.
namespace XlsxExport {

// The name the file is written under: ".xlsx" appended unless the name already ends so.
QString withExtension(const QString &fileName);

// Feeds one record per call into `row` (values in column order); false after the last.
using RowSource = std::function<bool(QVariantList &row)>;

// Writes the sheet to a temporary file beside the target and moves it into place only
// when it is complete; an existing file is never replaced. False with `error` set
// on any failure, and nothing is left behind.
bool write(const QString &fileName, const QString &sheetName, const GridColumns &columns, const DisplayMasks &masks,
    const RowSource &rows, const QMap<QString, Money> &footer, QString *error = nullptr);

// Every row of the model's filter in its current order, read afresh from the database
// (not only the rows the grid has fetched), for the columns given in the order given.
bool writeList(const QString &fileName, const QString &sheetName, const ListModel &model, const GridColumns &shown,
    QString *error = nullptr);

// A name Excel accepts for a sheet: no []:*?/\, at most 31 characters, never blank.
QString sheetName(const QString &caption);

} // namespace XlsxExport

// The export command of every list page, with its questions and messages.
namespace ExcelExport {

inline const QString DialogTitle = QStringLiteral("翎拓软件数据导出程序");
inline const QString Filter = QStringLiteral("Excel文件类型 (*.xlsx)");
inline const QString NoData = QStringLiteral("没有数据可导出。");
inline const QString FileExists = QStringLiteral("文件已经存在，请输入其它的文件名。");
inline const QString Failed = QStringLiteral("导出文件失败，请您重新试一下次。");
inline const QString AskOpen = QStringLiteral("文件已经成功导出，是否现在打开该文件？");

// The name the save dialog offers: the page's caption and the day, in `folder`
// ("商品资料管理_20261213.xlsx"); characters a file name cannot hold are left out.
QString suggestedName(const QString &folder, const QString &caption, const QDate &date);

// Asks for a file name (offering `suggested`), refuses an existing file (the name as
// typed or with ".xlsx"), writes through `write` and offers to open the result through
// `openFile`. Returns the file written, empty when nothing was.
QString run(bool hasData, const std::function<bool(const QString &file)> &write,
    const std::function<void(const QString &file)> &openFile, const QString &suggested = {});

} // namespace ExcelExport
