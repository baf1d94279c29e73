/*
 * Reads and writes the system settings: the company details kept in the single ZlCompany row, and
 * the decimal places and on/off switches kept in the SysSet.ini file given to the Editor. Each
 * save method first checks the operator's right to the mmSysSet menu item, so nothing is written
 * without it. The company columns are matched by position between kCompanyColumns and fields(), so
 * these two lists must keep the same order and length. The readers accept a missing or unreadable
 * file and return defaults, while the writers load the file first and throw LtError if it cannot
 * be read or saved.
 */
#include "syssettings.h"

#include "inifile.h"
#include "lterror.h"
#include "menuright.h"
#include "tdm.h"

#include <QSqlRecord>

namespace SysSettings {

namespace {

const QString kFloat = QStringLiteral("FloatSet");
const QString kSys = QStringLiteral("SysSet");

// The dialog's edits in column order; the table has these nine columns only.
const char *const kCompanyColumns[] = { "CompanyName", "CompanyAddr", "CompanyMan", "CompanyPhone", "CompanyFax",
    "CompanyEMail", "CompanyYB", "CompanyUrl", "CompanyNote" };

// Pointers into the Company, in the same order as kCompanyColumns, so that index i fills or reads
// column i; it needs a non-const Company.
QList<QString *> fields(Company &c)
{
    return { &c.name, &c.addr, &c.man, &c.phone, &c.fax, &c.email, &c.yb, &c.url, &c.note };
}

// Unlike the readers below, which ignore a load failure and fall back to defaults, a save must not
// go ahead on a file it could not read, so this turns the failure into LtError.
IniFile load(const QString &path)
{
    IniFile ini;
    QString error;
    if (!ini.load(path, &error))
        throw LtError(error);
    return ini;
}

void save(const IniFile &ini)
{
    QString error;
    if (!ini.save(&error))
        throw LtError(error);
}

} // namespace

// Clamps to 0..MaxDecimals first, so -3 gives "0." and 10 gives "0.00000000".
QString maskOf(int places)
{
    return QStringLiteral("0.") + QString(qBound(0, places, MaxDecimals), QLatin1Char('0'));
}

// Counts every character after the first "." in the trimmed mask, whatever they are: "0.00" has
// its dot at 1 and length 4, so 4 - 1 - 1 = 2; "0." gives 0, and a mask with no dot also gives 0.
int placesOf(const QString &mask)
{
    const qsizetype dot = mask.trimmed().indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    return int(qMin<qsizetype>(mask.trimmed().size() - dot - 1, MaxDecimals));
}

// Built once. Only AutoEmpCode and AutoCusCode default to on; saveSwitches writes the keys in this
// order.
const QList<Switch> &switches()
{
    static const QList<Switch> list = {
        { "OutIfTip", 0 },
        { "IfZeroStock", 0 },
        { "NoOutStock", 0 },
        { "StartWarning", 0 },
        { "IfLogin", 0 },
        { "AutoBackup", 0 },
        { "NoShow0", 0 },
        { "AutoEmpCode", 1 },
        { "AutoCusCode", 1 },
        { "SavedPopPrint", 0 },
        { "SaveAndSh", 0 },
    };
    return list;
}

QString companyProblem(const Company &company)
{
    if (company.name.trimmed().isEmpty())
        return QStringLiteral("企业名称不能为空，这里将作为所有报表的标题信息打印。");
    return {};
}

Editor::Editor(Tdm &dm, const QString &userCode, const QString &sysSetPath)
    : m_dm(dm)
    , m_userCode(userCode.trimmed())
    , m_path(sysSetPath)
{ }

QString Editor::refusal() const
{
    return menuRefusal(m_dm, m_userCode, MenuName, QStringLiteral("系统全局参数设置"));
}

void Editor::requireRight() const
{
    const QString why = refusal();
    if (!why.isEmpty())
        throw LtError(why);
}

Company Editor::company() const
{
    Company c;
    // Only the first row is read, and values are fetched by column name, so the column order of
    // SELECT * does not matter.
    QSqlQuery q = m_dm.exec(QStringLiteral("SELECT * FROM ZlCompany"));
    if (!q.next())
        return c;
    const QSqlRecord r = q.record();
    const QList<QString *> out = fields(c);
    for (int i = 0; i < out.size(); ++i)
        *out[i] = r.value(QString::fromLatin1(kCompanyColumns[i])).toString().trimmed();
    return c;
}

void Editor::saveCompany(const Company &company)
{
    requireRight();
    const QString problem = companyProblem(company);
    if (!problem.isEmpty())
        throw LtError(problem);
    // A copy is needed because fields() takes a non-const Company.
    Company c = company;
    QVariantList values;
    for (QString *v : fields(c))
        values << v->trimmed();
    QStringList columns;
    for (const char *col : kCompanyColumns)
        columns << QString::fromLatin1(col);

    // Two stations saving an empty table at once must not make two rows: the
    // count and the write belong to one transaction.
    Transaction t(m_dm.db(), m_dm.dialect());
    // An exception from either statement means commit() is never reached.
    const bool empty = m_dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ZlCompany")).toInt() == 0;
    if (empty) {
        m_dm.exec(QStringLiteral("INSERT INTO ZlCompany (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(columns.join(QStringLiteral(", "))),
            values);
    } else {
        // The table holds the company's single row.
        m_dm.exec(QStringLiteral("UPDATE ZlCompany SET %1 = ?").arg(columns.join(QStringLiteral(" = ?, "))), values);
    }
    t.commit();
}

Decimals Editor::decimals() const
{
    IniFile ini;
    // The result of load is ignored: an unreadable file makes readString return the defaults
    // passed in, such as "0.00" for PriceSet, which gives 2 places.
    ini.load(m_path);
    Decimals d;
    d.price = placesOf(ini.readString(kFloat, QStringLiteral("PriceSet"), QStringLiteral("0.00")));
    d.count = placesOf(ini.readString(kFloat, QStringLiteral("CountSet"), QStringLiteral("0.")));
    d.money = placesOf(ini.readString(kFloat, QStringLiteral("MoneySet"), QStringLiteral("0.00")));
    return d;
}

void Editor::saveDecimals(const Decimals &decimals)
{
    requireRight();
    IniFile ini = load(m_path);
    ini.writeString(kFloat, QStringLiteral("PriceSet"), maskOf(decimals.price));
    ini.writeString(kFloat, QStringLiteral("CountSet"), maskOf(decimals.count));
    ini.writeString(kFloat, QStringLiteral("MoneySet"), maskOf(decimals.money));
    save(ini);
}

QHash<QString, bool> Editor::switchStates() const
{
    IniFile ini;
    ini.load(m_path);
    QHash<QString, bool> on;
    for (const Switch &s : switches()) {
        const QString key = QString::fromLatin1(s.key);
        // Only a stored 1 counts as ticked. A 2 or any other number reads as unticked.
        on.insert(key, ini.readInteger(kSys, key, s.def) == 1);
    }
    return on;
}

void Editor::saveSwitches(const QHash<QString, bool> &on)
{
    requireRight();
    IniFile ini = load(m_path);
    for (const Switch &s : switches()) {
        const QString key = QString::fromLatin1(s.key);
        // Every switch is written. A key that is absent from on is saved as 0, not left as it was.
        ini.writeInteger(kSys, key, on.value(key, false) ? 1 : 0);
    }
    save(ini);
}

} // namespace SysSettings
