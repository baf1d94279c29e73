/*
 * Tests the Tdm data module against real databases. TstTdm runs once per backend row and gets a
 * fresh TestAccountSet in init, which cleanup releases. Its slots cover bill codes and automatic
 * codes, saving under a new code with retries, nested transactions as savepoints, two threads
 * numbering at once, money storage, lookups, stock warnings, menu rights and error classification.
 * TstTdmSqlite has no backend rows and builds its own settings or SQLite set, covering startup
 * failures, compaction and grid layout files. main runs both classes and ORs their results.
 */
#include "funmodulecatalog.h"
#include "gridlayout.h"
#include "lterror.h"
#include "money.h"
#include "recordingdialogs.h"
#include "resources.h"
#include "sql.h"
#include "testdb.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <QThread>

#include <set>

// The data module's routines, on both backends.
class TstTdm : public QObject
{
    Q_OBJECT
private slots:
    // One global data row per backend, so every TstTdm slot runs on each backend.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    // Releases the set after each test, before the next init opens a new one.
    void cleanup() { m_set.reset(); }

    void billCodes();
    void billCodeRejectsUnknownNames();
    void autoCodes();
    void saveWithNewCodeRetriesOnCollision();
    void nestedTransactions_data();
    void nestedTransactions();
    void saveWithNewCodeInsideLargerSave();
    void writesThatMustChangeOneRow();
    void twoStationsNumberAtOnce();
    void moneyRoundTrips_data();
    void moneyRoundTrips();
    void lookups();
    void stockWarning();
    void menuRights();
    void computedColumns();
    void sessionWithoutJit();
    void databaseErrorsSpeakChinese();

private:
    std::unique_ptr<TestAccountSet> m_set;
};

// Tests without backend rows; each builds its own AppSettings or SQLite account set.
class TstTdmSqlite : public QObject
{
    Q_OBJECT
private slots:
    void connectionMessages();
    void unreachableServer();
    void compressDB();
    void gridLayout();
};

void TstTdm::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
}

void TstTdm::billCodes()
{
    Tdm &dm = m_set->dm();
    const QDate day(2015, 11, 2);
    // The code is the prefix, the day as yyyyMMdd, a dash and a five-digit serial that starts at
    // 00001.
    QCOMPARE(dm.GetBillCode("CKJH", "BillCode", "JH.", day), QStringLiteral("JH.20151102-00001"));
    // An empty table name or a blank prefix gives an empty code instead of an error.
    QCOMPARE(dm.GetBillCode("", "BillCode", "JH.", day), QString());
    QCOMPARE(dm.GetBillCode("CKJH", "BillCode", "  ", day), QString());
    dm.exec("INSERT INTO CKJH (BillCode) VALUES (?)", {"JH.20151102-00009"});
    // The serial continues from the highest stored code for that day, so 00009 is followed by
    // 00010.
    QCOMPARE(dm.GetBillCode("CKJH", "BillCode", "JH.", day), QStringLiteral("JH.20151102-00010"));
    // Serials restart every day and per kind.
    QCOMPARE(dm.GetBillCode("CKJH", "BillCode", "JH.", day.addDays(1)), QStringLiteral("JH.20151103-00001"));
    QCOMPARE(dm.GetBillCode("SXCH", "BillCode", "SX.", day), QStringLiteral("SX.20151102-00001"));
    // The prefix is used exactly as given, with no separator added, so POS runs straight into the
    // date.
    QCOMPARE(dm.GetBillCode("SXPOS", "BillCode", "POS", day), QStringLiteral("POS20151102-00001"));
    // A stored maximum without a number where the serial belongs cannot be continued.
    dm.exec("INSERT INTO CKJH (BillCode) VALUES (?)", {"JH.20151102-ABCDE"});
    // The highest code for the day ends in ABCDE, which is not a serial, so GetBillCode throws
    // ConversionError instead of starting again at 00001.
    QVERIFY_THROWS_EXCEPTION(ConversionError, dm.GetBillCode("CKJH", "BillCode", "JH.", day));
}

void TstTdm::billCodeRejectsUnknownNames()
{
    Tdm &dm = m_set->dm();
    // A name that is not in the schema throws LtError, whether it is passed as the table or as the
    // column. GetZlClassCodeAndName also refuses ZlCustom.
    QVERIFY_THROWS_EXCEPTION(LtError, dm.GetBillCode("CKJH; DROP TABLE CKJH", "BillCode", "JH."));
    QVERIFY_THROWS_EXCEPTION(LtError, dm.HaveValue("ZlCustom", "CusCode=CusCode OR 1", "x"));
    QVERIFY_THROWS_EXCEPTION(LtError, dm.GetZlClassCodeAndName("ZlCustom", 1));
}

void TstTdm::autoCodes()
{
    Tdm &dm = m_set->dm();
    // The code is K and five digits; the next one is the highest stored code of that form plus
    // one.
    QCOMPARE(dm.GetAutoCode("ZlCustom", "CusCode", "K"), QStringLiteral("K00001"));
    dm.exec("INSERT INTO ZlCustom (CusCode) VALUES (?)", {"K00012"});
    QCOMPARE(dm.GetAutoCode("ZlCustom", "CusCode", "K"), QStringLiteral("K00013"));
    // Hand-typed codes that are not K and five digits take no part.
    for (const char *code : {"KA", "K9999X", "K000123", "KZZZZZ", "k00500", "K12"})
        dm.exec("INSERT INTO ZlCustom (CusCode) VALUES (?)", {QString::fromLatin1(code)});
    QCOMPARE(dm.GetAutoCode("ZlCustom", "CusCode", "K"), QStringLiteral("K00013"));
    // Each table and prefix is numbered on its own.
    QCOMPARE(dm.GetAutoCode("ZlEmployee", "EmpCode", "E"), QStringLiteral("E00001"));
}

void TstTdm::saveWithNewCodeRetriesOnCollision()
{
    Tdm &dm = m_set->dm();
    // A second connection to the same database. It commits a row between this connection reading
    // the next code and inserting it.
    auto other = m_set->openAnother();
    const QDate day(2015, 11, 2);
    const CodeRule rule{CodeRule::Bill, "SXCH", "BillCode", "SX."};
    int calls = 0;
    // saveWithNewCode passes the callback a code and runs it. On a collision it takes the next
    // code and calls the callback again, so the callback must do all its writes on every call.
    const QString code = dm.saveWithNewCode(rule, [&](const QString &c) {
        // Another station stores the same number between our reading and our insert.
        if (++calls == 1 && dm.dialect().kind() == DbKind::Postgres)
            other->exec("INSERT INTO SXCH (BillCode) VALUES (?)", {c});
        dm.exec("INSERT INTO SXCH (BillCode, SxNote) VALUES (?, ?)", {c, "mine"});
        dm.exec("INSERT INTO SXCH_2 (BillCode, SH, SpCode) VALUES (?, 1, ?)", {c, "A1"});
    }, day);
    if (dm.dialect().kind() == DbKind::Postgres) {
        QCOMPARE(calls, 2);
        // The other connection took 00001, so the second call used 00002, and the count of 2 shows
        // exactly one retry.
        QCOMPARE(code, QStringLiteral("SX.20151102-00002"));
    } else {
        QCOMPARE(code, QStringLiteral("SX.20151102-00001"));
    }
    QCOMPARE(dm.scalar("SELECT SxNote FROM SXCH WHERE BillCode = ?", {code}).toString(), QStringLiteral("mine"));
    // Only one line exists, so the line written in the failed first call did not survive the
    // retry.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXCH_2").toInt(), 1);

    // Any other failure leaves nothing half-written.
    QVERIFY_THROWS_EXCEPTION(DbError, dm.saveWithNewCode(rule, [&](const QString &c) {
        dm.exec("INSERT INTO SXCH (BillCode) VALUES (?)", {c});
        dm.exec("INSERT INTO SXCH_2 (BillCode, SH) VALUES (?, 1)", {c});
        dm.exec("INSERT INTO SXCH_2 (BillCode, SH) VALUES (?, 1)", {c});
    }, day));
    // The counts are the same as before: our row plus the other connection's row on PostgreSQL,
    // our row alone elsewhere.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXCH").toInt(), dm.dialect().kind() == DbKind::Postgres ? 2 : 1);
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXCH_2").toInt(), 1);
}

void TstTdm::nestedTransactions_data()
{
    QTest::addColumn<bool>("innerFails");
    QTest::addColumn<bool>("outerFails");
    // kept lists the colour names expected to remain afterwards, in insertion order.
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("both commit") << false << false << QStringList{"outer", "inner", "after"};
    QTest::newRow("inner fails, outer goes on") << true << false << QStringList{"outer", "after"};
    QTest::newRow("outer fails after inner commit") << false << true << QStringList{};
}

// An inner Transaction is a savepoint: a failure inside it (caught, as the
// duplicate-name paths do) leaves the outer work and a usable connection, and
// the outer transaction decides over everything.
void TstTdm::nestedTransactions()
{
    QFETCH(bool, innerFails);
    QFETCH(bool, outerFails);
    QFETCH(QStringList, kept);
    Tdm &dm = m_set->dm();
    const auto insert = [&](const QString &name) { dm.exec("INSERT INTO ZlSpColor (SpColor) VALUES (?)", {name}); };
    try {
        Transaction outer(dm.db(), dm.dialect());
        // depth counts nesting on this connection: 1 for the outer Transaction, 2 for the inner
        // one.
        QCOMPARE(outer.depth(), 1);
        insert("outer");
        try {
            Transaction inner(dm.db(), dm.dialect());
            QCOMPARE(inner.depth(), 2);
            insert("inner");
            if (innerFails)
                insert("outer"); // unique name: the statement fails
            inner.commit();
        } catch (const DbError &e) {
            QVERIFY(innerFails);
            QVERIFY(e.isUniqueViolation());
        }
        // The connection is still usable after the inner failure.
        insert("after");
        if (outerFails)
            insert("after");
        outer.commit();
        QVERIFY(!outerFails);
    } catch (const DbError &) {
        QVERIFY(outerFails);
    }
    // In every row, no transaction is left open on the connection.
    QVERIFY(!Transaction::isActive(dm.db()));
    QStringList names;
    // Ordering by iID gives the insertion order.
    QSqlQuery q = dm.exec("SELECT SpColor FROM ZlSpColor ORDER BY iID");
    while (q.next())
        names << q.value(0).toString();
    QCOMPARE(names, kept);
}

void TstTdm::saveWithNewCodeInsideLargerSave()
{
    Tdm &dm = m_set->dm();
    auto other = m_set->openAnother();
    const QDate day(2015, 11, 2);
    // An Auto rule numbered the way GetAutoCode numbers, run inside a transaction the caller has
    // already opened.
    const CodeRule rule{CodeRule::Auto, "ZlCustom", "CusCode", "K"};
    QString code;
    {
        Transaction outer(dm.db(), dm.dialect());
        dm.exec("INSERT INTO ZlSpColor (SpColor) VALUES (?)", {"红"});
        int calls = 0;
        // Undoing the collision must not roll back the caller's work, so the colour inserted
        // before the call survives, as the count below shows.
        code = dm.saveWithNewCode(rule, [&](const QString &c) {
            if (++calls == 1 && dm.dialect().kind() == DbKind::Postgres)
                other->exec("INSERT INTO ZlCustom (CusCode, CusName) VALUES (?, ?)", {c, "别处"});
            dm.exec("INSERT INTO ZlCustom (CusCode, CusName) VALUES (?, ?)", {c, "本单"});
        }, day);
        outer.commit();
    }
    QCOMPARE(dm.scalar("SELECT CusName FROM ZlCustom WHERE CusCode = ?", {code}).toString(), QStringLiteral("本单"));
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlSpColor").toInt(), 1);
    if (dm.dialect().kind() == DbKind::Postgres)
        QCOMPARE(code, QStringLiteral("K00002"));

    // The outer save failing afterwards takes the numbered record with it.
    try {
        Transaction outer(dm.db(), dm.dialect());
        dm.saveWithNewCode(rule, [&](const QString &c) {
            dm.exec("INSERT INTO ZlCustom (CusCode, CusName) VALUES (?, ?)", {c, "作废"});
        }, day);
        // This failure comes after saveWithNewCode has returned, so the outer Transaction is
        // destroyed uncommitted.
        throw LtError("后面失败");
    } catch (const LtError &) {
    }
    // The numbered record was committed only within the outer transaction, so the outer rollback
    // removes it.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlCustom WHERE CusName = ?", {"作废"}).toInt(), 0);
}

void TstTdm::writesThatMustChangeOneRow()
{
    Tdm &dm = m_set->dm();
    dm.exec("INSERT INTO ZlSpColor (SpColor) VALUES (?)", {"红"});
    // execAffecting requires exactly one changed row; this update changes one.
    Sql::execAffecting(dm.db(), "UPDATE ZlSpColor SET SpColor = ? WHERE SpColor = ?", {"蓝", "红"});
    try {
        // No row is named 红 any more, so zero rows change, and RowCountError reports expected 1
        // and actual 0.
        Sql::execAffecting(dm.db(), "UPDATE ZlSpColor SET SpColor = ? WHERE SpColor = ?", {"绿", "红"});
        QFAIL("a write that changed nothing passed");
    } catch (const RowCountError &e) {
        QCOMPARE(e.expected(), 1);
        QCOMPARE(e.actual(), 0);
    }
    // A DELETE is held to the same one-row rule.
    Sql::execAffecting(dm.db(), "DELETE FROM ZlSpColor WHERE SpColor = ?", {"蓝"});
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlSpColor").toInt(), 0);
}

namespace {
// A thread with its own Tdm and connection that saves count bills in a loop. The main thread reads
// codes and error only after wait() returns.
class Station : public QThread
{
public:
    // The settings are held by reference and shared by both stations.
    Station(const ConnectionTarget &target, AppSettings &s, int count) : m_target(target), m_settings(s), m_count(count) {}
    QStringList codes;
    QString error;

protected:
    void run() override
    {
        try {
            // The Tdm and its connection are created inside run, on the thread that uses them.
            Tdm dm(m_settings);
            dm.connectTo(m_target);
            for (int i = 0; i < m_count; ++i)
                codes << dm.saveWithNewCode({CodeRule::Bill, "CKJH", "BillCode", "JH."}, [&](const QString &c) {
                    dm.exec("INSERT INTO CKJH (BillCode) VALUES (?)", {c});
                    dm.exec("INSERT INTO CKJH_2 (BillCode, SH) VALUES (?, 1)", {c});
                });
        } catch (const LtError &e) {
            // The error text is stored instead of rethrown; an exception cannot leave run().
            error = e.message();
        }
    }

private:
    ConnectionTarget m_target;
    AppSettings &m_settings;
    int m_count;
};
} // namespace

void TstTdm::twoStationsNumberAtOnce()
{
    // Two stations, each saving 25 bills over its own connection to the same database.
    Station a(m_set->target(), m_set->settings(), 25), b(m_set->target(), m_set->settings(), 25);
    a.start();
    b.start();
    // Each thread gets up to two minutes to finish.
    QVERIFY(a.wait(120000));
    QVERIFY(b.wait(120000));
    QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
    QVERIFY2(b.error.isEmpty(), qPrintable(b.error));
    std::set<QString> all(a.codes.begin(), a.codes.end());
    all.insert(b.codes.begin(), b.codes.end());
    // 50 distinct codes, 50 headers and 50 lines: no code was given twice and no bill was lost to
    // a collision.
    QCOMPARE(int(all.size()), 50);
    QCOMPARE(m_set->dm().scalar("SELECT COUNT(*) FROM CKJH").toInt(), 50);
    QCOMPARE(m_set->dm().scalar("SELECT COUNT(*) FROM CKJH_2").toInt(), 50);
}

void TstTdm::moneyRoundTrips_data()
{
    QTest::addColumn<QString>("amount");
    QTest::newRow("11 integer digits") << "12345678901.2345";
    QTest::newRow("negative") << "-12345678901.2345";
    QTest::newRow("12 integer digits") << "123456789012.3456";
    QTest::newRow("last decimal set") << "99999999999.9999";
    QTest::newRow("largest exact on every backend") << "549755813887.9999";
    QTest::newRow("smallest step") << "0.0001";
    QTest::newRow("whole") << "100000000000";
}

void TstTdm::moneyRoundTrips()
{
    QFETCH(QString, amount);
    Tdm &dm = m_set->dm();
    bool ok = false;
    const Money m = Money::fromString(amount, &ok);
    QVERIFY(ok);
    // Bound as Money and as its text, read back as stored and through a sum.
    dm.exec("INSERT INTO ZlBank (BankName, BankMoney, BankInitMoney) VALUES ('a', ?, ?)", { QVariant::fromValue(m), m.toSql() });
    // Grouping by both columns gives one row, so SUM runs over the single stored value, and the
    // sum path must keep every digit too.
    QSqlQuery q = dm.exec("SELECT BankMoney, BankInitMoney, SUM(BankMoney) FROM ZlBank GROUP BY BankMoney, BankInitMoney");
    QVERIFY(q.next());
    QCOMPARE(Money::fromVariant(q.value(0)).toString(), amount);
    QCOMPARE(Money::fromVariant(q.value(1)).toString(), amount);
    QCOMPARE(Money::fromVariant(q.value(2)).toString(), amount);
    // Found again by an equality on the stored value.
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM ZlBank WHERE " + dm.dialect().money("BankMoney") + " = "
                 + dm.dialect().money("?"),
                 { m.toSql() })
                 .toInt(),
        1);
}

void TstTdm::lookups()
{
    Tdm &dm = m_set->dm();
    AppSettings &s = m_set->settings();
    // With empty tables each Check function returns false.
    QVERIFY(!dm.CheckCus());
    QVERIFY(!dm.CheckColor());
    QVERIFY(!dm.CheckSize());
    dm.exec("INSERT INTO ZlCustom (CusCode, CusName) VALUES (?, ?)", {"K00001", "甲"});
    dm.exec("INSERT INTO ZlSpColor (ColorCode, SpColor) VALUES (?, ?)", {"01", "红"});
    dm.exec("INSERT INTO ZlSpColor (ColorCode, SpColor) VALUES (?, ?)", {"02", "黑"});
    dm.exec("INSERT INTO ZlSize (SizeCode, SizeName) VALUES (?, ?)", {"1", "XL"});
    QVERIFY(dm.CheckCus());
    QVERIFY(dm.CheckColor());
    QVERIFY(dm.CheckSize());
    // The colour names come back as 红 then 黑, matching the order of their codes 01 and 02.
    QCOMPARE(dm.colorNames(), (QStringList{"红", "黑"}));
    QCOMPARE(dm.sizeNames(), (QStringList{"XL"}));

    // HaveValue trims the value, so padded text still matches K00001.
    QVERIFY(dm.HaveValue("ZlCustom", "CusCode", " K00001 "));
    // The value is bound, so its quotes stay part of the text and it matches no row.
    QVERIFY(!dm.HaveValue("ZlCustom", "CusCode", "K00001' OR '1'='1"));

    s.defaultCK = QStringLiteral("总仓");
    const QString ck = dm.GetDefaultCK();
    // GetDefaultCK returns the id, a ')' and the name of the warehouse named in defaultCK.
    // GetCKInfo with that id returns the same text.
    QVERIFY(ck.endsWith(QStringLiteral(")总仓")));
    QCOMPARE(dm.GetCKInfo(ck.section(')', 0, 0).toInt()), ck);
    // An unknown id, or an unknown name in defaultCK, gives an empty string.
    QCOMPARE(dm.GetCKInfo(999), QString());
    s.defaultCK = QStringLiteral("无此仓");
    QCOMPARE(dm.GetDefaultCK(), QString());

    QCOMPARE(dm.GetDefaultEmp(), QString());
    dm.exec("INSERT INTO ZlEmployee (EmpCode, EmpName) VALUES (?, ?)", {"E00001", "张三"});
    // The spaces around the employee name in the settings are trimmed before the lookup.
    s.defaultEmp = QStringLiteral(" 张三 ");
    QCOMPARE(dm.GetDefaultEmp(), QStringLiteral("张三"));

    dm.exec("INSERT INTO ZlSpClass (ParentID, ClassName) VALUES (0, ?)", {" 上衣 "});
    const int id = dm.scalar("SELECT MainID FROM ZlSpClass").toInt();
    // The stored class name comes back trimmed after the id. The table name's letter case does not
    // matter, and an id with no row gives an empty string.
    QCOMPARE(dm.GetZlClassCodeAndName("ZlSpClass", id), QStringLiteral("%1)上衣").arg(id));
    QCOMPARE(dm.GetZlClassCodeAndName("zlspclass", id + 1), QString());
}

void TstTdm::stockWarning()
{
    Tdm &dm = m_set->dm();
    QVERIFY(!dm.IfShowStockWarning());
    // SpLow and SpHi of 0 mean no limit on that side, as the NOLIMIT row at -50 shows.
    auto variant = [&](const char *code, double low, double hi) {
        dm.exec("INSERT INTO ZlSpInfo_2 (SpCode, SpColor, SpSize, SpLow, SpHi) VALUES (?, '红', 'M', ?, ?)", {code, low, hi});
    };
    auto stock = [&](const char *code, const char *qty) {
        dm.exec("INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount) VALUES (1, ?, '红', 'M', ?)",
                {code, QVariant::fromValue(Money::fromString(qty))});
    };
    variant("NOLIMIT", 0, 0);
    stock("NOLIMIT", "-50");
    // Stock exactly at a limit raises no warning, and neither does stock with no variant row
    // (ORPHAN).
    variant("ATLOW", 5, 0);
    stock("ATLOW", "5");
    variant("ATHIGH", 0, 10);
    stock("ATHIGH", "10");
    stock("ORPHAN", "-1");
    QVERIFY(!dm.IfShowStockWarning());
    // Only stock strictly below the low limit or above the high limit raises a warning.
    variant("BELOW", 5, 0);
    stock("BELOW", "4");
    variant("ABOVE", 1, 10);
    stock("ABOVE", "10.5");
    QVERIFY(dm.IfShowStockWarning());
    // stockWarningSql lists the codes in code order: ABOVE comes before BELOW although BELOW was
    // inserted first.
    QSqlQuery q = dm.exec(Tdm::stockWarningSql());
    QStringList listed;
    while (q.next())
        listed << q.value(0).toString();
    QCOMPARE(listed, (QStringList{"ABOVE", "BELOW"}));
}

void TstTdm::menuRights()
{
    Tdm &dm = m_set->dm();
    // The administrator holds every page right of the catalogue, keyed in lower case.
    QSet<QString> pages;
    for (const FunModuleRow &r : funModuleCatalog())
        if (r.ifForm == 1)
            pages.insert(QString::fromUtf8(r.enName).toLower());
    // The keys are lower-cased module names; each value says whether the user may open that page.
    QHash<QString, bool> rights = dm.menuRights("admin");
    QCOMPARE(QSet<QString>(rights.keyBegin(), rights.keyEnd()), pages);
    QVERIFY(rights.value("mmckinfo"));
    QVERIFY(!rights.contains("btnadd"));

    dm.exec("UPDATE ZlUserModule SET CanPop = 0 WHERE UserCode = 'admin' AND ModuleEnName = 'mmSXCH'");
    // Only 1 grants; any other value denies.
    dm.exec("UPDATE ZlUserModule SET CanPop = 2 WHERE UserCode = 'admin' AND ModuleEnName = 'mmCKJH'");
    // A row for another user does not change admin's rights; u2 sees only its own denied page.
    dm.exec("INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, CanPop) "
            "VALUES ('u2', 506, 500, 'mmViewStock', '查看商品库存状况', 1, 0)");
    rights = dm.menuRights("admin");
    // value() defaults to true here, so a missing key fails the check; these keys must be present
    // and set to false.
    QCOMPARE(rights.value("mmsxch", true), false);
    QCOMPARE(rights.value("mmckjh", true), false);
    QVERIFY(rights.value("mmviewstock"));
    QCOMPARE(dm.menuRights("u2"), (QHash<QString, bool>{{"mmviewstock", false}}));
    // An unknown user gets an empty map.
    QVERIFY(dm.menuRights("nobody").isEmpty());
    // The code is a bound value, never part of the statement.
    QVERIFY(dm.menuRights("admin' OR '1'='1").isEmpty());
}

void TstTdm::computedColumns()
{
    // Null inputs count as zero. NoPay is 100.5 less 0.5 less 30.1234, which is 69.8766.
    QCOMPARE(CaleField::YMoney(QVariant(), QVariant()).toString(), QStringLiteral("0"));
    QCOMPARE(CaleField::YMoney(QStringLiteral("100.5"), QVariant()).toString(), QStringLiteral("100.5"));
    QCOMPARE(CaleField::NoPay(QStringLiteral("100.5"), QStringLiteral("0.5"), QStringLiteral("30.1234")).toString(),
             QStringLiteral("69.8766"));
}

void TstTdmSqlite::connectionMessages()
{
    // Records any message boxes, so the test can show that none was shown.
    RecordingDialogs dialogs;
    QTemporaryDir home;
    AppSettings s;
    s.appPath = home.path() + QLatin1Char('/');
    // The data directory exists but holds no account set file.
    QDir().mkpath(s.dataDir());
    s.currentDBName = QStringLiteral("默认账套");
    Tdm dm(s);
    try {
        // Each startup failure must throw LtError carrying the message, not show a dialog.
        dm.DataModuleCreate();
        QFAIL("missing file accepted");
    } catch (const LtError &e) {
        QVERIFY(e.message().startsWith(QStringLiteral("账套文件不存在，不能启动应用程序！请您与软件开发商联系")));
        QVERIFY(e.message().endsWith(QStringLiteral("。")));
    }
    // The help is the one delivered with the program.
    QCOMPARE(s.helpFile, Resources::path(QStringLiteral("Help/index.html")));
    QVERIFY(QFileInfo::exists(s.helpFile));
    // 4096 bytes of 'x' under the account set's file name: the file exists but is not a database.
    QFile junk(s.dataDir() + QStringLiteral("默认账套.db"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    try {
        dm.DataModuleCreate();
        QFAIL("corrupt file accepted");
    } catch (const LtError &e) {
        QVERIFY(e.message().startsWith(QStringLiteral("连接系统数据库发生错误，不能启动应用程序，请您重新启动！\n")));
    }
    // The corrupt file is left as it was.
    QCOMPARE(QFileInfo(junk.fileName()).size(), 4096);
    // A failed connection writes no settings file.
    QVERIFY(!QFile::exists(s.sysSetPath()));
    // With dbType set to 111, startup also throws LtError.
    s.dbType = 111;
    QVERIFY_THROWS_EXCEPTION(LtError, dm.DataModuleCreate());
    // None of the failures above went through the dialog interface.
    QVERIFY(dialogs.messages.isEmpty());
}

void TstTdmSqlite::unreachableServer()
{
    AppSettings s;
    QTemporaryDir home;
    s.appPath = home.path() + QLatin1Char('/');
    s.dbType = 929;
    s.serverIP = QStringLiteral("127.0.0.1");
    s.serverPort = 1; // nothing listens there
    s.currentDBName = QStringLiteral("默认账套");
    Tdm dm(s);
    try {
        dm.DataModuleCreate();
        QFAIL("connected to nothing");
    } catch (const LtError &e) {
        QVERIFY(e.message().startsWith(QStringLiteral("连接到远程服务器失败，请正确配置服务器信息。\n")));
    }
}

void TstTdmSqlite::compressDB()
{
    RecordingDialogs dialogs;
    TestAccountSet set(DbKind::Sqlite);
    Tdm &dm = set.dm();
    const QString file = set.target().file;
    // 300 rows of 500 characters are inserted and all but one deleted, leaving free pages for
    // compaction to reclaim.
    for (int i = 0; i < 300; ++i)
        dm.exec("INSERT INTO SXCH (BillCode, SxNote) VALUES (?, ?)", {QString::number(i), QString(500, QLatin1Char('x'))});
    dm.exec("DELETE FROM SXCH WHERE BillCode <> '7'");
    // A file that does not exist makes CompressDB return false.
    QVERIFY(!dm.CompressDB(file + QStringLiteral(".missing")));

    // Another program holding the file open: refused, the original untouched.
    auto other = set.openAnother();
    other->exec("SELECT COUNT(*) FROM SXCH");
    // With a second connection open on the file, CompressDB returns false and keeps the module's
    // own connection and data.
    QVERIFY(!dm.CompressDB(file));
    QVERIFY(dm.isOpen());
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXCH").toInt(), 1);
    other.reset();

    // The checkpoint first moves the SQLite write-ahead log into the main file, so the size
    // measured before compaction is the database's full size.
    dm.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    const qint64 before = QFileInfo(file).size();
    QVERIFY(dm.CompressDB(file));
    QVERIFY(dm.isOpen());
    QVERIFY(QFileInfo(file).size() < before);
    QCOMPARE(dm.scalar("SELECT SxNote FROM SXCH WHERE BillCode = '7'").toString().size(), 500);
    // After a successful run the temporary .compact file is gone.
    QVERIFY(!QFile::exists(file + QStringLiteral(".compact")));
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join('\n')));
}

void TstTdmSqlite::gridLayout()
{
    QTemporaryDir home;
    const QString appPath = home.path() + QLatin1Char('/');
    QDir().mkpath(appPath + QStringLiteral("GridDB"));
    // A form with no saved layout loads as an empty list.
    QVERIFY(GridLayoutFile::load(appPath, QStringLiteral("frmCKJH")).isEmpty());
    // Each entry holds the field, its width and whether it is visible, in display order.
    const QList<GridColumnLayout> cols = {{"BillCode", 120, true}, {"dDate", 80, false}, {"BillMoney", 90, true}};
    QVERIFY(GridLayoutFile::save(appPath, QStringLiteral("frmCKJH"), cols));
    const QList<GridColumnLayout> back = GridLayoutFile::load(appPath, QStringLiteral("frmCKJH"));
    QCOMPARE(back.size(), 3);
    QCOMPARE(back[1].field, QStringLiteral("dDate"));
    QCOMPARE(back[1].width, 80);
    QVERIFY(!back[1].visible);
    // The layout is stored under GridDB, in a .db file named after the form.
    QVERIFY(QFile::exists(appPath + QStringLiteral("GridDB/frmCKJH.db")));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TstTdm a;
    TstTdmSqlite b;
    // qExec returns a failure count, so the bitwise OR is non-zero whenever either class had a
    // failure.
    return QTest::qExec(&a, argc, argv) | QTest::qExec(&b, argc, argv);
}
// The server's JIT compiler is kept out of our sessions, including the connections
// a list cloned for its cursor: compiling a three-year report took seconds.
void TstTdm::sessionWithoutJit()
{
    Tdm &dm = m_set->dm();
    if (dm.dialect().kind() != DbKind::Postgres)
        QSKIP("PostgreSQL only");
    // The jit setting must read off on the module's own connection.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT current_setting('jit')")).toString(), QStringLiteral("off"));
    const QString name = QStringLiteral("tst-jit-clone");
    {
        // A SET run on one PostgreSQL session does not reach a new session, so the clone checks
        // that the setting comes with the connection itself.
        QSqlDatabase clone = QSqlDatabase::cloneDatabase(dm.db(), name);
        QVERIFY(clone.open());
        QCOMPARE(Sql::scalar(clone, QStringLiteral("SELECT current_setting('jit')")).toString(), QStringLiteral("off"));
        clone.close();
    }
    // removeDatabase runs only after the clone handle has left scope, because Qt expects no live
    // handle to a connection when it is removed.
    QSqlDatabase::removeDatabase(name);
}

#include "tst_tdm.moc"

// A database error reaches the shop as a Chinese sentence: what kind of failure it
// is, the driver's words only where no sentence fits. Another station's deadlock
// is retried; SQLite's busy file is not (its timeout already waited).
void TstTdm::databaseErrorsSpeakChinese()
{
    Tdm &dm = m_set->dm();
    // Storing K1 twice must give reason Unique with the standard message, not the driver's text.
    dm.exec("INSERT INTO ZlCustom (CusCode, CusName) VALUES (?, ?)", {"K1", "甲"});
    try {
        dm.exec("INSERT INTO ZlCustom (CusCode, CusName) VALUES (?, ?)", {"K1", "乙"});
        QFAIL("a code stored twice");
    } catch (const DbError &e) {
        QCOMPARE(e.reason(), DbError::Unique);
        QCOMPARE(e.message(), DbMessages::Unique);
    }
    if (dm.dialect().kind() == DbKind::Postgres) {
        try {
            // 60 characters exceed the CusName column. SQLite does not enforce declared text
            // widths, so this check runs on PostgreSQL alone.
            dm.exec("INSERT INTO ZlCustom (CusCode, CusName) VALUES (?, ?)", {"K2", QString(60, QChar(0x540D))});
            QFAIL("a name longer than its column stored");
        } catch (const DbError &e) {
            QCOMPARE(e.reason(), DbError::TooLong);
            QCOMPARE(e.message(), DbMessages::TooLong);
        }
    }

    struct Case
    {
        const char *code;
        DbError::Reason reason;
        bool retriable;
    };
    // The codes mix SQLSTATE values and SQLite's numeric result codes. Only deadlock (40P01) and
    // serialization failure (40001) are retriable; lock not available (55P03) and SQLite's busy
    // codes count as Conflict but are not retried. An unknown code is classified as Other.
    const Case cases[] = {{"40P01", DbError::Conflict, true}, {"40001", DbError::Conflict, true},
                          {"55P03", DbError::Conflict, false}, {"22001", DbError::TooLong, false},
                          {"22003", DbError::Range, false}, {"08006", DbError::Connection, false},
                          {"5", DbError::Conflict, false}, {"517", DbError::Conflict, false},
                          {"2067", DbError::Unique, false}, {"42P01", DbError::Other, false}};
    for (const Case &c : cases) {
        const DbError e(QSqlError(QStringLiteral("driver"), QStringLiteral("ERROR: something"), QSqlError::StatementError,
                                  QString::fromLatin1(c.code)),
                        false);
        QCOMPARE(e.reason(), c.reason);
        QCOMPARE(e.isRetriable(), c.retriable);
        if (c.reason == DbError::Conflict)
            QCOMPARE(e.message(), DbMessages::Conflict);
    }

    // Deadlocks are run again; anything else, or work inside a caller's transaction, is not.
    int runs = 0;
    // retryConflicts runs the function again after a retriable error: two deadlocks, then success
    // on the third run.
    Sql::retryConflicts(dm.db(), [&] {
        if (++runs < 3)
            throw DbError(QSqlError({}, {}, QSqlError::StatementError, QStringLiteral("40P01")), false);
    });
    QCOMPARE(runs, 3);
    runs = 0;
    // 42P01 is not retriable, so the function runs once and the error passes through.
    QVERIFY_THROWS_EXCEPTION(DbError, Sql::retryConflicts(dm.db(), [&] {
        ++runs;
        throw DbError(QSqlError({}, {}, QSqlError::StatementError, QStringLiteral("42P01")), false);
    }));
    QCOMPARE(runs, 1);
    {
        // With an outer Transaction open on the connection, even a deadlock is passed on after a
        // single run.
        Transaction outer(dm.db(), dm.dialect());
        runs = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, Sql::retryConflicts(dm.db(), [&] {
            ++runs;
            throw DbError(QSqlError({}, {}, QSqlError::StatementError, QStringLiteral("40P01")), false);
        }));
        QCOMPARE(runs, 1);
    }
}
