#pragma once

#include "appsettings.h"
#include "dialect.h"
#include "money.h"
#include "sql.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <map>

// Where an account set lives: a SQLite file, or a database on a PostgreSQL server.
struct ConnectionTarget {
    DbKind kind = DbKind::Sqlite;
    QString file;       // SQLite
    QString host;       // PostgreSQL
    int port = 5432;
    QString user;
    QString password;   // empty: libpq looks in ~/.pgpass
    QString database;

    static ConnectionTarget sqlite(const QString &file);
    static ConnectionTarget postgres(const AppSettings &s, const QString &database);
};

// Opens a connection under a unique name; throws DbError when it cannot.
// SQLite files get WAL, foreign keys and a busy timeout.
QSqlDatabase openConnection(const ConnectionTarget &target, const QString &connectionName);

// How the next number of a document or a master record is made.
struct CodeRule {
    enum Kind { Bill, Auto };
    Kind kind;
    QString table;
    QString field;
    QString prefix;
};

// The data module: the one connection of the current account set and the
// database routines every page shares.
class Tdm
{
public:
    explicit Tdm(AppSettings &settings = appSettings());
    ~Tdm();
    Tdm(const Tdm &) = delete;
    Tdm &operator=(const Tdm &) = delete;

    // Connects by the database kind, then loads the settings. Throws LtError
    // with the message to show; nothing is loaded after a failed connection.
    void DataModuleCreate();
    void ConnToAccess();
    void ConnToMSSQL2000();
    void connectTo(const ConnectionTarget &target);
    void close();
    void reopen();
    bool isOpen() const;

    void InitVar();

    QSqlDatabase db() const { return m_db; }
    const Dialect &dialect() const { return Dialect::of(m_target.kind); }
    const ConnectionTarget &target() const { return m_target; }
    AppSettings &settings() const { return m_settings; }

    QSqlQuery exec(const QString &sql, const QVariantList &values = {}) const { return Sql::exec(m_db, sql, values); }
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const { return Sql::scalar(m_db, sql, values); }
    // A statement prepared once on this connection and kept, for lookups that run
    // again and again (a barcode scanned at the counter): the caller binds by
    // position, executes and reads the whole result before the text is used again.
    // Reading money exact. Throws DbError when it cannot be prepared.
    QSqlQuery &prepared(const QString &sql);

    // Next document number "JH.20151102-00003"; empty when an argument is empty.
    QString GetBillCode(const QString &table, const QString &field, const QString &prefix,
                        const QDate &today = QDate::currentDate()) const;
    // Next master code "K00013"; stored codes that are not the prefix and five digits are skipped.
    QString GetAutoCode(const QString &table, const QString &field, const QString &prefix) const;
    QString nextCode(const CodeRule &rule, const QDate &today = QDate::currentDate()) const;

    // The one way to store a numbered record: inside one transaction the next
    // number is taken and `write` stores everything under it; when another
    // station took the same number first, the whole save is retried with the
    // next one. Returns the number used. Other failures roll back and throw.
    QString saveWithNewCode(const CodeRule &rule, const std::function<void(const QString &code)> &write,
                            const QDate &today = QDate::currentDate());

    bool HaveValue(const QString &table, const QString &field, const QString &value) const;
    QString GetDefaultEmp() const;
    QString GetDefaultCK() const;
    QString GetCKInfo(int id) const;
    QString GetZlClassCodeAndName(const QString &classTable, int mainId) const;
    bool CheckCus() const;
    bool CheckColor() const;
    bool CheckSize() const;
    QStringList colorNames() const;
    QStringList sizeNames() const;

    // Page rights of an operator (MenuPop): menu-item name in lower case, since
    // rights compare names without regard to case, mapped to CanPop = 1.
    // Items without a row are missing from the map and keep their state.
    QHash<QString, bool> menuRights(const QString &userCode) const;

    // Stock rows outside their variant's non-zero limits.
    static QString stockWarningSql();
    bool IfShowStockWarning() const;

    // Compacts a SQLite account-set file in place: into a temporary file in the
    // same folder, checked, then renamed over the original. False when the file
    // is missing or in use elsewhere; the original is untouched on any failure.
    bool CompressDB(const QString &fileName);

private:
    void checkSchemaVersion();

    AppSettings &m_settings;
    ConnectionTarget m_target;
    QString m_connectionName;
    QSqlDatabase m_db;
    // A map: references stay valid while other statements are added.
    std::map<QString, QSqlQuery> m_prepared;
};

// The process-wide data module, set by the start-up.
extern Tdm *dm;

// Computed columns of the trading document lists.
namespace CaleField {
Money YMoney(const QVariant &billMoney, const QVariant &notGetMoney);
Money NoPay(const QVariant &billMoney, const QVariant &notGetMoney, const QVariant &getedMoney);
} // namespace CaleField

// Supplier address quoted in the start-up failure messages.
extern const QString SupplierWeb;
