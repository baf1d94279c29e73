#pragma once

#include "lterror.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// A template that cannot be read or a value that cannot be worked out; the
// message goes into the print failure message.
class ReportError : public LtError
{
public:
    using LtError::LtError;
};

// Expressions of templates: numbers, 'text', dataset fields (主表.BillCode, 从表.金额
// or a bare field name), variables, + - * /, comparisons, and/or/not, and a small
// set of functions. Nothing in them reaches files, commands or the network.
struct ExprNode
{
    enum Kind { Literal, Name, Call, Unary, Binary };
    Kind kind = Literal;
    QVariant value;   // Literal
    QString dataset;  // Name: the part before the dot, empty for a bare name
    QString name;     // Name, Call (function name), Unary/Binary (operator)
    QList<std::shared_ptr<const ExprNode>> args;
};
using ExprPtr = std::shared_ptr<const ExprNode>;

// The three FloatSet masks that "price", "count" and "money" stand for.
struct NumberMasks
{
    QString price = QStringLiteral("0.00");
    QString count = QStringLiteral("0.00");
    QString money = QStringLiteral("0.00");
};

// What an expression can see while a band is printed.
class ExprScope
{
public:
    virtual ~ExprScope() = default;
    // The value of a field or variable; throws ReportError for an unknown name.
    virtual QVariant lookup(const QString &dataset, const QString &name) const = 0;
    // Sum or count of `arg` over the detail rows being printed (or over the dataset it names).
    virtual QVariant aggregate(const QString &function, const ExprNode &arg) const = 0;
    virtual NumberMasks masks() const { return {}; }
};

// A piece of an object's text: plain text, or an expression written in [ ].
struct TextPart
{
    QString literal;
    ExprPtr expr;
};

namespace ReportExpr {

ExprPtr parse(const QString &text);
// "合计：[Sum(从表.金额)]" → parts; "[[" writes a literal "[". Throws ReportError.
QList<TextPart> parseText(const QString &text);

QVariant evaluate(const ExprNode &node, const ExprScope &scope);

// The dataset the first field of an expression belongs to, empty when it names none.
QString firstDataset(const ExprNode &node);

// The text a value prints as. `format`: empty (as it is), "money", "price", "count",
// "date", "datetime", a number mask ("0.00", "#,##0.00", "￥0.00") or a date mask
// ("yyyy年MM月dd日").
QString display(const QVariant &value, const QString &format, const NumberMasks &masks);

// The zero date of the variables no caller set.
QDate zeroDate();

} // namespace ReportExpr
