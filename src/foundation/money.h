#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

// Exact fixed-point value with four decimals, for every amount and quantity the
// program computes. Stored as a count of ten-thousandths; rounding is half away
// from zero, as the shop's printed figures expect.
class Money
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    constexpr Money(int whole) : m_units(std::int64_t(whole) * Scale) {}

    static constexpr Money fromUnits(std::int64_t units) { Money m; m.m_units = units; return m; }
    static Money fromDouble(double value);
    // Plain decimal text ("12.5", "-0.0001", " 3 "); empty or invalid gives *ok = false and 0.
    static Money fromString(const QString &text, bool *ok = nullptr);
    // Database and dataset values: numbers, numeric text, null (0).
    static Money fromVariant(const QVariant &value);

    std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / Scale; }
    bool isZero() const { return m_units == 0; }

    // Shortest exact text: "12.5", "-3", "0.0001".
    QString toString() const;
    // Fixed number of decimals, rounded half away from zero; no thousands separators.
    QString toFixed(int decimals) const;
    // Display with a mask of the form "0." followed by n zeros.
    QString format(const QString &mask) const;
    // Value to bind into SQL: exact decimal text, which both backends store as a number.
    QVariant toSql() const { return toString(); }

    Money rounded(int decimals) const;
    Money abs() const { return fromUnits(m_units < 0 ? -m_units : m_units); }

    Money operator-() const { return fromUnits(-m_units); }
    Money operator+(Money o) const { return fromUnits(m_units + o.m_units); }
    Money operator-(Money o) const { return fromUnits(m_units - o.m_units); }
    Money &operator+=(Money o) { m_units += o.m_units; return *this; }
    Money &operator-=(Money o) { m_units -= o.m_units; return *this; }
    // Product and quotient rounded to four decimals.
    Money operator*(Money o) const;
    // Division by zero gives 0, as cost prices of an empty stock row do.
    Money operator/(Money o) const;

    auto operator<=>(const Money &) const = default;

private:
    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Money)
