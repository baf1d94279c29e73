/*
 * Checks the database that Schema builds, on each backend row from TestDb::addBackendRows. It
 * covers five things: every described table and column exists, keys and unique names refuse
 * duplicates, a new account set holds the expected seed rows, each value type and dialect
 * expression round-trips, and the function-module catalogue is consistent. init builds a fresh
 * TestAccountSet into m_set before every test function and row, and checks it with
 * LT_REQUIRE_BACKEND, so tests never see each other's rows.
 */
#include "accountsetbuilder.h"
#include "funmodulecatalog.h"
#include "passwordhash.h"
#include "schema.h"
#include "testdb.h"

#include <QSet>
#include <QSqlRecord>
#include <QTest>

// The schema description, the DDL made from it and the seed rows, on both backends.
class TstSchema : public QObject
{
    Q_OBJECT
private slots:
    // Adds one global data row per backend, so every slot here runs once on each backend.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void everyTableAndColumnExists();
    void keysAndUniqueNames_data();
    void keysAndUniqueNames();
    void seedRows();
    void roundTripOfTypes();
    void quantitySums();
    void catalogueIsConsistent();

private:
    // Replaced by init before each test; replacing the pointer releases the previous set.
    std::unique_ptr<TestAccountSet> m_set;
};

void TstSchema::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
}

void TstSchema::everyTableAndColumnExists()
{
    Tdm &dm = m_set->dm();
    for (const TableDef &t : Schema::accountSetTables()) {
        // WHERE 1=2 returns no rows but still gives the column list, so the record describes the
        // table without reading any data.
        QSqlQuery q = dm.exec(QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(t.name));
        const QSqlRecord r = q.record();
        // The column count must match exactly, so an extra column in the database fails as well as
        // a missing one.
        QCOMPARE(r.count(), t.columns.size());
        for (const ColumnDef &c : t.columns)
            QVERIFY2(r.indexOf(c.name) >= 0, qPrintable(t.name + "." + c.name));
    }
}

void TstSchema::keysAndUniqueNames_data()
{
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QVariantList>("values");
    // Every bill header table gets the same insert with the same code; the second identical insert
    // must hit a unique key.
    const QString header = QStringLiteral("INSERT INTO %1 (BillCode) VALUES (?)");
    for (const char *t : {"CKJH", "CKTH", "SXCH", "SXTH", "SPRK", "SPCK", "KCPD", "CKDB", "SXSK", "JHFK", "SRDJ", "ZCDJ", "SXPOS", "ZlInitMoney"})
        QTest::newRow(t) << header.arg(QString::fromLatin1(t)) << QVariantList{QStringLiteral("X.20151102-00001")};
    // A line table refuses a repeated BillCode and SH pair. A POS line refuses a repeated code,
    // colour and size on the same bill. The remaining rows check the unique code or name of each
    // master table.
    QTest::newRow("line") << "INSERT INTO SXCH_2 (BillCode, SH) VALUES (?, ?)" << QVariantList{"a", 1};
    QTest::newRow("pos line") << "INSERT INTO SXPOS_2 (BillCode, SpCode, SpColor, SpSize) VALUES (?, ?, ?, ?)" << QVariantList{"a", "b", "c", "d"};
    QTest::newRow("partner") << "INSERT INTO ZlCustom (CusCode) VALUES (?)" << QVariantList{"K00001"};
    QTest::newRow("employee") << "INSERT INTO ZlEmployee (EmpCode) VALUES (?)" << QVariantList{"E00001"};
    QTest::newRow("goods") << "INSERT INTO ZlSpInfo (SpCode) VALUES (?)" << QVariantList{"A1"};
    QTest::newRow("variant") << "INSERT INTO ZlSpInfo_2 (SpCode, SpColor, SpSize) VALUES (?, ?, ?)" << QVariantList{"A1", "红", "M"};
    QTest::newRow("stock") << "INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize) VALUES (?, ?, ?, ?)" << QVariantList{1, "A1", "红", "M"};
    QTest::newRow("colour") << "INSERT INTO ZlSpColor (SpColor) VALUES (?)" << QVariantList{"红"};
    QTest::newRow("size") << "INSERT INTO ZlSize (SizeName) VALUES (?)" << QVariantList{"M"};
    QTest::newRow("warehouse") << "INSERT INTO ZlCKInfo (CKName) VALUES (?)" << QVariantList{"二号仓"};
    QTest::newRow("fee") << "INSERT INTO ZlFeeClass (FeeName) VALUES (?)" << QVariantList{"运费"};
    QTest::newRow("brand") << "INSERT INTO ZlSpPinPai (SpPinPai) VALUES (?)" << QVariantList{"翎拓"};
    QTest::newRow("operator") << "INSERT INTO ZlUserInfo (UserCode) VALUES (?)" << QVariantList{"u1"};
}

void TstSchema::keysAndUniqueNames()
{
    QFETCH(QString, insert);
    QFETCH(QVariantList, values);
    Tdm &dm = m_set->dm();
    // The first insert must succeed; only the second one is expected to throw.
    dm.exec(insert, values);
    try {
        dm.exec(insert, values);
        QFAIL("second insert of the same key was accepted");
    } catch (const DbError &e) {
        // The DbError must be classified as a unique violation, not just any failure; its message
        // is shown if it is not.
        QVERIFY2(e.isUniqueViolation(), qPrintable(e.message()));
    }
}

void TstSchema::seedRows()
{
    Tdm &dm = m_set->dm();
    // The seeded administrator has its password stored as a hash, which PasswordHash::isHash
    // recognises.
    QSqlQuery admin = dm.exec(QStringLiteral("SELECT UserName, UserPassWord, UseState FROM ZlUserInfo WHERE UserCode = ?"), {"admin"});
    QVERIFY(admin.next());
    QCOMPARE(admin.value(0).toString(), QStringLiteral("超级管理员"));
    QVERIFY(PasswordHash::isHash(admin.value(1).toString()));
    // The seeded hash verifies against an empty password and not against a single space, so verify
    // compares without trimming.
    QVERIFY(PasswordHash::verify(admin.value(1).toString(), QString()));
    QVERIFY(!PasswordHash::verify(admin.value(1).toString(), QStringLiteral(" ")));
    QCOMPARE(admin.value(2).toInt(), 1);

    const int catalogue = int(funModuleCatalog().size());
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ZlFunModule")).toInt(), catalogue);
    // The administrator has one granted row for each catalogue entry.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode = ? AND CanPop = 1"), {"admin"}).toInt(), catalogue);
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ZlCKInfo WHERE IfDefault = ?"), {true}).toInt(), 1);
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ZlCompany")).toInt(), 1);
    // The version stored in the new database must equal Schema::Version.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT Version FROM SchemaVersion")).toInt(), Schema::Version);
    // Menu items the rights model gates are in the catalogue.
    for (const char *name : {"mmSXCH", "mmCKJH", "mmYsMoney", "mmYfMoney", "mmPosBill", "mmOperMan"})
        QVERIFY2(dm.HaveValue(QStringLiteral("ZlFunModule"), QStringLiteral("ModuleEnName"), QString::fromLatin1(name)), name);
}

void TstSchema::roundTripOfTypes()
{
    Tdm &dm = m_set->dm();
    // The last seconds of a day, used below to test the upper edge of a day range.
    const QDateTime when(QDate(2015, 11, 2), QTime(23, 59, 58));
    // A value with both kinds of quote and non-ASCII text checks that bound parameters are stored
    // exactly as given.
    dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, dDate, BillMoney, IsSH, TheUnit) VALUES (?, ?, ?, ?, ?)"),
            {"SX.1", when, QVariant::fromValue(Money::fromString("1234567.8912")), true, QStringLiteral("王's \"店\"")});
    QSqlQuery q = dm.exec(QStringLiteral("SELECT dDate, BillMoney, IsSH, TheUnit FROM SXCH WHERE BillCode = ?"), {"SX.1"});
    QVERIFY(q.next());
    // Sql::toDateTime and Sql::toBool turn whatever form the backend returns back into QDateTime
    // and bool.
    QCOMPARE(Sql::toDateTime(q.value(0)), when);
    QCOMPARE(Money::fromVariant(q.value(1)).toString(), QStringLiteral("1234567.8912"));
    QVERIFY(Sql::toBool(q.value(2)));
    QCOMPARE(q.value(3).toString(), QStringLiteral("王's \"店\""));
    // Day ranges are half-open: the last second of the day is inside, the next day is not.
    const Dialect &d = dm.dialect();
    // dayRange takes its bounds from dayRangeValues. A row stored in the last seconds of a day
    // counts for a range ending on that day and not for a range starting on the next day.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH WHERE ") + d.dayRange("dDate"),
                       Dialect::dayRangeValues(QDate(2015, 11, 2), QDate(2015, 11, 2))).toInt(), 1);
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH WHERE ") + d.dayRange("dDate"),
                       Dialect::dayRangeValues(QDate(2015, 11, 3), QDate(2015, 11, 30))).toInt(), 0);
    // monthOf and yearOf give text of the form year-month and year on each backend.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT %1 FROM SXCH").arg(d.monthOf("dDate"))).toString(), QStringLiteral("2015-11"));
    QCOMPARE(dm.scalar(QStringLiteral("SELECT %1 FROM SXCH").arg(d.yearOf("dDate"))).toString(), QStringLiteral("2015"));
    // iif builds a conditional expression; boolLiteral gives the backend's spelling of true.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT %1 FROM SXCH").arg(d.iif("IsSH = " + d.boolLiteral(true), "'是'", "'否'"))).toString(),
             QStringLiteral("是"));
    // LIKE wildcards typed by a user match literally, case-insensitively.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH WHERE ") + d.like("TheUnit"),
                       {Dialect::likeContains(QStringLiteral("'S \"店"))}).toInt(), 1);
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH WHERE ") + d.like("TheUnit"),
                       {Dialect::likeContains(QStringLiteral("%"))}).toInt(), 0);
}

// Quantities are REAL: their sums stay exact to four decimals past what single
// precision holds (PostgreSQL's own SUM(real) gives 18000004 here).
void TstSchema::quantitySums()
{
    Tdm &dm = m_set->dm();
    int sh = 0;
    // SH counts up from 1, so the six lines never repeat the BillCode and SH key.
    for (const double q : {0.1, 0.1, 0.1, 2.5, 9000000.0, 9000000.0})
        dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpQty) VALUES (?, ?, ?)"), {"SX.1", ++sh, q});
    const QVariant sum = dm.scalar(QStringLiteral("SELECT %1 FROM SXCH_2").arg(dm.dialect().quantitySum("SpQty")));
    // The sum is read through Money, which keeps four decimals, so any single-precision error in
    // the total shows in the text.
    QCOMPARE(Money::fromVariant(sum).toString(), QStringLiteral("18000002.8"));
}

void TstSchema::catalogueIsConsistent()
{
    QSet<int> keys;
    // The first pass proves every mainKey is unique; the key is printed on failure.
    for (const FunModuleRow &r : funModuleCatalog()) {
        QVERIFY2(!keys.contains(r.mainKey), qPrintable(QString::number(r.mainKey)));
        keys.insert(r.mainKey);
    }
    // The second pass requires each upKey to be 0 or the mainKey of an entry in the catalogue.
    for (const FunModuleRow &r : funModuleCatalog())
        QVERIFY2(r.upKey == 0 || keys.contains(r.upKey), r.enName);
}

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
