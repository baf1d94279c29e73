/*
 * Checks the shared helpers through Qt Test's data-driven slots: each *_data slot builds a table
 * of named rows, and the matching slot runs once per row, reading the columns by name with QFETCH.
 * The cases cover splitting "id)name" text, removing WHERE clauses from SQL, writing money amounts
 * in Chinese capital numerals in two styles, normalising number text, date checks, file writing
 * and message boxes. File writing and message boxes are observed through a RecordingDialogs
 * object, which records the caption and text of each dialog shown after it is created and supplies
 * the answers to yes/no questions. QTEST_GUILESS_MAIN runs all the slots under a core application.
 */
#include "common.h"
#include "lterror.h"
#include "recordingdialogs.h"

#include <QTemporaryDir>
#include <QTest>

class TstCommon : public QObject
{
    Q_OBJECT
private slots:
    void separators_data();
    void separators();
    void idOfRejectsNonNumbers();
    void stripWhere_data();
    void stripWhere();
    void smallToBig_data();
    void smallToBig();
    void moneyToBig_data();
    void moneyToBig();
    void normalizeNumber_data();
    void normalizeNumber();
    void dates();
    void writeTextFileReportsFailure();
    void messageCaptions();
};

void TstCommon::separators_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("third");
    QTest::newRow("warehouse") << "12)总仓" << 12 << "12" << "总仓" << "" << "";
    // Without a separator, IdOf gives -1 and both sides come back empty rather than the whole
    // text.
    QTest::newRow("no separator") << "总仓" << -1 << "" << "" << "" << "";
    // LeftOfSep and RightOfSep split at the first ")" only, so "1)a)b" gives "1" and "a)b".
    // SecondPart and ThirdPart then give "a" and "b", and the rows expect both to be empty when
    // the text has just one separator.
    QTest::newRow("three parts") << "1)a)b" << 1 << "1" << "a)b" << "a" << "b";
    // A trailing separator with nothing after it still yields the id, and the right side is empty.
    QTest::newRow("empty name") << "3)" << 3 << "3" << "" << "" << "";
}

void TstCommon::separators()
{
    QFETCH(QString, text);
    QFETCH(int, id);
    QCOMPARE(IdOf(text), id);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, second);
    QFETCH(QString, third);
    QCOMPARE(LeftOfSep(text, QStringLiteral(")")), left);
    QCOMPARE(RightOfSep(text, QStringLiteral(")")), right);
    QCOMPARE(SecondPart(text), second);
    QCOMPARE(ThirdPart(text), third);
}

void TstCommon::idOfRejectsNonNumbers()
{
    // A non-numeric id is not treated like a missing separator, which gives -1. Here IdOf must
    // throw ConversionError.
    QVERIFY_THROWS_EXCEPTION(ConversionError, IdOf(QStringLiteral("abc)总仓")));
}

void TstCommon::stripWhere_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // StripWhere upper-cases the whole statement and cuts it just before WHERE, keeping the space
    // in front of it. The result therefore ends in a space only when a condition was removed.
    QTest::newRow("with condition") << "select * from ZlCustom where CusType='a'" << "SELECT * FROM ZLCUSTOM ";
    QTest::newRow("without") << "select * from ZlSize" << "SELECT * FROM ZLSIZE";
    // Only the first WHERE counts: everything from it onward is dropped, including a second WHERE.
    QTest::newRow("first where wins") << "SELECT * FROM A WHERE x=1 WHERE y" << "SELECT * FROM A ";
}

void TstCommon::stripWhere()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(StripWhere(sql), expected);
}

void TstCommon::smallToBig_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("123.45") << "123.45" << "壹佰贰拾叁元肆角伍分";
    // This style writes every unit place down to fen, and each zero is written as 零 followed by
    // its unit.
    QTest::newRow("100 keeps zeros") << "100" << "壹佰零拾零元零角零分";
    QTest::newRow("zero") << "0" << "零元零角零分";
    QTest::newRow("negative") << "-5.2" << "负伍元贰角零分";
    QTest::newRow("millions") << "1234567.89" << "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分";
    // Half a fen rounds up, so 0.005 becomes one fen.
    QTest::newRow("half a fen rounds up") << "0.005" << "零元零角壹分";
    QTest::newRow("1234.5") << "1234.5" << "壹仟贰佰叁拾肆元伍角零分";
    // Groups above 万 and 亿 also keep every zero place.
    QTest::newRow("hundred billions") << "100000000000" << "壹仟零佰零拾零亿零仟零佰零拾零万零仟零佰零拾零元零角零分";
}

void TstCommon::smallToBig()
{
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    bool ok = false;
    // The Money overload and the double overload must produce the same text for every row. ok
    // confirms that the text parsed, so a parse failure cannot pass as zero.
    QCOMPARE(SmallToBig(Money::fromString(amount, &ok)), expected);
    QVERIFY(ok);
    QCOMPARE(SmallToBig(amount.toDouble()), expected);
}

void TstCommon::moneyToBig_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero inside") << "9090" << "玖仟零玖拾元整";
    QTest::newRow("ten thousand") << "10000" << "壹万元整";
    // 100010 gives 壹拾万零壹拾元整: the zero thousands, hundreds and the zero place below them collapse
    // to a single 零.
    QTest::newRow("zeros across the wan") << "100010" << "壹拾万零壹拾元整";
    // No 零 is inserted between a round 元 and the jiao.
    QTest::newRow("jiao after round yuan") << "1000000.5" << "壹佰万元伍角";
    QTest::newRow("zero") << "0" << "零元整";
    QTest::newRow("ten") << "10" << "壹拾元整";
    QTest::newRow("jiao and fen") << "123.45" << "壹佰贰拾叁元肆角伍分";
    // A missing jiao becomes one 零 before the fen.
    QTest::newRow("fen without jiao") << "1.05" << "壹元零伍分";
    QTest::newRow("round yuan, fen only") << "10.05" << "壹拾元零伍分";
    QTest::newRow("jiao only") << "0.5" << "伍角";
    QTest::newRow("fen only") << "0.05" << "伍分";
    QTest::newRow("half a fen rounds up") << "0.005" << "壹分";
    QTest::newRow("negative") << "-5.2" << "负伍元贰角";
    QTest::newRow("negative whole") << "-9090" << "负玖仟零玖拾元整";
    // A wholly empty 万 group is skipped with a single 零 instead of writing 万.
    QTest::newRow("empty wan section") << "100000001" << "壹亿零壹元整";
    QTest::newRow("wan after a zero") << "1010000" << "壹佰零壹万元整";
    QTest::newRow("hundred million and ten thousand") << "100010000" << "壹亿零壹万元整";
    QTest::newRow("every place") << "1234567.89" << "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分";
    QTest::newRow("twelve digits") << "123456789012.34" << "壹仟贰佰叁拾肆亿伍仟陆佰柒拾捌万玖仟零壹拾贰元叁角肆分";
    // 10^12 is written as 万亿, not as a new unit.
    QTest::newRow("wan yi") << "1000000000000" << "壹万亿元整";
}

// Capitals as cheques and receipts write them.
void TstCommon::moneyToBig()
{
    // Unlike SmallToBig, this style collapses a run of zeros to one 零 and drops the units of zero
    // places. It ends in 整 when there is no jiao or fen, and it leaves out 元 for amounts below one
    // yuan.
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    bool ok = false;
    QCOMPARE(MoneyToBig(Money::fromString(amount, &ok)), expected);
    QVERIFY(ok);
}

void TstCommon::normalizeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Blank or non-numeric text becomes "0". Surrounding spaces are trimmed and trailing
    // fractional zeros are dropped, so "-3.000" becomes "-3".
    QTest::newRow("blank") << "  " << "0";
    QTest::newRow("trailing zero") << "12.50" << "12.5";
    QTest::newRow("letters") << "abc" << "0";
    QTest::newRow("negative") << "-3.000" << "-3";
    QTest::newRow("spaces") << " 7 " << "7";
}

void TstCommon::normalizeNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NormalizeNumber(text), expected);
}

void TstCommon::dates()
{
    // 2016 is a leap year, so February ends on the 29th. December checks the last month of the
    // year.
    QCOMPARE(LastDayOfMonth(QDate(2016, 2, 10)), QDate(2016, 2, 29));
    QCOMPARE(LastDayOfMonth(QDate(2015, 12, 1)), QDate(2015, 12, 31));
    // Padding is trimmed before checking. 2015-02-30 fails because the day does not exist, and
    // empty or non-date text also fails.
    QVERIFY(IsValidDate(QStringLiteral(" 2015-11-02 ")));
    QVERIFY(!IsValidDate(QStringLiteral("2015-02-30")));
    QVERIFY(!IsValidDate(QStringLiteral("abc")));
    QVERIFY(!IsValidDate(QString()));
}

void TstCommon::writeTextFileReportsFailure()
{
    RecordingDialogs dialogs;
    QTemporaryDir dir;
    // Writing into the existing temporary directory succeeds without any dialog. Writing under a
    // subdirectory that does not exist returns false and shows exactly one warning.
    QVERIFY(WriteTextFile(dir.filePath(QStringLiteral("lpt")), QStringLiteral("27,112,0")));
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(!WriteTextFile(dir.filePath(QStringLiteral("missing/lpt")), QStringLiteral("x")));
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(dialogs.lastText().startsWith(QStringLiteral("出错：")));
    QCOMPARE(dialogs.messages.last().caption, QStringLiteral("系统警告"));
}

void TstCommon::messageCaptions()
{
    RecordingDialogs dialogs;
    // Only one answer is supplied, so the first question gets true and the second gets false.
    dialogs.answers = {true};
    ShowInfo(QStringLiteral("a"));
    ShowWarning(QStringLiteral("b"));
    ShowError(QStringLiteral("c"));
    QVERIFY(AskYesNo(QStringLiteral("d")));
    QVERIFY(!AskYesNo(QStringLiteral("e")));
    QStringList captions;
    for (const auto &m : dialogs.messages)
        captions << m.caption;
    // Each helper has its own caption, and both questions share 系统询问.
    QCOMPARE(captions, (QStringList{"友情提示", "系统警告", "错误提示", "系统询问", "系统询问"}));
}

QTEST_GUILESS_MAIN(TstCommon)
#include "tst_common.moc"
