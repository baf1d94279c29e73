/*
 * Reads and writes the POS section of POS.INI in the program folder. load fills a PosSettings and
 * uses a default for each absent key. save writes back the keys the settings dialog edits and
 * reports whether the file could be written.
 */
#include "possettings.h"

#include "inifile.h"

namespace {
const QString Section = QStringLiteral("POS");
}

QString PosSettings::fileName(const QString &appPath)
{
    // appPath is joined without a separator, so it must end with one. For example, "/opt/pos/"
    // gives "/opt/pos/POS.INI".
    return appPath + QStringLiteral("POS.INI");
}

PosSettings PosSettings::load(const QString &appPath, Reader reader)
{
    const IniFile ini(fileName(appPath));
    PosSettings s;
    // Only the value 1 turns printing on, so IfPrint=2 reads as false. The other flags treat any
    // non-zero value as true.
    s.ifPrint = ini.readInteger(Section, QStringLiteral("IfPrint"), 1) == 1;
    s.ifPrview = ini.readInteger(Section, QStringLiteral("IfPrview"), reader == Dialog ? 1 : 0) != 0;
    s.port = ini.readString(Section, QStringLiteral("PORT"), QStringLiteral("LPT1"));
    s.band = ini.readString(Section, QStringLiteral("BAND"), QStringLiteral("9600"));
    s.command = ini.readString(Section, QStringLiteral("COMMAND"));
    s.stock = ini.readString(Section, QStringLiteral("STOCK"));
    s.device = ini.readString(Section, QStringLiteral("DEVICE"));
    s.narrow = ini.readInteger(Section, QStringLiteral("Narrow"), 0) != 0;
    s.customerDisplay = ini.readInteger(Section, QStringLiteral("CustomerDisplay"), 0) != 0;
    return s;
}

bool PosSettings::save(const QString &appPath, QString *error) const
{
    // STOCK and DEVICE are read by load but not written here.
    IniFile ini(fileName(appPath));
    ini.writeInteger(Section, QStringLiteral("IfPrint"), ifPrint ? 1 : 0);
    ini.writeInteger(Section, QStringLiteral("IfPrview"), ifPrview ? 1 : 0);
    ini.writeString(Section, QStringLiteral("PORT"), port);
    ini.writeString(Section, QStringLiteral("BAND"), band);
    ini.writeString(Section, QStringLiteral("COMMAND"), command);
    ini.writeInteger(Section, QStringLiteral("Narrow"), narrow ? 1 : 0);
    ini.writeInteger(Section, QStringLiteral("CustomerDisplay"), customerDisplay ? 1 : 0);
    return ini.save(error);
}
