#pragma once

#include "reportdataset.h"
#include "reportlayout.h"

#include <QList>
#include <QString>
#include <QStringList>

// The exports the preview offers: the bound data as a spreadsheet or as
// comma-separated text, the pages as PDF or pictures.
namespace ReportExport {

enum class Format { Xlsx, Pdf, Jpeg, Png, Csv };

QString caption(Format format); // menu text
QString filter(Format format);  // save dialog filter
QString suffix(Format format);  // "xlsx"

// The name with the format's suffix added when it has none of its own.
QString withSuffix(const QString &fileName, Format format);
// Every file an export to `fileName` writes (pictures: one per page).
QStringList targets(Format format, const QString &fileName, int pageCount);

// Writes without asking. `data`: the datasets bound to the report, lines first.
bool write(Format format, const QString &fileName, const PreparedReport &report, const QList<ReportDataset> &data,
           QString *error = nullptr);

// Asks for the file, asks before replacing a file, writes and reports.
// Returns the file name written, empty when nothing was.
QString run(Format format, const PreparedReport &report, const QList<ReportDataset> &data, const QString &dir);

} // namespace ReportExport
