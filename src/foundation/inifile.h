#pragma once

#include <QList>
#include <QString>

// INI file as the program's configuration files use it: sections and keys
// matched without regard to case, values trimmed, unknown keys and comments
// kept as they were. Read as UTF-8 (older GBK files are recognised); written
// atomically, so a crash never leaves a half-written file.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const QString &path);

    // Loads the file; a missing file is an empty INI. Unreadable files give false.
    bool load(const QString &path, QString *error = nullptr);
    bool save(QString *error = nullptr) const;

    const QString &path() const { return m_path; }
    bool existedOnLoad() const { return m_existed; }

    bool sectionExists(const QString &section) const;
    bool keyExists(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // A value that is not an integer reads as the default.
    int readInteger(const QString &section, const QString &key, int def) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void eraseSection(const QString &section);
    QStringList keys(const QString &section) const;

    // File permissions applied at save (for files holding a server password).
    void setPrivate(bool on) { m_private = on; }

private:
    struct Line {
        QString key;   // empty for comments and blank lines
        QString value;
        QString raw;
    };
    struct Section {
        QString name;
        QList<Line> lines;
    };
    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;

    QString m_path;
    QList<Section> m_sections; // the first one, named "", holds lines before any header
    bool m_existed = false;
    bool m_private = false;
};
