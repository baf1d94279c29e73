/*
 * Checks text typed into a number box against a shape pattern and digit-count limits, then
 * converts it with Money::fromString. Every refusal returns a message that begins with the
 * caption.
 */
#include "numbertext.h"

#include <QRegularExpression>

namespace NumberText {

namespace {

// Twelve integer digits and four decimals: what numeric(19,4) and Money hold exactly.
constexpr int MaxWholeDigits = 12;
constexpr int MaxDecimals = 4;

} // namespace

Result parse(const QString &text, const QString &caption, const Options &options)
{
    const QString t = text.trimmed();
    Result r;
    if (t.isEmpty()) {
        if (options.allowEmpty)
            r.ok = true;
        else
            r.message = caption + QStringLiteral("不能为空，请输入数字。");
        return r;
    }
    static const QRegularExpression shape(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = shape.match(t);
    // "5." and ".5" pass, while "+", "." or "-" with no digits are refused as not being numbers.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) {
        r.message = caption + QStringLiteral("必须是数字，“") + t + QStringLiteral("”不是有效的数字，请重新输入。");
        return r;
    }
    // Even "-0" is refused when negatives are not allowed, because only the sign is checked.
    if (m.captured(1) == QLatin1String("-") && !options.allowNegative) {
        r.message = caption + QStringLiteral("不能是负数，请重新输入。");
        return r;
    }
    QString whole = m.captured(2);
    // Leading zeros do not count toward the limit: "0000000000001" has one integer digit.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.size() > MaxWholeDigits) {
        r.message = caption + QStringLiteral("的整数部分最多十二位，请重新输入。");
        return r;
    }
    if (m.captured(3).size() > MaxDecimals) {
        r.message = caption + QStringLiteral("最多四位小数，请重新输入。");
        return r;
    }
    bool ok = false;
    // The text passed in is the trimmed one, and a refusal here gives the same message as a
    // malformed text.
    r.value = Money::fromString(t, &ok);
    r.ok = ok;
    if (!ok)
        r.message = caption + QStringLiteral("必须是数字，“") + t + QStringLiteral("”不是有效的数字，请重新输入。");
    return r;
}

QString edited(const Money &value)
{
    return value.toString();
}

} // namespace NumberText
