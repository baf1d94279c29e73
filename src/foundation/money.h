#pragma once

#include "lterror.h"

#include <QString>
#include <QVariant>
#include <compare>
#include <optional>
#include <cstdint>

// A result that a Money cannot hold (about ±922 trillion): refused, never wrapped.
class MoneyRangeError : public LtError
{
public:
    MoneyRangeError() : LtError(QStringLiteral("数值超出允许的范围。")) {}
};

// Exact fixed-point value with four decimals, for every amount and quantity the
// program computes. Stored as a count of ten-thousandths; rounding is half away
// from zero, as the shop's printed figures expect. Every operation checks its
// range and throws MoneyRangeError instead of wrapping.
class Money
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    constexpr Money(int whole) : m_units(std::int64_t(whole) * Scale) {}

    static constexpr Money fromUnits(std::int64_t units) { Money m; m.m_units = units; return m; }
    // Not finite gives 0; beyond the range throws MoneyRangeError.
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
    Money abs() const { return m_units < 0 ? -*this : *this; }

    Money operator-() const;
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    // Product and quotient rounded to four decimals.
    Money operator*(Money o) const;
    // Division by zero gives 0, as cost prices of an empty stock row do.
    Money operator/(Money o) const;

    auto operator<=>(const Money &) const = default;

    // The product, or nothing when it does not fit (for recalculations that mark
    // a cell instead of failing).
    static std::optional<Money> tryMultiply(Money a, Money b);

private:
    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Money)

// What a bill line, a ticket or an import may hold: far beyond any shop's figures,
// and small enough that a line's product and a bill's sum stay exact. Absolute
// values must stay below these.
namespace NumberLimits {
inline const Money Quantity = Money::fromUnits(1'000'000'000LL * Money::Scale);   // 10^9
inline const Money Price = Money::fromUnits(1'000'000'000LL * Money::Scale);      // 10^9
inline const Money Amount = Money::fromUnits(10'000'000'000'000LL * Money::Scale); // 10^13
// The limit as a shop reads it: "10亿", "10万亿".
inline QString text(Money limit)
{
    return limit == Amount ? QStringLiteral("10万亿") : limit == Quantity ? QStringLiteral("10亿") : limit.toString();
}
// Whether |value| < limit.
inline bool within(Money value, Money limit) { return value.units() > -limit.units() && value.units() < limit.units(); }
} // namespace NumberLimits
