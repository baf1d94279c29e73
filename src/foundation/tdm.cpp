/*
 * Holds the program's single database connection under a unique name, together with the settings
 * it fills. DataModuleCreate chooses SQLite or PostgreSQL from the configured type, connectTo
 * opens it through openConnection and checks or upgrades the schema version, and InitVar then
 * loads company details and SysSet settings. Prepared statements are cached by SQL text and
 * dropped whenever close ends the connection, so the connection must be open before any query. New
 * codes are the current highest number for a prefix plus one; saveWithNewCode repeats the read and
 * the write inside one transaction when another station took the number first. CompressDB closes
 * the connection, vacuums the SQLite file into a checked copy, moves it into place and reconnects.
 */
#include "tdm.h"

#include "catalogueorder.h"
#include "inifile.h"
#include "lterror.h"
#include "resources.h"
#include "schema.h"
#include "schemaupgrade.h"
#include "userdialogs.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlRecord>

#include <cstdio>

// The destructor clears this pointer only while it still points to the object being destroyed.
Tdm *dm = nullptr;
const QString SupplierWeb = QStringLiteral("www.ltsale.example");

namespace {

// The atomic serial gives every connection a distinct Qt name, even across threads: the first Tdm
// gets ADOCon-0 and the next ADOCon-1.
QAtomicInt g_connectionSerial;

QString uniqueConnectionName(const QString &stem)
{
    return QStringLiteral("%1-%2").arg(stem).arg(g_connectionSerial.fetchAndAddRelaxed(1));
}

// Table and field names are pasted into SQL text, so they must be columns Schema knows before any
// query is built from them.
void requireColumn(const QString &table, const QString &field)
{
    if (!Schema::isKnownColumn(table, field))
        throw LtError(QStringLiteral("未知的数据表或字段：%1.%2").arg(table, field));
}

} // namespace

ConnectionTarget ConnectionTarget::sqlite(const QString &file)
{
    ConnectionTarget t;
    t.kind = DbKind::Sqlite;
    t.file = file;
    return t;
}

ConnectionTarget ConnectionTarget::postgres(const AppSettings &s, const QString &database)
{
    ConnectionTarget t;
    t.kind = DbKind::Postgres;
    t.host = s.serverIP.trimmed();
    t.port = s.serverPort;
    t.user = s.loginNetName.trimmed();
    t.password = s.serverPassword.trimmed();
    t.database = database.trimmed();
    return t;
}

// On any failure the connection name is unregistered again, so a later attempt can reuse it;
// success returns an open connection under that name.
QSqlDatabase openConnection(const ConnectionTarget &target, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(Dialect::of(target.kind).driverName(), connectionName);
    if (target.kind == DbKind::Sqlite) {
        db.setDatabaseName(target.file);
        // SQLite waits up to ten seconds for a lock held by another connection before reporting
        // busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        db.setHostName(target.host);
        db.setPort(target.port);
        db.setUserName(target.user);
        if (!target.password.isEmpty())
            db.setPassword(target.password);
        db.setDatabaseName(target.database);
        // No JIT in our sessions (list cursors clone these options): compiling a
        // report's aggregate took seconds where running it took one.
        db.setConnectOptions(QStringLiteral("connect_timeout=10;options=-cjit=off"));
    }
    if (!db.open()) {
        const QSqlError e = db.lastError();
        // The handle is cleared before removeDatabase so no copy of the connection is still alive
        // when its name is removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DbError(e, false);
    }
    try {
        if (target.kind == DbKind::Sqlite) {
            // A file that is not a database opens fine and fails on the first read.
            Sql::scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
            Sql::scalar(db, QStringLiteral("PRAGMA journal_mode=WAL"));
            // SQLite enforces foreign keys only on connections that switch them on, so each new
            // connection does so.
            Sql::run(db, QStringLiteral("PRAGMA foreign_keys=ON"));
        } else {
            Sql::run(db, QStringLiteral("SET client_encoding TO 'UTF8'"));
        }
    } catch (const DbError &) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
    return db;
}

Tdm::Tdm(AppSettings &settings)
    : m_settings(settings)
    , m_connectionName(uniqueConnectionName(QStringLiteral("ADOCon")))
{
}

Tdm::~Tdm()
{
    close();
    if (dm == this)
        dm = nullptr;
}

void Tdm::DataModuleCreate()
{
    if (m_settings.appPath.isEmpty())
        throw LtError(QStringLiteral("程序目录未设置。"));
    // The help is read where it was delivered, so that it always matches the program.
    m_settings.helpFile = Resources::path(QStringLiteral("Help/index.html"));
    // Any other type stops startup with a message naming the value it found.
    if (m_settings.dbType == 326)
        ConnToAccess();
    else if (m_settings.dbType == 929)
        ConnToMSSQL2000();
    else
        throw LtError(QStringLiteral("SysSet.ini 中的数据库类型 DBType=%1 无效，只能是 326（单机版）或 929（网络版）。")
                          .arg(m_settings.dbType));
    // Settings are read only after a connection has passed the version check.
    InitVar();
}

void Tdm::ConnToAccess()
{
    // The account set file is the data directory, the trimmed account set name and ".db".
    const QString file = m_settings.dataDir() + m_settings.currentDBName.trimmed() + QStringLiteral(".db");
    if (!QFileInfo::exists(file))
        throw LtError(QStringLiteral("账套文件不存在，不能启动应用程序！请您与软件开发商联系") + SupplierWeb
                      + QStringLiteral("。"));
    try {
        connectTo(ConnectionTarget::sqlite(file));
    } catch (const LtError &e) {
        // The driver's or version check's message follows the startup message on a new line.
        throw LtError(QStringLiteral("连接系统数据库发生错误，不能启动应用程序，请您重新启动！\n") + e.message());
    }
}

void Tdm::ConnToMSSQL2000()
{
    try {
        connectTo(ConnectionTarget::postgres(m_settings, m_settings.currentDBName));
    } catch (const LtError &e) {
        throw LtError(QStringLiteral("连接到远程服务器失败，请正确配置服务器信息。\n") + e.message());
    }
}

void Tdm::connectTo(const ConnectionTarget &target)
{
    // Closing first frees the fixed connection name; the target is stored before opening so reopen
    // can try it again after a failure.
    close();
    m_target = target;
    m_db = openConnection(target, m_connectionName);
    try {
        // A refused or failed schema check closes the connection again, so a Tdm is never left
        // open on an unusable account set.
        checkSchemaVersion();
    } catch (...) {
        close();
        throw;
    }
}

void Tdm::checkSchemaVersion()
{
    QVariant v;
    try {
        // A missing SchemaVersion table fails as a DbError and means the database is not an
        // account set of this program.
        v = scalar(QStringLiteral("SELECT MAX(Version) FROM SchemaVersion"));
    } catch (const DbError &) {
        throw LtError(QStringLiteral("该数据库不是本程序的账套（缺少版本信息）。"));
    }
    // A newer version is refused, an older one upgraded in place; an equal one needs nothing.
    if (v.toInt() > Schema::Version)
        throw LtError(QStringLiteral("该账套由更高版本的程序建立（版本 %1），请升级程序后再使用。").arg(v.toInt()));
    if (v.toInt() < Schema::Version) {
        try {
            SchemaUpgrade::run(m_db, dialect());
        } catch (const LtError &e) {
            throw LtError(QStringLiteral("账套升级到新版本时发生错误：") + e.message());
        }
    }
}

QSqlQuery &Tdm::prepared(const QString &sql)
{
    // Statements are cached by their exact SQL text; the returned reference lives until close
    // clears the cache.
    auto it = m_prepared.find(sql);
    if (it == m_prepared.end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.prepare(sql))
            throw DbError(q.lastError(), dialect().isUniqueViolation(q.lastError()));
        it = m_prepared.emplace(sql, q).first;
    }
    return it->second;
}

void Tdm::close()
{
    // Statements belong to the connection that goes.
    m_prepared.clear();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
    }
    // The name is removed even when m_db was already invalid, covering a registration left by a
    // failed open.
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

void Tdm::reopen()
{
    if (!isOpen())
        connectTo(m_target);
}

bool Tdm::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

void Tdm::InitVar()
{
    QSqlQuery q = exec(QStringLiteral("SELECT * FROM ZlCompany"));
    // Only the first ZlCompany row is read; without one the company fields keep their previous
    // values.
    if (q.next()) {
        const QSqlRecord r = q.record();
        m_settings.companyName = r.value(QStringLiteral("CompanyName")).toString().trimmed();
        m_settings.companyAddr = r.value(QStringLiteral("CompanyAddr")).toString().trimmed();
        m_settings.companyPhone = r.value(QStringLiteral("CompanyPhone")).toString().trimmed();
        m_settings.companyFax = r.value(QStringLiteral("CompanyFax")).toString().trimmed();
        m_settings.companyMan = r.value(QStringLiteral("CompanyMan")).toString().trimmed();
        m_settings.companyEmail = r.value(QStringLiteral("CompanyEMail")).toString().trimmed();
    }
    IniFile defaults(Resources::path(QStringLiteral("SysSet.defaults")));
    IniFile ini;
    QString error;
    // A SysSet.ini that cannot be read only warns; the defaults then supply every value.
    if (!ini.load(m_settings.sysSetPath(), &error))
        ShowWarning(QStringLiteral("读取配置文件 SysSet.ini 失败，本次使用默认设置。") + error);
    // When the file did not exist, it is created with the creation values taken from the defaults.
    if (!ini.existedOnLoad()) {
        SysSet::writeCreationValues(ini, defaults);
        if (!ini.save(&error))
            ShowWarning(QStringLiteral("无法建立配置文件 SysSet.ini：") + error);
    }
    SysSet::read(ini, defaults, m_settings);
}

QString Tdm::GetBillCode(const QString &table, const QString &field, const QString &prefix, const QDate &today) const
{
    const QString t = table.trimmed(), f = field.trimmed(), p = prefix.trimmed();
    // Missing table, field or prefix yields an empty code, which saveWithNewCode turns into an
    // error.
    if (t.isEmpty() || f.isEmpty() || p.isEmpty())
        return {};
    requireColumn(t, f);
    // A bill code is prefix, today's date as yyyyMMdd, a dash and five serial digits; the LIKE
    // finds codes of today's stem only.
    const QString stem = p + today.toString(QStringLiteral("yyyyMMdd"));
    const QVariant max = scalar(QStringLiteral("SELECT MAX(%1) AS MAXNO FROM %2 WHERE %1 LIKE ? ESCAPE '\\'").arg(f, t),
                                {Dialect::likeStartsWith(stem)});
    const QString maxNo = max.toString().trimmed();
    if (maxNo.isEmpty())
        return stem + QStringLiteral("-00001");
    // mid(12, 5) reads the five characters that follow a three-character prefix, eight date digits
    // and the dash.
    const QString serial = maxNo.mid(12, 5);
    bool ok = false;
    const int n = serial.toInt(&ok);
    if (!ok || serial.size() != 5)
        throw ConversionError(QStringLiteral("“%1”不是有效的单据编号").arg(maxNo));
    // The serial is raised by one and padded to five digits, so 00041 becomes 00042; the first
    // code of a day ends in -00001.
    return stem + QLatin1Char('-') + QString::number(n + 1).rightJustified(5, QLatin1Char('0'));
}

QString Tdm::GetAutoCode(const QString &table, const QString &field, const QString &prefix) const
{
    const QString t = table.trimmed(), f = field.trimmed(), p = prefix.trimmed();
    if (t.isEmpty() || f.isEmpty() || p.isEmpty())
        return {};
    requireColumn(t, f);
    // Codes typed by hand may start with the prefix without being prefix + five
    // digits; they take no part in the numbering.
    QSqlQuery q = exec(QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE ? ESCAPE '\\' ORDER BY %1 DESC").arg(f, t),
                       {Dialect::likeStartsWith(p)});
    static const QRegularExpression fiveDigits(QStringLiteral("^\\d{5}$"));
    while (q.next()) {
        const QString code = q.value(0).toString().trimmed();
        // Only prefix plus exactly five digits counts: with prefix SP, a row SPX1 sorts before
        // SP00012 and is skipped, so the result is SP00013.
        if (code.size() != p.size() + 5 || !code.startsWith(p))
            continue;
        const QString digits = code.mid(p.size());
        if (!fiveDigits.match(digits).hasMatch())
            continue;
        return p + QString::number(digits.toInt() + 1).rightJustified(5, QLatin1Char('0'));
    }
    return p + QStringLiteral("00001");
}

QString Tdm::nextCode(const CodeRule &rule, const QDate &today) const
{
    return rule.kind == CodeRule::Bill ? GetBillCode(rule.table, rule.field, rule.prefix, today)
                                       : GetAutoCode(rule.table, rule.field, rule.prefix);
}

// Each attempt opens its own Transaction (a savepoint inside a caller's), draws a code and lets
// write store it, so the code is read and used in one transaction; up to 50 attempts are made.
QString Tdm::saveWithNewCode(const CodeRule &rule, const std::function<void(const QString &)> &write, const QDate &today)
{
    constexpr int attempts = 50;
    for (int attempt = 1;; ++attempt) {
        QString code;
        try {
            Transaction tr(m_db, dialect());
            code = nextCode(rule, today);
            if (code.isEmpty())
                throw LtError(QStringLiteral("无法生成编号。"));
            write(code);
            tr.commit();
            return code;
        } catch (const DbError &e) {
            // Retry when the number itself was taken meanwhile, or when another
            // station's transaction got in the way (never inside a caller's transaction).
            if (attempt >= attempts)
                throw;
            // Conflicts are retried only when no outer transaction is open, since an aborted outer
            // transaction cannot continue.
            if (e.isRetriable() && !Transaction::isActive(m_db))
                continue;
            // A unique violation is retried only if the drawn code now exists in the table; a
            // violation on any other key goes up. By this point the attempt's transaction has
            // already been rolled back.
            if (!e.isUniqueViolation() || !HaveValue(rule.table, rule.field, code))
                throw;
        }
    }
}

bool Tdm::HaveValue(const QString &table, const QString &field, const QString &value) const
{
    requireColumn(table.trimmed(), field.trimmed());
    return exec(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table.trimmed(), field.trimmed()),
                {value.trimmed()})
        .next();
}

QString Tdm::GetDefaultEmp() const
{
    // Returns the configured default employee only if that name exists in ZlEmployee, otherwise an
    // empty string.
    QSqlQuery q = exec(QStringLiteral("SELECT EmpName FROM ZlEmployee WHERE EmpName = ?"), {m_settings.defaultEmp.trimmed()});
    return q.next() ? q.value(0).toString() : QString();
}

QString Tdm::GetDefaultCK() const
{
    QSqlQuery q = exec(QStringLiteral("SELECT ID, CKName FROM ZlCKInfo WHERE CKName = ?"), {m_settings.defaultCK.trimmed()});
    // The result reads as ID, ")" and name, e.g. 3)Main for store 3 named Main; the name is not
    // trimmed here, unlike in GetCKInfo.
    return q.next() ? q.value(0).toString() + QLatin1Char(')') + q.value(1).toString() : QString();
}

QString Tdm::GetCKInfo(int id) const
{
    QSqlQuery q = exec(QStringLiteral("SELECT ID, CKName FROM ZlCKInfo WHERE ID = ?"), {id});
    return q.next() ? q.value(0).toString() + QLatin1Char(')') + q.value(1).toString().trimmed() : QString();
}

QString Tdm::GetZlClassCodeAndName(const QString &classTable, int mainId) const
{
    // Only these class tables may be named; matching ignores case, and the list's own spelling is
    // what goes into the SQL.
    static const QStringList classTables = {QStringLiteral("ZlSpClass"), QStringLiteral("ZlCustomClass"),
                                            QStringLiteral("ZlEmployeeClass")};
    QString table;
    for (const QString &t : classTables)
        if (t.compare(classTable.trimmed(), Qt::CaseInsensitive) == 0)
            table = t;
    if (table.isEmpty())
        throw LtError(QStringLiteral("未知的类别表：%1").arg(classTable));
    QSqlQuery q = exec(QStringLiteral("SELECT ClassName FROM %1 WHERE MainID = ?").arg(table), {mainId});
    // Returns MainID, ")" and the class name, or an empty string when no class has that MainID.
    return q.next() ? QString::number(mainId) + QLatin1Char(')') + q.value(0).toString().trimmed() : QString();
}

bool Tdm::CheckCus() const
{
    return exec(QStringLiteral("SELECT CusCode FROM ZlCustom LIMIT 1")).next();
}

bool Tdm::CheckColor() const
{
    return exec(QStringLiteral("SELECT iID FROM ZlSpColor LIMIT 1")).next();
}

bool Tdm::CheckSize() const
{
    return exec(QStringLiteral("SELECT iID FROM ZlSize LIMIT 1")).next();
}

QStringList Tdm::colorNames() const
{
    return CatalogueOrder::names(*this, CatalogueOrder::colors());
}

QStringList Tdm::sizeNames() const
{
    return CatalogueOrder::names(*this, CatalogueOrder::sizes());
}

QString Tdm::stockWarningSql()
{
    // A limit of zero means none; rows whose stock has no matching item drop out because the WHERE
    // compares against null item columns.
    return QStringLiteral(
        "SELECT a.SpCode, a.SpColor, a.SpSize, a.SpSn, a.SpLow, a.SpHi, b.StockID, b.SpCount "
        "FROM ZlSpInfo_2 a RIGHT JOIN StockInfo b "
        "ON a.SpCode = b.SpCode AND a.SpColor = b.SpColor AND a.SpSize = b.SpSize "
        "WHERE ((b.SpCount < a.SpLow) AND (a.SpLow <> 0)) OR ((b.SpCount > a.SpHi) AND (a.SpHi <> 0)) "
        "ORDER BY b.StockID, a.SpCode, a.SpColor, a.SpSize");
}

QHash<QString, bool> Tdm::menuRights(const QString &userCode) const
{
    QHash<QString, bool> rights;
    QSqlQuery q = exec(QStringLiteral("SELECT ModuleEnName, CanPop FROM ZlUserModule WHERE UserCode = ? AND IfForm = ? "
                                      "ORDER BY MainKey"),
                       {userCode.trimmed(), 1});
    while (q.next())
        rights.insert(q.value(0).toString().trimmed().toLower(), q.value(1).toInt() == 1);
    return rights;
}

bool Tdm::IfShowStockWarning() const
{
    return exec(stockWarningSql()).next();
}

bool Tdm::CompressDB(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return false;
    // The program's own connection is closed first, so that the only connection to the file is the
    // one opened here.
    const bool wasOpen = isOpen();
    close();
    const QString tmp = fileName + QStringLiteral(".compact");
    const QString name = uniqueConnectionName(QStringLiteral("compress"));
    bool ok = false;
    try {
        QFile::remove(tmp);
        {
            QSqlDatabase db = openConnection(ConnectionTarget::sqlite(fileName), name);
            // Leaving WAL mode needs the only connection to the file: this tells
            // whether another program still has it open.
            Sql::run(db, QStringLiteral("PRAGMA busy_timeout=0"));
            QString mode;
            try {
                mode = Sql::scalar(db, QStringLiteral("PRAGMA journal_mode=DELETE")).toString();
            } catch (const DbError &) {
                // "database is locked": in use elsewhere, like a file that cannot be deleted.
            }
            if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
                Sql::exec(db, QStringLiteral("VACUUM INTO ?"), {tmp});
            // The inner scope ends the handle before removeDatabase below, so the connection is no
            // longer in use when its name is removed.
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (QFileInfo::exists(tmp)) {
            {
                QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                check.setDatabaseName(tmp);
                check.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                const bool good = check.open()
                    && Sql::scalar(check, QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
                check.close();
                if (!good)
                    throw LtError(QStringLiteral("压缩后的数据库检查未通过，原文件未改动。"));
            }
            QSqlDatabase::removeDatabase(name);
            // The result is true only once the checked copy has been renamed over the original
            // file.
            ok = std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(fileName).constData()) == 0;
        }
    } catch (const LtError &e) {
        if (QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
        ShowError(e.message());
        ok = false;
    }
    // Removes a copy left behind by a failed check or rename; after a successful rename nothing is
    // left to remove.
    QFile::remove(tmp);
    // The program reconnects to its stored target even if CompressDB failed; reconnect errors are
    // shown, not thrown.
    if (wasOpen || m_target.kind == DbKind::Sqlite) {
        try {
            if (!m_target.file.isEmpty())
                connectTo(m_target);
        } catch (const LtError &e) {
            ShowError(e.message());
        }
    }
    return ok;
}

namespace CaleField {

Money YMoney(const QVariant &billMoney, const QVariant &notGetMoney)
{
    // The receivable is the bill amount less the amount not collected: 100 with 20 not collected
    // gives 80, and NoPay less 50 received gives 30.
    return Money::fromVariant(billMoney) - Money::fromVariant(notGetMoney);
}

Money NoPay(const QVariant &billMoney, const QVariant &notGetMoney, const QVariant &getedMoney)
{
    return YMoney(billMoney, notGetMoney) - Money::fromVariant(getedMoney);
}

} // namespace CaleField
