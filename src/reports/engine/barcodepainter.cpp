#include "barcodepainter.h"

#include <QPainter>
#include <memory>

#include <zint.h>

namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

bool validEan13(const QString &digits)
{
    if (digits.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits[i].digitValue() * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10 == digits[12].digitValue();
}

bool allDigits(const QString &s)
{
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !s.isEmpty();
}

// Encodes with the given bar height (in X dimensions); null with `error` set on failure.
Symbol encode(const QString &data, const QString &symbology, bool showText, float height, QString *error)
{
    Symbol s(ZBarcode_Create());
    s->symbology = symbology == QLatin1String("ean13") ? BARCODE_EANX : BARCODE_CODE128;
    s->input_mode = UNICODE_MODE;
    s->show_hrt = showText ? 1 : 0;
    s->output_options = BARCODE_QUIET_ZONES;
    s->height = height;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char *>(utf8.constData()),
                                                     int(utf8.size()), 0);
    if (rc >= ZINT_ERROR || !s->vector) {
        *error = QString::fromLatin1(s->errtxt);
        return nullptr;
    }
    return s;
}

} // namespace

namespace Barcode {

QString resolve(const QString &symbology, const QString &data)
{
    if (symbology != QLatin1String("auto"))
        return symbology;
    const QString d = data.trimmed();
    if (allDigits(d) && (d.size() == 12 || validEan13(d)))
        return QStringLiteral("ean13");
    return QStringLiteral("code128");
}

QString paint(QPainter &painter, const QRectF &rect, const QString &data, const QString &symbology, bool showText,
              const QFont &font)
{
    const QString text = data.trimmed();
    if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return {};
    const QString kind = resolve(symbology, text);
    QString error;
    // zint's bar height and the drawing's height are linear: two encodings give the
    // height that fills the box at the width that fills it.
    Symbol a = encode(text, kind, showText, 50, &error);
    if (!a)
        return error;
    Symbol b = encode(text, kind, showText, 100, &error);
    if (!b)
        return error;
    const double scale = rect.width() / a->vector->width;
    const double slope = (b->vector->height - a->vector->height) / 50.0;
    double wanted = rect.height() / scale;
    double barHeight = slope > 0 ? 50 + (wanted - a->vector->height) / slope : 50;
    Symbol s;
    if (barHeight < 5) {
        barHeight = 5;
    }
    s = encode(text, kind, showText, float(barHeight), &error);
    if (!s)
        return error;
    const zint_vector *v = s->vector;
    const double k = qMin(rect.width() / v->width, rect.height() / v->height);
    const QPointF origin(rect.left() + (rect.width() - v->width * k) / 2, rect.top() + (rect.height() - v->height * k) / 2);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
        // colour 1-8 are zint's named colours; 8 is white (used for gaps in some symbologies).
        painter.setBrush(r->colour == 8 ? Qt::white : Qt::black);
        painter.drawRect(QRectF(origin.x() + r->x * k, origin.y() + r->y * k, r->width * k, r->height * k));
    }
    painter.setPen(Qt::black);
    for (const zint_vector_string *str = v->strings; str; str = str->next) {
        QFont f = font;
        const double pixels = str->fsize * k;
        f.setPointSizeF(qMax(1.0, pixels * 72.0 / painter.device()->logicalDpiY()));
        painter.setFont(f);
        const QString t = QString::fromUtf8(reinterpret_cast<const char *>(str->text), str->length);
        const double x = origin.x() + str->x * k;
        const double baseline = origin.y() + str->y * k;
        const double w = painter.fontMetrics().horizontalAdvance(t);
        double left = x - w / 2;
        if (str->halign == 1)
            left = x;
        else if (str->halign == 2)
            left = x - w;
        painter.drawText(QPointF(left, baseline), t);
    }
    painter.restore();
    return {};
}

} // namespace Barcode
