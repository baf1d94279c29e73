#pragma once

#include "reportdataset.h"

#include <QList>
#include <QString>

// Exports of the data bound to a report (the preview's spreadsheet and text exports).
// Files are written beside the target and moved into place when complete; callers
// ask before they name an existing file.
namespace DataExport {

// Column names as the first row, then the rows; fields separated by ",", quoted when
// they hold a comma, a quote or a line break. UTF-8 with a byte-order mark, which
// spreadsheet programs need to read Chinese text.
bool writeCsv(const ReportDataset &data, const QString &fileName, QString *error = nullptr);

// One sheet per dataset, named after it; figures as numbers, dates as dates.
bool writeXlsx(const QList<ReportDataset> &data, const QString &fileName, QString *error = nullptr);

// The text of one value as the exports write it.
QString cellText(const QVariant &value);

} // namespace DataExport
