/*
 * Qt Test cases for account-set maintenance, run once per backend row that TestDb adds. They cover
 * SQLite file backup and restore, server backup and restore through pg_dump and pg_restore,
 * compaction, table clearing with InitSys, the SQL tool and its rights, and backups at exit. init
 * gives each case a fresh TestAccountSet, except the two cases that only check text and arguments,
 * and cleanup resets the current user and drops the set. Cases tied to one backend skip on the
 * other with QSKIP. Writer supplies concurrent inserts on a connection of its own for the
 * backup-under-load case, and count, addBill and strayFiles are shared helpers.
 */
#include "accountsetbuilder.h"
#include "accountsets.h"
#include "initsys.h"
#include "inifile.h"
#include "maintenance.h"
#include "recordingdialogs.h"
#include "schema.h"
#include "scopedconnection.h"
#include "servermaintenance.h"
#include "sqltool.h"
#include "testdb.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

namespace {

// Inserts numbered sales bills on a connection of its own until stopped; `committed`
// is the number of bills committed so far.
class Writer : public QThread
{
public:
    // Keeps a copy of the target, so the thread opens its own connection rather than sharing the
    // test's.
    explicit Writer(const ConnectionTarget &target) : m_target(target) {}
    // Written with release semantics after each insert; the test reads it with acquire. After bill
    // W000049 is inserted it holds 50.
    QAtomicInt committed;
    // Set to 1 by the test once the backup has returned. The loop checks it before each insert, so
    // at most one more bill follows.
    QAtomicInt stop = 0;
    // Written only inside the thread. The test reads it after wait().
    QString error;

protected:
    void run() override
    {
        const QString name = QStringLiteral("writer");
        {
            try {
                QSqlDatabase db = openConnection(m_target, name);
                for (int i = 0; !stop.loadRelaxed(); ++i) {
                    // Codes are W plus a six-digit zero-padded counter (W000000, W000001, …), so
                    // their text order equals their insert order. The MAX check in
                    // backupWhileAnotherStationWrites depends on this.
                    Sql::exec(db, QStringLiteral("INSERT INTO SXCH (BillCode, SxNote) VALUES (?, ?)"),
                              {QStringLiteral("W%1").arg(i, 6, 10, QLatin1Char('0')), QString(200, QLatin1Char('w'))});
                    // Stores i + 1 only after the insert has returned, so the count never runs
                    // ahead of what was committed.
                    committed.storeRelease(i + 1);
                }
                db.close();
            } catch (const LtError &e) {
                // An LtError ends the loop early. Its message is kept for the test, which requires
                // it to be empty.
                error = e.message();
            }
        }
        // Runs after the inner block has ended db's lifetime, so no QSqlDatabase handle to the
        // named connection is alive when Qt removes it.
        QSqlDatabase::removeDatabase(name);
    }

private:
    ConnectionTarget m_target;
};

// The table name is concatenated into the SQL, so callers pass fixed table names only.
int count(Tdm &dm, const QString &table)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

// Adds one header row to the table and lines numbered 1..lines to its _2 table, each with SpCode
// S1. For example, addBill(dm, "SXCH", "keep", 2) adds one SXCH row and two SXCH_2 rows.
void addBill(Tdm &dm, const QString &table, const QString &code, int lines)
{
    dm.exec(QStringLiteral("INSERT INTO %1 (BillCode) VALUES (?)").arg(table), {code});
    for (int i = 1; i <= lines; ++i)
        dm.exec(QStringLiteral("INSERT INTO %1_2 (BillCode, SH, SpCode) VALUES (?, ?, ?)").arg(table), {code, i, "S1"});
}

// Files of a folder apart from the open account set's own.
QStringList strayFiles(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    // Drops the open database file and its WAL and shared-memory companions. Whatever remains is a
    // backup or a leftover such as a temporary copy.
    names.removeIf([](const QString &n) { return n == "test.db" || n == "test.db-wal" || n == "test.db-shm"; });
    return names;
}

} // namespace

// Backup, restore, compaction, clearing and the SQL tool on the open account set.
class TstMaintenance : public QObject
{
    Q_OBJECT
private slots:
    // Every case runs once per database backend that TestDb registers.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void backupWhileAnotherStationWrites();
    void backupWhileAListPageReads();
    void backupNames();
    void restoreRefusesWhatIsNoAccountSet_data();
    void restoreRefusesWhatIsNoAccountSet();
    void restoreBringsBackTheBackup();
    void restoreRefusedWhileInUse();
    void compactionKeepsRowsAndShrinks();
    void clearingTakesLinesWithHeaders();
    void clearingGoesOnAfterAFailure();
    void sqlToolUpdateStopsAtFirstError();
    void sqlToolQueryReadsInChunks();
    void sqlToolNeedsItsRight();
    void exitBackupsKeepTheNewest();
    void serverDumpAndRestore();
    void toolsReachOnlyTheNamedDatabase_data();
    void toolsReachOnlyTheNamedDatabase();
    void archiveListHoldsOnlyData_data();
    void archiveListHoldsOnlyData();
    void serverRestoreRefusesPrograms_data();
    void serverRestoreRefusesPrograms();
    void serverSetWithAnOddName();

private:
    bool sqliteOnly();
    bool serverToolsMissing();
    std::unique_ptr<TestAccountSet> m_set;
};

void TstMaintenance::init()
{
    // Checks of text and arguments: no account set, and once.
    static const QSet<QString> textOnly{"toolsReachOnlyTheNamedDatabase", "archiveListHoldsOnlyData"};
    if (textOnly.contains(QString::fromLatin1(QTest::currentTestFunction()))) {
        if (!sqliteOnly())
            QSKIP("a check of text and arguments: once is enough");
        // These cases return without an account set, so they must not touch m_set.
        return;
    }
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
}

void TstMaintenance::cleanup()
{
    // Resets the user that sqlToolNeedsItsRight logs in, so it does not carry into the next case.
    CurrentUser() = {};
    m_set.reset();
}

bool TstMaintenance::sqliteOnly()
{
    return TestDb::currentBackend() == DbKind::Sqlite;
}

bool TstMaintenance::serverToolsMissing()
{
    // A missing pg_dump or a missing pg_restore is enough to skip the server cases.
    return ServerMaintenance::findTool("pg_dump").isEmpty() || ServerMaintenance::findTool("pg_restore").isEmpty();
}

void TstMaintenance::backupWhileAnotherStationWrites()
{
    if (!sqliteOnly())
        QSKIP("the server edition's backup is pg_dump's (serverDumpAndRestore)");
    Tdm &dm = m_set->dm();
    {
        // Commits 3000 bills with 300-character notes in one transaction before the writer starts.
        // The copy must later hold exactly these 3000 A bills.
        Transaction tr(dm.db(), dm.dialect());
        for (int i = 0; i < 3000; ++i)
            dm.exec("INSERT INTO SXCH (BillCode, SxNote) VALUES (?, ?)", {QStringLiteral("A%1").arg(i), QString(300, 'a')});
        tr.commit();
    }
    Writer writer(m_set->target());
    writer.start();
    // Waits until the writer has committed at least 50 bills, or has stopped (for example on an
    // error), so the backup begins while inserts are still going on.
    while (writer.committed.loadAcquire() < 50 && writer.isRunning())
        QThread::msleep(5);
    // The number of bills known to be committed before the backup began. The copy must hold at
    // least this many W bills.
    const int before = writer.committed.loadAcquire();
    // The name has no extension; the checks below expect backup to write busy.db.
    const QString file = Maintenance::backupFolder(m_set->settings()) + "busy";
    const Maintenance::Result r = Maintenance::backup(dm, file);
    // The writer is stopped only after backup returns, so inserts run during the whole copy.
    writer.stop.storeRelease(1);
    writer.wait();
    QVERIFY2(writer.error.isEmpty(), qPrintable(writer.error));
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.message, QStringLiteral("已成功备份当前账套。"));

    // The copy is a sound account set holding every bill committed before it began.
    QCOMPARE(Maintenance::checkAccountSetFile(file + ".db"), Schema::Version);
    Tdm copy(m_set->settings());
    copy.connectTo(ConnectionTarget::sqlite(file + ".db"));
    QCOMPARE(copy.scalar("SELECT COUNT(*) FROM SXCH WHERE BillCode LIKE 'A%'").toInt(), 3000);
    const int written = copy.scalar("SELECT COUNT(*) FROM SXCH WHERE BillCode LIKE 'W%'").toInt();
    // Bills committed during the copy may or may not be in it, so only a lower bound is checked.
    QVERIFY2(written >= before, qPrintable(QStringLiteral("%1 < %2").arg(written).arg(before)));
    // The highest W code must be W followed by written - 1: with 120 W rows in the copy, the
    // maximum must be W000119. This shows the copy holds an unbroken prefix of the writer's
    // sequence with no gaps.
    QCOMPARE(copy.scalar("SELECT MAX(BillCode) FROM SXCH WHERE BillCode LIKE 'W%'").toString(),
             QStringLiteral("W%1").arg(written - 1, 6, 10, QLatin1Char('0')));
    copy.close();
    // Only busy.db is left in the backup folder, with no temporary or journal files beside it.
    QCOMPARE(strayFiles(Maintenance::backupFolder(m_set->settings())), QStringList{"busy.db"});
}

void TstMaintenance::backupWhileAListPageReads()
{
    if (!sqliteOnly())
        QSKIP("the server edition's backup is pg_dump's own connection");
    Tdm &dm = m_set->dm();
    {
        Transaction tr(dm.db(), dm.dialect());
        for (int i = 0; i < 500; ++i)
            dm.exec("INSERT INTO SXCH (BillCode) VALUES (?)", {QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'))});
        tr.commit();
    }
    // A list page reads its rows a screenful at a time on the data module's
    // connection: its statement stays open, half read.
    QSqlQuery page(dm.db());
    page.setForwardOnly(true);
    // A forward-only query has read its first row and is left open during the backup.
    QVERIFY(page.exec("SELECT BillCode FROM SXCH ORDER BY BillCode"));
    QVERIFY(page.next());
    const QString file = Maintenance::backupFolder(m_set->settings()) + "翻页中";
    const Maintenance::Result r = Maintenance::backup(dm, file);
    QVERIFY2(r.ok(), qPrintable(r.message));
    // The page reads on where it was.
    int rows = 1;
    // The other 499 rows still arrive after the backup, 500 in all.
    while (page.next())
        ++rows;
    QCOMPARE(rows, 500);
    // The page's statement is released before the copy is opened and counted.
    page.finish();
    Tdm copy(m_set->settings());
    copy.connectTo(ConnectionTarget::sqlite(file + ".db"));
    QCOMPARE(count(copy, "SXCH"), 500);
}

void TstMaintenance::backupNames()
{
    if (!sqliteOnly())
        QSKIP("file names of SQLite backups");
    Tdm &dm = m_set->dm();
    const QString folder = Maintenance::backupFolder(m_set->settings());
    // A name without an extension gets .db.
    QVERIFY(Maintenance::backup(dm, folder + "周一").ok());
    QVERIFY(QFileInfo::exists(folder + "周一.db"));
    // 周二.DB already ends in an extension, in upper case, and is kept as given without a second
    // .db.
    QVERIFY(Maintenance::backup(dm, folder + "周二.DB").ok());
    QVERIFY(QFileInfo::exists(folder + "周二.DB"));

    // Over an existing file: refused, the file stays as it was.
    QFile old(folder + "周三.db");
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("kept");
    old.close();
    const Maintenance::Result r = Maintenance::backup(dm, folder + "周三");
    QCOMPARE(r.kind, Maintenance::Result::Error);
    QCOMPARE(r.message, QStringLiteral("数据备份失败，可能指定目录下已存在相同文件名的数据文件。"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("kept"));
    // Three files remain: the two backups and the kept file. The refused backup left nothing
    // behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 3);
}

void TstMaintenance::restoreRefusesWhatIsNoAccountSet_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text file") << "text" << "它不是本程序的账套文件。";
    QTest::newRow("other SQLite database") << "foreign" << "它不是本程序的账套文件。";
    // For a partial set, the reason text is followed by the missing table's name, so only this
    // prefix is compared.
    QTest::newRow("account set of a newer program") << "newer" << "它由更高版本的程序建立";
    QTest::newRow("account set without its tables") << "partial" << "它不是完整的账套文件（缺少数据表 ";
    QTest::newRow("damaged account set") << "damaged" << "文件已损坏";
}

void TstMaintenance::restoreRefusesWhatIsNoAccountSet()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    if (!sqliteOnly())
        QSKIP("SQLite files");
    Tdm &dm = m_set->dm();
    addBill(dm, "SXCH", "keep", 2);
    const QString file = Maintenance::backupFolder(m_set->settings()) + "candidate.db";
    if (kind == "text") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("这不是账套\n");
    } else if (kind == "foreign") {
        // An SQLite database with one unrelated table.
        QSqlDatabase db = openConnection(ConnectionTarget::sqlite(file), "foreign");
        Sql::run(db, "CREATE TABLE notes (t TEXT)");
        db.close();
        // db is reset before removeDatabase so no handle to the connection is still alive.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("foreign");
    } else {
        if (kind == "damaged") {
            // 300 bills with 2000-character notes enlarge the file, so its second half holds bill
            // pages.
            Transaction tr(dm.db(), dm.dialect());
            for (int i = 0; i < 300; ++i)
                dm.exec("INSERT INTO SXCH (BillCode, SxNote) VALUES (?, ?)", {QString::number(i), QString(2000, 'd')});
            tr.commit();
        }
        // The remaining kinds start from a real backup and change it afterwards.
        QVERIFY(Maintenance::backup(dm, file).ok());
        QSqlDatabase db = openConnection(ConnectionTarget::sqlite(file), "changed");
        if (kind == "newer")
            Sql::run(db, "INSERT INTO SchemaVersion (Version) VALUES (99)");
        else if (kind == "partial")
            Sql::run(db, "DROP TABLE StockInfo");
        else
            Sql::run(db, "PRAGMA journal_mode=DELETE");
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("changed");
        if (kind == "damaged") {
            // Scribble over pages in the second half of the file, where the bills are:
            // the tables are all there, but their rows no longer hold together.
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 size = f.size();
            // Starts at half the file size rounded down to a 4096-byte boundary and overwrites 300
            // bytes at offset 100 in every third page, stopping before the last page. For a
            // 1,228,800-byte file the writes land at 614,500, 626,788 and so on, and stop before
            // 1,224,704.
            for (qint64 at = size / 2 / 4096 * 4096; at < size - 4096; at += 4096 * 3) {
                f.seek(at + 100);
                f.write(QByteArray(300, '\x5a'));
            }
        }
    }
    // The live file's size is recorded so the test can show the refused restore did not write to
    // it.
    const qint64 currentSize = QFileInfo(m_set->target().file).size();
    // Records the messages shown during restore.
    RecordingDialogs dialogs;
    const Maintenance::Result r = Maintenance::restore(dm, file);
    QCOMPARE(r.kind, Maintenance::Result::Error);
    // The message is a fixed prefix, then the row's reason, and it ends by saying the current data
    // is unchanged.
    QVERIFY2(r.message.startsWith(QStringLiteral("所选文件不能用来恢复账套：") + reason), qPrintable(r.message));
    QVERIFY(r.message.endsWith(QStringLiteral("当前账套的数据没有改动。")));
    QVERIFY(dm.isOpen());
    // The two lines of bill keep are still there, in the still-open set.
    QCOMPARE(count(dm, "SXCH_2"), 2);
    QCOMPARE(dm.scalar("SELECT BillCode FROM SXCH_2").toString(), QStringLiteral("keep"));
    QCOMPARE(QFileInfo(m_set->target().file).size(), currentSize);
    // The refused restore leaves no stray file in the data folder.
    QCOMPARE(strayFiles(m_set->settings().dataDir()), QStringList());
}

void TstMaintenance::restoreBringsBackTheBackup()
{
    if (!sqliteOnly())
        QSKIP("the server edition restores in serverDumpAndRestore");
    Tdm &dm = m_set->dm();
    addBill(dm, "SXCH", "before", 2);
    const QString file = Maintenance::backupFolder(m_set->settings()) + "good";
    QVERIFY(Maintenance::backup(dm, file).ok());
    addBill(dm, "SXCH", "after", 3);
    // Two lines from before the backup plus three lines from after it.
    QCOMPARE(count(dm, "SXCH_2"), 5);

    QCOMPARE(Maintenance::restore(dm, file + ".db").message, QStringLiteral("数据恢复成功，请重新启动本软件。"));
    QVERIFY(dm.isOpen());
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXCH WHERE BillCode = 'after'").toInt(), 0);
    // Only the two lines that the backup held remain.
    QCOMPARE(count(dm, "SXCH_2"), 2);
    // The connection writes into the restored file, and the previous one is gone.
    addBill(dm, "SXCH", "new", 1);
    // SXCH holds before and new, 2 rows, so the write went into the restored file.
    QCOMPARE(count(dm, "SXCH"), 2);
    QCOMPARE(strayFiles(m_set->settings().dataDir()), QStringList());
    QVERIFY(QFileInfo::exists(file + ".db"));

    // A missing source file gets its own message.
    QCOMPARE(Maintenance::restore(dm, file + ".missing").message, QStringLiteral("源文件不存在。"));
}

void TstMaintenance::restoreRefusedWhileInUse()
{
    if (!sqliteOnly())
        QSKIP("another program holding the SQLite file");
    Tdm &dm = m_set->dm();
    const QString file = Maintenance::backupFolder(m_set->settings()) + "good";
    QVERIFY(Maintenance::backup(dm, file).ok());
    addBill(dm, "SXCH", "after", 1);
    // A second connection holds the set open while the restore is tried.
    auto other = m_set->openAnother();
    QCOMPARE(other->scalar("SELECT COUNT(*) FROM SXCH").toInt(), 1);
    const Maintenance::Result r = Maintenance::restore(dm, file + ".db");
    QCOMPARE(r.message, QStringLiteral("数据恢复失败，可能数据文件已经被占用，请稍后再试。"));
    QVERIFY(dm.isOpen());
    // The refused restore leaves the bill added after the backup in place.
    QCOMPARE(count(dm, "SXCH"), 1);
    QCOMPARE(strayFiles(m_set->settings().dataDir()), QStringList());
}

void TstMaintenance::compactionKeepsRowsAndShrinks()
{
    RecordingDialogs dialogs;
    Tdm &dm = m_set->dm();
    {
        Transaction tr(dm.db(), dm.dialect());
        for (int i = 0; i < 2000; ++i)
            dm.exec("INSERT INTO SXCH (BillCode, SxNote) VALUES (?, ?)", {QString::number(i), QString(250, 'x')});
        tr.commit();
    }
    // Of codes 0 to 1999, the rows kept are those starting with 7: 7, 70–79, 700–799 and
    // 1700–1799, which makes 211 rows. 1789 rows are deleted and leave free pages.
    dm.exec("DELETE FROM SXCH WHERE BillCode NOT LIKE '7%'");
    const int kept = count(dm, "SXCH");
    // The sum of the note lengths, 211 × 250 = 52,750, is compared as text before and after
    // compaction.
    const QString sum = dm.scalar("SELECT SUM(LENGTH(SxNote)) FROM SXCH").toString();
    const bool sqlite = sqliteOnly();
    qint64 before = 0;
    if (sqlite) {
        // A TRUNCATE checkpoint moves the WAL contents into the main file, so the size measured
        // next covers all the data.
        dm.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        before = QFileInfo(m_set->target().file).size();
    }
    const Maintenance::Result r = Maintenance::compact(dm);
    QVERIFY2(r.ok(), qPrintable(r.message));
    // Only the SQLite compaction asks for a restart.
    QCOMPARE(r.message, sqlite ? QStringLiteral("系统维护成功，请重新启动本软件。") : QStringLiteral("系统维护成功。"));
    QVERIFY(dm.isOpen());
    QCOMPARE(count(dm, "SXCH"), kept);
    QCOMPARE(dm.scalar("SELECT SUM(LENGTH(SxNote)) FROM SXCH").toString(), sum);
    // The file must shrink by more than 400 KiB. The deleted notes alone take 1789 × 250 = 447,250
    // bytes.
    if (sqlite)
        QVERIFY2(QFileInfo(m_set->target().file).size() < before - 400 * 1024,
                 qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(QFileInfo(m_set->target().file).size())));
    // A successful compaction shows no message at all.
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join('\n')));
}

void TstMaintenance::clearingTakesLinesWithHeaders()
{
    Tdm &dm = m_set->dm();
    addBill(dm, "SXCH", "S1", 3);
    addBill(dm, "CKJH", "J1", 2);
    dm.exec("INSERT INTO ZlSpInfo (SpCode, SpName) VALUES ('S1', '衬衫')");
    dm.exec("INSERT INTO ZlSpInfo_2 (SpCode, SpColor, SpSize, MyCode) VALUES ('S1', '红', 'M', 'b1')");
    dm.exec("INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount) VALUES (1, 'S1', '红', 'M', 5)");

    // tablesOf lists the line table before its header, and a table without lines alone.
    QCOMPARE(InitSys::tablesOf("SXCH"), (QStringList{"SXCH_2", "SXCH"}));
    QCOMPARE(InitSys::tablesOf("ZlSpInfo"), (QStringList{"ZlSpInfo_2", "ZlSpInfo"}));
    QCOMPARE(InitSys::tablesOf("StockInfo"), QStringList{"StockInfo"});
    QCOMPARE(InitSys::rows().size(), 30);
    QList<bool> ticked(InitSys::rows().size(), false);
    // Ticks every row whose table is the given name. Ticks stay set across the two runs below.
    auto tick = [&](const QString &table) {
        for (int i = 0; i < InitSys::rows().size(); ++i)
            if (InitSys::rows().at(i).table == table)
                ticked[i] = true;
    };

    // Only the stock: no document changes.
    tick("StockInfo");
    // Only StockInfo is ticked: one row is cleared and the other 29 rows report None.
    QList<InitSys::Status> s = InitSys::run(dm, ticked);
    QCOMPARE(s.count(InitSys::Status::Cleared), 1);
    QCOMPARE(s.count(InitSys::Status::None), 29);
    QCOMPARE(count(dm, "StockInfo"), 0);
    // The 3 sales lines, 2 purchase lines and 1 goods line are untouched: 6 in all.
    QCOMPARE(count(dm, "SXCH_2") + count(dm, "CKJH_2") + count(dm, "ZlSpInfo_2"), 6);

    tick("SXCH");
    tick("ZlSpInfo");
    // StockInfo is still ticked and counts as cleared again, so three rows are cleared: StockInfo,
    // SXCH and ZlSpInfo.
    s = InitSys::run(dm, ticked);
    QCOMPARE(s.count(InitSys::Status::Cleared), 3);
    QCOMPARE(count(dm, "SXCH") + count(dm, "SXCH_2"), 0);
    QCOMPARE(count(dm, "ZlSpInfo") + count(dm, "ZlSpInfo_2"), 0);
    // CKJH was never ticked and keeps its header and both lines.
    QCOMPARE(count(dm, "CKJH"), 1);
    QCOMPARE(count(dm, "CKJH_2"), 2);
}

void TstMaintenance::clearingGoesOnAfterAFailure()
{
    Tdm &dm = m_set->dm();
    addBill(dm, "SXCH", "S1", 3);
    addBill(dm, "CKJH", "J1", 2);
    // Deleting the sales headers fails after their lines are gone: the lines come back.
    if (sqliteOnly()) {
        dm.exec("CREATE TRIGGER keep_sxch BEFORE DELETE ON SXCH BEGIN SELECT RAISE(ABORT, 'refused'); END");
    } else {
        // The server's trigger is a statement-level trigger whose function raises an error, giving
        // the same refusal as the SQLite trigger.
        Sql::run(dm.db(), "CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql");
        Sql::run(dm.db(), "CREATE TRIGGER keep_sxch BEFORE DELETE ON SXCH FOR EACH STATEMENT EXECUTE FUNCTION refuse()");
    }
    QList<bool> ticked(InitSys::rows().size(), false);
    int sxch = -1, ckjh = -1;
    // Finds the InitSys rows of the two bill tables, so only those two are ticked.
    for (int i = 0; i < InitSys::rows().size(); ++i) {
        if (InitSys::rows().at(i).table == "SXCH")
            sxch = i;
        if (InitSys::rows().at(i).table == "CKJH")
            ckjh = i;
    }
    ticked[sxch] = ticked[ckjh] = true;
    QList<int> told;
    // The callback fires for every one of the 30 rows, ticked or not.
    const QList<InitSys::Status> s = InitSys::run(dm, ticked, [&](int row, InitSys::Status) { told << row; });
    QCOMPARE(told.size(), InitSys::rows().size());
    QCOMPARE(s.at(sxch), InitSys::Status::Failed);
    QCOMPARE(s.at(ckjh), InitSys::Status::Cleared);
    QCOMPARE(InitSys::statusText(s.at(sxch)), QStringLiteral("已失败"));
    QCOMPARE(InitSys::statusText(s.at(ckjh)), QStringLiteral("已清除"));
    // The SXCH header and its three lines are both back, so the failed step was undone as a whole.
    QCOMPARE(count(dm, "SXCH"), 1);
    QCOMPARE(count(dm, "SXCH_2"), 3);
    // CKJH is still cleared after the SXCH failure.
    QCOMPARE(count(dm, "CKJH") + count(dm, "CKJH_2"), 0);
}

void TstMaintenance::sqlToolUpdateStopsAtFirstError()
{
    Tdm &dm = m_set->dm();
    // commands splits on line breaks, trims each line, drops blank ones and keeps a trailing ';'.
    QCOMPARE(SqlTool::commands("  a \n\n\t\r\nb;\r\n   "), (QStringList{"a", "b;"}));
    const SqlTool::UpdateResult r = SqlTool::runUpdate(
        dm, "INSERT INTO ZlCKInfo (CKName) VALUES ('一号库')\n\n"
            "INSERT INTO NoSuchTable (CKName) VALUES ('二号库')\n"
            "INSERT INTO ZlCKInfo (CKName) VALUES ('三号库')\n");
    // Only the first statement ran. The third never ran after the second failed.
    QCOMPARE(r.done, 1);
    QVERIFY(!r.error.isEmpty());
    QVERIFY2(r.error.contains("nosuchtable", Qt::CaseInsensitive), qPrintable(r.error));
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlCKInfo WHERE CKName = '一号库'").toInt(), 1);
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlCKInfo WHERE CKName = '三号库'").toInt(), 0);

    // Both statements run when neither fails.
    const SqlTool::UpdateResult all = SqlTool::runUpdate(dm, "UPDATE ZlCKInfo SET CKMan = 'x'\nDELETE FROM ZlCKInfo WHERE CKName = '一号库'");
    QCOMPARE(all.done, 2);
    QVERIFY(all.error.isEmpty());
}

void TstMaintenance::sqlToolQueryReadsInChunks()
{
    Tdm &dm = m_set->dm();
    {
        Transaction tr(dm.db(), dm.dialect());
        // The table is emptied first, so exactly 1000 rows are read below.
        dm.exec("DELETE FROM ZlCKInfo");
        for (int i = 0; i < 1000; ++i)
            dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {QStringLiteral("库%1").arg(i)});
        tr.commit();
    }
    SqlResultModel model;
    // Surrounding spaces and a trailing ';' in the query are accepted.
    model.open(dm, "  SELECT CKName, ID FROM ZlCKInfo ORDER BY ID;  ");
    // Opening reads only one Chunk of rows and leaves the rest to fetchMore.
    QCOMPARE(model.rowCount(), SqlResultModel::Chunk);
    QVERIFY(model.canFetchMore());
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString().toLower(), QStringLiteral("ckname"));
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("库0"));
    model.fetchMore({});
    // Each fetchMore adds one more chunk until all 1000 rows are in.
    QCOMPARE(model.rowCount(), 2 * SqlResultModel::Chunk);
    while (model.canFetchMore())
        model.fetchMore({});
    QCOMPARE(model.rowCount(), 1000);
    QVERIFY(model.readError().isEmpty());

    // A wrong query leaves the grid empty and says why.
    try {
        model.open(dm, "SELECT nothing FROM NoSuchTable");
        QFAIL("a wrong query opened");
    } catch (const LtError &e) {
        QVERIFY(!e.message().isEmpty());
    }
    // The failed open also clears the model's previous rows and columns.
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    // The grid of an empty result still has its columns.
    model.open(dm, "SELECT CKName FROM ZlCKInfo WHERE 1 = 0");
    // An empty result has nothing more to fetch.
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.canFetchMore());
}

void TstMaintenance::sqlToolNeedsItsRight()
{
    Tdm &dm = m_set->dm();
    // Two module rows for user u1 with CanPop 0, one for the SQL tool and one for clearing. The
    // refusals below expect exactly these two module names.
    dm.exec("INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, CanPop) "
            "VALUES ('u1', 109, 100, 'mmSQL', 'SQL命令维护工具', 1, 0)");
    dm.exec("INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, CanPop) "
            "VALUES ('u1', 110, 100, 'mmClean', '系统状态初始化管理', 1, 0)");
    dm.exec("INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount) VALUES (1, 'S1', '红', 'M', 5)");
    // From here the checks run as user u1.
    CurrentUser() = {QStringLiteral("u1"), QStringLiteral("张三")};
    const QString refusal = QStringLiteral("您没有使用“SQL命令维护工具”的权限。");
    try {
        SqlTool::runUpdate(dm, "DELETE FROM StockInfo");
        QFAIL("ran without the right");
    } catch (const LtError &e) {
        QCOMPARE(e.message(), refusal);
    }
    SqlResultModel model;
    try {
        model.open(dm, "SELECT * FROM StockInfo");
        QFAIL("queried without the right");
    } catch (const LtError &e) {
        QCOMPARE(e.message(), refusal);
    }
    try {
        // InitSys refuses with its own module's name before clearing anything.
        InitSys::run(dm, QList<bool>(InitSys::rows().size(), true));
        QFAIL("cleared without the right");
    } catch (const LtError &e) {
        QCOMPARE(e.message(), QStringLiteral("您没有使用“系统状态初始化管理”的权限。"));
    }
    // The stock row survives all three refused calls.
    QCOMPARE(count(dm, "StockInfo"), 1);

    // Setting CanPop to 1 on both rows grants the rights, and the delete then runs.
    dm.exec("UPDATE ZlUserModule SET CanPop = 1 WHERE UserCode = 'u1'");
    QVERIFY(SqlTool::runUpdate(dm, "DELETE FROM StockInfo").error.isEmpty());
    QCOMPARE(count(dm, "StockInfo"), 0);
}

void TstMaintenance::exitBackupsKeepTheNewest()
{
    if (!sqliteOnly())
        QSKIP("the network edition makes no backup at exit");
    RecordingDialogs dialogs;
    AppSettings &s = m_set->settings();
    Tdm &dm = m_set->dm();
    const QString folder = Maintenance::backupFolder(s);
    // A hand-made backup in the folder must survive pruning.
    QFile manual(folder + "月底.db");
    QVERIFY(manual.open(QIODevice::WriteOnly));
    manual.close();
    s.autoBackup = 1;
    s.backupKeep = 3;
    const QDateTime start(QDate(2016, 3, 1), QTime(18, 30, 5));
    // Five exits on five days in a row at the same time of day. With backupKeep 3, only the three
    // newest dated copies are kept.
    for (int i = 0; i < 5; ++i)
        QVERIFY(Maintenance::backupOnExit(dm, s, start.addDays(i)));
    // The dated names are built from the exit timestamp with '_' for ':'. The hand-made file is
    // never counted or removed.
    QCOMPARE(QDir(folder).entryList(QDir::Files),
             (QStringList{"2016-03-03 18_30_05.db", "2016-03-04 18_30_05.db", "2016-03-05 18_30_05.db", "月底.db"}));
    QVERIFY(dialogs.messages.isEmpty());
    // The same second again: no copy over the first one, a warning, nothing removed.
    QVERIFY(!Maintenance::backupOnExit(dm, s, start.addDays(4)));
    QCOMPARE(dialogs.texts(), QStringList{"提示：自动备份帐套失败，请手工备份。"});
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 4);
    // With backupKeep 0 nothing is pruned, so the new copy makes 5 files.
    s.backupKeep = 0;
    QVERIFY(Maintenance::backupOnExit(dm, s, start.addDays(5)));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 5);

    // The setting and its default.
    QTemporaryDir dir;
    IniFile ini;
    ini.load(dir.filePath("SysSet.ini"));
    AppSettings read;
    // An empty ini gives the default of 30 kept backups.
    SysSet::read(ini, IniFile(), read);
    QCOMPARE(read.backupKeep, 30);
    ini.writeString("SysSet", "BackupKeep", "7");
    SysSet::read(ini, IniFile(), read);
    QCOMPARE(read.backupKeep, 7);
}

void TstMaintenance::serverDumpAndRestore()
{
    if (sqliteOnly())
        QSKIP("pg_dump and pg_restore serve the server edition");
    // Either tool missing skips the case.
    for (const char *tool : {"pg_dump", "pg_restore"})
        if (ServerMaintenance::findTool(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (Debian: postgresql-client)").arg(tool)));
    Tdm &dm = m_set->dm();
    const QString database = dm.target().database;
    addBill(dm, "SXCH", "before", 2);
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES ('二号仓')");
    QTemporaryDir dir;
    const QString file = dir.filePath("server");
    // The server backup writes server.dump.
    const Maintenance::Result b = Maintenance::backup(dm, file);
    QVERIFY2(b.ok(), qPrintable(b.message));
    QVERIFY(QFileInfo::exists(file + ".dump"));
    // A second backup to the same name is refused, and the first file stays alone.
    QCOMPARE(Maintenance::backup(dm, file).message, QStringLiteral("数据备份失败，可能指定目录下已存在相同文件名的数据文件。"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"server.dump"});

    // What our backup of an account set holds, kind by kind: the kinds a restore lets through.
    const QString listing = QString::fromUtf8(ServerMaintenance::runTool(
        ServerMaintenance::findTool("pg_restore"), {"--list", file + ".dump"}, dm.target(), {}, {}, true));
    QSet<QString> kinds;
    int entries = 0;
    // Entry lines begin "number; number number KIND ". The two-word kinds TABLE DATA and SEQUENCE
    // SET are tried before a single word.
    static const QRegularExpression entry("^\\d+; \\d+ \\d+ (TABLE DATA|SEQUENCE SET|\\S+) ");
    for (const QString &line : listing.split('\n')) {
        // Lines starting with ';' are comments in the listing.
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        const QRegularExpressionMatch m = entry.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        kinds.insert(m.captured(1));
        ++entries;
    }
    // The set's own dump holds exactly these six kinds.
    QCOMPARE(kinds, (QSet<QString>{"TABLE", "TABLE DATA", "INDEX", "CONSTRAINT", "SEQUENCE", "SEQUENCE SET"}));
    // checkArchiveList returns one line per accepted entry, so its newline count equals the number
    // of entries.
    QCOMPARE(ServerMaintenance::checkArchiveList(listing).count('\n'), entries);

    addBill(dm, "SXCH", "after", 3);
    // A file that is no archive: refused, the set as it was.
    QFile junk(dir.filePath("junk.dump"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("no archive");
    junk.close();
    const Maintenance::Result refused = Maintenance::restore(dm, junk.fileName());
    QCOMPARE(refused.kind, Maintenance::Result::Error);
    QVERIFY2(refused.message.startsWith(QStringLiteral("所选文件不能用来恢复账套：")), qPrintable(refused.message));
    QVERIFY(dm.isOpen());
    // After the refused restore, the five lines from before and after the backup are still there.
    QCOMPARE(count(dm, "SXCH_2"), 5);

    // Another station still connected is disconnected; the restored set takes the name.
    auto other = m_set->openAnother();
    QList<int> stages;
    // The callback is called with progress text; the test only checks that it was called at least
    // once.
    const Maintenance::Result r = Maintenance::restore(dm, file + ".dump", [&](const QString &) { stages << 1; });
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.message, QStringLiteral("数据恢复成功，请重新启动本软件。"));
    QVERIFY(!stages.isEmpty());
    QVERIFY(dm.isOpen());
    // The restored set keeps the database name that the connection used before.
    QCOMPARE(dm.target().database, database);
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXCH WHERE BillCode = 'after'").toInt(), 0);
    QCOMPARE(count(dm, "SXCH_2"), 2);
    // The warehouse added before the backup comes back with the restore.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlCKInfo WHERE CKName = '二号仓'").toInt(), 1);
    addBill(dm, "SXCH", "new", 1);
    QCOMPARE(count(dm, "SXCH"), 2);
    // No scratch database is left behind.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM pg_database WHERE datname LIKE 'lt_restore_%' OR datname LIKE 'lt_replaced_%'")
                 .toInt(),
             0);
}

void TstMaintenance::toolsReachOnlyTheNamedDatabase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dbname");
    // The database name goes inside single quotes, with a quote written \' and a backslash written
    // \\.
    QTest::newRow("plain") << "总店" << "dbname='总店'";
    QTest::newRow("connection keywords") << "x host=10.1.1.9" << "dbname='x host=10.1.1.9'";
    QTest::newRow("quote") << "it's port=1" << "dbname='it\\'s port=1'";
    QTest::newRow("backslash before quote") << "a\\' host=h" << "dbname='a\\\\\\' host=h'";
}

void TstMaintenance::toolsReachOnlyTheNamedDatabase()
{
    QFETCH(QString, name);
    QFETCH(QString, dbname);
    ConnectionTarget t;
    t.kind = DbKind::Postgres;
    t.host = "127.0.0.1";
    t.port = 5433;
    t.user = "店长";
    t.password = "secret";
    t.database = name;
    // Host, port and user are quoted the same way as the database name.
    const QString conninfo = "host='127.0.0.1' port='5433' user='店长' " + dbname;
    QCOMPARE(ServerMaintenance::conninfo(t), conninfo);
    // Host, port and user nowhere but in the quoted string; the password nowhere at all.
    QCOMPARE(ServerMaintenance::connectionArguments(t), (QStringList{"--no-password", "--dbname=" + conninfo}));
}

void TstMaintenance::archiveListHoldsOnlyData_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("ours");
    // As pg_restore --list prints our own backups.
    QTest::newRow("table") << "228; 1259 16516 TABLE public sxch postgres" << true;
    // An owner field with a space in it still counts as ours.
    QTest::newRow("rows, owner with a space") << "3717; 0 16516 TABLE DATA public sxch_2 shop owner" << true;
    QTest::newRow("index") << "3456; 1259 16531 INDEX public ix_ckdb_2_spcode postgres" << true;
    QTest::newRow("primary key") << "3455; 2606 16530 CONSTRAINT public ckdb_2 ckdb_2_pkey postgres" << true;
    QTest::newRow("identity") << "268; 1259 16742 SEQUENCE public zlbank_iid_seq postgres" << true;
    QTest::newRow("identity value") << "3772; 0 0 SEQUENCE SET public zlbank_iid_seq postgres" << true;
    // Programs, and what is not of an account set.
    QTest::newRow("function") << "215; 1255 16399 FUNCTION public evil() postgres" << false;
    QTest::newRow("trigger") << "3500; 2620 16400 TRIGGER public sxch keep postgres" << false;
    QTest::newRow("event trigger") << "3501; 3466 16401 EVENT TRIGGER - watch postgres" << false;
    QTest::newRow("extension") << "2; 3079 16384 EXTENSION - dblink " << false;
    // A view is refused by its kind even when it carries a table's name.
    QTest::newRow("view named as a table") << "216; 1259 16500 VIEW public sxch postgres" << false;
    QTest::newRow("rule") << "217; 2618 16501 RULE public sxch r postgres" << false;
    QTest::newRow("policy") << "218; 3256 16502 POLICY public sxch p postgres" << false;
    QTest::newRow("schema") << "5; 2615 2200 SCHEMA - public postgres" << false;
    QTest::newRow("comment") << "6; 0 0 COMMENT - SCHEMA public postgres" << false;
    QTest::newRow("grant") << "7; 0 0 ACL - SCHEMA public postgres" << false;
    QTest::newRow("database") << "8; 1262 16384 DATABASE - 总店 postgres" << false;
    // One of our table names in another schema is refused.
    QTest::newRow("our table in another schema") << "229; 1259 16516 TABLE evil sxch postgres" << false;
    QTest::newRow("table not ours") << "230; 1259 16517 TABLE public notes postgres" << false;
    QTest::newRow("rows not ours") << "3718; 0 16517 TABLE DATA public notes postgres" << false;
    QTest::newRow("index not ours") << "3457; 1259 16532 INDEX public ix_notes postgres" << false;
    QTest::newRow("key of a table not ours") << "3458; 2606 16533 CONSTRAINT public notes notes_pkey postgres" << false;
    // Among constraints, only the primary key entries of our tables pass. A check constraint on
    // sxch is refused.
    QTest::newRow("check constraint") << "3459; 2606 16534 CONSTRAINT public sxch sxch_check postgres" << false;
    QTest::newRow("foreign key") << "3460; 2606 16535 FK CONSTRAINT public sxch_2 sxch_2_fkey postgres" << false;
    QTest::newRow("sequence not ours") << "269; 1259 16743 SEQUENCE public evil_seq postgres" << false;
    // A line that is not an entry at all is refused.
    QTest::newRow("no entry line") << "DROP DATABASE x" << false;
}

void TstMaintenance::archiveListHoldsOnlyData()
{
    QFETCH(QString, entry);
    QFETCH(bool, ours);
    // A listing with ';' comment lines and one accepted schemaversion entry before the row's
    // entry. The checked result keeps only the entry lines.
    const QString listing = ";\n; Archive created at 2016-03-01 18:30:05 CST\n;     dbname: 总店\n;\n; Selected TOC Entries:\n;\n"
                            "228; 1259 16516 TABLE public schemaversion postgres\n"
        + entry + "\n";
    try {
        const QString checked = ServerMaintenance::checkArchiveList(listing);
        QVERIFY2(ours, qPrintable(entry));
        QCOMPARE(checked, "228; 1259 16516 TABLE public schemaversion postgres\n" + entry + "\n");
    } catch (const LtError &e) {
        QVERIFY2(!ours, qPrintable(e.message()));
        QVERIFY2(e.message().startsWith(QStringLiteral("备份文件中含有账套数据以外的内容：")), qPrintable(e.message()));
        // The message names fields 3 to 5 of the entry. For "215; 1255 16399 FUNCTION public
        // evil() postgres" that is "FUNCTION public evil()".
        QVERIFY2(e.message().contains(entry.section(QLatin1Char(' '), 3, 5)), qPrintable(e.message()));
    }
}

void TstMaintenance::serverRestoreRefusesPrograms_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("reason");
    QTest::newRow("function") << "CREATE FUNCTION public.evil() RETURNS integer LANGUAGE sql AS 'SELECT 1'"
                              << "备份文件中含有账套数据以外的内容：FUNCTION public evil()";
    // A trigger needs its function, and the refusal names the function entry.
    QTest::newRow("trigger") << "CREATE FUNCTION public.keep() RETURNS trigger LANGUAGE plpgsql AS "
                                "'BEGIN RETURN NEW; END'\nCREATE TRIGGER keep BEFORE INSERT ON public.sxch "
                                "FOR EACH ROW EXECUTE FUNCTION public.keep()"
                             << "备份文件中含有账套数据以外的内容：FUNCTION public keep()";
    QTest::newRow("view") << "CREATE VIEW public.sums AS SELECT COUNT(*) AS n FROM public.sxch"
                          << "备份文件中含有账套数据以外的内容：VIEW public sums";
    QTest::newRow("table of another program") << "CREATE TABLE public.notes (t text)"
                                               << "备份文件中含有账套数据以外的内容：TABLE public notes";
    // An archive altered by hand: a harmless-looking table entry whose SQL makes a view too.
    QTest::newRow("table entry doctored") << QString() << "备份文件中含有账套数据以外的对象（函数、触发器、视图等）。";
}

void TstMaintenance::serverRestoreRefusesPrograms()
{
    QFETCH(QString, extra);
    QFETCH(QString, reason);
    if (sqliteOnly())
        QSKIP("pg_restore serves the server edition");
    if (serverToolsMissing())
        QSKIP("pg_dump or pg_restore is not installed (Debian: postgresql-client)");
    Tdm &dm = m_set->dm();
    addBill(dm, "SXCH", "current", 2);

    // An account set with something more in it, dumped as pg_dump does.
    ConnectionTarget crafted = dm.target();
    // A new database named lt_crafted_ plus the first 12 characters of a fresh UUID, so repeated
    // runs do not collide.
    crafted.database = QStringLiteral("lt_crafted_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // A connection to the postgres database, used to create and drop the crafted one.
    const ConnectionTarget admin = [&] {
        ConnectionTarget a = dm.target();
        a.database = "postgres";
        return a;
    }();
    {
        ScopedConnection c(admin);
        Sql::run(c.db(), QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(crafted.database));
    }
    {
        ScopedConnection c(crafted);
        // A complete account set with one bill, followed by the row's extra statements.
        AccountSetBuilder::buildAccountSet(c.db(), Dialect::of(DbKind::Postgres));
        Sql::exec(c.db(), "INSERT INTO SXCH (BillCode) VALUES ('from the archive')");
        for (const QString &statement : extra.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            Sql::run(c.db(), statement);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("crafted.dump");
    // The crafted database is dropped right after the dump, so only the archive file carries its
    // content.
    ServerMaintenance::dump(crafted, file, {});
    {
        ScopedConnection c(admin);
        Sql::run(c.db(), QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(crafted.database));
    }
    if (extra.isEmpty()) {
        // Same length in place: the archive keeps its layout and its table of contents.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        const QByteArray table = "CREATE TABLE public.ckdb (\n";
        const qsizetype from = bytes.indexOf(table);
        QVERIFY(from > 0);
        // The definition runs from CREATE TABLE public.ckdb up to and including the first ");\n"
        // after it.
        const qsizetype to = bytes.indexOf(");\n", from) + 3;
        QByteArray defn = bytes.mid(from, to - from);
        QByteArray doctored = defn;
        // Collapsing the indentation line breaks frees room for the view statement. Padding with
        // spaces then restores the original length, so every later offset in the archive stays
        // where it was. For example, a 300-byte definition whose altered text is 280 bytes gets 20
        // spaces added.
        doctored.replace("\n    ", " ");
        doctored += "CREATE VIEW public.v AS SELECT 1 AS n;";
        QVERIFY(doctored.size() <= defn.size());
        doctored += QByteArray(defn.size() - doctored.size(), ' ');
        bytes.replace(from, defn.size(), doctored);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    const Maintenance::Result r = Maintenance::restore(dm, file);
    QCOMPARE(r.kind, Maintenance::Result::Error);
    // The row's reason comes right after the common prefix.
    QVERIFY2(r.message.startsWith(QStringLiteral("所选文件不能用来恢复账套：") + reason), qPrintable(r.message));
    QVERIFY(r.message.endsWith(QStringLiteral("当前账套的数据没有改动。")));
    QVERIFY(dm.isOpen());
    // The current bill and its two lines are untouched, and no bill from the archive came in.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXCH WHERE BillCode = 'current'").toInt(), 1);
    QCOMPARE(count(dm, "SXCH"), 1);
    QCOMPARE(count(dm, "SXCH_2"), 2);
    // A refused restore leaves no lt_restore_ database behind.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM pg_database WHERE datname LIKE 'lt_restore_%'").toInt(), 0);
}

void TstMaintenance::serverSetWithAnOddName()
{
    if (sqliteOnly())
        QSKIP("database names on the server");
    if (serverToolsMissing())
        QSKIP("pg_dump or pg_restore is not installed (Debian: postgresql-client)");
    // A name the account-set check lets through that would, unquoted, send the
    // tools (and the password) elsewhere.
    const QString name = QStringLiteral("it's port=1 host=10.1.1.9");
    // checkName returns an empty string for this name, meaning the name is accepted.
    QCOMPARE(AccountSets::checkName(name), QString());
    ConnectionTarget admin = m_set->target();
    admin.database = "postgres";
    {
        ScopedConnection c(admin);
        // The database is dropped first if it exists, so a leftover from an earlier run does not
        // break the create. The name is a double-quoted identifier.
        Sql::run(c.db(), "DROP DATABASE IF EXISTS \"it's port=1 host=10.1.1.9\" WITH (FORCE)");
        Sql::run(c.db(), "CREATE DATABASE \"it's port=1 host=10.1.1.9\" ENCODING 'UTF8' TEMPLATE template0");
    }
    ConnectionTarget odd = m_set->target();
    odd.database = name;
    {
        ScopedConnection c(odd);
        AccountSetBuilder::buildAccountSet(c.db(), Dialect::of(DbKind::Postgres));
    }
    {
        Tdm dm(m_set->settings());
        dm.connectTo(odd);
        addBill(dm, "SXCH", "odd", 1);
        QTemporaryDir dir;
        // A backup and restore of the odd-named set on its own Tdm must work without the name's
        // text altering the connection.
        const Maintenance::Result b = Maintenance::backup(dm, dir.filePath("odd"));
        QVERIFY2(b.ok(), qPrintable(b.message));
        addBill(dm, "SXCH", "later", 1);
        const Maintenance::Result r = Maintenance::restore(dm, dir.filePath("odd.dump"));
        QVERIFY2(r.ok(), qPrintable(r.message));
        // After the restore, the set still has the odd name.
        QCOMPARE(dm.target().database, name);
        // Only the bill from before the backup remains.
        QCOMPARE(dm.scalar("SELECT BillCode FROM SXCH").toString(), QStringLiteral("odd"));
    }
    ScopedConnection c(admin);
    // Removes the odd-named database at the end of the case.
    Sql::run(c.db(), "DROP DATABASE \"it's port=1 host=10.1.1.9\" WITH (FORCE)");
}

QTEST_GUILESS_MAIN(TstMaintenance)
#include "tst_maintenance.moc"
