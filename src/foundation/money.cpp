/*
 * Implements Money's conversions and arithmetic on a 64-bit count of ten-thousandths. Parsing
 * centres on fromString, and fromDouble and fromVariant pass values to it or straight to
 * fromUnits. Text output goes through rounded and then toFixed. Arithmetic works in 128-bit
 * intermediates and passes each result through checked, so overflow throws MoneyRangeError instead
 * of wrapping.
 */
#include "money.h"

#include <QLocale>

#include <cmath>
#include <cstdint>

namespace {

std::int64_t checked(__int128 units)
{
    // The range is symmetric: INT64_MIN is refused, so negating any value that is held always
    // fits.
    if (units > INT64_MAX || units < -INT64_MAX)
        throw MoneyRangeError();
    return std::int64_t(units);
}

__int128 roundDiv128(__int128 num, __int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0)
        r = -r;
    // Half away from zero: 15/10 gives 2 and -15/10 gives -2, because a remainder of at least half
    // the divisor moves the truncated quotient one step away from zero.
    if (2 * r >= den)
        q += num < 0 ? -1 : 1;
    return q;
}

std::int64_t roundDiv(__int128 num, __int128 den)
{
    return checked(roundDiv128(num, den));
}

} // namespace

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return {};
    // The shortest decimal text of a double is the value the user typed or the
    // database stored; rounding that text avoids 1.005 turning into 1.00499...
    // Fifteen digits hold four decimals up to 11 integer digits. Beyond, SQLite's
    // REAL still tells every four-decimal value apart up to 2^39 (549,755,813,888):
    // its shortest exact text gives the stored amount back.
    const bool wide = std::fabs(value) >= 1e11;
    bool ok = false;
    Money m = fromString(wide ? QString::number(value, 'f', QLocale::FloatingPointShortest)
                              : QString::number(value, 'g', 15),
        &ok);
    if (ok)
        return m;
    // Reached when the text parse refuses the value, for example a magnitude above 9e14; the
    // double is then rounded straight to units.
    const double units = std::round(value * Scale);
    // 2^63 is exactly representable; anything at or beyond it cannot be held.
    if (!(std::fabs(units) < 9223372036854775807.0))
        throw MoneyRangeError();
    return fromUnits(checked(__int128(units)));
}

Money Money::fromString(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    if (ok)
        *ok = false;
    if (t.isEmpty())
        return {};
    // Exponent forms come from double formatting; route them through the double path.
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        bool dok = false;
        const double d = t.toDouble(&dok);
        // Magnitudes above 9e14 are refused, so d * Scale stays within the 64-bit range.
        if (!dok || !std::isfinite(d) || std::fabs(d) > 9e14)
            return {};
        if (ok)
            *ok = true;
        return fromUnits(std::int64_t(std::llround(d * Scale)));
    }
    int i = 0;
    bool negative = false;
    if (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    __int128 whole = 0;
    int digits = 0;
    for (; i < t.size() && t[i].isDigit(); ++i, ++digits) {
        whole = whole * 10 + (t[i].unicode() - '0');
        // The 9e14 bound keeps whole * Scale below 2^63, so the final cast to 64 bits cannot
        // overflow.
        if (whole > 900000000000000LL)
            return {};
    }
    __int128 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        for (; i < t.size() && t[i].isDigit(); ++i, ++fracDigits) {
            // Four decimals are kept and the fifth decides rounding; later digits are ignored.
            // Example: "12.34567" keeps 3456 and sets roundUp, giving 123457 units, and
            // "1.00004999" gives 10000.
            if (fracDigits < 4)
                frac = frac * 10 + (t[i].unicode() - '0');
            else if (fracDigits == 4)
                roundUp = t[i].unicode() >= '5';
        }
    }
    // Any trailing character, or text with no digits at all such as "-" or ".", makes the whole
    // text invalid.
    if (i != t.size() || digits + fracDigits == 0)
        return {};
    // Pads a short fraction: ".5" collects 5, which becomes 5000.
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    // The rounding unit is added before the sign, so negative text also rounds away from zero.
    __int128 units = whole * Scale + frac + (roundUp ? 1 : 0);
    if (ok)
        *ok = true;
    return fromUnits(std::int64_t(negative ? -units : units));
}

Money Money::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Whole-number types count as whole amounts, so an int 3 becomes 30000 units.
        return fromUnits(value.toLongLong() * Scale);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default:
        // A stored Money is returned as it is. Other types, such as text, go through fromString,
        // and invalid text gives 0.
        if (value.canConvert<Money>() && value.userType() == qMetaTypeId<Money>())
            return value.value<Money>();
        return fromString(value.toString());
    }
}

QString Money::toString() const
{
    // Zeros are trimmed only after a dot, so "100" keeps its zeros while "12.5000" becomes "12.5".
    QString s = toFixed(4);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString Money::toFixed(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    // Example with two decimals: 12.3456 rounds to 123500 units, giving whole 12 and frac 3500.
    // Dividing frac by 100 gives 35, so the result is "12.35". At four decimals, 0.05 gives frac
    // 500, padded to "0500".
    const Money r = rounded(decimals);
    std::int64_t u = r.m_units;
    const bool negative = u < 0;
    if (negative)
        u = -u;
    const std::int64_t whole = u / Scale;
    std::int64_t frac = u % Scale;
    QString s = QString::number(whole);
    if (decimals > 0) {
        for (int k = decimals; k < 4; ++k)
            frac /= 10;
        s += QLatin1Char('.') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    }
    // A value that rounds to zero never gets a minus sign.
    if (negative && u != 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString Money::format(const QString &mask) const
{
    const int dot = mask.indexOf(QLatin1Char('.'));
    // The decimals are the characters after the dot: "0.00" gives 2, and "0.000000" gives 6, shown
    // as four decimals plus two zeros.
    const int decimals = dot < 0 ? 0 : int(mask.size() - dot - 1);
    if (decimals <= 4)
        return toFixed(decimals);
    // Masks may ask for up to eight decimals; the value has four.
    return toFixed(4) + QString(decimals - 4, QLatin1Char('0'));
}

Money Money::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t step = 1;
    // step is 10^(4 - decimals). For two decimals, 12345 units divide by 100 to 123.45, round to
    // 123, and come back as 12300.
    for (int k = decimals; k < 4; ++k)
        step *= 10;
    return fromUnits(checked(roundDiv128(m_units, step) * step));
}

Money Money::operator-() const
{
    return fromUnits(checked(-__int128(m_units)));
}

Money Money::operator+(Money o) const
{
    return fromUnits(checked(__int128(m_units) + o.m_units));
}

Money Money::operator-(Money o) const
{
    return fromUnits(checked(__int128(m_units) - o.m_units));
}

Money Money::operator*(Money o) const
{
    // Both operands carry the scale, so the product is divided by it once: 1.5 × 2.25 is 15000 ×
    // 22500 / 10000 = 33750 units, which is 3.375.
    return fromUnits(roundDiv(__int128(m_units) * o.m_units, Scale));
}

std::optional<Money> Money::tryMultiply(Money a, Money b)
{
    const __int128 units = roundDiv128(__int128(a.m_units) * b.m_units, Scale);
    // Same bound as checked, but reported as nullopt instead of an exception.
    if (units > INT64_MAX || units < -INT64_MAX)
        return std::nullopt;
    return fromUnits(std::int64_t(units));
}

Money Money::operator/(Money o) const
{
    if (o.m_units == 0)
        return {};
    // The dividend is scaled up first to keep four decimals: 1 / 3 is 10000 × 10000 / 30000, which
    // rounds to 3333 units, or 0.3333.
    return fromUnits(roundDiv(__int128(m_units) * Scale, o.m_units));
}
