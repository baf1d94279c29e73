/*
 * Holds the process-wide settings and the current operator, and maps SysSet.ini onto AppSettings.
 * appSettings and CurrentUser each return one function-local static, built on the first call and
 * shared by every caller. readKind reads only the database kind, early on. writeCreationValues
 * fills a new file. read loads every key and ends with readSecrets, which takes the [Security]
 * passwords from the file and falls back, key by key, to the delivered defaults file. In both
 * readKind and read, DBType 929 (DbKind::Postgres) forces MultiDB to 929.
 */
#include "appsettings.h"

#include "inifile.h"

AppSettings &appSettings()
{
    static AppSettings settings;
    return settings;
}

CurrentUserInfo &CurrentUser()
{
    static CurrentUserInfo user;
    return user;
}

namespace {
// Section names shared by the reader and the writer, so both use the same spelling.
const QString kFloat = QStringLiteral("FloatSet");
const QString kSys = QStringLiteral("SysSet");
const QString kServer = QStringLiteral("Servercfg");
const QString kSecurity = QStringLiteral("Security");
} // namespace

namespace SysSet {

void readKind(const IniFile &ini, int &multiDB, int &dbType)
{
    // These defaults apply when the file has no [SysSet] section at all; inside the section, a
    // missing key also gives 326.
    multiDB = 326;
    dbType = 326;
    if (ini.sectionExists(kSys)) {
        multiDB = ini.readInteger(kSys, QStringLiteral("MultiDB"), 326);
        dbType = ini.readInteger(kSys, QStringLiteral("DBType"), 326);
    }
    // Example: MultiDB=326 with DBType=929 yields multiDB 929.
    if (dbType == 929)
        multiDB = 929;
}

void writeCreationValues(IniFile &ini, const IniFile &defaults)
{
    ini.writeString(kFloat, QStringLiteral("PriceSet"), QStringLiteral("0.00"));
    ini.writeString(kFloat, QStringLiteral("CountSet"), QStringLiteral("0."));
    ini.writeString(kFloat, QStringLiteral("MoneySet"), QStringLiteral("0.00"));
    // The pairs sit in an array so the keys are always written in this fixed order.
    const std::pair<const char *, const char *> sys[] = {
        {"SavedPopPrint", "0"}, {"SaveAndSh", "0"}, {"AutoEmpCode", "1"}, {"AutoCusCode", "1"},
        {"UpdataCnt", "0"}, {"DefaultCK", ""}, {"DefaultEmp", ""}, {"SelectPrice", "1"},
        {"MultiDB", "326"}, {"OutIfTip", "0"}, {"IfZeroStock", "0"}, {"NoOutStock", "0"},
        {"StartWarning", "0"}, {"IfLogin", "0"}, {"AutoBackup", "0"}, {"FirstRun", "0"},
        {"DBType", "326"}, {"NoShow0", "0"}, {"LastLoginUser", "admin"},
    };
    for (const auto &[key, value] : sys)
        ini.writeString(kSys, QString::fromLatin1(key), QString::fromLatin1(value));
    ini.writeString(kServer, QStringLiteral("LinkFlag"), QStringLiteral("1"));
    ini.writeString(kServer, QStringLiteral("ServerIP"), QStringLiteral("127.0.0.1"));
    ini.writeString(kServer, QStringLiteral("LoginNetName"), QStringLiteral("sa"));
    ini.writeString(kServer, QStringLiteral("PWD"), QString());
    // Every key of the defaults file's [Security] section is copied as it stands, so a new
    // SysSet.ini carries those passwords itself.
    for (const QString &key : defaults.keys(kSecurity))
        ini.writeString(kSecurity, key, defaults.readString(kSecurity, key));
}

void read(const IniFile &ini, const IniFile &defaults, AppSettings &s)
{
    s.priceSet = ini.readString(kFloat, QStringLiteral("PriceSet"), QStringLiteral("0.00"));
    s.countSet = ini.readString(kFloat, QStringLiteral("CountSet"), QStringLiteral("0.00"));
    s.moneySet = ini.readString(kFloat, QStringLiteral("MoneySet"), QStringLiteral("0.00"));

    // Each flag is an integer under [SysSet]; def is the fallback passed to the read.
    auto flag = [&](const char *key, int def) { return ini.readInteger(kSys, QString::fromLatin1(key), def); };
    s.multiDB = flag("MultiDB", 326);
    s.dbType = flag("DBType", 326);
    if (s.dbType == 929)
        s.multiDB = 929;
    s.outIfTip = flag("OutIfTip", 0);
    s.startWarning = flag("StartWarning", 0);
    s.ifLogin = flag("IfLogin", 0);
    s.autoBackup = flag("AutoBackup", 0);
    s.backupKeep = flag("BackupKeep", 30);
    s.lastLoginUser = ini.readString(kSys, QStringLiteral("LastLoginUser"), QStringLiteral("admin"));
    s.firstRun = flag("FirstRun", 0);
    s.noShow0 = flag("NoShow0", 0);
    s.defaultCK = ini.readString(kSys, QStringLiteral("DefaultCK"));
    s.defaultEmp = ini.readString(kSys, QStringLiteral("DefaultEmp"));
    s.autoEmpCode = flag("AutoEmpCode", 1);
    s.autoCusCode = flag("AutoCusCode", 1);
    s.savedPopPrint = flag("SavedPopPrint", 0);
    s.saveAndSh = flag("SaveAndSh", 0);
    s.ifZeroStock = flag("IfZeroStock", 0);
    s.noOutStock = flag("NoOutStock", 0);

    s.serverIP = ini.readString(kServer, QStringLiteral("ServerIP"), QStringLiteral("127.0.0.1"));
    // ServerPort is read with 5432 as its fallback, but writeCreationValues never writes it.
    s.serverPort = ini.readInteger(kServer, QStringLiteral("ServerPort"), 5432);
    s.loginNetName = ini.readString(kServer, QStringLiteral("LoginNetName"), QStringLiteral("sa"));
    s.serverPassword = ini.readString(kServer, QStringLiteral("PWD"));

    // readSecrets is also public, so the passwords can be reloaded on their own.
    readSecrets(ini, defaults, s);
}

void readSecrets(const IniFile &ini, const IniFile &defaults, AppSettings &s)
{
    auto secret = [&](const char *key) {
        const QString k = QString::fromLatin1(key);
        // The defaults file's value is used only as the fallback of the read from SysSet.ini.
        return ini.readString(kSecurity, k, defaults.readString(kSecurity, k));
    };
    s.catalogPassword = secret("CatalogPassword");
    s.defaultDBPassword = secret("DefaultDBPassword");
}

} // namespace SysSet
