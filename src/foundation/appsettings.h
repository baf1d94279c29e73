#pragma once

#include "dialect.h"

#include <QString>

class IniFile;

// The values loaded once at start and read by every page.
struct AppSettings {
    QString appPath;        // home folder, with a trailing "/"
    QString helpFile;
    int dbType = 326;       // 326 embedded (SQLite), 929 network (PostgreSQL)
    int multiDB = 326;      // 929: choose an account set before login
    QString currentDBName;

    QString companyName, companyAddr, companyPhone, companyFax, companyMan, companyEmail;

    QString priceSet = QStringLiteral("0.00");
    QString countSet = QStringLiteral("0.00");
    QString moneySet = QStringLiteral("0.00");

    int outIfTip = 0;
    int startWarning = 0;
    int ifLogin = 0;
    int autoBackup = 0;
    int backupKeep = 30;    // backups at exit kept; 0 keeps every one
    QString lastLoginUser = QStringLiteral("admin");
    int firstRun = 0;
    int noShow0 = 0;
    QString defaultCK;
    QString defaultEmp;
    int autoEmpCode = 1;
    int autoCusCode = 1;
    int savedPopPrint = 0;
    int saveAndSh = 0;
    // Stock guards of the audit: 1 refuses a key going below zero, respectively an
    // issue from a key at or below zero.
    int ifZeroStock = 0;
    int noOutStock = 0;

    // Network edition server.
    QString serverIP = QStringLiteral("127.0.0.1");
    int serverPort = 5432;
    QString loginNetName = QStringLiteral("sa");
    QString serverPassword;

    // Passwords that used to be built in; they come from the delivered defaults file.
    QString catalogPassword;
    QString defaultDBPassword;

    DbKind dbKind() const { return dbType == 929 ? DbKind::Postgres : DbKind::Sqlite; }
    QString sysSetPath() const { return appPath + QStringLiteral("SysSet.ini"); }
    QString dataDir() const { return appPath + QStringLiteral("data/"); }
};

AppSettings &appSettings();

// The operator who logged in. Only code and name are kept: the password is
// checked against its stored hash and never held in memory.
struct CurrentUserInfo {
    QString code;
    QString name;
    bool isValid() const { return !code.isEmpty(); }
};

CurrentUserInfo &CurrentUser();

namespace SysSet {

// Database kind and catalogue codes read before anything else: only when the
// file has a [SysSet] section; MultiDB is forced to 929 on the network edition.
void readKind(const IniFile &ini, int &multiDB, int &dbType);

// Writes every creation value in the order the file has always been written.
// `defaults` is the delivered defaults file that holds the former built-in passwords.
void writeCreationValues(IniFile &ini, const IniFile &defaults);

// Reads every key with its read default.
void read(const IniFile &ini, const IniFile &defaults, AppSettings &s);

// Only the former built-in passwords ([Security], falling back to the defaults file).
void readSecrets(const IniFile &ini, const IniFile &defaults, AppSettings &s);

} // namespace SysSet
