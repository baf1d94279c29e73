/*
 * Tests the application's start-up against a throwaway home folder. It covers the first start,
 * existing files being kept, account-set names, creating and deleting sets through the
 * selection-dialog answers, the exit backup, finding the home folder, a server set, and recovery
 * from restores or backups cut off part way. init gives each test a new temporary home with
 * settings read fresh and the default set selected, so tests share no files. A RecordingDialogs
 * object made in a test collects the messages the start-up code reports, and the test compares
 * their texts. Small helpers open short-lived SQLite connections to plant and read one-row marker
 * sets, which show which copy of a set file ended up in place.
 */
#include "accountsetbuilder.h"
#include "accountsets.h"
#include "inifile.h"
#include "lterror.h"
#include "maintenance.h"
#include "passwordhash.h"
#include "recordingdialogs.h"
#include "schema.h"
#include "startup.h"
#include "tdm.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// Runs work on a connection to the SQLite file, opened under a fresh unique name so it cannot
// clash with another open connection. The inner block destroys the QSqlDatabase handle before
// removeDatabase, because Qt warns and keeps the connection while a handle is still alive.
void onFile(const QString &file, const std::function<void(const QSqlDatabase &)> &work)
{
    // The Id128 form is the UUID's hex digits with no braces or dashes.
    const QString name = QStringLiteral("marker-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = openConnection(ConnectionTarget::sqlite(file), name);
        work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// An account-set file that tells itself apart by the one size it holds.
void makeSet(const QString &file, const QString &marker)
{
    AccountSetBuilder::createSqliteAccountSet(file);
    // The template's ZlSize starts empty, so afterwards the file holds exactly this one size.
    onFile(file, [&](const QSqlDatabase &db) { Sql::exec(db, "INSERT INTO ZlSize (SizeName) VALUES (?)", {marker}); });
}

// The size a set file holds: its marker, empty for the template.
QString markerOf(const QString &file)
{
    QString marker;
    onFile(file, [&](const QSqlDatabase &db) {
        QSqlQuery q = Sql::exec(db, "SELECT SizeName FROM ZlSize");
        // Only the first row is read. A makeSet file has one row; the template has none and leaves
        // the marker empty.
        if (q.next())
            marker = q.value(0).toString();
    });
    return marker;
}

// Files of a folder under the names backups, restores and compactions work with.
QStringList scratchFiles(const QString &folder)
{
    // QDir::Hidden is included so that names starting with a dot are listed too.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // Keeps only names containing one of the four scratch fragments. Companions such as "-journal"
    // or "-shm" on those names match as well, while ".bak" and a bare ".restore" do not.
    names.removeIf([](const QString &n) {
        return !n.contains(".part-") && !n.contains(".restore-") && !n.contains(".before-restore") && !n.contains(".compact");
    });
    return names;
}

} // namespace

class TstStartup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void firstStartCreatesEverything();
    void existingFilesAreKept();
    void accountSetNames_data();
    void accountSetNames();
    void newSetAndCatalogueFailure();
    void exitBackup();
    void selectionDialogActions();
    void homeFolder();
    void serverAccountSet();
    void interruptedRestoreAtStart_data();
    void interruptedRestoreAtStart();
    void leftoversGoAtStart();
    void killedRestoreLeavesTheShopItsData_data();
    void killedRestoreLeavesTheShopItsData();

private:
    // Held by pointer so init can replace it before every test. Destroying the old QTemporaryDir
    // deletes the previous test's folder.
    std::unique_ptr<QTemporaryDir> m_home;
    // The settings every Startup and AccountSets call reads and updates; init resets them to
    // defaults.
    AppSettings m_s;
};

// Qt Test runs this before each test function. The home is prepared first because readKind and the
// later file paths depend on it. The default set is chosen last, so tests open it unless they pick
// another.
void TstStartup::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    m_s = AppSettings();
    Startup::prepareHome(m_s, m_home->path());
    Startup::readKind(m_s);
    m_s.currentDBName = AccountSets::DefaultSetName;
}

void TstStartup::firstStartCreatesEverything()
{
    RecordingDialogs dialogs;
    Startup::readKind(m_s);
    QCOMPARE(m_s.dbType, 326);
    QCOMPARE(m_s.defaultDBPassword, QStringLiteral("qz-r.kvw"));
    QCOMPARE(m_s.multiDB, 326);
    // After init the folders exist but the settings file does not; it is written only when a set
    // is first opened.
    QVERIFY(!QFile::exists(m_s.sysSetPath()));
    for (const char *sub : {"data", "Backup", "GridDB", "Reports", "Excel"})
        QVERIFY(QFileInfo(m_s.appPath + sub).isDir());

    Tdm dm(m_s);
    // Opening on an empty home creates the template, the catalogue and the default set, checked
    // just below.
    Startup::openAccountSet(dm, m_s);
    QVERIFY(dm.isOpen());
    for (const QString &name : {QStringLiteral("ltSale"), QStringLiteral("MultiDB"), QStringLiteral("默认账套")})
        QVERIFY2(QFile::exists(m_s.dataDir() + name + ".db"), qPrintable(name));
    QVERIFY(QFile::exists(m_s.sysSetPath()));
    // The settings file now holds the defaults for the count format and the last login user.
    IniFile ini(m_s.sysSetPath());
    QCOMPARE(ini.readString("FloatSet", "CountSet"), QStringLiteral("0."));
    QCOMPARE(ini.readString("SysSet", "LastLoginUser"), QStringLiteral("admin"));
    QCOMPARE(m_s.countSet, QStringLiteral("0."));
    QCOMPARE(m_s.defaultDBPassword, QStringLiteral("qz-r.kvw"));
    QCOMPARE(m_s.catalogPassword, QStringLiteral("480715"));
    // The new set comes from the template with exactly one user.
    QVERIFY(dm.scalar("SELECT COUNT(*) FROM ZlUserInfo").toInt() == 1);

    // The catalogue lists the default set with the default password, hashed.
    QSqlDatabase cat = openConnection(ConnectionTarget::sqlite(AccountSets::catalogueFile(m_s)), "cat");
    {
        QSqlQuery q = Sql::exec(cat, "SELECT DBName, DBPwd FROM MultiDBTable");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("默认账套"));
        QVERIFY(PasswordHash::verify(q.value(1).toString(), QStringLiteral("qz-r.kvw")));
        QVERIFY(!q.next());
    }
    cat.close();
    // Dropping the last handle before removeDatabase avoids Qt's warning that the connection is
    // still in use.
    cat = QSqlDatabase();
    QSqlDatabase::removeDatabase("cat");
    // A clean first start reports nothing; on failure the recorded texts are printed.
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join('\n')));
}

void TstStartup::existingFilesAreKept()
{
    {
        // The scope closes this connection before the settings file is edited and the set
        // reopened.
        Tdm dm(m_s);
        Startup::openAccountSet(dm, m_s);
        dm.exec("INSERT INTO ZlSize (SizeName) VALUES ('XL')");
    }
    IniFile ini(m_s.sysSetPath());
    // Both keys are changed between starts. One is a setting the program reads; the other is
    // unknown to it and must survive.
    ini.writeString("SysSet", "AutoCusCode", "0");
    ini.writeString("SysSet", "MyKey", "mine");
    QVERIFY(ini.save());

    Tdm dm(m_s);
    Startup::openAccountSet(dm, m_s);
    // One row means the existing set file was opened, not replaced by the template.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlSize").toInt(), 1);
    // The edited value is read back into the settings rather than overwritten with a default.
    QCOMPARE(m_s.autoCusCode, 0);
    QCOMPARE(IniFile(m_s.sysSetPath()).readString("SysSet", "MyKey"), QStringLiteral("mine"));

    // A lost default set is made again from the template; its catalogue row is not doubled.
    dm.close();
    QVERIFY(QFile::remove(AccountSets::setFile(m_s, AccountSets::DefaultSetName)));
    // The SQLite companion files go too, so the recreated file is not paired with an old
    // write-ahead log. Their results are not checked because they may not exist.
    QFile::remove(AccountSets::setFile(m_s, AccountSets::DefaultSetName) + "-wal");
    QFile::remove(AccountSets::setFile(m_s, AccountSets::DefaultSetName) + "-shm");
    AccountSets::ensureLocalFiles(m_s);
    QSqlDatabase cat = openConnection(ConnectionTarget::sqlite(AccountSets::catalogueFile(m_s)), "cat2");
    // Still one row: the recreated file reuses the catalogue entry already there.
    QCOMPARE(Sql::scalar(cat, "SELECT COUNT(*) FROM MultiDBTable").toInt(), 1);
    cat.close();
    cat = QSqlDatabase();
    QSqlDatabase::removeDatabase("cat2");
}

void TstStartup::accountSetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("chinese") << "二号店" << true;
    QTest::newRow("with spaces") << " 分店 A " << true;
    QTest::newRow("empty") << "  " << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("parent inside") << "a..b" << false;
    QTest::newRow("control") << QString("a") + QChar(0x07) + "b" << false;
    QTest::newRow("newline") << "a\nb" << false;
    QTest::newRow("hidden") << ".x" << false;
    QTest::newRow("template") << "LTSALE" << false;
    QTest::newRow("catalogue") << "multidb" << false;
    QTest::newRow("too long") << QString(30, QChar(0x4E2D)) << false;
}

void TstStartup::accountSetNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    // checkName returns an empty string for an accepted name and an error message otherwise.
    QCOMPARE(AccountSets::checkName(name).isEmpty(), accepted);
}

void TstStartup::newSetAndCatalogueFailure()
{
    AccountSets::ensureLocalFiles(m_s);
    m_s.defaultDBPassword = QStringLiteral("qz-r.kvw");
    // The surrounding spaces are trimmed, so the file is named without them, as the next check
    // shows.
    AccountSets::createSqliteSet(m_s, QStringLiteral(" 二号店 "), QString(), QStringLiteral("说明"));
    QVERIFY(QFile::exists(m_s.dataDir() + "二号店.db"));
    try {
        // The trimmed name now clashes with the file just made, and the error carries the "file
        // already exists" message.
        AccountSets::createSqliteSet(m_s, QStringLiteral("二号店"), QString(), QString());
        QFAIL("existing set created twice");
    } catch (const LtError &e) {
        QCOMPARE(e.message(), QStringLiteral("该账套文件已存在，请重新输入。"));
    }
    QVERIFY_THROWS_EXCEPTION(LtError, AccountSets::createSqliteSet(m_s, QStringLiteral("../evil"), QString(), QString()));
    // A name that climbs out of the data folder is refused before anything is written.
    QVERIFY(!QFile::exists(m_s.appPath + "evil.db"));

    // The catalogue cannot take the row: the copied file goes again, so a retry can succeed.
    QFile::rename(AccountSets::catalogueFile(m_s), AccountSets::catalogueFile(m_s) + ".away");
    QFile junk(AccountSets::catalogueFile(m_s));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all, just junk bytes................................................");
    junk.close();
    QVERIFY_THROWS_EXCEPTION(LtError, AccountSets::createSqliteSet(m_s, QStringLiteral("三号店"), QString(), QString()));
    // The failed create removed its copy, which is why the retry below does not hit "already
    // exists".
    QVERIFY(!QFile::exists(m_s.dataDir() + "三号店.db"));
    QFile::remove(AccountSets::catalogueFile(m_s));
    // With the real catalogue back, the same name can be created, this time with a password.
    QFile::rename(AccountSets::catalogueFile(m_s) + ".away", AccountSets::catalogueFile(m_s));
    AccountSets::createSqliteSet(m_s, QStringLiteral("三号店"), QStringLiteral("pw"), QString());

    // The new set opens like any other.
    m_s.currentDBName = QStringLiteral("三号店");
    Tdm dm(m_s);
    Startup::openAccountSet(dm, m_s);
    QVERIFY(dm.HaveValue("ZlUserInfo", "UserCode", "admin"));
}

void TstStartup::exitBackup()
{
    RecordingDialogs dialogs;
    Tdm dm(m_s);
    Startup::openAccountSet(dm, m_s);
    // A fixed time makes the backup name predictable: the timestamp with colons replaced by
    // underscores, so 18:30:05 becomes "18_30_05".
    const QDateTime now(QDate(2016, 3, 1), QTime(18, 30, 5));
    QVERIFY(!Startup::backupOnExit(dm, m_s, now));   // AutoBackup off
    m_s.autoBackup = 1;
    QVERIFY(Startup::backupOnExit(dm, m_s, now));
    QVERIFY(QFile::exists(m_s.appPath + "Backup/2016-03-01 18_30_05.db"));
    QVERIFY(dialogs.messages.isEmpty());
    // Twice within the same second: the second copy fails and warns.
    QVERIFY(!Startup::backupOnExit(dm, m_s, now));
    QCOMPARE(dialogs.texts(), QStringList{"提示：自动备份帐套失败，请手工备份。"});
    QCOMPARE(dialogs.messages.last().caption, QStringLiteral("系统警告"));
    // A failed backup leaves the working set open.
    QVERIFY(dm.isOpen());
    // The network edition is backed up on the server: no copy, no warning.
    m_s.dbType = 929;
    // The time moves on by one second, so a name clash cannot explain the false result. The
    // message count stays at the one earlier warning.
    QVERIFY(!Startup::backupOnExit(dm, m_s, now.addSecs(1)));
    QCOMPARE(dialogs.messages.size(), 1);
}

void TstStartup::selectionDialogActions()
{
    using A = AccountSets::Answer;
    AccountSets::ensureLocalFiles(m_s);
    // ensureLocalFiles leaves the catalogue listing just the default set.
    QCOMPARE(AccountSets::listCatalogue(m_s).size(), 1);

    // These failures each give a distinct message: a blank name, the template name written with
    // ".mdb", and an existing set.
    QCOMPARE(AccountSets::addSet(m_s, " ", "", "").message, QStringLiteral("请输入账套名称！"));
    QCOMPARE(AccountSets::addSet(m_s, "ltsale.mdb", "", "").message, QStringLiteral("系统演示账套，不能建立，请重新输入。"));
    QCOMPARE(AccountSets::addSet(m_s, "默认账套", "", "").message, QStringLiteral("该账套文件已存在，请重新输入。"));
    QCOMPARE(AccountSets::addSet(m_s, "a/b", "", "").kind, A::Warning);
    // The name is trimmed as in createSqliteSet, and the last argument is stored as the
    // description.
    const A added = AccountSets::addSet(m_s, " 分店 ", "", "二号");
    QCOMPARE(added.kind, A::Info);
    QCOMPARE(added.message, QStringLiteral("建立账套成功。"));
    const QList<AccountSets::CatalogueRow> rows = AccountSets::listCatalogue(m_s);
    QCOMPARE(rows.size(), 2);
    // The new catalogue row records when it was created.
    QVERIFY(!rows.last().created.isEmpty());

    // The tests pass the catalogue's current row count as the second argument; with 0 the answer
    // says there are no sets to enter.
    QCOMPARE(AccountSets::checkChoice(m_s, 0, "x").message, QStringLiteral("当前没有账套信息，不能进入系统。"));
    QCOMPARE(AccountSets::checkChoice(m_s, 2, " ").message, QStringLiteral("请选择一个账套。"));
    QCOMPARE(AccountSets::checkChoice(m_s, 2, "分店").kind, A::Done);

    // Created with an empty password: the default password deletes it; a wrong one does not.
    QCOMPARE(AccountSets::deleteSet(m_s, 2, "分店", "bad").message, QStringLiteral("您提供的账套密码不正确，不能删除。"));
    // Password changes check in order: the two new entries must match, then the old password must
    // be right.
    QCOMPARE(AccountSets::changeSetPassword(m_s, 2, "分店", "qz-r.kvw", "n1", "n2").message,
             QStringLiteral("两次输入的新密码不一致，请重新输入。"));
    QCOMPARE(AccountSets::changeSetPassword(m_s, 2, "分店", "bad", "n1", "n1").message,
             QStringLiteral("输入的账套旧密码不正确，请重试。"));
    QCOMPARE(AccountSets::changeSetPassword(m_s, 2, "分店", "qz-r.kvw", "n1", "n1").kind, A::Info);
    // After the change the default password no longer works, so deleting needs the new password.
    QCOMPARE(AccountSets::deleteSet(m_s, 2, "分店", "qz-r.kvw").kind, A::Warning);
    QCOMPARE(AccountSets::deleteSet(m_s, 2, "分店", "n1").message, QStringLiteral("该账套已删除。"));
    QVERIFY(!QFile::exists(m_s.dataDir() + "分店.db"));
    // Deleting removes both the file and its catalogue row.
    QCOMPARE(AccountSets::listCatalogue(m_s).size(), 1);

    // A row whose file was removed by hand.
    QVERIFY(QFile::remove(AccountSets::setFile(m_s, "默认账套")));
    QCOMPARE(AccountSets::checkChoice(m_s, 1, "默认账套").message, QStringLiteral("当前选中的账套文件不存在。"));
    QCOMPARE(AccountSets::deleteSet(m_s, 1, "默认账套", "qz-r.kvw").message, QStringLiteral("当前选中的账套文件不存在，删除失败。"));
    // A name with a path part is an Error answer, not the missing-file message.
    QCOMPARE(AccountSets::checkChoice(m_s, 1, "../默认账套").kind, A::Error);

    QFile::remove(AccountSets::catalogueFile(m_s));
    try {
        AccountSets::listCatalogue(m_s);
        QFAIL("missing catalogue accepted");
    } catch (const LtError &e) {
        // Only the start of the message is compared, so any text appended after it does not
        // matter.
        QVERIFY(e.message().startsWith(QStringLiteral("账套管理文件不存在，不能启动应用程序！")));
    }
}

void TstStartup::homeFolder()
{
    // An explicit path wins, with its trailing slash dropped.
    QCOMPARE(Startup::resolveHome(QStringLiteral("/tmp/x/"), QString()), QStringLiteral("/tmp/x"));
    qputenv("LTSALE_HOME", "/tmp/from-env");
    QCOMPARE(Startup::resolveHome(QString(), QString()), QStringLiteral("/tmp/from-env"));
    // Unset again so later tests do not pick up the variable.
    qunsetenv("LTSALE_HOME");
    // A portable install keeps its data beside the program.
    QCOMPARE(Startup::resolveHome(QString(), m_home->path()), QDir(m_home->path()).absolutePath());
    // When the given program folder does not exist, the fallback is a folder under the user's
    // ~/.local/share.
    QVERIFY(Startup::resolveHome(QString(), "/nonexistent").endsWith("/.local/share/ltsale"));
}

void TstStartup::serverAccountSet()
{
    // Runs only when a test server address is configured.
    LT_REQUIRE_BACKEND(!TestDb::serverAddress().isEmpty());
    applyTestServer(m_s);
    m_s.defaultDBPassword = QStringLiteral("qz-r.kvw");
    // Eight hex digits of a UUID keep repeated runs on the same server from clashing.
    const QString name = QStringLiteral("测试账套_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    AccountSets::createServerSet(m_s, name, QString(), QStringLiteral("网络版"));
    QVERIFY_THROWS_EXCEPTION(LtError, AccountSets::createServerSet(m_s, name, QString(), QString()));

    m_s.dbType = 929;
    m_s.currentDBName = name;
    {
        Tdm dm(m_s);
        Startup::openAccountSet(dm, m_s);
        QVERIFY(dm.HaveValue("ZlUserInfo", "UserCode", "admin"));
        // The first bill code is the prefix, the bill date as yyyyMMdd, a dash, and a five-digit
        // counter starting at 00001.
        QCOMPARE(dm.GetBillCode("SXCH", "BillCode", "SX.", QDate(2015, 11, 2)), QStringLiteral("SX.20151102-00001"));
    }
    applyTestServer(m_s); // the new SysSet.ini holds the default server
    QSqlDatabase cat = openConnection(ConnectionTarget::postgres(m_s, AccountSets::ServerCatalogueName), "srvcat");
    QVERIFY(Sql::exec(cat, "SELECT 1 FROM MultiDBTable WHERE DBName = ?", {name}).next());
    // The catalogue row and the database are removed so the shared server keeps no trace of the
    // run.
    Sql::exec(cat, "DELETE FROM MultiDBTable WHERE DBName = ?", {name});
    cat.close();
    cat = QSqlDatabase();
    QSqlDatabase::removeDatabase("srvcat");
    QSqlDatabase admin = openConnection(ConnectionTarget::postgres(m_s, "postgres"), "srvadmin");
    // The name is quoted as an identifier because it holds non-ASCII characters. WITH (FORCE) ends
    // any sessions still attached so the drop can go ahead.
    Sql::run(admin, QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(name));
    admin.close();
    admin = QSqlDatabase();
    QSqlDatabase::removeDatabase("srvadmin");
}

void TstStartup::interruptedRestoreAtStart_data()
{
    // What a restore cut off at some step leaves beside a set's file ("" for
    // nothing; "damaged" a copy that is no account set), and what the start makes
    // of it: the marker of the set's file then ("" the empty template, "none" no file).
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("live");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");
    const QString def = AccountSets::DefaultSetName;
    const QString other = QStringLiteral("二号店");
    using T = QString;
    QTest::newRow("file gone, previous kept") << def << T() << T("恢复前") << T() << T("恢复前") << Maintenance::Text::RecoveredKept;
    QTest::newRow("file gone, previous kept and copy") << other << T() << T("恢复前") << T("备份") << T("恢复前") << Maintenance::Text::RecoveredKept;
    QTest::newRow("file gone, checked copy only") << def << T() << T() << T("备份") << T("备份") << Maintenance::Text::RecoveredRestore;
    QTest::newRow("file gone, damaged copy: template") << def << T() << T() << T("damaged") << T() << T();
    QTest::newRow("file gone, damaged copy: stays gone") << other << T() << T() << T("damaged") << T("none") << T();
    QTest::newRow("stopped before the swap") << other << T("现有") << T() << T("备份") << T("现有") << Maintenance::Text::RestoreNotFinished;
    QTest::newRow("stopped before the swap, previous kept") << def << T("现有") << T("现有") << T("备份") << T("现有") << Maintenance::Text::RestoreNotFinished;
    QTest::newRow("stopped after the swap") << def << T("备份") << T("恢复前") << T() << T("备份") << Maintenance::Text::RestoreUnconfirmed;
}

void TstStartup::interruptedRestoreAtStart()
{
    QFETCH(QString, set);
    QFETCH(QString, live);
    QFETCH(QString, kept);
    QFETCH(QString, copy);
    QFETCH(QString, after);
    QFETCH(QString, message);
    AccountSets::ensureLocalFiles(m_s);
    // A second set gives the non-default rows a catalogue entry.
    AccountSets::createSqliteSet(m_s, QStringLiteral("二号店"), QString(), QString());
    const QString file = AccountSets::setFile(m_s, set);
    // The set's own file is removed first, then rebuilt only when the row asks for live data.
    QVERIFY(QFile::remove(file));
    if (!live.isEmpty())
        makeSet(file, live);
    if (!kept.isEmpty())
        makeSet(file + ".before-restore", kept);
    if (copy == "damaged") {
        QFile junk(file + ".restore-0a1b2c3d");
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // 8192 bytes of one letter, which no SQLite check accepts as a database.
        junk.write(QByteArray(8192, 'x'));
    } else if (!copy.isEmpty()) {
        makeSet(file + ".restore-0a1b2c3d", copy);
    }

    RecordingDialogs dialogs;
    // The start under test, which has to sort out the files planted above.
    AccountSets::ensureLocalFiles(m_s);
    if (after == "none") {
        QVERIFY(!QFile::exists(file));
    } else {
        QVERIFY(QFile::exists(file));
        QCOMPARE(markerOf(file), after);
        QCOMPARE(Maintenance::checkAccountSetFile(file), Schema::Version);
    }
    // Message templates carry %1 for the set's name.
    QCOMPARE(dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message.arg(set)});
    // Whatever the case, no scratch copy is left beside the set.
    QCOMPARE(scratchFiles(m_s.dataDir()), QStringList());

    // The next start has nothing more to say.
    dialogs.clear();
    AccountSets::ensureLocalFiles(m_s);
    QCOMPARE(dialogs.texts(), QStringList());
}

void TstStartup::leftoversGoAtStart()
{
    AccountSets::ensureLocalFiles(m_s);
    const QString data = m_s.dataDir();
    const QString backup = Maintenance::backupFolder(m_s);
    // Where, which name, and whether the start removes it.
    const QList<std::tuple<QString, QString, bool>> files{
        {backup, "2016-03-01 18_30_05.db.part-0a1b2c3d", true},
        {backup, "2016-03-01 18_30_05.db.part-0a1b2c3d-journal", true},
        {backup, "月底.DB.part-99999999", true},
        {backup, "总店.dump.part-abcdef01", true},
        {data, "周一.db.part-12345678", true},
        {data, "默认账套.db.restore-0a1b2c3d-shm", true},
        {data, "默认账套.db.compact", true},
        {data, "默认账套.db.before-restore", true},
        // Not our names, or not quite: left alone.
        {backup, "月底.db", false},
        {backup, "说明.txt.part-0a1b2c3d", false},
        {backup, "月底.db.part-0A1B2C3D", false},
        {backup, "月底.db.part-0a1b2c3", false},
        {backup, "月底.db.part-0a1b2c3d.old", false},
        {data, "默认账套.db.bak", false},
        {data, "默认账套.db.restore", false},
        // Beside a file that is not there (no set of the catalogue): nothing to say it is spare.
        {data, "旧店.db.restore-0a1b2c3d", false},
        {data, "旧店.db.before-restore", false},
    };
    for (const auto &[folder, name, gone] : files) {
        QFile f(folder + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte is enough, since only the names matter here.
        f.write("x");
    }
    RecordingDialogs dialogs;
    AccountSets::ensureLocalFiles(m_s);
    for (const auto &[folder, name, gone] : files)
        QVERIFY2(QFile::exists(folder + name) != gone, qPrintable(name));
    // The cleanup never takes the set file itself.
    QVERIFY(QFile::exists(AccountSets::setFile(m_s, AccountSets::DefaultSetName)));
}

void TstStartup::killedRestoreLeavesTheShopItsData_data()
{
    // The step a restore (or a backup) is killed after, and which data the next start finds.
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");
    QTest::newRow("backup copy written") << "backup-written" << "现有" << QString();
    QTest::newRow("restore copy checked") << "restore-copied" << "现有" << Maintenance::Text::RestoreNotFinished;
    QTest::newRow("previous file kept") << "restore-kept" << "现有" << Maintenance::Text::RestoreNotFinished;
    QTest::newRow("restored file in place") << "restore-swapped" << "备份" << Maintenance::Text::RestoreUnconfirmed;
    QTest::newRow("restored set opened") << "restore-opened" << "备份" << Maintenance::Text::RestoreUnconfirmed;
}

void TstStartup::killedRestoreLeavesTheShopItsData()
{
    QFETCH(QString, step);
    QFETCH(QString, after);
    QFETCH(QString, message);
    const QString file = AccountSets::setFile(m_s, AccountSets::DefaultSetName);
    const QString backup = Maintenance::backupFolder(m_s) + "备份.db";
    {
        Tdm dm(m_s);
        Startup::openAccountSet(dm, m_s);
        // The backup holds "备份" and the live set is then renamed to "现有", so each outcome shows
        // which data is in place. The block closes the set before the child opens it.
        dm.exec("INSERT INTO ZlSize (SizeName) VALUES ('备份')");
        QVERIFY(Maintenance::backup(dm, backup).ok());
        dm.exec("UPDATE ZlSize SET SizeName = '现有'");
    }

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LTSALE_TEST_STOP_AT", step);
    child.setProcessEnvironment(env);
    // The child's stderr goes straight to the test's stderr, while stdout is kept for reading its
    // progress.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const bool restore = step.startsWith("restore");
    // The helper program named by MAINTENANCE_CHILD gets the mode and the set file. For a restore
    // it also gets the backup to restore from; for a backup it gets the target file it writes.
    child.start(MAINTENANCE_CHILD, {restore ? "restore" : "backup", file,
                                    restore ? backup : Maintenance::backupFolder(m_s) + "新.db"});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    // Output is read in 100 ms waits until the child prints its stop line or exits. If it exits
    // early, the check below fails and prints what was said.
    while (!said.contains("stopped at") && child.state() == QProcess::Running) {
        child.waitForReadyRead(100);
        said += child.readAllStandardOutput();
    }
    QVERIFY2(said.contains("stopped at " + step.toUtf8()), said.constData());
    // Killing the child stops it mid-step, the way a crash or power loss would, so none of its own
    // tidying runs.
    child.kill();
    QVERIFY(child.waitForFinished());
    // The killed child did leave scratch files, so the next start really has something to clean
    // up.
    QVERIFY(!scratchFiles(restore ? m_s.dataDir() : Maintenance::backupFolder(m_s)).isEmpty());

    // The next start: the shop's data, never the empty template, and no copies left.
    RecordingDialogs dialogs;
    Tdm dm(m_s);
    Startup::openAccountSet(dm, m_s);
    QCOMPARE(dm.scalar("SELECT SizeName FROM ZlSize").toString(), after);
    QCOMPARE(dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message.arg(AccountSets::DefaultSetName)});
    QCOMPARE(scratchFiles(m_s.dataDir()), QStringList());
    QCOMPARE(scratchFiles(Maintenance::backupFolder(m_s)), QStringList());
    // The partial backup never appears under its final name; only the earlier good backup remains.
    QCOMPARE(QDir(Maintenance::backupFolder(m_s)).entryList(QDir::Files), QStringList{"备份.db"});
}

QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
