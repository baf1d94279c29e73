/*
 * Stores and restores a grid's column layout as one INI section, with fileName building the path
 * from the application path and a page key for both save and load. save rewrites the section from
 * the given list, and load parses it back. Each column is one "ColumnN=field,width,visible" entry,
 * and "Count" tells load how many entries to read.
 */
#include "gridlayout.h"

#include "inifile.h"

namespace {
const QString kSection = QStringLiteral("DBGridParams");
}

namespace GridLayoutFile {

QString fileName(const QString &appPath, const QString &key)
{
    // appPath must already end with a separator, because the folder name is appended directly.
    return appPath + QStringLiteral("GridDB/") + key + QStringLiteral(".db");
}

bool save(const QString &appPath, const QString &key, const QList<GridColumnLayout> &columns)
{
    IniFile ini;
    // Loading first keeps the file's other sections, and erasing the section drops ColumnN entries
    // left from a longer earlier layout.
    ini.load(fileName(appPath, key));
    ini.eraseSection(kSection);
    ini.writeInteger(kSection, QStringLiteral("Count"), int(columns.size()));
    for (int i = 0; i < columns.size(); ++i)
        ini.writeString(kSection, QStringLiteral("Column%1").arg(i),
                        QStringLiteral("%1,%2,%3").arg(columns[i].field).arg(columns[i].width).arg(columns[i].visible ? 1 : 0));
    return ini.save();
}

QList<GridColumnLayout> load(const QString &appPath, const QString &key)
{
    QList<GridColumnLayout> out;
    IniFile ini;
    if (!ini.load(fileName(appPath, key)) || !ini.sectionExists(kSection))
        return out;
    const int count = ini.readInteger(kSection, QStringLiteral("Count"), 0);
    for (int i = 0; i < count; ++i) {
        const QStringList parts = ini.readString(kSection, QStringLiteral("Column%1").arg(i)).split(QLatin1Char(','));
        // Missing or malformed entries are skipped, so the result can hold fewer than Count
        // columns.
        if (parts.size() < 3 || parts[0].isEmpty())
            continue;
        bool ok = false;
        const int width = parts[1].toInt(&ok);
        // Example: "Name,abc,1" gives width 100 and visible; only a third part of exactly "0"
        // hides a column.
        out << GridColumnLayout{parts[0], ok && width > 0 ? width : 100, parts[2] != QLatin1String("0")};
    }
    return out;
}

} // namespace GridLayoutFile
