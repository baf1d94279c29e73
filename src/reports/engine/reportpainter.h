#pragma once

#include "reportlayout.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QPainter;
class QPagedPaintDevice;

// The one renderer of prepared pages: preview, printer, PDF and page images all
// come through paintPage.
namespace ReportPainter {

// Paints a page with its top-left corner at the painter's origin, `dpi` device
// pixels per inch. Barcodes that cannot be encoded show their reason in red.
void paintPage(QPainter &painter, const PreparedPage &page, double dpiX, double dpiY);

// The font of `f` (at `size` points when given) for text painted at `dpiY`.
QFont deviceFont(ReportFont f, QPainter &painter, double dpiY, double size = 0);

// Every page onto a paged device (a printer, a PDF writer): each page gets its own
// paper size, without margins. False with `error` on failure.
bool paintAll(QPagedPaintDevice &device, const PreparedReport &report, QString *error = nullptr,
              int fromPage = 1, int toPage = 0);

// Writers replace `fileName` only once the new file is complete. Callers ask before
// they name an existing file.
bool writePdf(const PreparedReport &report, const QString &fileName, QString *error = nullptr);
QImage pageImage(const PreparedPage &page, int dpi);
// One file for a one-page report; "name_1.png", "name_2.png", … otherwise.
QStringList imageFileNames(const QString &fileName, int pageCount);
bool writeImages(const PreparedReport &report, const QString &fileName, const char *format, int dpi,
                 QString *error = nullptr);

} // namespace ReportPainter
