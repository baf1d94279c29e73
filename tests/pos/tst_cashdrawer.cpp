/*
 * Checks the cash-drawer helpers and the register's settings. It covers parsing a command made of
 * chr(n) terms and quoted text, joined by plus signs, into raw bytes, and refusing malformed
 * commands with CashDrawer::Error. It also covers mapping port names to device paths, and writing
 * bytes to a serial device and to a printer path. Files written here live in QTemporaryDir
 * folders, which are removed when each test function returns.
 */
#include "cashdrawer.h"
#include "possettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

class TstCashDrawer : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void parseRefuses_data();
    void parseRefuses();
    void everyListedCommandParses();
    void devicePaths();
    void serialBytesOverPty();
    void printerDeviceGetsBytes();
    void settingsDefaults();
};

void TstCashDrawer::parse_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("bytes");
    // chr(n) becomes the single byte n, and each quoted character becomes one byte, so five terms
    // give five bytes in order.
    QTest::newRow("listed") << "Chr(27)+'p'+Chr(0)+Chr(25)+Chr(250)" << QByteArray("\x1b\x70\x00\x19\xfa", 5);
    // Blanks around terms and inside the parentheses are skipped, and chr is matched in any case.
    QTest::newRow("lower case, blanks") << " chr( 27 ) + 'p' + chr(7) " << QByteArray("\x1b\x70\x07", 3);
    // Double quotes act like single ones; the two quoted letters give two bytes, 'p' then '0'.
    QTest::newRow("double quotes, several letters") << "CHR(27)+\"p0\"+chr(255)" << QByteArray("\x1b\x70\x30\xff", 4);
    // A plus inside quotes is text, not a separator.
    QTest::newRow("a quoted plus") << "'+'+chr(1)" << QByteArray("+\x01", 2);
    QTest::newRow("empty") << "" << QByteArray();
}

void TstCashDrawer::parse()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, bytes);
    QCOMPARE(CashDrawer::parse(command), bytes);
}

void TstCashDrawer::parseRefuses_data()
{
    QTest::addColumn<QString>("command");
    // Each row must throw instead of returning part of a result: a value beyond one byte, bare
    // text, an unclosed quote, a character outside one byte, and a trailing plus.
    QTest::newRow("over 255") << "chr(256)";
    QTest::newRow("unquoted word") << "chr(27)+p";
    QTest::newRow("open quote") << "chr(27)+'p";
    QTest::newRow("not a byte") << "'中'";
    QTest::newRow("dangling plus") << "chr(27)+";
}

void TstCashDrawer::parseRefuses()
{
    QFETCH(QString, command);
    QVERIFY_THROWS_EXCEPTION(CashDrawer::Error, CashDrawer::parse(command));
}

void TstCashDrawer::everyListedCommandParses()
{
    // Exactly seven listed commands, and each must parse to bytes that start with 1b 70; a failure
    // prints the command.
    QCOMPARE(CashDrawer::commands().size(), 7);
    for (const QString &c : CashDrawer::commands()) {
        const QByteArray b = CashDrawer::parse(c);
        QVERIFY2(b.startsWith("\x1bp"), qPrintable(c));
    }
}

void TstCashDrawer::devicePaths()
{
    // LPT1 to LPT4 map to lp0 to lp3, and COM1 to COM6 to ttyS0 to ttyS5, one less than the port
    // number; anything else gives an empty path.
    QCOMPARE(CashDrawer::devicePath("LPT1"), QStringLiteral("/dev/usb/lp0"));
    QCOMPARE(CashDrawer::devicePath("LPT4"), QStringLiteral("/dev/usb/lp3"));
    QCOMPARE(CashDrawer::devicePath("COM3"), QStringLiteral("/dev/ttyS2"));
    QCOMPARE(CashDrawer::devicePath("COM6"), QStringLiteral("/dev/ttyS5"));
    QCOMPARE(CashDrawer::devicePath("COM7"), QString());
    QCOMPARE(CashDrawer::devicePath("USB"), QString());
    // A device from the list replaces the default; anything else is ignored.
    QCOMPARE(CashDrawer::devicePath("COM1", "/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(CashDrawer::devicePath("LPT1", "/dev/lp0"), QStringLiteral("/dev/lp0"));
    QCOMPARE(CashDrawer::devicePath("LPT1", "/etc/passwd"), QStringLiteral("/dev/usb/lp0"));
    QVERIFY(CashDrawer::isSerial("COM2") && !CashDrawer::isSerial("LPT2"));
}

// The bytes of a command reach the other end of a pseudo-terminal unchanged.
void TstCashDrawer::serialBytesOverPty()
{
    // grantpt and unlockpt must succeed before the slave end named by ptsname can be opened by
    // writeToSerial.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
    const QString slave = QString::fromLocal8Bit(ptsname(master));
    const QByteArray bytes = CashDrawer::parse("Chr(27)+'p'+Chr(0)+Chr(25)+Chr(250)");
    CashDrawer::writeToSerial(slave, 9600, bytes);
    QByteArray got;
    // The read is non-blocking, so the loop polls up to 50 times with 20 ms waits, and stops once
    // all five bytes have arrived.
    for (int i = 0; i < 50 && got.size() < bytes.size(); ++i) {
        char buf[64];
        fcntl(master, F_SETFL, O_NONBLOCK);
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0)
            got.append(buf, int(n));
        else
            QTest::qWait(20);
    }
    ::close(master);
    QCOMPARE(got, bytes);

    QVERIFY_THROWS_EXCEPTION(CashDrawer::Error, CashDrawer::writeToSerial("/dev/does-not-exist", 9600, bytes));
}

void TstCashDrawer::printerDeviceGetsBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lp0");
    // The file at this path must afterwards hold exactly the three bytes written.
    CashDrawer::writeToPrinter(path, QByteArray("\x1bp\x07", 3));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("\x1bp\x07", 3));
    // A path inside a missing directory throws CashDrawer::Error.
    QVERIFY_THROWS_EXCEPTION(CashDrawer::Error, CashDrawer::writeToPrinter(dir.filePath("no/such/dir"), "x"));
}

void TstCashDrawer::settingsDefaults()
{
    QTemporaryDir dir;
    const QString home = dir.path() + "/";
    // Absent IfPrview: the register previews, the dialog shows the box ticked.
    QVERIFY(!PosSettings::load(home).ifPrview);
    QVERIFY(PosSettings::load(home, PosSettings::Dialog).ifPrview);
    // With no saved file, printing is on and the port is LPT1.
    PosSettings s = PosSettings::load(home);
    QVERIFY(s.ifPrint);
    QCOMPARE(s.port, QStringLiteral("LPT1"));
    s.port = "COM2";
    s.band = "19200";
    s.command = CashDrawer::commands().at(2);
    s.ifPrview = true;
    // save must report success, and loading the same folder must return every changed field.
    QVERIFY(s.save(home));
    const PosSettings back = PosSettings::load(home);
    QCOMPARE(back.port, QStringLiteral("COM2"));
    QCOMPARE(back.band, QStringLiteral("19200"));
    QCOMPARE(back.command, CashDrawer::commands().at(2));
    QVERIFY(back.ifPrview);
}

QTEST_GUILESS_MAIN(TstCashDrawer)
#include "tst_cashdrawer.moc"
