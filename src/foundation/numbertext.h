#pragma once

#include "money.h"

#include <QString>

// The one rule for a number typed into a box: prices, discounts, balances, stock
// limits. Plain decimal text with at most four decimals; an empty box means 0.
// Anything else ("1.2.3", "12元", "1e5") is refused with a message naming the box,
// never read as 0.
namespace NumberText {

struct Options
{
    bool allowNegative = false;
    bool allowEmpty = true; // empty reads as 0
};

struct Result
{
    bool ok = false;
    Money value;
    QString message; // why the text was refused; empty when ok
};

Result parse(const QString &text, const QString &caption, const Options &options = {});

// A stored value as an editor shows it: every stored decimal, no trailing zeros.
QString edited(const Money &value);

} // namespace NumberText
