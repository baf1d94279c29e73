#pragma once

#include "appsettings.h"
#include "tdm.h"

#include <QTemporaryDir>
#include <memory>

// Backends of the data-layer tests: every test function runs once per row.
//   void initTestCase_data() { TestDb::addBackendRows(); }
// and at the start of a test (or in init()) a TestAccountSet checked with
// LT_REQUIRE_BACKEND(set.ok()).
namespace TestDb {
void addBackendRows();
DbKind currentBackend();
// Server address of the throwaway PostgreSQL ("127.0.0.1:port"), empty when none.
QString serverAddress();
// Whether this run must cover every backend: under CI (CI=true) and in the test
// command (LTSALE_TEST_PG_REQUIRED=1) a missing PostgreSQL fails the test.
bool everyBackendRequired();
// Why the backend of the current row is not available.
QString unavailableReason();
} // namespace TestDb

// At the start of a test (or in init()): skips, saying why, when the backend of
// the row is not available, or fails when the run must cover every backend.
#define LT_REQUIRE_BACKEND(available)                                                                        \
    do {                                                                                                     \
        if (!(available)) {                                                                                  \
            if (TestDb::everyBackendRequired())                                                              \
                QFAIL(qPrintable(TestDb::unavailableReason() + QStringLiteral(" - this run requires it")));   \
            QSKIP(qPrintable(TestDb::unavailableReason()));                                                  \
        }                                                                                                    \
    } while (false)

// A fresh, seeded account set in a fresh home folder, with its data module open.
class TestAccountSet
{
public:
    explicit TestAccountSet(DbKind kind = TestDb::currentBackend());
    ~TestAccountSet();

    bool ok() const { return m_ok; }
    Tdm &dm() { return *m_dm; }
    AppSettings &settings() { return m_settings; }
    ConnectionTarget target() const { return m_target; }
    // A second, independent data module on the same account set.
    std::unique_ptr<Tdm> openAnother();

private:
    AppSettings m_settings;
    QTemporaryDir m_home;
    ConnectionTarget m_target;
    std::unique_ptr<Tdm> m_dm;
    QString m_serverDb;
    bool m_ok = false;
};

// Server settings pointing at the throwaway server.
void applyTestServer(AppSettings &s);
