/*
 * Builds the tables of a new account set or catalogue on an open connection and, for SQLite, on a
 * new file. buildAccountSet and buildCatalogue run createTables (and, for an account set, seed)
 * inside one Transaction, and commit is reached only after every statement succeeded.
 * createSqliteFile opens a named connection on the new file, hands it to one of those builders,
 * then closes and removes the connection. Any exception deletes the partial file and its -wal and
 * -shm companions before it is passed on.
 */
#include "accountsetbuilder.h"

#include "funmodulecatalog.h"
#include "lterror.h"
#include "passwordhash.h"
#include "schema.h"
#include "sql.h"
#include "tdm.h"

#include <QFile>
#include <QFileInfo>

namespace {

void createTables(const QSqlDatabase &db, const QList<TableDef> &tables, const Dialect &dialect)
{
    for (const QString &statement : Schema::createStatements(tables, dialect))
        Sql::run(db, statement);
    // The SchemaVersion row records Schema::Version right after the tables, inside the caller's
    // transaction.
    Sql::exec(db, QStringLiteral("INSERT INTO SchemaVersion (Version) VALUES (?)"), {Schema::Version});
}

void seed(const QSqlDatabase &db)
{
    // The admin operator starts with the hash of an empty password and UseState 1.
    Sql::exec(db,
              QStringLiteral("INSERT INTO ZlUserInfo (UserCode, UserName, UserPassWord, UserNote, UseState, UserWenTi, UserDaan) "
                             "VALUES (?, ?, ?, ?, 1, ?, ?)"),
              {QStringLiteral("admin"), QStringLiteral("超级管理员"), PasswordHash::hash(QString()),
               QStringLiteral("系统管理员"), QString(), QString()});
    // Each catalogue row is written twice: once into ZlFunModule, and once into ZlUserModule with
    // "admin" put in front of the same values and CanPop set to 1.
    for (const FunModuleRow &r : funModuleCatalog()) {
        const QVariantList values = {r.mainKey, r.upKey, QString::fromUtf8(r.enName), QString::fromUtf8(r.chName), r.ifForm};
        Sql::exec(db, QStringLiteral("INSERT INTO ZlFunModule (MainKey, UpKey, ModuleEnName, ModuleChName, IfForm) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                  values);
        Sql::exec(db, QStringLiteral("INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, CanPop) "
                                     "VALUES (?, ?, ?, ?, ?, ?, 1)"),
                  QVariantList{QStringLiteral("admin")} + values);
    }
    // One timestamp serves as both InputDate and LastDate of the default warehouse, which is
    // flagged IfDefault. ZlCompany then gets a single row of empty fields.
    const QDateTime now = QDateTime::currentDateTime();
    Sql::exec(db, QStringLiteral("INSERT INTO ZlCKInfo (CKName, CKMan, CKLinkMan, CKPhone, CKAddr, CKNote, InputDate, LastDate, OperMan, IfDefault) "
                                 "VALUES (?, '', '', '', '', ?, ?, ?, ?, TRUE)"),
              {QStringLiteral("总仓"), QStringLiteral("默认仓库"), now, now, QStringLiteral("超级管理员")});
    Sql::exec(db, QStringLiteral("INSERT INTO ZlCompany (CompanyName, CompanyMan, CompanyAddr, CompanyPhone, CompanyEMail, "
                                 "CompanyNote, CompanyUrl, CompanyFax, CompanyYB) VALUES ('', '', '', '', '', '', '', '', '')"));
}

template<typename Build>
void createSqliteFile(const QString &file, Build build)
{
    if (QFileInfo::exists(file))
        throw LtError(QStringLiteral("文件已存在：%1").arg(file));
    // The name is built from the address of the argument, so each call in progress has its own
    // connection name.
    const QString name = QStringLiteral("build-%1").arg(quintptr(&file));
    try {
        {
            QSqlDatabase db = openConnection(ConnectionTarget::sqlite(file), name);
            build(db, Dialect::of(DbKind::Sqlite));
            // A delivered file stands alone: no -wal beside it.
            Sql::scalar(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    } catch (...) {
        // The connection may not exist yet when openConnection itself threw.
        if (QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-wal"));
        QFile::remove(file + QStringLiteral("-shm"));
        throw;
    }
}

} // namespace

namespace AccountSetBuilder {

void buildAccountSet(const QSqlDatabase &db, const Dialect &dialect)
{
    Transaction tr(db, dialect);
    createTables(db, Schema::accountSetTables(), dialect);
    seed(db);
    tr.commit();
}

void buildCatalogue(const QSqlDatabase &db, const Dialect &dialect)
{
    Transaction tr(db, dialect);
    createTables(db, Schema::catalogueTables(), dialect);
    tr.commit();
}

void createSqliteAccountSet(const QString &file)
{
    createSqliteFile(file, buildAccountSet);
}

void createSqliteCatalogue(const QString &file)
{
    createSqliteFile(file, buildCatalogue);
}

} // namespace AccountSetBuilder
