/*
 * Tests Money, a fixed-point amount held as a 64-bit count of ten-thousandths, so 12.5 is 125000
 * units. The data-driven slots cover parsing, mask formatting and overflow; the plain slots cover
 * arithmetic and QVariant conversion. Overflow rows are std::function objects registered as a
 * metatype, so each row carries its own lambda and overflowIsRefused only runs it and expects
 * MoneyRangeError.
 */
#include "money.h"

#include <QTest>

#include <functional>

using MoneyOperation = std::function<Money()>;
// Registering the std::function type lets QTest store lambdas as column values in
// overflowIsRefused_data.
Q_DECLARE_METATYPE(MoneyOperation)

class TstMoney : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void arithmetic();
    void formatting_data();
    void formatting();
    void variants();
    void overflowIsRefused_data();
    void overflowIsRefused();
};

void TstMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("units");
    QTest::newRow("plain") << "12.5" << true << qint64(125000);
    QTest::newRow("negative") << "-0.0001" << true << qint64(-1);
    // 1.00005 is 10000.5 units, and rounding at the fourth decimal makes it 10001 rather than
    // cutting it to 10000.
    QTest::newRow("fifth decimal rounds") << "1.00005" << true << qint64(10001);
    QTest::newRow("spaces") << " 3 " << true << qint64(30000);
    QTest::newRow("leading dot") << ".5" << true << qint64(5000);
    // Empty text and text with letters give zero units and set ok to false.
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    // fromString accepts exponent notation: 1e3 is 1000, which is 10000000 units.
    // NumberText::parse refuses the same text.
    QTest::newRow("exponent") << "1e3" << true << qint64(10000000);
}

void TstMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, units);
    // parsed starts as the opposite of the expected flag, so the check can only pass if fromString
    // writes to it.
    bool parsed = !ok;
    QCOMPARE(Money::fromString(text, &parsed).units(), units);
    QCOMPARE(parsed, ok);
}

void TstMoney::arithmetic()
{
    // Binary floating point would give 0.30000000000000004 and 1.00499999.
    QCOMPARE((Money::fromString("0.1") + Money::fromString("0.2")).toString(), QStringLiteral("0.3"));
    // fromDouble stores 1.005 as 10050 units, and toFixed(2) rounds that half up to 1.01.
    QCOMPARE(Money::fromDouble(1.005).toFixed(2), QStringLiteral("1.01"));
    QCOMPARE((Money::fromString("19.99") * Money::fromString("3")).toString(), QStringLiteral("59.97"));
    // 0.3333 × 0.5 is 0.16665, exactly halfway at the fifth decimal, and rounds away from zero to
    // 0.1667. The negative row rounds to -0.1667 the same way.
    QCOMPARE((Money::fromString("0.3333") * Money::fromString("0.5")).toString(), QStringLiteral("0.1667"));
    QCOMPARE((Money::fromString("-0.3333") * Money::fromString("0.5")).toString(), QStringLiteral("-0.1667"));
    // Division also rounds at four decimals: 100/3 gives 33.3333 and 2/3 gives 0.6667.
    QCOMPARE((Money::fromString("100") / Money::fromString("3")).toString(), QStringLiteral("33.3333"));
    QCOMPARE((Money::fromString("2") / Money::fromString("3")).toString(), QStringLiteral("0.6667"));
    // Dividing by zero gives zero instead of throwing.
    QCOMPARE((Money(5) / Money()).toString(), QStringLiteral("0"));
    QVERIFY(Money::fromString("1.5") > Money(1));
    // Large amounts stay exact.
    QCOMPARE((Money::fromString("123456789012.3456") * Money(10)).toString(), QStringLiteral("1234567890123.456"));
    // What does not fit is refused, never wrapped; the edge of the range still fits.
    QVERIFY(!Money::tryMultiply(Money::fromString("500000000"), Money::fromString("500000000")));
    QCOMPARE(Money::tryMultiply(Money::fromString("90000000"), Money::fromString("10000000")).value_or(Money()).toString(),
             QStringLiteral("900000000000000"));
    // NaN becomes zero rather than an error.
    QCOMPARE(Money::fromDouble(qQNaN()), Money());
    QCOMPARE(Money::fromDouble(9e14).toString(), QStringLiteral("900000000000000"));
    bool ok = true;
    // Each of these texts sets ok to false. 1e15 would be 1e19 units, past the 64-bit limit, while
    // 9e14 above still fits.
    for (const char *text : {"NaN", "inf", "-inf", "1e20", "99999999999999999999", "1e15"}) {
        Money::fromString(QString::fromLatin1(text), &ok);
        QVERIFY2(!ok, text);
    }
}

void TstMoney::formatting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");
    // The number of decimals in the mask sets the rounding. "0." has none, so 12.5 rounds half up
    // to 13.
    QTest::newRow("whole") << "12.5" << "0." << "13";
    QTest::newRow("two") << "12.345" << "0.00" << "12.35";
    // Halves round away from zero, so -12.345 becomes -12.35.
    QTest::newRow("negative half") << "-12.345" << "0.00" << "-12.35";
    QTest::newRow("eight") << "1.5" << "0.00000000" << "1.50000000";
    // A negative value that rounds to zero is printed without a minus sign.
    QTest::newRow("negative zero") << "-0.001" << "0.00" << "0.00";
}

void TstMoney::formatting()
{
    QFETCH(QString, value);
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    QCOMPARE(Money::fromString(value).format(mask), expected);
}

void TstMoney::variants()
{
    // A null QVariant reads as zero units.
    QCOMPARE(Money::fromVariant(QVariant()).units(), 0);
    QCOMPARE(Money::fromVariant(QVariant(7)).toString(), QStringLiteral("7"));
    // The double 2.675 has no exact binary form, yet fromVariant returns 2.675 because the value
    // is rounded to four decimals.
    QCOMPARE(Money::fromVariant(QVariant(2.675)).toString(), QStringLiteral("2.675"));
    // toString drops trailing zeros, so "12.3400" prints as 12.34.
    QCOMPARE(Money::fromVariant(QVariant(QStringLiteral("12.3400"))).toString(), QStringLiteral("12.34"));
    QCOMPARE(Money::fromString("12.34").toSql().toString(), QStringLiteral("12.34"));
}

void TstMoney::overflowIsRefused_data()
{
    QTest::addColumn<MoneyOperation>("operation");
    const Money big = Money::fromString("900000000000000");
    // max is the largest unit count. Rounding it to whole units has to go up, past the limit.
    const Money max = Money::fromUnits(INT64_MAX);
    // A quantity of 1e14 at 29 used to store -789,348,814,741,910.40.
    QTest::newRow("product") << MoneyOperation([] { return Money::fromString("100000000000000") * Money(29); });
    QTest::newRow("sum") << MoneyOperation([big] { return big + big; });
    QTest::newRow("difference") << MoneyOperation([big] { return -big - big; });
    QTest::newRow("added in place") << MoneyOperation([big] { Money m = big; m += big; return m; });
    // Dividing by 0.0001 multiplies by 10000, so 9e14 would become 9e18, far out of range.
    QTest::newRow("quotient") << MoneyOperation([big] { return big / Money::fromString("0.0001"); });
    // INT64_MIN has no positive counterpart in 64 bits, so negating it must throw.
    QTest::newRow("negated extreme") << MoneyOperation([] { return -Money::fromUnits(INT64_MIN); });
    QTest::newRow("rounded at the top") << MoneyOperation([max] { return max.rounded(0); });
    // Used to give -922,337,203,685,477.58.
    QTest::newRow("double 1e20") << MoneyOperation([] { return Money::fromDouble(1e20); });
    QTest::newRow("double -1e20") << MoneyOperation([] { return Money::fromDouble(-1e20); });
}

void TstMoney::overflowIsRefused()
{
    QFETCH(MoneyOperation, operation);
    // Each row must throw MoneyRangeError; a wrapped or clamped result fails the test.
    QVERIFY_THROWS_EXCEPTION(MoneyRangeError, operation());
}

QTEST_GUILESS_MAIN(TstMoney)
#include "tst_money.moc"
