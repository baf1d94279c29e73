/*
 * Tests NumberText::parse and NumberText::edited, and the column widths that Schema reports. parse
 * checks typed text against the allowNegative and allowEmpty options. It returns either a Money
 * value or a Chinese message built around the field name passed in. edited turns Money back into
 * text for editing. Schema::columnWidth and Schema::tooLongFor give the text limit of a column and
 * the message for a value that is too long. Every parse row uses the field name 入库价, so each
 * expected message contains it.
 */
#include "numbertext.h"
#include "schema.h"

#include <QTest>

// The rule every typed number passes, and the column widths the edits are limited to.
class TstNumberText : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void editedKeepsEveryDecimal();
    void columnWidths_data();
    void columnWidths();
    void tooLongNames();
};

void TstNumberText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("value");   // when ok
    QTest::addColumn<QString>("message"); // when refused

    // Template for the not-a-number message; %1 is filled with the text exactly as typed.
    const QString notNumber = QStringLiteral("入库价必须是数字，“%1”不是有效的数字，请重新输入。");
    // With allowEmpty, empty or blank text parses as 0 and gives no message.
    QTest::newRow("empty is 0") << "" << false << true << true << "0" << "";
    QTest::newRow("blank is 0") << "  " << false << true << true << "0" << "";
    QTest::newRow("empty refused") << "" << false << false << false << "" << "入库价不能为空，请输入数字。";
    QTest::newRow("plain") << " 12.5 " << false << true << true << "12.5" << "";
    // Leading and trailing zeros are accepted. The value is compared as Money, so 007.50 equals
    // 7.5.
    QTest::newRow("leading zeros") << "007.50" << false << true << true << "7.5" << "";
    QTest::newRow("point first") << ".5" << false << true << true << "0.5" << "";
    QTest::newRow("point last") << "5." << false << true << true << "5" << "";
    QTest::newRow("plus") << "+3" << false << true << true << "3" << "";
    QTest::newRow("four decimals") << "99.9999" << false << true << true << "99.9999" << "";
    // Twelve integer digits plus four decimals is the widest text accepted. One more integer
    // digit, or a fifth decimal, is refused with its own message below.
    QTest::newRow("largest") << "123456789012.1234" << false << true << true << "123456789012.1234" << "";
    QTest::newRow("two points") << "1.2.3" << false << true << false << "" << notNumber.arg("1.2.3");
    QTest::newRow("point alone") << "." << false << true << false << "" << notNumber.arg(".");
    QTest::newRow("letters") << "12a" << false << true << false << "" << notNumber.arg("12a");
    QTest::newRow("exponent") << "1e5" << false << true << false << "" << notNumber.arg("1e5");
    QTest::newRow("comma") << "1,000" << false << true << false << "" << notNumber.arg("1,000");
    QTest::newRow("inner space") << "1 000" << false << true << false << "" << notNumber.arg("1 000");
    // A sign with no digits is not a number, even when negatives are allowed.
    QTest::newRow("sign alone") << "-" << true << true << false << "" << notNumber.arg("-");
    // When negatives are not allowed, a valid negative number gets its own message rather than the
    // not-a-number one.
    QTest::newRow("negative refused") << "-1" << false << true << false << "" << "入库价不能是负数，请重新输入。";
    QTest::newRow("negative allowed") << "-1.25" << true << true << true << "-1.25" << "";
    QTest::newRow("five decimals") << "0.12345" << false << true << false << "" << "入库价最多四位小数，请重新输入。";
    QTest::newRow("thirteen digits") << "1234567890123" << false << true << false << ""
                                     << "入库价的整数部分最多十二位，请重新输入。";
}

void TstNumberText::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, negative);
    QFETCH(bool, empty);
    QFETCH(bool, ok);
    QFETCH(QString, value);
    QFETCH(QString, message);
    NumberText::Options options;
    options.allowNegative = negative;
    options.allowEmpty = empty;
    // The field name is passed in so each message can name it.
    const NumberText::Result r = NumberText::parse(text, QStringLiteral("入库价"), options);
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.message, message);
    // After a refusal the value must be zero Money, so a failed parse never carries part of a
    // number.
    QCOMPARE(r.value, ok ? Money::fromString(value) : Money());
}

void TstNumberText::editedKeepsEveryDecimal()
{
    QCOMPARE(NumberText::edited(Money::fromString("99.999")), QStringLiteral("99.999"));
    // edited drops trailing zeros and the point after whole numbers, and keeps every decimal that
    // is set, up to four.
    QCOMPARE(NumberText::edited(Money::fromString("100.0000")), QStringLiteral("100"));
    QCOMPARE(NumberText::edited(Money::fromString("12345678901.2345")), QStringLiteral("12345678901.2345"));
}

void TstNumberText::columnWidths_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("width");
    QTest::newRow("style code") << "ZlSpInfo" << "SpCode" << 50;
    // The lookup ignores letter case: zlspinfo_2 and spsn still find a width of 50.
    QTest::newRow("any letter case") << "zlspinfo_2" << "spsn" << 50;
    QTest::newRow("unit") << "ZlSpInfo" << "SpDw" << 255;
    QTest::newRow("operator code") << "ZlUserInfo" << "UserCode" << 10;
    // A money column has no text width, so it returns 0, the same as an unknown column or table.
    QTest::newRow("money column") << "ZlSpInfo" << "SpPrice" << 0;
    QTest::newRow("unknown column") << "ZlSpInfo" << "Nope" << 0;
    QTest::newRow("unknown table") << "Nope" << "SpCode" << 0;
}

void TstNumberText::columnWidths()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, width);
    QCOMPARE(Schema::columnWidth(table, column), width);
}

void TstNumberText::tooLongNames()
{
    // 50 copies of one non-ASCII character pass and 51 do not, so the ClassName limit counts
    // characters, not encoded bytes.
    QVERIFY(Schema::tooLongFor("ZlSpClass", "ClassName", QString(50, QChar(0x7ea2))).isEmpty());
    QCOMPARE(Schema::tooLongFor("ZlSpClass", "ClassName", QString(51, QChar(0x7ea2))),
        QStringLiteral("名称最多50个字符，请输入短一些的名称。"));
    // 240 ASCII characters are too long for SpPinPai, so a non-empty message comes back.
    QVERIFY(Schema::tooLongFor("ZlSpPinPai", "SpPinPai", QString(240, QLatin1Char('x'))).size() > 0);
}

QTEST_GUILESS_MAIN(TstNumberText)
#include "tst_numbertext.moc"
