/*
 * Keeps an INI file in memory as an ordered list of sections, each a list of lines, so save writes
 * comments, blank lines and unknown keys back in their places. load parses the file into this
 * model. The read and write methods look up sections and keys without regard to case. save
 * serialises the model through QSaveFile. The first section is always the unnamed one that holds
 * lines before any header, and lookups by name skip it.
 */
#include "inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

IniFile::IniFile(const QString &path)
{
    // The result of load is not kept; after a failure the object holds an empty model.
    load(path);
}

bool IniFile::load(const QString &path, QString *error)
{
    // Path and model are reset first, so a missing or failed load still leaves an empty model that
    // save can write out as a new file.
    m_path = path;
    m_sections.clear();
    m_sections.append(Section{});
    m_existed = QFile::exists(path);
    if (!m_existed)
        return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Bytes that are not valid UTF-8 are decoded again as GBK when that codec exists; otherwise
    // the lossy UTF-8 text is kept.
    if (utf8.hasError()) {
        QStringDecoder gbk("GBK");
        if (gbk.isValid())
            text = gbk(bytes);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString raw = lines[i];
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // The empty piece after a final newline is not a line, so loading and saving does not add
        // a blank line each time.
        if (i == lines.size() - 1 && raw.isEmpty())
            break;
        const QString t = raw.trimmed();
        // A header starts a new section even when its name repeats an earlier one, and lookups
        // then find the first such section.
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            m_sections.append(Section{t.mid(1, t.size() - 2).trimmed(), {}});
            continue;
        }
        Line line;
        line.raw = raw;
        const int eq = raw.indexOf(QLatin1Char('='));
        // Lines starting with ';' and lines whose '=' is the first character keep an empty key, so
        // save writes them back from raw.
        if (eq > 0 && !t.startsWith(QLatin1Char(';'))) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1).trimmed();
        }
        m_sections.last().lines.append(line);
    }
    return true;
}

bool IniFile::save(QString *error) const
{
    QString out;
    for (const Section &s : m_sections) {
        // The unnamed first section gets no header; every later section gets one, even with an
        // empty name.
        if (!s.name.isEmpty() || &s != &m_sections.first())
            out += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const Line &l : s.lines)
            out += (l.key.isEmpty() ? l.raw : l.key + QLatin1Char('=') + l.value) + QLatin1Char('\n');
    }
    // A file that holds the server password is readable by its owner only.
    const bool isPrivate = m_private || !readString(QStringLiteral("Servercfg"), QStringLiteral("PWD")).isEmpty();
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (isPrivate)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(out.toUtf8());
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Applied again to the final path once the commit has replaced the file.
    if (isPrivate)
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    // Starts at 1 so the unnamed leading section is never found by name; among sections with the
    // same name the first one wins.
    for (int i = 1; i < m_sections.size(); ++i)
        if (m_sections[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return &m_sections[i];
    return nullptr;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    // The cast only reuses the lookup; the result goes back out as a const pointer.
    return const_cast<IniFile *>(this)->findSection(name);
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::keyExists(const QString &section, const QString &key) const
{
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (l.key.compare(key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (l.key.compare(key, Qt::CaseInsensitive) == 0)
                return l.value;
    return def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    // Example: "12abc" fails toInt and returns def, and a missing key reads as "" and also gives
    // def.
    const int v = readString(section, key).toInt(&ok);
    return ok ? v : def;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    if (m_sections.isEmpty())
        m_sections.append(Section{});
    Section *s = findSection(section);
    if (!s) {
        m_sections.append(Section{section, {}});
        s = &m_sections.last();
    }
    QString v = value;
    // Line breaks become spaces because each value must stay on one line of the file.
    v.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // An existing key keeps its position, and only its value changes.
    for (Line &l : s->lines)
        if (l.key.compare(key, Qt::CaseInsensitive) == 0) {
            l.value = v;
            return;
        }
    // New keys go after the section's last key, before trailing blank lines.
    int at = s->lines.size();
    while (at > 0 && s->lines[at - 1].key.isEmpty() && s->lines[at - 1].raw.trimmed().isEmpty())
        --at;
    // raw stays empty because save rebuilds keyed lines from key and value.
    s->lines.insert(at, Line{key, v, {}});
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::eraseSection(const QString &section)
{
    // The i-- makes the loop look at the same index again after a removal, so every section of
    // that name goes, not just the first.
    for (int i = 1; i < m_sections.size(); ++i)
        if (m_sections[i].name.compare(section, Qt::CaseInsensitive) == 0)
            m_sections.removeAt(i--);
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (!l.key.isEmpty())
                out << l.key;
    return out;
}
