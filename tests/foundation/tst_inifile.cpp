/*
 * Tests IniFile and the SysSet helpers built on it. Each test either writes raw bytes into a
 * temporary directory with write() or starts from an empty IniFile. It then checks what IniFile or
 * SysSet reports, or the exact text that save() puts on disk. SysSet::writeCreationValues, read
 * and readKind all take an IniFile, so they go through the same load and save path. The fixture
 * keeps no state between slots.
 */
#include "appsettings.h"
#include "inifile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

class TstIniFile : public QObject
{
    Q_OBJECT
private slots:
    void caseInsensitiveAndKeepsUnknown();
    void badInput();
    void creationValuesInOrder();
    void readDefaults();
    void kindRules_data();
    void kindRules();
    void privateFile();

private:
    // Writes the bytes as given, with no encoding step, so tests can pass malformed or GBK-encoded
    // input. The QFile closes and flushes when it leaves scope, before the caller opens the path.
    static QString write(const QTemporaryDir &dir, const QByteArray &content)
    {
        const QString p = dir.filePath(QStringLiteral("SysSet.ini"));
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        return p;
    }
};

void TstIniFile::caseInsensitiveAndKeepsUnknown()
{
    QTemporaryDir dir;
    // The section and key are written in a different letter case from the ones looked up. The file
    // also holds a comment, a key IniFile does not know and a second section, and save() must keep
    // all of them.
    const QString p = write(dir, "; comment\n[sysset]\nDBTYPE = 929\nMyOwnKey=keep me\n\n[Other]\nx=1\n");
    IniFile ini(p);
    // DBType finds DBTYPE under [sysset], so the stored 929 is returned instead of the default
    // 326.
    QCOMPARE(ini.readInteger("SysSet", "DBType", 326), 929);
    // The key is new in an existing section. The position check below shows that save() puts it
    // inside that section, before [Other], not at the end of the file.
    ini.writeString("SYSSET", "DefaultCK", "总仓");
    QVERIFY(ini.save());
    QFile f(p);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY(text.contains("; comment"));
    QVERIFY(text.contains("MyOwnKey=keep me"));
    QVERIFY(text.contains("DefaultCK=总仓"));
    QVERIFY(text.indexOf("DefaultCK") < text.indexOf("[Other]"));
    // A second IniFile reads the saved bytes back, with the section and key again in another case,
    // so the non-ASCII value must survive as UTF-8.
    IniFile again(p);
    QCOMPARE(again.readString("sysset", "defaultck"), QStringLiteral("总仓"));
}

void TstIniFile::badInput()
{
    QTemporaryDir dir;
    // Half-written: a cut line, a value that is not a number, no closing bracket.
    const QString p = write(dir, "[SysSet]\nDBType=abc\nAutoBackup=1\nStartWar\n[FloatSet\nPriceSet=0.000");
    IniFile ini(p);
    // "abc" does not parse as an integer, so the caller's default comes back, not 0.
    QCOMPARE(ini.readInteger("SysSet", "DBType", 326), 326);
    QCOMPARE(ini.readInteger("SysSet", "AutoBackup", 0), 1);
    // A line without '=' gives no key, so the default 7 is returned. The cut-off [FloatSet header
    // and the PriceSet line after it must not stop AutoBackup from being read.
    QCOMPARE(ini.readInteger("SysSet", "StartWar", 7), 7);
    // A GBK file from an older installation still reads.
    QStringEncoder gbk("GBK");
    // The value is GBK bytes, which are not valid UTF-8, so the reader has to fall back to GBK to
    // return the right characters.
    const QString p2 = write(dir, QByteArray("[SysSet]\nDefaultEmp=") + QByteArray(gbk(QStringLiteral("张三"))) + "\n");
    QCOMPARE(IniFile(p2).readString("SysSet", "DefaultEmp"), QStringLiteral("张三"));
}

void TstIniFile::creationValuesInOrder()
{
    QTemporaryDir dir;
    // The defaults IniFile supplies the Security values; the expected text shows them copied into
    // the new file as its last section.
    IniFile defaults;
    defaults.writeString("Security", "CatalogPassword", "480715");
    defaults.writeString("Security", "DefaultDBPassword", "qz-r.kvw");
    IniFile ini;
    // Loading a path with no file behind it gives an empty IniFile; save() then creates the file.
    ini.load(dir.filePath("SysSet.ini"));
    SysSet::writeCreationValues(ini, defaults);
    QVERIFY(ini.save());
    QFile f(dir.filePath("SysSet.ini"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The exact text fixes the order of the sections, the order of keys inside each one, and
    // spellings such as the "0." mask for CountSet, so any reordering fails the comparison.
    const QString expected = QStringLiteral(
        "[FloatSet]\nPriceSet=0.00\nCountSet=0.\nMoneySet=0.00\n"
        "[SysSet]\nSavedPopPrint=0\nSaveAndSh=0\nAutoEmpCode=1\nAutoCusCode=1\nUpdataCnt=0\nDefaultCK=\nDefaultEmp=\n"
        "SelectPrice=1\nMultiDB=326\nOutIfTip=0\nIfZeroStock=0\nNoOutStock=0\nStartWarning=0\nIfLogin=0\nAutoBackup=0\n"
        "FirstRun=0\nDBType=326\nNoShow0=0\nLastLoginUser=admin\n"
        "[Servercfg]\nLinkFlag=1\nServerIP=127.0.0.1\nLoginNetName=sa\nPWD=\n"
        "[Security]\nCatalogPassword=480715\nDefaultDBPassword=qz-r.kvw\n");
    QCOMPARE(QString::fromUtf8(f.readAll()), expected);
    AppSettings s;
    // Reading back what was just created must give the values that were written, including the
    // unusual CountSet mask "0.".
    SysSet::read(IniFile(dir.filePath("SysSet.ini")), defaults, s);
    QCOMPARE(s.countSet, QStringLiteral("0."));
    QCOMPARE(s.autoCusCode, 1);
    QCOMPARE(s.defaultDBPassword, QStringLiteral("qz-r.kvw"));
}

void TstIniFile::readDefaults()
{
    QTemporaryDir dir;
    // CountSet deleted by hand: quantities show two decimals.
    const QString p = write(dir, "[FloatSet]\nPriceSet=0.000\n[SysSet]\nAutoEmpCode=0\n");
    AppSettings s;
    IniFile defaults;
    defaults.writeString("Security", "DefaultDBPassword", "qz-r.kvw");
    SysSet::read(IniFile(p), defaults, s);
    QCOMPARE(s.priceSet, QStringLiteral("0.000"));
    // A missing CountSet falls back to "0.00", not to the "0." that writeCreationValues stores in
    // a new file.
    QCOMPARE(s.countSet, QStringLiteral("0.00"));
    QCOMPARE(s.moneySet, QStringLiteral("0.00"));
    QCOMPARE(s.autoEmpCode, 0);
    QCOMPARE(s.autoCusCode, 1);
    QCOMPARE(s.lastLoginUser, QStringLiteral("admin"));
    QCOMPARE(s.dbType, 326);
    QCOMPARE(s.serverIP, QStringLiteral("127.0.0.1"));
    // ServerPort is neither in the file nor in the defaults IniFile, so 5432 comes from read
    // itself.
    QCOMPARE(s.serverPort, 5432);
    QCOMPARE(s.loginNetName, QStringLiteral("sa"));
    QCOMPARE(s.defaultDBPassword, QStringLiteral("qz-r.kvw"));
}

void TstIniFile::kindRules_data()
{
    // Each row gives the file content and the multiDB and dbType values that readKind must report.
    // Empty content means no file is written at all.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("multiDB");
    QTest::addColumn<int>("dbType");
    QTest::newRow("no file") << QByteArray() << 326 << 326;
    // DBType under [FloatSet] is not read, and [Servercfg] alone changes nothing, so both values
    // stay 326.
    QTest::newRow("only Servercfg") << QByteArray("[Servercfg]\nServerIP=10.0.0.1\n[FloatSet]\nDBType=929\n") << 326 << 326;
    // MultiDB=326 together with DBType=929 comes back as 929 for both values.
    QTest::newRow("network forces catalogue") << QByteArray("[SysSet]\nMultiDB=326\nDBType=929\n") << 929 << 929;
    // MultiDB=929 with no DBType leaves dbType at 326.
    QTest::newRow("several sets") << QByteArray("[SysSet]\nMultiDB=929\n") << 929 << 326;
    // Values that do not parse, and an empty value, fall back to 326 for both.
    QTest::newRow("garbage") << QByteArray("[SysSet]\nMultiDB=x\nDBType=\n") << 326 << 326;
}

void TstIniFile::kindRules()
{
    QFETCH(QByteArray, content);
    QFETCH(int, multiDB);
    QFETCH(int, dbType);
    QTemporaryDir dir;
    // In the no-file row the path is never written, so readKind reads a path with no file behind
    // it.
    const QString p = content.isEmpty() ? dir.filePath("SysSet.ini") : write(dir, content);
    int m = 0, d = 0;
    SysSet::readKind(IniFile(p), m, d);
    QCOMPARE(m, multiDB);
    QCOMPARE(d, dbType);
    // When the file is missing, readKind must not create it.
    QVERIFY(!content.isEmpty() || !QFile::exists(p));
}

void TstIniFile::privateFile()
{
    QTemporaryDir dir;
    IniFile ini;
    ini.load(dir.filePath("SysSet.ini"));
    ini.writeString("Servercfg", "PWD", "secret");
    // setPrivate is set before save(). The check below masks out every bit except group and other
    // read and write, and requires none of them to be set.
    ini.setPrivate(true);
    QVERIFY(ini.save());
    QCOMPARE(QFile::permissions(dir.filePath("SysSet.ini")) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
}

QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
