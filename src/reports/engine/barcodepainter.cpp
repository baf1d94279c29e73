#include "barcodepainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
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

// Encodes with the given bar height (in X dimensions) and the symbology's quiet
// zones; null with `error` set on failure.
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
    if (rc >= ZINT_ERROR || !s->vector || s->width <= 0) {
        if (error)
            *error = QString::fromLatin1(s->errtxt);
        return nullptr;
    }
    return s;
}

// Where the bars of an encoded symbol lie in zint's units.
struct Extent
{
    double left = 0;  // the first bar, after the left quiet zone
    double unit = 1;  // units per module
    double total = 0; // modules, quiet zones included
};

Extent extentOf(const zint_symbol &s)
{
    double left = s.vector->width, right = 0;
    for (const zint_vector_rect *r = s.vector->rectangles; r; r = r->next) {
        left = qMin<double>(left, r->x);
        right = qMax<double>(right, r->x + r->width);
    }
    Extent e;
    e.left = left;
    e.unit = right > left ? (right - left) / s.width : 1;
    e.total = s.vector->width / e.unit;
    return e;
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

int modules(const QString &data, const QString &symbology, QString *error)
{
    const QString text = data.trimmed();
    if (text.isEmpty())
        return 0;
    const Symbol s = encode(text, resolve(symbology, text), false, 50, error);
    return s ? int(std::lround(extentOf(*s).total)) : 0;
}

bool fits(const QString &data, const QString &symbology, double widthMm)
{
    if (data.trimmed().isEmpty())
        return true;
    const int n = modules(data, symbology);
    return n > 0 && n * MinModuleMm <= widthMm + 1e-6;
}

QString paint(QPainter &painter, const QRectF &rect, double dpi, const QString &data, const QString &symbology,
              bool showText, const QFont &font)
{
    const QString text = data.trimmed();
    if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return {};
    const QString kind = resolve(symbology, text);
    QString error;
    // The bars come from zint without its own readable text, whose size follows the
    // bar module; the text is set here in the template's font, the same for every
    // symbology, at the places zint gives for it (EAN-13's digit groups).
    Symbol bars = encode(text, kind, false, 50, &error);
    if (!bars)
        return error;
    Symbol words;
    if (showText) {
        words = encode(text, kind, true, 50, &error);
        if (!words)
            return error;
    }

    // The module: a whole number of printer dots, so that every bar is as wide as
    // the symbology means it to be; a bar of 1.6 dots prints as one or two and a
    // scanner reads the code wrongly or not at all.
    const Extent e = extentOf(*bars);
    const double bodyModules = bars->width;
    const double quietLeft = e.left / e.unit;
    const double quietRight = e.total - bodyModules - quietLeft;
    const double dot = dpi <= 400 ? 1.0 : dpi / ThermalDpi;
    double module = 0;
    bool onDots = true;
    if (const int dots = int(std::floor(rect.width() / (dot * e.total) + 1e-9)); dots >= 1)
        module = dots * dot;
    else if (const int bare = int(std::floor(rect.width() / (dot * bodyModules) + 1e-9)); bare >= 1)
        module = bare * dot; // the quiet zones left to the label's white margin
    else {
        module = rect.width() / bodyModules;
        onDots = false;
    }
    // Centred in the box, but never so that a quiet zone it has room for is cut
    // (EAN-13's are 11 and 7 modules).
    double barsLeft = rect.center().x() - bodyModules * module / 2;
    if (e.total * module <= rect.width() + 1e-6) {
        barsLeft = qMin(barsLeft, rect.right() - (bodyModules + quietRight) * module);
        barsLeft = qMax(barsLeft, rect.left() + quietLeft * module);
    }
    if (onDots)
        barsLeft = std::round(barsLeft / dot) * dot;
    auto xOf = [&](double units, double left) { return barsLeft + (units - left) / e.unit * module; };

    QFont f = font;
    QFontMetricsF fm(f, painter.device());
    double textHeight = 0;
    double wordsLeft = 0;
    if (words) {
        wordsLeft = extentOf(*words).left;
        // Readable text wider than its room is set smaller rather than run over:
        // Code 128's under the whole box, EAN-13's digit groups between the
        // guard bars (nine tenths of the distance between the groups' centres).
        QList<double> centres;
        for (const zint_vector_string *str = words->vector->strings; str; str = str->next) {
            if (str->length > 1 && str->halign == 0)
                centres << xOf(str->x, wordsLeft);
        }
        double groupRoom = rect.width();
        for (int i = 1; i < centres.size(); ++i)
            groupRoom = qMin(groupRoom, 0.9 * qAbs(centres[i] - centres[i - 1]));
        double factor = 1;
        for (const zint_vector_string *str = words->vector->strings; str; str = str->next) {
            const QString t = QString::fromUtf8(reinterpret_cast<const char *>(str->text), str->length);
            const double room = str->length > 1 ? groupRoom : rect.width();
            const double w = fm.horizontalAdvance(t);
            if (w > room)
                factor = qMin(factor, room / w);
        }
        if (factor < 1) {
            f.setPointSizeF(f.pointSizeF() * factor * 0.98);
            fm = QFontMetricsF(f, painter.device());
        }
        textHeight = fm.ascent() + fm.descent() * 0.5;
    }
    // Bars keep at least half the box; a bigger text size than that leaves no code to scan.
    const double gap = words ? fm.descent() * 0.5 : 0;
    const double barsHeight = qMax(rect.height() / 2, rect.height() - textHeight - gap);
    const zint_vector *v = bars->vector;
    const double ky = barsHeight / v->height;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
        // colour 1-8 are zint's named colours; 8 is white (used for gaps in some symbologies).
        painter.setBrush(r->colour == 8 ? Qt::white : Qt::black);
        painter.drawRect(QRectF(xOf(r->x, e.left), rect.top() + r->y * ky, r->width / e.unit * module, r->height * ky));
    }
    if (words) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::black);
        painter.setFont(f);
        const double baseline = qMin(rect.bottom() - fm.descent() * 0.5, rect.top() + barsHeight + gap + fm.ascent());
        for (const zint_vector_string *str = words->vector->strings; str; str = str->next) {
            const QString t = QString::fromUtf8(reinterpret_cast<const char *>(str->text), str->length);
            const double x = xOf(str->x, wordsLeft);
            const double w = fm.horizontalAdvance(t);
            double left = x - w / 2;
            if (str->halign == 1)
                left = x;
            else if (str->halign == 2)
                left = x - w;
            // Text wider than narrow bars stays in the box.
            left = qBound(rect.left(), left, qMax(rect.left(), rect.right() - w));
            painter.drawText(QPointF(left, baseline), t);
        }
    }
    painter.restore();
    return {};
}

} // namespace Barcode
