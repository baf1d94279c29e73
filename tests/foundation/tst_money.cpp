#include "money.h"

#include <QTest>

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
};

void TstMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("units");
    QTest::newRow("plain") << "12.5" << true << qint64(125000);
    QTest::newRow("negative") << "-0.0001" << true << qint64(-1);
    QTest::newRow("fifth decimal rounds") << "1.00005" << true << qint64(10001);
    QTest::newRow("spaces") << " 3 " << true << qint64(30000);
    QTest::newRow("leading dot") << ".5" << true << qint64(5000);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    QTest::newRow("exponent") << "1e3" << true << qint64(10000000);
}

void TstMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, units);
    bool parsed = !ok;
    QCOMPARE(Money::fromString(text, &parsed).units(), units);
    QCOMPARE(parsed, ok);
}

void TstMoney::arithmetic()
{
    // Binary floating point would give 0.30000000000000004 and 1.00499999.
    QCOMPARE((Money::fromString("0.1") + Money::fromString("0.2")).toString(), QStringLiteral("0.3"));
    QCOMPARE(Money::fromDouble(1.005).toFixed(2), QStringLiteral("1.01"));
    QCOMPARE((Money::fromString("19.99") * Money::fromString("3")).toString(), QStringLiteral("59.97"));
    QCOMPARE((Money::fromString("0.3333") * Money::fromString("0.5")).toString(), QStringLiteral("0.1667"));
    QCOMPARE((Money::fromString("-0.3333") * Money::fromString("0.5")).toString(), QStringLiteral("-0.1667"));
    QCOMPARE((Money::fromString("100") / Money::fromString("3")).toString(), QStringLiteral("33.3333"));
    QCOMPARE((Money::fromString("2") / Money::fromString("3")).toString(), QStringLiteral("0.6667"));
    QCOMPARE((Money(5) / Money()).toString(), QStringLiteral("0"));
    QVERIFY(Money::fromString("1.5") > Money(1));
    // Large amounts stay exact.
    QCOMPARE((Money::fromString("123456789012.3456") * Money(10)).toString(), QStringLiteral("1234567890123.456"));
}

void TstMoney::formatting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << "12.5" << "0." << "13";
    QTest::newRow("two") << "12.345" << "0.00" << "12.35";
    QTest::newRow("negative half") << "-12.345" << "0.00" << "-12.35";
    QTest::newRow("eight") << "1.5" << "0.00000000" << "1.50000000";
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
    QCOMPARE(Money::fromVariant(QVariant()).units(), 0);
    QCOMPARE(Money::fromVariant(QVariant(7)).toString(), QStringLiteral("7"));
    QCOMPARE(Money::fromVariant(QVariant(2.675)).toString(), QStringLiteral("2.675"));
    QCOMPARE(Money::fromVariant(QVariant(QStringLiteral("12.3400"))).toString(), QStringLiteral("12.34"));
    QCOMPARE(Money::fromString("12.34").toSql().toString(), QStringLiteral("12.34"));
}

QTEST_GUILESS_MAIN(TstMoney)
#include "tst_money.moc"
