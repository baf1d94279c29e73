/*
 * Parses report expressions into ExprNode trees and evaluates them against an ExprScope, which
 * supplies field values, aggregates and number masks. Parser reads tokens on demand through next()
 * and descends by precedence: or, and, not, a single comparison, + and -, * and /, unary minus,
 * then literals, names, calls and parentheses. evaluate walks a tree with arithmetic in Money and
 * sends function calls through call(); display turns values into text through named masks, date
 * formats or literal number masks. parseText splits template text into literal parts and bracketed
 * expressions. Every error is thrown as ReportError.
 */
#include "reportexpression.h"

#include "common.h"
#include "money.h"
#include "reportdataset.h"
#include "sql.h"

#include <QDate>
#include <QDateTime>

namespace {

// End marks exhausted input; text holds the token as written, with a string's quotes removed.
struct Token
{
    enum Type { End, Number, String, Ident, Op } type = End;
    QString text;
};

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

class Parser
{
public:
    // Reading the first token here means every parse method starts with m_tok on the current
    // token.
    explicit Parser(const QString &text)
        : m_text(text)
    {
        next();
    }

    // Anything left after one complete expression is an error: "a b" stops after a and reports b.
    ExprPtr parseAll()
    {
        ExprPtr e = parseOr();
        if (m_tok.type != Token::End)
            fail(QStringLiteral("多余的内容“%1”").arg(m_tok.text));
        return e;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw ReportError(QStringLiteral("表达式“%1”有误：%2").arg(m_text, what));
    }

    // A number takes every following digit and dot, so "1.2.3" is one token, rejected only when
    // parsePrimary converts it.
    void next()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        m_tok = Token();
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text[m_pos];
        if (c.isDigit()) {
            const int start = m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.')))
                ++m_pos;
            m_tok = {Token::Number, m_text.mid(start, m_pos - start)};
            return;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString s;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size())
                    fail(QStringLiteral("引号没有结束"));
                if (m_text[m_pos] == c) {
                    // A doubled quote stands for the quote itself.
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == c) {
                        s += c;
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                s += m_text[m_pos++];
            }
            m_tok = {Token::String, s};
            return;
        }
        // QChar::isLetter accepts any script, so Chinese field names are identifiers.
        if (isIdentStart(c)) {
            const int start = m_pos;
            while (m_pos < m_text.size() && isIdentPart(m_text[m_pos]))
                ++m_pos;
            m_tok = {Token::Ident, m_text.mid(start, m_pos - start)};
            return;
        }
        // Two-character operators are tried first so "<=" is not read as "<" then "=".
        static const QStringList twoChar = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
        const QString two = m_text.mid(m_pos, 2);
        if (twoChar.contains(two)) {
            m_pos += 2;
            m_tok = {Token::Op, two};
            return;
        }
        if (QStringLiteral("+-*/=<>(),.").contains(c)) {
            ++m_pos;
            m_tok = {Token::Op, QString(c)};
            return;
        }
        fail(QStringLiteral("不认识的字符“%1”").arg(c));
    }

    bool isOp(const char *op) const { return m_tok.type == Token::Op && m_tok.text == QLatin1String(op); }
    // The keywords and, or and not are identifiers compared without case, so AND works too.
    bool isWord(const char *word) const
    {
        return m_tok.type == Token::Ident && m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    void expect(const char *op)
    {
        if (!isOp(op))
            fail(QStringLiteral("缺少“%1”").arg(QLatin1String(op)));
        next();
    }

    static ExprPtr binary(const QString &op, ExprPtr a, ExprPtr b)
    {
        auto n = std::make_shared<ExprNode>();
        n->kind = ExprNode::Binary;
        n->name = op;
        n->args = {std::move(a), std::move(b)};
        return n;
    }

    // Each level takes operands from the next tighter level and loops while its operator follows,
    // so or, and, + - and * / group to the left: a - b - c is (a - b) - c.
    ExprPtr parseOr()
    {
        ExprPtr left = parseAnd();
        while (isWord("or")) {
            next();
            left = binary(QStringLiteral("or"), left, parseAnd());
        }
        return left;
    }
    ExprPtr parseAnd()
    {
        ExprPtr left = parseNot();
        while (isWord("and")) {
            next();
            left = binary(QStringLiteral("and"), left, parseNot());
        }
        return left;
    }
    // not recurses into itself and binds looser than a comparison, so not a = b means not (a = b).
    ExprPtr parseNot()
    {
        if (isWord("not")) {
            next();
            auto n = std::make_shared<ExprNode>();
            n->kind = ExprNode::Unary;
            n->name = QStringLiteral("not");
            n->args = {parseNot()};
            return n;
        }
        return parseCompare();
    }
    // Only one comparison is taken; in a < b < c the second is left unread and parseAll reports
    // it.
    ExprPtr parseCompare()
    {
        ExprPtr left = parseAdd();
        for (const char *op : {"=", "<>", "<=", ">=", "<", ">"}) {
            if (isOp(op)) {
                next();
                return binary(QLatin1String(op), left, parseAdd());
            }
        }
        return left;
    }
    ExprPtr parseAdd()
    {
        ExprPtr left = parseMul();
        while (isOp("+") || isOp("-")) {
            const QString op = m_tok.text;
            next();
            left = binary(op, left, parseMul());
        }
        return left;
    }
    ExprPtr parseMul()
    {
        ExprPtr left = parseUnary();
        while (isOp("*") || isOp("/")) {
            const QString op = m_tok.text;
            next();
            left = binary(op, left, parseUnary());
        }
        return left;
    }
    // Unary minus binds tighter than * and /, so -2 * 3 is (-2) * 3.
    ExprPtr parseUnary()
    {
        if (isOp("-")) {
            next();
            auto n = std::make_shared<ExprNode>();
            n->kind = ExprNode::Unary;
            n->name = QStringLiteral("-");
            n->args = {parseUnary()};
            return n;
        }
        return parsePrimary();
    }
    ExprPtr parsePrimary()
    {
        auto n = std::make_shared<ExprNode>();
        switch (m_tok.type) {
        // Number literals become Money, so they compute exactly like dataset decimals.
        case Token::Number: {
            bool ok = false;
            const Money m = Money::fromString(m_tok.text, &ok);
            if (!ok)
                fail(QStringLiteral("数字“%1”有误").arg(m_tok.text));
            n->value = QVariant::fromValue(m);
            next();
            return n;
        }
        case Token::String:
            n->value = m_tok.text;
            next();
            return n;
        case Token::Ident: {
            const QString first = m_tok.text;
            next();
            // An identifier followed by ( is a call whose arguments are full expressions separated
            // by commas; f() has none.
            if (isOp("(")) {
                next();
                n->kind = ExprNode::Call;
                n->name = first;
                if (!isOp(")")) {
                    for (;;) {
                        n->args << parseOr();
                        if (!isOp(","))
                            break;
                        next();
                    }
                }
                expect(")");
                return n;
            }
            n->kind = ExprNode::Name;
            if (isOp(".")) {
                next();
                // 主表."BillCode" as well as 主表.BillCode.
                if (m_tok.type != Token::Ident && m_tok.type != Token::String)
                    fail(QStringLiteral("“.”后缺少字段名"));
                n->dataset = first;
                n->name = m_tok.text;
                next();
            } else {
                n->name = first;
            }
            return n;
        }
        case Token::Op:
            // Among operators only ( may start an operand; fail never returns, so nothing falls
            // through to End.
            if (isOp("(")) {
                next();
                ExprPtr inner = parseOr();
                expect(")");
                return inner;
            }
            fail(QStringLiteral("不应出现“%1”").arg(m_tok.text));
        case Token::End:
            break;
        }
        fail(QStringLiteral("表达式不完整"));
    }

    QString m_text;
    int m_pos = 0;
    Token m_tok;
};

bool isMoney(const QVariant &v)
{
    return v.userType() == qMetaTypeId<Money>();
}

// Booleans count as 1 and 0, so a comparison result can be added.
Money toMoney(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    return Money::fromVariant(v);
}

QVariant money(Money m)
{
    return QVariant::fromValue(m);
}

bool isDateValue(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// Null is false, numbers are true when non-zero, and strings are false when blank, "0" or "false"
// in any case; other types use QVariant::toBool.
bool truth(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (isNumberValue(v))
        return !toMoney(v).isZero();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return !s.isEmpty() && s != QLatin1String("0") && s.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }
    return v.toBool();
}

// Gives -1, 0 or 1. If either side is a number, both compare as Money; else if either is a date,
// both go through Sql::toDateTime; otherwise the texts compare with case.
int compare(const QVariant &a, const QVariant &b)
{
    if (isNumberValue(a) || isNumberValue(b)) {
        const Money x = toMoney(a), y = toMoney(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (isDateValue(a) || isDateValue(b)) {
        const QDateTime x = Sql::toDateTime(a), y = Sql::toDateTime(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString());
}

QString plainText(const QVariant &v)
{
    return ReportExpr::display(v, QString(), NumberMasks());
}

// Function names match without case. arg evaluates an argument on each use, so iif evaluates only
// the branch it returns; sum, count and pagesum pass the argument node itself to scope.aggregate.
QVariant call(const ExprNode &node, const ExprScope &scope)
{
    const QString fn = node.name.toLower();
    auto arg = [&](int i) { return ReportExpr::evaluate(*node.args.at(i), scope); };
    auto needArgs = [&](int min, int max) {
        if (node.args.size() < min || node.args.size() > max)
            throw ReportError(QStringLiteral("函数 %1 的参数个数不对").arg(node.name));
    };
    if (fn == QLatin1String("smalltobig")) {
        needArgs(1, 1);
        return SmallToBig(toMoney(arg(0)));
    }
    if (fn == QLatin1String("moneytobig")) {
        needArgs(1, 1);
        return MoneyToBig(toMoney(arg(0)));
    }
    if (fn == QLatin1String("sum") || fn == QLatin1String("count") || fn == QLatin1String("pagesum")) {
        needArgs(1, 1);
        return scope.aggregate(fn, *node.args.at(0));
    }
    if (fn == QLatin1String("format")) {
        needArgs(2, 2);
        return ReportExpr::display(arg(0), arg(1).toString(), scope.masks());
    }
    // Takes the mask first and the value second, the reverse of format, and always formats as a
    // number.
    if (fn == QLatin1String("formatfloat")) {
        needArgs(2, 2);
        return ReportExpr::display(money(toMoney(arg(1))), arg(0).toString(), scope.masks());
    }
    if (fn == QLatin1String("iif")) {
        needArgs(3, 3);
        return truth(arg(0)) ? arg(1) : arg(2);
    }
    if (fn == QLatin1String("trim")) {
        needArgs(1, 1);
        return plainText(arg(0)).trimmed();
    }
    if (fn == QLatin1String("abs")) {
        needArgs(1, 1);
        return money(toMoney(arg(0)).abs());
    }
    // The optional digit count is truncated to an int; round(x) rounds to 0 digits.
    if (fn == QLatin1String("round")) {
        needArgs(1, 2);
        return money(toMoney(arg(0)).rounded(node.args.size() > 1 ? int(toMoney(arg(1)).toDouble()) : 0));
    }
    throw ReportError(QStringLiteral("未知的函数：%1").arg(node.name));
}

// For 1234567, commas go before indexes 1 and 4, where a multiple of three digits remains, giving
// 1,234,567.
QString groupDigits(const QString &digits)
{
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

// The span from the first to the last of 0 # , . is the number pattern; text around it stays.
// After the point, 0s are required decimals and #s optional. With ￥#,##0.00# and 1234.5: two
// required and one optional; if Money gives 1234.500, one optional zero is dropped and the integer
// part grouped, giving ￥1,234.50.
QString formatNumber(const Money &m, const QString &mask)
{
    // Literal text before and after the number part stays ("￥0.00", "0.00元").
    int first = -1, last = -1;
    for (int i = 0; i < mask.size(); ++i) {
        if (QStringLiteral("0#,.").contains(mask[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A mask with no number character leaves the value in its plain text.
    if (first < 0)
        return m.toString();
    const QString prefix = mask.left(first), suffix = mask.mid(last + 1);
    const QString core = mask.mid(first, last - first + 1);
    const int dot = core.indexOf(QLatin1Char('.'));
    const QString decimalsPart = dot < 0 ? QString() : core.mid(dot + 1);
    const int required = int(decimalsPart.count(QLatin1Char('0')));
    const int optional = int(decimalsPart.count(QLatin1Char('#')));
    QString text = m.format(QStringLiteral("0.") + QString(required + optional, QLatin1Char('0')));
    if (required + optional == 0)
        text = m.toFixed(0);
    // '#' decimals are dropped when they are zero.
    if (optional > 0) {
        int drop = 0;
        while (drop < optional && text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
            ++drop;
        }
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // Grouping applies only when a comma comes before the decimal point; the sign is set aside so
    // it is not grouped as a digit.
    if (core.left(dot < 0 ? core.size() : dot).contains(QLatin1Char(','))) {
        const bool negative = text.startsWith(QLatin1Char('-'));
        QString digits = negative ? text.mid(1) : text;
        const int p = digits.indexOf(QLatin1Char('.'));
        const QString intPart = p < 0 ? digits : digits.left(p);
        digits = groupDigits(intPart) + (p < 0 ? QString() : digits.mid(p));
        text = negative ? QLatin1Char('-') + digits : digits;
    }
    return prefix + text + suffix;
}

// y, d or H anywhere, or MM, marks a date mask; a single M does not.
bool isDateMask(const QString &mask)
{
    return mask.contains(QLatin1Char('y')) || mask.contains(QLatin1Char('d')) || mask.contains(QLatin1Char('H'))
        || mask.contains(QLatin1String("MM"));
}

} // namespace

namespace ReportExpr {

ExprPtr parse(const QString &text)
{
    return Parser(text).parseAll();
}

// "Total [sum(Qty)] pcs" gives the literal "Total ", the parsed sum(Qty) and " pcs". "[[" writes
// one literal [, and a lone ] stays literal.
QList<TextPart> parseText(const QString &text)
{
    QList<TextPart> parts;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
            literal += c;
            i += 2;
            continue;
        }
        // The expression runs to the first "]" outside quotes.
        int j = i + 1;
        // A ] inside quotes, as in [iif(a, ']', b)], does not end the expression.
        QChar quote;
        for (; j < text.size(); ++j) {
            const QChar d = text[j];
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
            } else if (d == QLatin1Char('\'') || d == QLatin1Char('"')) {
                quote = d;
            } else if (d == QLatin1Char(']')) {
                break;
            }
        }
        if (j >= text.size())
            throw ReportError(QStringLiteral("文本“%1”中的“[”没有对应的“]”").arg(text));
        // Pending literal text is flushed first so the parts keep the text's order.
        if (!literal.isEmpty()) {
            parts << TextPart{literal, nullptr};
            literal.clear();
        }
        parts << TextPart{QString(), parse(text.mid(i + 1, j - i - 1))};
        i = j + 1;
    }
    if (!literal.isEmpty())
        parts << TextPart{literal, nullptr};
    return parts;
}

QVariant evaluate(const ExprNode &node, const ExprScope &scope)
{
    switch (node.kind) {
    case ExprNode::Literal:
        return node.value;
    case ExprNode::Name:
        return scope.lookup(node.dataset, node.name);
    case ExprNode::Call:
        return call(node, scope);
    case ExprNode::Unary: {
        const QVariant v = evaluate(*node.args.at(0), scope);
        if (node.name == QLatin1String("not"))
            return !truth(v);
        return money(-toMoney(v));
    }
    case ExprNode::Binary:
        break;
    }
    const QString &op = node.name;
    // and and or short-circuit, so the right operand is evaluated only when the left does not
    // decide.
    if (op == QLatin1String("and"))
        return truth(evaluate(*node.args[0], scope)) && truth(evaluate(*node.args[1], scope));
    if (op == QLatin1String("or"))
        return truth(evaluate(*node.args[0], scope)) || truth(evaluate(*node.args[1], scope));
    const QVariant a = evaluate(*node.args[0], scope);
    const QVariant b = evaluate(*node.args[1], scope);
    if (op == QLatin1String("+")) {
        // Text joins text; anything else adds as a number.
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
            return plainText(a) + plainText(b);
        return money(toMoney(a) + toMoney(b));
    }
    if (op == QLatin1String("-"))
        return money(toMoney(a) - toMoney(b));
    if (op == QLatin1String("*"))
        return money(toMoney(a) * toMoney(b));
    if (op == QLatin1String("/"))
        return money(toMoney(a) / toMoney(b));
    // The remaining operators are comparisons; the parser builds no other binary names, so the
    // last case is >=.
    const int c = compare(a, b);
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    return c >= 0;
}

// Depth-first, left to right: for sum(Lines.Qty) + 1 it gives Lines; empty when no name is
// qualified.
QString firstDataset(const ExprNode &node)
{
    if (node.kind == ExprNode::Name && !node.dataset.isEmpty())
        return node.dataset;
    for (const ExprPtr &a : node.args) {
        const QString d = firstDataset(*a);
        if (!d.isEmpty())
            return d;
    }
    return {};
}

// The format decides the path in order: money, price or count pick the scope's masks; date,
// datetime or a date-like mask format as dates; any other non-empty format is a number mask; with
// none, the value's type decides. Number paths give empty text for blank strings.
QString display(const QVariant &value, const QString &format, const NumberMasks &masks)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QString f = format.trimmed();
    const QString lower = f.toLower();
    if (lower == QLatin1String("money") || lower == QLatin1String("price") || lower == QLatin1String("count")) {
        const QString mask = lower == QLatin1String("money") ? masks.money
                                                              : (lower == QLatin1String("price") ? masks.price : masks.count);
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        return formatNumber(toMoney(value), mask);
    }
    if (lower == QLatin1String("date") || lower == QLatin1String("datetime") || (!f.isEmpty() && isDateMask(f))) {
        // A QDate becomes the start of its day; other values go through Sql::toDateTime, and an
        // invalid result falls back to the raw text.
        const QDateTime dt = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : Sql::toDateTime(value);
        if (!dt.isValid())
            return value.toString();
        if (lower == QLatin1String("date"))
            return dt.toString(Formats::Date);
        if (lower == QLatin1String("datetime"))
            return dt.toString(Formats::DateTime);
        return dt.toString(f);
    }
    if (!f.isEmpty()) {
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        return formatNumber(toMoney(value), f);
    }
    if (isMoney(value))
        return value.value<Money>().toString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    case QMetaType::QDate:
        return value.toDate().toString(Formats::Date);
    // A date-time at midnight shows as a date only.
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(Formats::Date) : dt.toString(Formats::DateTime);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromDouble(value.toDouble()).toString();
    default:
        return value.toString();
    }
}

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

} // namespace ReportExpr
