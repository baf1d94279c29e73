#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Barcodes of labels and receipts, drawn from zint's vector output so that
// they stay sharp on every device.
namespace Barcode {

// Label printers print in dots of 1/203 inch. A bar of one dot is too thin for
// the handheld scanners of a shop: the narrowest bar (the module) is two dots.
constexpr double ThermalDpi = 203;
constexpr double MinModuleMm = 2 * 25.4 / ThermalDpi; // 0.2502 mm

// The symbology used for `data`: "code128", "ean13", or for "auto" EAN-13 when the
// data is a valid EAN-13 (or 12 digits to complete), Code 128 otherwise.
QString resolve(const QString &symbology, const QString &data);

// The width of the symbol in modules: its bars and the quiet zones the symbology
// asks for on both sides (Code 128 10 each, EAN-13 11 and 7). 0 with `error` set
// when the data cannot be encoded; empty data is 0 without an error.
int modules(const QString &data, const QString &symbology, QString *error = nullptr);

// Whether the symbol fits a box `widthMm` wide with modules of at least MinModuleMm.
// Data that cannot be encoded does not fit; empty data (nothing printed) does.
bool fits(const QString &data, const QString &symbology, double widthMm);

// Draws the barcode in `rect` (device pixels, `dpi` of them to the inch), the
// readable text under it in `font`. The module is a whole number of printer dots:
// the device's own on a printer or picture up to 400 dpi, 1/203 inch on a finer one
// (a PDF most likely goes to a label printer), the widest that fits with the quiet
// zones; the bars are centred on the box and start on a dot. A symbol too long for
// that is drawn without quiet zones, and one too long even then is squeezed into
// the box. Returns the reason when the data cannot be encoded; empty data draws nothing.
QString paint(QPainter &painter, const QRectF &rect, double dpi, const QString &data, const QString &symbology,
              bool showText, const QFont &font);

} // namespace Barcode
