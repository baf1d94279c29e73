#pragma once

#include <QHash>
#include <QList>
#include <QString>

class Tdm;

// What the system settings dialog edits: the company details of the account set
// (the single ZlCompany row) and the display and behaviour keys of SysSet.ini.
// Everything is written at once; the running program keeps the values it read
// at start, so a change shows from the next start on.
namespace SysSettings {

inline const QString MenuName = QStringLiteral("mmSysSet");

struct Company
{
    QString name, addr, man, phone, fax, email, yb, url, note;
};

// Decimal places of prices, quantities and amounts.
struct Decimals
{
    int price = 2;
    int count = 0;
    int money = 2;
};

inline constexpr int MaxDecimals = 8;
// n places as the display mask: "0." followed by n zeros ("0." for 0, "0.00" for 2).
QString maskOf(int places);
// The places of a stored mask: the characters after its ".", at most MaxDecimals.
int placesOf(const QString &mask);

// A [SysSet] switch the dialog shows, stored as 0/1.
struct Switch
{
    const char *key;
    int def;
};
// In the order they are written.
const QList<Switch> &switches();

// Empty when the company may be saved, else the warning.
QString companyProblem(const Company &company);

// The settings of one account set and one SysSet.ini, for the logged-in operator.
class Editor
{
public:
    Editor(Tdm &dm, const QString &userCode, const QString &sysSetPath);

    // Empty when the operator may change the settings (the page right of the menu
    // item), else why not. Unreadable rights refuse.
    QString refusal() const;

    // The first ZlCompany row, values trimmed; all empty without a row. Throws DbError.
    Company company() const;
    // The nine columns of the single row, the row inserted into an empty table.
    // Throws LtError (refused, name empty) or DbError.
    void saveCompany(const Company &company);

    // Unreadable file: the defaults. Defaults "0.00", "0." and "0.00".
    Decimals decimals() const;
    // Writes the three masks to [FloatSet]; throws LtError.
    void saveDecimals(const Decimals &decimals);

    // Key -> ticked, for every switch.
    QHash<QString, bool> switchStates() const;
    // Writes every switch (a key missing from `on` as unticked); throws LtError.
    void saveSwitches(const QHash<QString, bool> &on);

private:
    void requireRight() const;

    Tdm &m_dm;
    QString m_userCode;
    QString m_path;
};

} // namespace SysSettings
