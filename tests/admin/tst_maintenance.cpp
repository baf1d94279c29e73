#include "initsys.h"
#include "inifile.h"
#include "maintenance.h"
#include "recordingdialogs.h"
#include "schema.h"
#include "servermaintenance.h"
#include "sqltool.h"
#include "testdb.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// Inserts numbered sales bills on a connection of its own until stopped; `committed`
// is the number of bills committed so far.
class Writer : public QThread
{
public:
    explicit Writer(const ConnectionTarget &target) : m_target(target) {}
    QAtomicInt committed;
    QAtomicInt stop = 0;
    QString error;

protected:
    void run() override
    {
        const QString name = QStringLiteral("writer");
        {
            try {
                QSqlDatabase db = openConnection(m_target, name);
                for (int i = 0; !stop.loadRelaxed(); ++i) {
                    Sql::exec(db, QStringLiteral("INSERT INTO SXCH (BillCode, SxNote) VALUES (?, ?)"),
                              {QStringLiteral("W%1").arg(i, 6, 10, QLatin1Char('0')), QString(200, QLatin1Char('w'))});
                    committed.storeRelease(i + 1);
                }
                db.close();
            } catch (const LtError &e) {
                error = e.message();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    ConnectionTarget m_target;
};

int count(Tdm &dm, const QString &table)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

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
    names.removeIf([](const QString &n) { return n == "test.db" || n == "test.db-wal" || n == "test.db-shm"; });
    return names;
}

} // namespace

// Backup, restore, compaction, clearing and the SQL tool on the open account set.
class TstMaintenance : public QObject
{
    Q_OBJECT
private slots:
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

private:
    bool sqliteOnly();
    std::unique_ptr<TestAccountSet> m_set;
};

void TstMaintenance::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
}

void TstMaintenance::cleanup()
{
    CurrentUser() = {};
    m_set.reset();
}

bool TstMaintenance::sqliteOnly()
{
    return TestDb::currentBackend() == DbKind::Sqlite;
}

void TstMaintenance::backupWhileAnotherStationWrites()
{
    if (!sqliteOnly())
        QSKIP("the server edition's backup is pg_dump's (serverDumpAndRestore)");
    Tdm &dm = m_set->dm();
    {
        Transaction tr(dm.db(), dm.dialect());
        for (int i = 0; i < 3000; ++i)
            dm.exec("INSERT INTO SXCH (BillCode, SxNote) VALUES (?, ?)", {QStringLiteral("A%1").arg(i), QString(300, 'a')});
        tr.commit();
    }
    Writer writer(m_set->target());
    writer.start();
    while (writer.committed.loadAcquire() < 50 && writer.isRunning())
        QThread::msleep(5);
    const int before = writer.committed.loadAcquire();
    const QString file = Maintenance::backupFolder(m_set->settings()) + "busy";
    const Maintenance::Result r = Maintenance::backup(dm, file);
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
    QVERIFY2(written >= before, qPrintable(QStringLiteral("%1 < %2").arg(written).arg(before)));
    QCOMPARE(copy.scalar("SELECT MAX(BillCode) FROM SXCH WHERE BillCode LIKE 'W%'").toString(),
             QStringLiteral("W%1").arg(written - 1, 6, 10, QLatin1Char('0')));
    copy.close();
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
    QVERIFY(page.exec("SELECT BillCode FROM SXCH ORDER BY BillCode"));
    QVERIFY(page.next());
    const QString file = Maintenance::backupFolder(m_set->settings()) + "翻页中";
    const Maintenance::Result r = Maintenance::backup(dm, file);
    QVERIFY2(r.ok(), qPrintable(r.message));
    // The page reads on where it was.
    int rows = 1;
    while (page.next())
        ++rows;
    QCOMPARE(rows, 500);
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
    QVERIFY(Maintenance::backup(dm, folder + "周一").ok());
    QVERIFY(QFileInfo::exists(folder + "周一.db"));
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
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 3);
}

void TstMaintenance::restoreRefusesWhatIsNoAccountSet_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text file") << "text" << "它不是本程序的账套文件。";
    QTest::newRow("other SQLite database") << "foreign" << "它不是本程序的账套文件。";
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
        QSqlDatabase db = openConnection(ConnectionTarget::sqlite(file), "foreign");
        Sql::run(db, "CREATE TABLE notes (t TEXT)");
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("foreign");
    } else {
        if (kind == "damaged") {
            Transaction tr(dm.db(), dm.dialect());
            for (int i = 0; i < 300; ++i)
                dm.exec("INSERT INTO SXCH (BillCode, SxNote) VALUES (?, ?)", {QString::number(i), QString(2000, 'd')});
            tr.commit();
        }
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
            for (qint64 at = size / 2 / 4096 * 4096; at < size - 4096; at += 4096 * 3) {
                f.seek(at + 100);
                f.write(QByteArray(300, '\x5a'));
            }
        }
    }
    const qint64 currentSize = QFileInfo(m_set->target().file).size();
    RecordingDialogs dialogs;
    const Maintenance::Result r = Maintenance::restore(dm, file);
    QCOMPARE(r.kind, Maintenance::Result::Error);
    QVERIFY2(r.message.startsWith(QStringLiteral("所选文件不能用来恢复账套：") + reason), qPrintable(r.message));
    QVERIFY(r.message.endsWith(QStringLiteral("当前账套的数据没有改动。")));
    QVERIFY(dm.isOpen());
    QCOMPARE(count(dm, "SXCH_2"), 2);
    QCOMPARE(dm.scalar("SELECT BillCode FROM SXCH_2").toString(), QStringLiteral("keep"));
    QCOMPARE(QFileInfo(m_set->target().file).size(), currentSize);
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
    QCOMPARE(count(dm, "SXCH_2"), 5);

    QCOMPARE(Maintenance::restore(dm, file + ".db").message, QStringLiteral("数据恢复成功，请重新启动本软件。"));
    QVERIFY(dm.isOpen());
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXCH WHERE BillCode = 'after'").toInt(), 0);
    QCOMPARE(count(dm, "SXCH_2"), 2);
    // The connection writes into the restored file, and the previous one is gone.
    addBill(dm, "SXCH", "new", 1);
    QCOMPARE(count(dm, "SXCH"), 2);
    QCOMPARE(strayFiles(m_set->settings().dataDir()), QStringList());
    QVERIFY(QFileInfo::exists(file + ".db"));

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
    auto other = m_set->openAnother();
    QCOMPARE(other->scalar("SELECT COUNT(*) FROM SXCH").toInt(), 1);
    const Maintenance::Result r = Maintenance::restore(dm, file + ".db");
    QCOMPARE(r.message, QStringLiteral("数据恢复失败，可能数据文件已经被占用，请稍后再试。"));
    QVERIFY(dm.isOpen());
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
    dm.exec("DELETE FROM SXCH WHERE BillCode NOT LIKE '7%'");
    const int kept = count(dm, "SXCH");
    const QString sum = dm.scalar("SELECT SUM(LENGTH(SxNote)) FROM SXCH").toString();
    const bool sqlite = sqliteOnly();
    qint64 before = 0;
    if (sqlite) {
        dm.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        before = QFileInfo(m_set->target().file).size();
    }
    const Maintenance::Result r = Maintenance::compact(dm);
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.message, sqlite ? QStringLiteral("系统维护成功，请重新启动本软件。") : QStringLiteral("系统维护成功。"));
    QVERIFY(dm.isOpen());
    QCOMPARE(count(dm, "SXCH"), kept);
    QCOMPARE(dm.scalar("SELECT SUM(LENGTH(SxNote)) FROM SXCH").toString(), sum);
    if (sqlite)
        QVERIFY2(QFileInfo(m_set->target().file).size() < before - 400 * 1024,
                 qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(QFileInfo(m_set->target().file).size())));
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

    QCOMPARE(InitSys::tablesOf("SXCH"), (QStringList{"SXCH_2", "SXCH"}));
    QCOMPARE(InitSys::tablesOf("ZlSpInfo"), (QStringList{"ZlSpInfo_2", "ZlSpInfo"}));
    QCOMPARE(InitSys::tablesOf("StockInfo"), QStringList{"StockInfo"});
    QCOMPARE(InitSys::rows().size(), 30);
    QList<bool> ticked(InitSys::rows().size(), false);
    auto tick = [&](const QString &table) {
        for (int i = 0; i < InitSys::rows().size(); ++i)
            if (InitSys::rows().at(i).table == table)
                ticked[i] = true;
    };

    // Only the stock: no document changes.
    tick("StockInfo");
    QList<InitSys::Status> s = InitSys::run(dm, ticked);
    QCOMPARE(s.count(InitSys::Status::Cleared), 1);
    QCOMPARE(s.count(InitSys::Status::None), 29);
    QCOMPARE(count(dm, "StockInfo"), 0);
    QCOMPARE(count(dm, "SXCH_2") + count(dm, "CKJH_2") + count(dm, "ZlSpInfo_2"), 6);

    tick("SXCH");
    tick("ZlSpInfo");
    s = InitSys::run(dm, ticked);
    QCOMPARE(s.count(InitSys::Status::Cleared), 3);
    QCOMPARE(count(dm, "SXCH") + count(dm, "SXCH_2"), 0);
    QCOMPARE(count(dm, "ZlSpInfo") + count(dm, "ZlSpInfo_2"), 0);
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
        Sql::run(dm.db(), "CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql");
        Sql::run(dm.db(), "CREATE TRIGGER keep_sxch BEFORE DELETE ON SXCH FOR EACH STATEMENT EXECUTE FUNCTION refuse()");
    }
    QList<bool> ticked(InitSys::rows().size(), false);
    int sxch = -1, ckjh = -1;
    for (int i = 0; i < InitSys::rows().size(); ++i) {
        if (InitSys::rows().at(i).table == "SXCH")
            sxch = i;
        if (InitSys::rows().at(i).table == "CKJH")
            ckjh = i;
    }
    ticked[sxch] = ticked[ckjh] = true;
    QList<int> told;
    const QList<InitSys::Status> s = InitSys::run(dm, ticked, [&](int row, InitSys::Status) { told << row; });
    QCOMPARE(told.size(), InitSys::rows().size());
    QCOMPARE(s.at(sxch), InitSys::Status::Failed);
    QCOMPARE(s.at(ckjh), InitSys::Status::Cleared);
    QCOMPARE(InitSys::statusText(s.at(sxch)), QStringLiteral("已失败"));
    QCOMPARE(InitSys::statusText(s.at(ckjh)), QStringLiteral("已清除"));
    QCOMPARE(count(dm, "SXCH"), 1);
    QCOMPARE(count(dm, "SXCH_2"), 3);
    QCOMPARE(count(dm, "CKJH") + count(dm, "CKJH_2"), 0);
}

void TstMaintenance::sqlToolUpdateStopsAtFirstError()
{
    Tdm &dm = m_set->dm();
    QCOMPARE(SqlTool::commands("  a \n\n\t\r\nb;\r\n   "), (QStringList{"a", "b;"}));
    const SqlTool::UpdateResult r = SqlTool::runUpdate(
        dm, "INSERT INTO ZlCKInfo (CKName) VALUES ('一号库')\n\n"
            "INSERT INTO NoSuchTable (CKName) VALUES ('二号库')\n"
            "INSERT INTO ZlCKInfo (CKName) VALUES ('三号库')\n");
    QCOMPARE(r.done, 1);
    QVERIFY(!r.error.isEmpty());
    QVERIFY2(r.error.contains("nosuchtable", Qt::CaseInsensitive), qPrintable(r.error));
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlCKInfo WHERE CKName = '一号库'").toInt(), 1);
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlCKInfo WHERE CKName = '三号库'").toInt(), 0);

    const SqlTool::UpdateResult all = SqlTool::runUpdate(dm, "UPDATE ZlCKInfo SET CKMan = 'x'\nDELETE FROM ZlCKInfo WHERE CKName = '一号库'");
    QCOMPARE(all.done, 2);
    QVERIFY(all.error.isEmpty());
}

void TstMaintenance::sqlToolQueryReadsInChunks()
{
    Tdm &dm = m_set->dm();
    {
        Transaction tr(dm.db(), dm.dialect());
        dm.exec("DELETE FROM ZlCKInfo");
        for (int i = 0; i < 1000; ++i)
            dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {QStringLiteral("库%1").arg(i)});
        tr.commit();
    }
    SqlResultModel model;
    model.open(dm, "  SELECT CKName, ID FROM ZlCKInfo ORDER BY ID;  ");
    QCOMPARE(model.rowCount(), SqlResultModel::Chunk);
    QVERIFY(model.canFetchMore());
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString().toLower(), QStringLiteral("ckname"));
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("库0"));
    model.fetchMore({});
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
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    // The grid of an empty result still has its columns.
    model.open(dm, "SELECT CKName FROM ZlCKInfo WHERE 1 = 0");
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.canFetchMore());
}

void TstMaintenance::sqlToolNeedsItsRight()
{
    Tdm &dm = m_set->dm();
    dm.exec("INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, CanPop) "
            "VALUES ('u1', 109, 100, 'mmSQL', 'SQL命令维护工具', 1, 0)");
    dm.exec("INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, CanPop) "
            "VALUES ('u1', 110, 100, 'mmClean', '系统状态初始化管理', 1, 0)");
    dm.exec("INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount) VALUES (1, 'S1', '红', 'M', 5)");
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
        InitSys::run(dm, QList<bool>(InitSys::rows().size(), true));
        QFAIL("cleared without the right");
    } catch (const LtError &e) {
        QCOMPARE(e.message(), QStringLiteral("您没有使用“系统状态初始化管理”的权限。"));
    }
    QCOMPARE(count(dm, "StockInfo"), 1);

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
    QFile manual(folder + "月底.db");
    QVERIFY(manual.open(QIODevice::WriteOnly));
    manual.close();
    s.autoBackup = 1;
    s.backupKeep = 3;
    const QDateTime start(QDate(2016, 3, 1), QTime(18, 30, 5));
    for (int i = 0; i < 5; ++i)
        QVERIFY(Maintenance::backupOnExit(dm, s, start.addDays(i)));
    QCOMPARE(QDir(folder).entryList(QDir::Files),
             (QStringList{"2016-03-03 18_30_05.db", "2016-03-04 18_30_05.db", "2016-03-05 18_30_05.db", "月底.db"}));
    QVERIFY(dialogs.messages.isEmpty());
    // The same second again: no copy over the first one, a warning, nothing removed.
    QVERIFY(!Maintenance::backupOnExit(dm, s, start.addDays(4)));
    QCOMPARE(dialogs.texts(), QStringList{"提示：自动备份帐套失败，请手工备份。"});
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 4);
    s.backupKeep = 0;
    QVERIFY(Maintenance::backupOnExit(dm, s, start.addDays(5)));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 5);

    // The setting and its default.
    QTemporaryDir dir;
    IniFile ini;
    ini.load(dir.filePath("SysSet.ini"));
    AppSettings read;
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
    for (const char *tool : {"pg_dump", "pg_restore"})
        if (ServerMaintenance::findTool(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (Debian: postgresql-client)").arg(tool)));
    Tdm &dm = m_set->dm();
    const QString database = dm.target().database;
    addBill(dm, "SXCH", "before", 2);
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES ('二号仓')");
    QTemporaryDir dir;
    const QString file = dir.filePath("server");
    const Maintenance::Result b = Maintenance::backup(dm, file);
    QVERIFY2(b.ok(), qPrintable(b.message));
    QVERIFY(QFileInfo::exists(file + ".dump"));
    QCOMPARE(Maintenance::backup(dm, file).message, QStringLiteral("数据备份失败，可能指定目录下已存在相同文件名的数据文件。"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"server.dump"});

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
    QCOMPARE(count(dm, "SXCH_2"), 5);

    // Another station still connected is disconnected; the restored set takes the name.
    auto other = m_set->openAnother();
    QList<int> stages;
    const Maintenance::Result r = Maintenance::restore(dm, file + ".dump", [&](const QString &) { stages << 1; });
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.message, QStringLiteral("数据恢复成功，请重新启动本软件。"));
    QVERIFY(!stages.isEmpty());
    QVERIFY(dm.isOpen());
    QCOMPARE(dm.target().database, database);
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXCH WHERE BillCode = 'after'").toInt(), 0);
    QCOMPARE(count(dm, "SXCH_2"), 2);
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlCKInfo WHERE CKName = '二号仓'").toInt(), 1);
    addBill(dm, "SXCH", "new", 1);
    QCOMPARE(count(dm, "SXCH"), 2);
    // No scratch database is left behind.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM pg_database WHERE datname LIKE 'lt_restore_%' OR datname LIKE 'lt_replaced_%'")
                 .toInt(),
             0);
}

QTEST_GUILESS_MAIN(TstMaintenance)
#include "tst_maintenance.moc"
