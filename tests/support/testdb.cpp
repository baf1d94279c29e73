/*
 * Supplies the backend rows of data-driven tests and builds a throwaway account set: a SQLite file
 * in a temporary home, or a uniquely named database on the PostgreSQL server from LTSALE_TEST_PG,
 * dropped again by the destructor. m_ok is set only once the data module has connected, so a
 * missing server leaves ok() false.
 */
#include "testdb.h"

#include "accountsetbuilder.h"
#include "sql.h"

#include <QDir>
#include <QTest>
#include <QUuid>

namespace TestDb {

void addBackendRows()
{
    QTest::addColumn<int>("backend");
    QTest::newRow("sqlite") << int(DbKind::Sqlite);
    QTest::newRow("postgres") << int(DbKind::Postgres);
}

DbKind currentBackend()
{
    // Reads the "backend" column of the row added by addBackendRows, so it only works inside a
    // data-driven test function.
    return DbKind(*static_cast<int *>(QTest::qGlobalData("backend", qMetaTypeId<int>())));
}

QString serverAddress()
{
    return qEnvironmentVariable("LTSALE_TEST_PG");
}

bool everyBackendRequired()
{
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || qEnvironmentVariable("LTSALE_TEST_PG_REQUIRED") == QLatin1String("1");
}

QString unavailableReason()
{
    return QStringLiteral("PostgreSQL test server not available: LTSALE_TEST_PG is not set "
                          "(start one with scripts/pg-test-server start)");
}

} // namespace TestDb

void applyTestServer(AppSettings &s)
{
    const QStringList parts = TestDb::serverAddress().split(QLatin1Char(':'));
    s.serverIP = parts.value(0);
    s.serverPort = parts.value(1).toInt();
    s.loginNetName = QStringLiteral("postgres");
    s.serverPassword.clear();
}

TestAccountSet::TestAccountSet(DbKind kind)
{
    m_settings.appPath = m_home.path() + QLatin1Char('/');
    for (const char *sub : {"data", "Backup", "GridDB", "Reports", "Excel"})
        QDir().mkpath(m_settings.appPath + QString::fromLatin1(sub));
    m_settings.defaultDBPassword = QStringLiteral("qz-r.kvw");
    m_dm = std::make_unique<Tdm>(m_settings);
    if (kind == DbKind::Sqlite) {
        m_settings.dbType = 326;
        m_target = ConnectionTarget::sqlite(m_settings.dataDir() + QStringLiteral("test.db"));
        AccountSetBuilder::createSqliteAccountSet(m_target.file);
    } else {
        // Leaves m_ok false, so LT_REQUIRE_BACKEND skips the test or fails it.
        if (TestDb::serverAddress().isEmpty())
            return;
        m_settings.dbType = 929;
        applyTestServer(m_settings);
        // Id128 has no braces or hyphens, so the name needs no quoting in SQL.
        m_serverDb = QStringLiteral("lt_test_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        {
            const QString admin = QStringLiteral("testdb-admin");
            QSqlDatabase db = openConnection(ConnectionTarget::postgres(m_settings, QStringLiteral("postgres")), admin);
            Sql::run(db, QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(m_serverDb));
            db.close();
            // The handle is released before removeDatabase so the connection is no longer in use
            // when it is removed.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(admin);
        }
        m_target = ConnectionTarget::postgres(m_settings, m_serverDb);
        const QString build = QStringLiteral("testdb-build");
        {
            QSqlDatabase db = openConnection(m_target, build);
            AccountSetBuilder::buildAccountSet(db, Dialect::of(DbKind::Postgres));
            db.close();
        }
        // Called after the block, once the handle has gone out of scope.
        QSqlDatabase::removeDatabase(build);
    }
    m_dm->connectTo(m_target);
    m_ok = true;
}

TestAccountSet::~TestAccountSet()
{
    // The data module's connection closes before the drop.
    m_dm.reset();
    if (!m_serverDb.isEmpty()) {
        const QString admin = QStringLiteral("testdb-drop");
        try {
            QSqlDatabase db = openConnection(ConnectionTarget::postgres(m_settings, QStringLiteral("postgres")), admin);
            Sql::run(db, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDb));
            db.close();
        } catch (...) {
        }
        QSqlDatabase::removeDatabase(admin);
    }
}

std::unique_ptr<Tdm> TestAccountSet::openAnother()
{
    // The caller owns the returned module; it shares settings and target but not the connection.
    auto other = std::make_unique<Tdm>(m_settings);
    other->connectTo(m_target);
    return other;
}
