/*
 * Manages account sets. Local sets are SQLite files named after the set in the data folder; each
 * is copied from a template file and listed with a hashed password in the MultiDBTable of a
 * catalogue file. Server sets are PostgreSQL databases listed in a catalogue database on the
 * server. Each database access here goes through ScopedConnection, which opens a uniquely named Qt
 * connection and removes it on destruction. Creation steps undo their own earlier work on failure,
 * removing copied files and dropping created databases. Functions returning Answer validate the
 * dialog's input and turn LtError into a level and message for the UI, while the rest throw
 * LtError.
 */
#include "accountsets.h"

#include "accountsetbuilder.h"
#include "common.h"
#include "lterror.h"
#include "maintenance.h"
#include "passwordhash.h"
#include "scratchfiles.h"
#include "sql.h"
#include "tdm.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

// A connection that is removed again when it goes out of scope.
class ScopedConnection
{
public:
    // The name joins the stem with this object's address, so two live connections with the same
    // stem still get distinct names. If openConnection throws, the object is never constructed and
    // its destructor does not run.
    ScopedConnection(const ConnectionTarget &target, const QString &stem)
        : m_name(QStringLiteral("%1-%2").arg(stem).arg(quintptr(this)))
    {
        m_db = openConnection(target, m_name);
    }
    // The handle is closed and released before removeDatabase, because Qt warns and keeps the
    // connection registered while any QSqlDatabase copy of it is still alive.
    ~ScopedConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    const QSqlDatabase &db() const { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// Stores the creation time formatted with Formats::DateTime and only the hash of the password, not
// its text.
void insertCatalogueRow(const QSqlDatabase &db, const QString &name, const QString &password, const QString &note)
{
    Sql::exec(db, QStringLiteral("INSERT INTO MultiDBTable (DBName, DBData, DBPwd, DBNote) VALUES (?, ?, ?, ?)"),
              {name, QDateTime::currentDateTime().toString(Formats::DateTime), PasswordHash::hash(password), note});
}

// A blank or whitespace-only password falls back to the configured default. For example, "  "
// becomes defaultDBPassword and " abc " becomes "abc".
QString effectivePassword(const AppSettings &s, const QString &password)
{
    const QString p = password.trimmed();
    return p.isEmpty() ? s.defaultDBPassword : p;
}

// Database names cannot be bound; they pass checkName and are quoted.
QString quoteIdentifier(const QString &name)
{
    // Doubles any embedded quote and wraps the result in quotes, so a"b becomes "a""b".
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

bool serverDatabaseExists(const QSqlDatabase &admin, const QString &name)
{
    // Looks the exact name up in the server's pg_database catalog; true when any row comes back.
    return Sql::exec(admin, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).next();
}

ConnectionTarget serverTarget(const AppSettings &s, const QString &database)
{
    return ConnectionTarget::postgres(s, database);
}

// The default set and those of the catalogue; a catalogue that cannot be read
// says so where it is listed.
QStringList localSetNames(const QString &catalogueFile)
{
    // The default set is always first. Catalogue names that fail checkName or repeat are skipped,
    // and an LtError while opening or reading keeps only the names gathered so far.
    QStringList names{AccountSets::DefaultSetName};
    try {
        ScopedConnection catalogue(ConnectionTarget::sqlite(catalogueFile), QStringLiteral("catalogue"));
        QSqlQuery q = Sql::exec(catalogue.db(), QStringLiteral("SELECT DBName FROM MultiDBTable"));
        while (q.next()) {
            const QString name = q.value(0).toString().trimmed();
            if (AccountSets::checkName(name).isEmpty() && !names.contains(name))
                names << name;
        }
    } catch (const LtError &) {
    }
    return names;
}

// A restore or backup cut off (the program killed, the power gone) leaves its
// copies behind: a set whose file is missing gets its data back from them before
// anything could put the empty template in its place, and the rest goes.
void recoverInterrupted(const AppSettings &s)
{
    // Each listed set is checked against leftover copies and each recovery result is shown. Only
    // after that are the remaining scratch files in the data and backup folders removed.
    for (const QString &name : localSetNames(AccountSets::catalogueFile(s)))
        for (const Maintenance::Result &r : ScratchFiles::recoverSet(AccountSets::setFile(s, name), name))
            Maintenance::show(r);
    ScratchFiles::removeLeftovers(s.dataDir());
    ScratchFiles::removeLeftovers(Maintenance::backupFolder(s));
}

} // namespace

namespace AccountSets {

QString checkName(const QString &name)
{
    // Applies these rules to the trimmed name: not empty, no "/", "\" or "..", no control or
    // format characters, no leading dot, not the template or catalogue name in any letter case,
    // and at most 63 UTF-8 bytes. A 22-character Chinese name is 66 bytes and is refused. An empty
    // return means the name passes.
    const QString n = name.trimmed();
    if (n.isEmpty())
        return QStringLiteral("请输入账套名称！");
    if (n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || n.contains(QLatin1String("..")))
        return QStringLiteral("账套名称不能包含“/”、“\\”或“..”，请重新输入。");
    for (const QChar c : n)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QStringLiteral("账套名称不能包含控制字符，请重新输入。");
    if (n.startsWith(QLatin1Char('.')))
        return QStringLiteral("账套名称不能以“.”开头，请重新输入。");
    if (n.compare(TemplateName, Qt::CaseInsensitive) == 0 || n.compare(CatalogueName, Qt::CaseInsensitive) == 0)
        return QStringLiteral("该名称为系统保留，请重新输入。");
    if (n.toUtf8().size() > 63)
        return QStringLiteral("账套名称太长，请重新输入。");
    return {};
}

QString setFile(const AppSettings &s, const QString &name)
{
    // The name is trimmed here too, so " a " and "a" map to the same file.
    return s.dataDir() + name.trimmed() + QStringLiteral(".db");
}

QString templateFile(const AppSettings &s)
{
    return setFile(s, TemplateName);
}

QString catalogueFile(const AppSettings &s)
{
    return setFile(s, CatalogueName);
}

// The order matters. The template and catalogue are created first, then interrupted work is
// recovered, and only then is a missing default set copied from the template. This way recovery
// can restore the default set's own data before an empty copy takes its place.
void ensureLocalFiles(const AppSettings &s)
{
    if (!QFileInfo::exists(templateFile(s)))
        AccountSetBuilder::createSqliteAccountSet(templateFile(s));
    if (!QFileInfo::exists(catalogueFile(s)))
        AccountSetBuilder::createSqliteCatalogue(catalogueFile(s));
    recoverInterrupted(s);
    if (!QFileInfo::exists(setFile(s, DefaultSetName))) {
        ScopedConnection catalogue(ConnectionTarget::sqlite(catalogueFile(s)), QStringLiteral("catalogue"));
        // Checked before the copy, so an existing catalogue row for the default set is kept rather
        // than duplicated.
        const bool listed = Sql::exec(catalogue.db(), QStringLiteral("SELECT 1 FROM MultiDBTable WHERE DBName = ?"),
                                      {DefaultSetName}).next();
        if (!QFile::copy(templateFile(s), setFile(s, DefaultSetName)))
            throw LtError(QStringLiteral("建立默认账套失败。"));
        if (!listed) {
            try {
                // If the row cannot be written, the freshly copied file is removed and the
                // exception rethrown, keeping the file and the catalogue in step.
                insertCatalogueRow(catalogue.db(), DefaultSetName, s.defaultDBPassword, QStringLiteral("默认账套"));
            } catch (...) {
                QFile::remove(setFile(s, DefaultSetName));
                throw;
            }
        }
    }
}

void createSqliteSet(const AppSettings &s, const QString &name, const QString &password, const QString &note)
{
    const QString problem = checkName(name);
    if (!problem.isEmpty())
        throw LtError(problem);
    const QString n = name.trimmed();
    const QString file = setFile(s, n);
    // Refuses an existing file; QFile::copy does not overwrite its target either.
    if (QFileInfo::exists(file))
        throw LtError(QStringLiteral("该账套文件已存在，请重新输入。"));
    if (!QFile::copy(templateFile(s), file))
        throw LtError(QStringLiteral("建立账套失败。"));
    // An LtError while recording the set removes the copied file and is rethrown with the
    // creation-failure prefix.
    try {
        ScopedConnection catalogue(ConnectionTarget::sqlite(catalogueFile(s)), QStringLiteral("catalogue"));
        insertCatalogueRow(catalogue.db(), n, effectivePassword(s, password), note.trimmed());
    } catch (const LtError &e) {
        QFile::remove(file);
        throw LtError(QStringLiteral("建立账套失败。") + e.message());
    }
}

void createServerCatalogue(const AppSettings &s)
{
    // Administrative statements run on the server's postgres database. If the catalogue database
    // already exists, the call returns without changing it.
    ScopedConnection admin(serverTarget(s, QStringLiteral("postgres")), QStringLiteral("pgadmin"));
    if (serverDatabaseExists(admin.db(), ServerCatalogueName))
        return;
    // The database name cannot be bound, so it is quoted. template0 lets the database be created
    // with UTF8 encoding regardless of template1's encoding.
    Sql::run(admin.db(), QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(quoteIdentifier(ServerCatalogueName)));
    try {
        ScopedConnection catalogue(serverTarget(s, ServerCatalogueName), QStringLiteral("catalogue"));
        AccountSetBuilder::buildCatalogue(catalogue.db(), Dialect::of(DbKind::Postgres));
    } catch (...) {
        // A half-built catalogue is dropped, so the next call finds no database and builds it from
        // scratch.
        Sql::run(admin.db(), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoteIdentifier(ServerCatalogueName)));
        throw;
    }
}

void createServerSet(const AppSettings &s, const QString &name, const QString &password, const QString &note)
{
    const QString problem = checkName(name);
    if (!problem.isEmpty())
        throw LtError(problem);
    const QString n = name.trimmed();
    // Beyond checkName, refuses the server catalogue's name (case-insensitive), plus "postgres"
    // and any name starting with "template" (case-sensitive).
    if (n.compare(ServerCatalogueName, Qt::CaseInsensitive) == 0 || n == QLatin1String("postgres")
        || n.startsWith(QLatin1String("template")))
        throw LtError(QStringLiteral("该名称为系统保留，请重新输入。"));
    createServerCatalogue(s);
    ScopedConnection admin(serverTarget(s, QStringLiteral("postgres")), QStringLiteral("pgadmin"));
    if (serverDatabaseExists(admin.db(), n))
        throw LtError(QStringLiteral("该账套数据库已存在，请重新输入。"));
    Sql::run(admin.db(), QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(quoteIdentifier(n)));
    try {
        {
            ScopedConnection set(serverTarget(s, n), QStringLiteral("newset"));
            AccountSetBuilder::buildAccountSet(set.db(), Dialect::of(DbKind::Postgres));
        }
        ScopedConnection catalogue(serverTarget(s, ServerCatalogueName), QStringLiteral("catalogue"));
        insertCatalogueRow(catalogue.db(), n, effectivePassword(s, password), note.trimmed());
    } catch (...) {
        // Any failure after CREATE DATABASE drops the new database again before rethrowing.
        Sql::run(admin.db(), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoteIdentifier(n)));
        throw;
    }
}

QList<CatalogueRow> listCatalogue(const AppSettings &s)
{
    QList<CatalogueRow> rows;
    // A unique_ptr lets either branch create the connection and keeps it alive until all rows are
    // read.
    std::unique_ptr<ScopedConnection> catalogue;
    // A dbType of 929 reads the catalogue database from the server. Any other value reads the
    // local catalogue file, which must exist.
    if (s.dbType == 929) {
        try {
            catalogue = std::make_unique<ScopedConnection>(serverTarget(s, ServerCatalogueName), QStringLiteral("catalogue"));
        } catch (const LtError &e) {
            throw LtError(QStringLiteral("连接到远程服务器失败，请正确配置服务器信息。") + e.message());
        }
    } else {
        if (!QFileInfo::exists(catalogueFile(s)))
            throw LtError(QStringLiteral("账套管理文件不存在，不能启动应用程序！请您与软件开发商联系") + SupplierWeb
                          + QStringLiteral("。"));
        try {
            catalogue = std::make_unique<ScopedConnection>(ConnectionTarget::sqlite(catalogueFile(s)), QStringLiteral("catalogue"));
        } catch (const LtError &e) {
            throw LtError(QStringLiteral("连接失败：") + e.message());
        }
    }
    // Sorted by the stored creation-time text, then by name.
    QSqlQuery q = Sql::exec(catalogue->db(), QStringLiteral("SELECT DBName, DBData, DBNote FROM MultiDBTable ORDER BY DBData, DBName"));
    while (q.next())
        rows << CatalogueRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return rows;
}

Answer checkChoice(const AppSettings &s, int rowCount, const QString &name)
{
    if (rowCount == 0)
        return {Answer::Error, QStringLiteral("当前没有账套信息，不能进入系统。")};
    if (name.trimmed().isEmpty())
        return {Answer::Warning, QStringLiteral("请选择一个账套。")};
    // Local sets must also have a valid name and an existing file. For dbType 929, only the row
    // count and a non-blank name are checked.
    if (s.dbType != 929 && (!checkName(name).isEmpty() || !QFileInfo::exists(setFile(s, name))))
        return {Answer::Error, QStringLiteral("当前选中的账套文件不存在。")};
    return {};
}

Answer addSet(const AppSettings &s, const QString &name, const QString &password, const QString &note)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return {Answer::Warning, QStringLiteral("请输入账套名称！")};
    // Reserved demo names are refused before checkName so they get their own message.
    if (n.toUpper() == QLatin1String("LTSALE.MDB") || n.compare(TemplateName, Qt::CaseInsensitive) == 0)
        return {Answer::Warning, QStringLiteral("系统演示账套，不能建立，请重新输入。")};
    const QString problem = checkName(n);
    if (!problem.isEmpty())
        return {Answer::Warning, problem};
    // Checked here so an existing file gives a warning rather than the error createSqliteSet would
    // throw.
    if (QFileInfo::exists(setFile(s, n)))
        return {Answer::Warning, QStringLiteral("该账套文件已存在，请重新输入。")};
    try {
        createSqliteSet(s, n, password, note);
    } catch (const LtError &e) {
        // Messages that already start with the creation-failure prefix are kept as they are;
        // others get the prefix prepended, so it never appears twice.
        return {Answer::Error, e.message().startsWith(QStringLiteral("建立账套失败。")) ? e.message()
                                                                                 : QStringLiteral("建立账套失败。") + e.message()};
    }
    return {Answer::Info, QStringLiteral("建立账套成功。")};
}

namespace {

bool setPasswordMatches(const QSqlDatabase &catalogue, const QString &name, const QString &password)
{
    // A missing row counts as a mismatch. The given password is trimmed, as it is before hashing
    // on create and on change.
    QSqlQuery q = Sql::exec(catalogue, QStringLiteral("SELECT DBPwd FROM MultiDBTable WHERE DBName = ?"), {name.trimmed()});
    return q.next() && PasswordHash::verify(q.value(0).toString(), password.trimmed());
}

} // namespace

// Works only on local sets: the name must be valid, its file present, and the catalogue password
// must match. The set file is removed first, and if that fails the catalogue row is left
// untouched. The SQLite -wal and -shm side files are then removed without checking the result.
Answer deleteSet(const AppSettings &s, int rowCount, const QString &name, const QString &password)
{
    if (rowCount == 0)
        return {Answer::Warning, QStringLiteral("当前没有账套信息。")};
    if (name.trimmed().isEmpty())
        return {Answer::Warning, QStringLiteral("请在列表中选择一个账套。")};
    if (!checkName(name).isEmpty() || !QFileInfo::exists(setFile(s, name)))
        return {Answer::Error, QStringLiteral("当前选中的账套文件不存在，删除失败。")};
    try {
        ScopedConnection catalogue(ConnectionTarget::sqlite(catalogueFile(s)), QStringLiteral("catalogue"));
        if (!setPasswordMatches(catalogue.db(), name, password))
            return {Answer::Warning, QStringLiteral("您提供的账套密码不正确，不能删除。")};
        const QString file = setFile(s, name);
        if (!QFile::remove(file))
            return {Answer::Error, QStringLiteral("删除账套失败。")};
        QFile::remove(file + QStringLiteral("-wal"));
        QFile::remove(file + QStringLiteral("-shm"));
        Sql::exec(catalogue.db(), QStringLiteral("DELETE FROM MultiDBTable WHERE DBName = ?"), {name.trimmed()});
    } catch (const LtError &e) {
        return {Answer::Error, QStringLiteral("删除账套发生错误:") + e.message()};
    }
    return {Answer::Info, QStringLiteral("该账套已删除。")};
}

Answer changeSetPassword(const AppSettings &s, int rowCount, const QString &name, const QString &oldPassword,
                         const QString &newPassword, const QString &newPassword2)
{
    if (rowCount == 0)
        return {Answer::Warning, QStringLiteral("当前没有账套信息。")};
    if (name.trimmed().isEmpty())
        return {Answer::Warning, QStringLiteral("请选择一个账套。")};
    if (!checkName(name).isEmpty() || !QFileInfo::exists(setFile(s, name)))
        return {Answer::Error, QStringLiteral("当前选中的账套文件不存在。")};
    // The new passwords are compared after trimming, so "abc " and "abc" count as equal.
    if (newPassword.trimmed() != newPassword2.trimmed())
        return {Answer::Warning, QStringLiteral("两次输入的新密码不一致，请重新输入。")};
    try {
        ScopedConnection catalogue(ConnectionTarget::sqlite(catalogueFile(s)), QStringLiteral("catalogue"));
        if (!setPasswordMatches(catalogue.db(), name, oldPassword))
            return {Answer::Warning, QStringLiteral("输入的账套旧密码不正确，请重试。")};
        // Stores only the hash of the trimmed new password, under the trimmed set name.
        Sql::exec(catalogue.db(), QStringLiteral("UPDATE MultiDBTable SET DBPwd = ? WHERE DBName = ?"),
                  {PasswordHash::hash(newPassword.trimmed()), name.trimmed()});
    } catch (const LtError &e) {
        return {Answer::Error, QStringLiteral("修改失败：") + e.message()};
    }
    return {Answer::Info, QStringLiteral("该账套的新密码修改成功，请记住新密码。")};
}

} // namespace AccountSets
