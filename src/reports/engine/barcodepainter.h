#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Barcodes of labels and receipts, drawn from zint's vector output so that
// they stay sharp on every device.
namespace Barcode {

// The symbology used for `data`: "code128", "ean13", or for "auto" EAN-13 when the
// data is a valid EAN-13 (or 12 digits to complete), Code 128 otherwise.
QString resolve(const QString &symbology, const QString &data);

// Draws the barcode to fill `rect` (device pixels), the readable text under it
// in `font`. Returns the reason when the data cannot be encoded; empty data draws nothing.
QString paint(QPainter &painter, const QRectF &rect, const QString &data, const QString &symbology, bool showText,
              const QFont &font);

} // namespace Barcode
