/*
 * Text, date, number and money helpers shared by the pages, plus version text and file writing.
 * The separator routines split identifier-and-name texts on ")". IdOf reads the number before the
 * first ")", and SecondPart and ThirdPart take the text between and after the first two.
 * SmallToBig writes every digit of an amount with its place unit, while MoneyToBig reads the
 * amount the way cheques do, collapsing zeros. Both work on the absolute value and put 负 in front
 * of a negative amount.
 */
#include "common.h"

#include "lterror.h"
#include "userdialogs.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>

QString LeftOfSep(const QString &text, const QString &sep)
{
    const qsizetype at = text.indexOf(sep);
    // Returns an empty text when sep does not occur.
    return at < 0 ? QString() : text.left(at);
}

QString RightOfSep(const QString &text, const QString &sep)
{
    const qsizetype at = text.indexOf(sep);
    return at < 0 ? QString() : text.mid(at + 1);
}

int IdOf(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1Char(')'));
    if (at < 0)
        return -1;
    bool ok = false;
    // Example: "3)总仓" gives 3, and " 12 )x" gives 12 after trimming; "a)x" throws ConversionError.
    const QString part = text.left(at).trimmed();
    const int id = part.toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("“%1”不是有效的整数值").arg(part));
    return id;
}

namespace {

// Positions of the first two ")" of an identifier-and-name text; false when either is missing.
bool twoSeparators(const QString &text, qsizetype &first, qsizetype &second)
{
    first = text.indexOf(QLatin1Char(')'));
    // The second search starts just after the first ")". Example: "3)A)B" gives "A" to SecondPart
    // and "B" to ThirdPart.
    second = first < 0 ? -1 : text.indexOf(QLatin1Char(')'), first + 1);
    return second >= 0;
}

} // namespace

QString SecondPart(const QString &text)
{
    qsizetype first, second;
    return twoSeparators(text, first, second) ? text.mid(first + 1, second - first - 1) : QString();
}

QString ThirdPart(const QString &text)
{
    qsizetype first, second;
    return twoSeparators(text, first, second) ? text.mid(second + 1) : QString();
}

QString StripWhere(const QString &sql)
{
    const QString upper = sql.toUpper();
    // The search runs on the upper-cased text, so a lower-case "where" is found too; the part
    // returned stays upper-cased.
    const qsizetype at = upper.indexOf(QLatin1String("WHERE"));
    return at < 0 ? upper : upper.left(at);
}

bool IsValidDate(const QString &text)
{
    // The pattern lets the month and the day be written with one or two digits, after trimming.
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d")).isValid();
}

QDate LastDayOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), date.daysInMonth());
}

QString NormalizeNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Empty, non-numeric, infinite and NaN input all become "0". Anything else is written with up
    // to 15 significant digits, e.g. " 1.50 " gives "1.5".
    if (!ok || !std::isfinite(v))
        return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

QString SmallToBig(const Money &amount)
{
    static const QString figures = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    static const QString units = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟");
    const QString written = amount.abs().toFixed(2);
    QString out;
    int k = 0;
    // Walks the two-decimal text from its last digit; the k-th digit takes the k-th unit, starting
    // at 分. Example: 12.30 gives "壹拾贰元叁角零分", with no zero dropped.
    for (qsizetype i = written.size() - 1; i >= 0; --i) {
        const QChar c = written[i];
        if (c == QLatin1Char('.'))
            continue;
        // Beyond the table (10^12 yuan and more) the digits go without a unit.
        const QString unit = k < units.size() ? QString(units[k]) : QString();
        out.prepend(QString(figures[c.digitValue()]) + unit);
        ++k;
    }
    if (amount < Money())
        out.prepend(QStringLiteral("负"));
    return out;
}

QString SmallToBig(double amount)
{
    return SmallToBig(Money::fromDouble(amount));
}

QString MoneyToBig(const Money &amount)
{
    static const QString figures = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // Index 0 (units of a section) has no place name.
    static const QString places = QStringLiteral(" 拾佰仟");
    static const QStringList sections = {QString(), QStringLiteral("万"), QStringLiteral("亿"), QStringLiteral("万亿")};
    const QString written = amount.abs().toFixed(2);
    const QString yuan = written.left(written.size() - 3);
    const int jiao = written[written.size() - 2].digitValue();
    const int fen = written[written.size() - 1].digitValue();

    QString out;
    // A run of zeros inside the figure is read as one 零, written before the next
    // non-zero digit; zeros at the end of a section or of the yuan are not read.
    bool zeroPending = false;
    bool sectionHasDigit = false;
    for (qsizetype i = 0; i < yuan.size(); ++i) {
        // pos counts places back from the yuan digit, so pos % 4 picks the place within a
        // four-digit section and pos / 4 picks the section name. Example: for 9090 the loop writes
        // 玖仟, holds a pending zero, writes 零玖拾, and never writes the trailing zero, giving
        // "玖仟零玖拾元整".
        const qsizetype pos = yuan.size() - 1 - i;
        const int d = yuan[i].digitValue();
        if (d == 0) {
            // A zero becomes pending only after some digit has been written, so leading zeros are
            // never read.
            zeroPending = !out.isEmpty();
        } else {
            if (zeroPending)
                out += figures[0];
            out += figures[d];
            if (pos % 4)
                out += places[pos % 4];
            zeroPending = false;
            sectionHasDigit = true;
        }
        if (pos % 4 == 0 && pos > 0) {
            if (sectionHasDigit)
                out += sections.value(int(pos / 4), sections.last());
            sectionHasDigit = false;
        }
    }
    const bool hasYuan = !out.isEmpty();
    if (hasYuan)
        out += QStringLiteral("元");
    // A zero amount writes no yuan digits, so it comes out as 零元整.
    if (jiao == 0 && fen == 0) {
        out += hasYuan ? QStringLiteral("整") : QStringLiteral("零元整");
    } else {
        if (jiao != 0)
            out += QString(figures[jiao]) + QStringLiteral("角");
        else if (hasYuan)
            out += figures[0]; // 壹元零伍分
        if (fen != 0)
            out += QString(figures[fen]) + QStringLiteral("分");
    }
    // An amount written as 零元整 gets no 负.
    if (amount < Money() && out != QStringLiteral("零元整"))
        out.prepend(QStringLiteral("负"));
    return out;
}

QString GetFileVersionText()
{
    QString v = QCoreApplication::applicationVersion();
    if (v.isEmpty())
        v = QStringLiteral(LTSALE_VERSION);
    while (v.count(QLatin1Char('.')) < 3)
        v += QStringLiteral(".0");
    return v;
}

QString GetVersionMajorMinor()
{
    const QStringList parts = GetFileVersionText().split(QLatin1Char('.'));
    // Takes the first two parts of the padded text.
    return parts.value(0) + QLatin1Char('.') + parts.value(1);
}

bool WriteTextFile(const QString &fileName, const QString &text)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowWarning(QStringLiteral("出错：") + f.errorString());
        return false;
    }
    // The text is written as UTF-8; a failed write or flush is reported and returns false.
    if (f.write(text.toUtf8()) < 0 || !f.flush()) {
        ShowWarning(QStringLiteral("出错：") + f.errorString());
        return false;
    }
    f.close();
    return true;
}
