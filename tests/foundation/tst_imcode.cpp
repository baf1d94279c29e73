/*
 * Checks the pinyin lookup. syllableIndexOf maps a GBK lead byte and trail byte to a syllable
 * number, syllable turns that number into Latin-1 text, and GetPinyinInitials uses them to turn a
 * string into initials or full syllables, subject to flags and a length cap. Each reading row
 * first proves, with Qt's GBK encoder, that its code really belongs to its character. Number 0 and
 * empty text mean "no reading", which the tests require for out-of-range, unassigned and
 * symbol-row codes. QTEST_APPLESS_MAIN runs the slots without creating any application object.
 */
#include "imcode.h"

#include <QStringEncoder>
#include <QTest>

using namespace IMCode;

class TestIMCode : public QObject
{
    Q_OBJECT

private slots:
    void gbkReadings_data();
    void gbkReadings();
    void lookupOutsideTheIndex_data();
    void lookupOutsideTheIndex();
    void syllableNumbers_data();
    void syllableNumbers();
    void symbolRowsHaveNoReadings();
    void initials_data();
    void initials();
};

void TestIMCode::gbkReadings_data()
{
    QTest::addColumn<QString>("character");
    // The two GBK bytes are stored as one int with the lead byte high, for example 0xB0A1 for 啊.
    QTest::addColumn<int>("gbk");
    QTest::addColumn<QString>("reading");

    QTest::newRow("first of level 1") << u"啊"_qs << 0xB0A1 << "a";
    QTest::newRow("third of level 1") << u"埃"_qs << 0xB0A3 << "ai";
    QTest::newRow("zhong") << u"中"_qs << 0xD6D0 << "zhong";
    QTest::newRow("guo") << u"国"_qs << 0xB9FA << "guo";
    QTest::newRow("fu") << u"服"_qs << 0xB7FE << "fu";
    QTest::newRow("zhuang") << u"装"_qs << 0xD7B0 << "zhuang";
    // Polyphones whose stored reading is fixed.
    QTest::newRow("hang not xing") << u"行"_qs << 0xD0D0 << "hang";
    QTest::newRow("zhang not chang") << u"长"_qs << 0xB3A4 << "zhang";
    QTest::newRow("zhong not chong") << u"重"_qs << 0xD6D8 << "zhong";
    QTest::newRow("le not yue") << u"乐"_qs << 0xC0D6 << "le";
    QTest::newRow("di not de") << u"地"_qs << 0xB5D8 << "di";
    // Readings living in the appended part of the syllable table.
    QTest::newRow("nv") << u"女"_qs << 0xC5AE << "nv";
    QTest::newRow("cen") << u"岑"_qs << 0xE1AF << "cen";
    // lüe is spelled "lue" in the alphabetical part.
    QTest::newRow("lve") << u"略"_qs << 0xC2D4 << "lue";
    // Last of level 2 and the GBK extension areas.
    QTest::newRow("last of level 2") << u"齄"_qs << 0xF7FE << "zha";
    QTest::newRow("first GBK extension") << u"丂"_qs << 0x8140 << "kao";
    QTest::newRow("extension before symbols") << u"燖"_qs << 0xA040 << "xun";
    QTest::newRow("extension after symbols") << u"狜"_qs << 0xAA40 << "ku";
    QTest::newRow("extension after level 2") << u"鳣"_qs << 0xF840 << "zhan";
}

void TestIMCode::gbkReadings()
{
    QFETCH(QString, character);
    QFETCH(int, gbk);
    QFETCH(QString, reading);

    // Encoding the character first guards the table itself. A wrong code in a row fails here
    // instead of testing the lookup on the wrong character.
    QStringEncoder toGbk("GBK");
    QVERIFY(toGbk.isValid());
    const QByteArray bytes = toGbk.encode(character);
    // QByteArray::number(0xB0A1, 16) gives "b0a1", and fromHex turns it back into the bytes B0 A1.
    // Every lead byte here is at least 0x81, so the hex text always has four digits.
    QCOMPARE(bytes, QByteArray::fromHex(QByteArray::number(gbk, 16)));

    // The int is split back into its bytes: 0xD6D0 >> 8 is the lead byte 0xD6, and 0xD6D0 & 0xFF
    // is the trail byte 0xD0.
    const int number = syllableIndexOf(gbk >> 8, gbk & 0xFF);
    QCOMPARE(QString::fromLatin1(syllable(number)), reading);
}

void TestIMCode::lookupOutsideTheIndex_data()
{
    QTest::addColumn<int>("lead");
    QTest::addColumn<int>("trail");

    // Each row lies outside the assigned GBK ranges: a lead byte outside 0x81..0xFE, a trail byte
    // below 0x40, at 0x7F or at 0xFF, the unassigned tail after level 1, and the user-defined
    // area. All of them must give 0 rather than a stray reading.
    QTest::newRow("lead below GBK") << 0x80 << 0xB0;
    QTest::newRow("lead 0xFF") << 0xFF << 0xA1;
    QTest::newRow("trail below 0x40") << 0xB0 << 0x3F;
    QTest::newRow("trail 0x7F") << 0x81 << 0x7F;
    QTest::newRow("trail 0xFF") << 0xB0 << 0xFF;
    QTest::newRow("unassigned after level 1") << 0xD7 << 0xFA;
    QTest::newRow("user-defined area") << 0xAA << 0xA1;
}

void TestIMCode::lookupOutsideTheIndex()
{
    QFETCH(int, lead);
    QFETCH(int, trail);
    QCOMPARE(syllableIndexOf(lead, trail), 0);
}

void TestIMCode::syllableNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");

    // Numbers start at 1. Numbers 1..393 form the alphabetical part ending in "zuo", 394 is an
    // empty slot, and 395..405 hold the appended readings.
    QTest::newRow("1") << 1 << "a";
    QTest::newRow("2") << 2 << "ai";
    QTest::newRow("3") << 3 << "an";
    QTest::newRow("last alphabetical") << 393 << "zuo";
    QTest::newRow("empty slot") << 394 << "";
    QTest::newRow("first appended") << 395 << "ei";
    QTest::newRow("dia") << 398 << "dia";
    QTest::newRow("jv") << 401 << "jv";
    QTest::newRow("last") << 405 << "nv";
    // Numbers below 1 or above 405 give empty text instead of reading outside the table.
    QTest::newRow("0") << 0 << "";
    QTest::newRow("past the end") << 406 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestIMCode::syllableNumbers()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(QString::fromLatin1(syllable(number)), text);
}

void TestIMCode::symbolRowsHaveNoReadings()
{
    // Lead bytes 0xA1..0xA9 hold punctuation, symbols, kana, pinyin letters and
    // box drawing; none of them may pick up a reading.
    for (int lead = 0xA1; lead <= 0xA9; ++lead) {
        // The inner loop also visits trail byte 0x7F, which GBK never assigns. A non-zero result
        // there would fail too.
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (syllableIndexOf(lead, trail) != 0)
                QFAIL(qPrintable(QString::asprintf("reading at %02X%02X", lead, trail)));
        }
    }
    // Every stored number names a non-empty syllable.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        // This scan covers the whole double-byte range, so any stored number that points at an
        // empty slot such as 394 is caught.
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const int number = syllableIndexOf(lead, trail);
            // syllable returns a C string, so an empty reading shows up as a first byte of '\0'.
            if (number != 0 && syllable(number)[0] == '\0')
                QFAIL(qPrintable(QString::asprintf("bad number %d at %02X%02X", number, lead, trail)));
        }
    }
}

void TestIMCode::initials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("expected");

    // These names are bit flags, and the rows combine them with |.
    const int unknown = UnknownAsQuestion;
    const int full = FullSyllable;
    const int keep = KeepAllSingleByte;

    // By default each Hanzi gives its upper-case initial, ASCII letters are upper-cased, digits
    // are kept, and dash and space are dropped.
    QTest::newRow("article name") << u"服装2015-A"_qs << unknown << 255 << "FZ2015A";
    // The polyphones follow the fixed stored readings hang and zhang.
    QTest::newRow("polyphones") << u"行长"_qs << unknown << 255 << "HZ";
    QTest::newRow("empty") << QString() << unknown << 255 << "";
    QTest::newRow("ascii upper-cased") << u"abc Xyz"_qs << unknown << 255 << "ABCXYZ";

    // Full syllables.
    QTest::newRow("full syllables") << u"中国"_qs << full << 255 << "ZHONGGUO";
    QTest::newRow("full six letters") << u"装"_qs << full << 255 << "ZHUANG";
    // With both flags set, the comma, which has no reading, becomes '?' between the full
    // syllables.
    QTest::newRow("full with unknown") << u"中、国"_qs << (full | unknown) << 255 << "ZHONG?GUO";

    // Keeping every single-byte character.
    QTest::newRow("keep dash and spaces") << u"服装 2015-a"_qs << (unknown | keep) << 255 << "FZ 2015-A";
    QTest::newRow("drop dash and spaces") << u"服装 2015-a"_qs << unknown << 255 << "FZ2015A";
    QTest::newRow("keep punctuation") << u"a.b/c"_qs << keep << 255 << "A.B/C";

    // Negative flags.
    QTest::newRow("flags -1") << u"服装"_qs << -1 << 255 << "";
    QTest::newRow("flags -2") << u"abc"_qs << -2 << 255 << "";

    // Cutting to the maximum length.
    QTest::newRow("cut initials") << u"服装2015"_qs << unknown << 3 << "FZ2";
    QTest::newRow("cut inside a syllable") << u"中国"_qs << full << 4 << "ZHON";
    QTest::newRow("cut to nothing") << u"服装"_qs << unknown << 0 << "";
    // A zero or negative length gives empty output.
    QTest::newRow("negative length") << u"服装"_qs << unknown << -5 << "";
    QTest::newRow("length exactly reached") << u"服装"_qs << unknown << 2 << "FZ";

    // Double-byte characters without a reading: ideographic comma and space
    // (lead 0xA1), a pinyin letter (lead 0xA8).
    QTest::newRow("no reading, flag 2") << u"、"_qs << unknown << 255 << "?";
    QTest::newRow("no reading, no flag") << u"、"_qs << 0 << 255 << "";
    QTest::newRow("ideographic space") << u"男\u3000装"_qs << unknown << 255 << "N?Z";
    QTest::newRow("pinyin letter") << u"ā"_qs << unknown << 255 << "?";
    // The keep flag only affects single-byte characters. A double-byte character without a reading
    // still vanishes unless UnknownAsQuestion is set.
    QTest::newRow("no reading, keep all") << u"、"_qs << keep << 255 << "";

    // No GBK form: becomes a single-byte '?' and is dropped as a non-letter.
    QTest::newRow("emoji dropped") << u"A\U0001F600B"_qs << unknown << 255 << "AB";
    QTest::newRow("ext-B ideograph dropped") << u"服\U0002000B装"_qs << unknown << 255 << "FZ";
    // With the keep flag, the '?' that replaces a character with no GBK form survives, giving
    // "A?B".
    QTest::newRow("no GBK form, keep all") << u"A\U0001F600B"_qs << keep << 255 << "A?B";

    // Full-width ASCII (lead 0xA3) keeps its case.
    QTest::newRow("full-width letter and digit") << u"Ａ１"_qs << unknown << 255 << "A1";
    QTest::newRow("full-width lower case") << u"ａｂ"_qs << unknown << 255 << "ab";
    QTest::newRow("full-width punctuation dropped") << u"Ａ－，Ｂ"_qs << unknown << 255 << "AB";
    // Full-width punctuation is dropped by default. With the keep flag it is kept as half-width
    // "-" and ",".
    QTest::newRow("full-width punctuation kept") << u"Ａ－，Ｂ"_qs << keep << 255 << "A-,B";

    // Greek (lead 0xA6), capitals and small letters alike.
    QTest::newRow("alpha beta") << u"αβ"_qs << unknown << 255 << "AB";
    QTest::newRow("theta") << u"θ"_qs << unknown << 255 << "TH";
    QTest::newRow("capital theta") << u"Θ"_qs << unknown << 255 << "TH";
    QTest::newRow("phi chi psi omega") << u"φχψω"_qs << unknown << 255 << "PHKHPSO";
    QTest::newRow("capital omega") << u"Ω"_qs << unknown << 255 << "O";
    // A code in the Greek row that is not a letter has no reading, so it becomes '?' only when
    // UnknownAsQuestion is set.
    QTest::newRow("Greek row, not a letter") << u"︵"_qs << unknown << 255 << "?";
    QTest::newRow("Greek row, not a letter, no flag") << u"︵"_qs << 0 << 255 << "";

    // Numbered symbols (lead 0xA2).
    QTest::newRow("small roman") << u"ⅰⅹ"_qs << unknown << 255 << "110";
    QTest::newRow("number with full stop") << u"⒈⒛"_qs << unknown << 255 << "120";
    QTest::newRow("parenthesised") << u"⑴⒇"_qs << unknown << 255 << "120";
    QTest::newRow("circled") << u"①⑩"_qs << unknown << 255 << "110";
    QTest::newRow("parenthesised ideographic") << u"㈠㈩"_qs << unknown << 255 << "110";
    QTest::newRow("roman") << u"ⅠⅫ"_qs << unknown << 255 << "112";
    QTest::newRow("symbol in a name") << u"服装①号"_qs << unknown << 255 << "FZ1H";
    // The cap also cuts a symbol's digits: Ⅻ would give "12", but with length 1 only "1" remains.
    QTest::newRow("numbered symbol cut") << u"Ⅻ"_qs << unknown << 1 << "1";
}

void TestIMCode::initials()
{
    QFETCH(QString, text);
    QFETCH(int, flags);
    QFETCH(int, maxLength);
    QFETCH(QString, expected);

    QCOMPARE(GetPinyinInitials(text, flags, maxLength), expected);
}

QTEST_APPLESS_MAIN(TestIMCode)
#include "tst_imcode.moc"
