/*
 * Reads the first worksheet of a workbook package into a map from cell reference to XlsxCell. Each
 * XML part comes out of the archive through a python3 child process. The constructor reads the
 * shared-string table and the style list before the sheet, because every cell resolves its string
 * index and its style index against them while it is parsed. Sheet names come from the workbook
 * part last. Callers then look cells up by reference such as "B3", or build that reference from
 * zero-based indices with ref().
 */
#pragma once

// Reads back what an export wrote: the cells of the first sheet with their text or
// number and the number format they show with. The package is unpacked by python3's
// zipfile, which the test machines have.

#include <QDate>
#include <QMap>
#include <QProcess>
#include <QXmlStreamReader>

// Returned by value; cell() gives a default-constructed one, with all three strings empty, for a
// reference the sheet does not hold.
struct XlsxCell
{
    QString type; // "s" shared string, "inlineStr", "str", "n" number, "b"
    QString text; // string cells: the string; numbers: the value as written
    QString format; // number format code of the cell's style, empty for General
};

class XlsxSheet
{
public:
    explicit XlsxSheet(const QString &file)
    {
        const QByteArray sheet = member(file, QStringLiteral("xl/worksheets/sheet1.xml"));
        // m_ok reflects only the worksheet part. A missing shared-strings or styles part just
        // leaves that list empty.
        m_ok = !sheet.isEmpty();
        // Must run before readCells: "s" cells look up m_shared, and every cell looks up m_styles
        // while it is parsed.
        readShared(member(file, QStringLiteral("xl/sharedStrings.xml")));
        readStyles(member(file, QStringLiteral("xl/styles.xml")));
        readCells(sheet);
        m_sheetNames = readSheetNames(member(file, QStringLiteral("xl/workbook.xml")));
    }

    bool ok() const { return m_ok; }
    QStringList sheetNames() const { return m_sheetNames; }
    bool has(const QString &ref) const { return m_cells.contains(ref); }
    XlsxCell cell(const QString &ref) const { return m_cells.value(ref); }
    QString text(const QString &ref) const { return m_cells.value(ref).text; }
    int rowCount() const { return m_lastRow; }
    static QString ref(int row, int column) // both from 0
    {
        QString letters;
        // Example: column 27 gives c = 28, which yields 'B'; then c = 1 yields 'A', so ref(0, 27)
        // is "AB1".
        for (int c = column + 1; c > 0; c = (c - 1) / 26)
            letters.prepend(QChar('A' + (c - 1) % 26));
        return letters + QString::number(row + 1);
    }
    // Excel's day number of a date.
    static double serial(const QDate &d) { return double(QDate(1899, 12, 30).daysTo(d)); }

private:
    // Passes the package path and member name as arguments. An absent member gives empty bytes,
    // and so does a failed start or a run past the 30 s wait, because only what reached stdout is
    // returned.
    static QByteArray member(const QString &file, const QString &name)
    {
        QProcess p;
        p.start(QStringLiteral("python3"),
            { QStringLiteral("-c"),
                QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                               "sys.stdout.buffer.write(z.read(sys.argv[2]) if sys.argv[2] in z.namelist() else b'')"),
                file, name });
        p.waitForFinished(30000);
        return p.readAllStandardOutput();
    }

    // Joins every <t> inside one <si>, so a string split into formatted runs comes back whole. A
    // string's position in m_shared is the index that "s" cells store.
    void readShared(const QByteArray &xml)
    {
        QXmlStreamReader r(xml);
        QString current;
        bool inSi = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (r.isStartElement() && r.name() == QLatin1String("t") && inSi) {
                current += r.readElementText();
            } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
                m_shared << current;
                inSi = false;
            }
        }
    }

    void readStyles(const QByteArray &xml)
    {
        // Id 14 is preset here, and a numFmt element in the file with the same id replaces it. Ids
        // 0, 1 and 2 are mapped below without this table.
        QMap<int, QString> codes = { { 14, QStringLiteral("m/d/yyyy") } };
        QXmlStreamReader r(xml);
        // Only xf entries inside cellXfs are collected; cellStyleXfs also holds xf elements, and
        // taking those would shift the indices that cells use.
        bool inXfs = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("numFmt"))
                codes.insert(r.attributes().value("numFmtId").toInt(), r.attributes().value("formatCode").toString());
            else if (r.isStartElement() && r.name() == QLatin1String("cellXfs"))
                inXfs = true;
            else if (r.isEndElement() && r.name() == QLatin1String("cellXfs"))
                inXfs = false;
            else if (inXfs && r.isStartElement() && r.name() == QLatin1String("xf")) {
                const int id = r.attributes().value("numFmtId").toInt();
                // Example: an xf with numFmtId 2 yields "0.00". An id that has no numFmt and no
                // preset yields an empty string, the same as General.
                m_styles << (id == 0 ? QString()
                        : id == 1    ? QStringLiteral("0")
                        : id == 2    ? QStringLiteral("0.00")
                                     : codes.value(id));
            }
        }
    }

    void readCells(const QByteArray &xml)
    {
        QXmlStreamReader r(xml);
        QString ref;
        XlsxCell cell;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("c")) {
                ref = r.attributes().value("r").toString();
                cell = XlsxCell {};
                cell.type
                    = r.attributes().hasAttribute("t") ? r.attributes().value("t").toString() : QStringLiteral("n");
                // A cell without an s attribute reads index 0, the first cellXfs entry.
                cell.format = m_styles.value(r.attributes().value("s").toInt());
            } else if (r.isStartElement() && r.name() == QLatin1String("v")) {
                const QString v = r.readElementText();
                cell.text = cell.type == QLatin1String("s") ? m_shared.value(v.toInt()) : v;
            } else if (r.isStartElement() && r.name() == QLatin1String("t")) {
                // inlineStr cells carry their text in <is><t>, and successive runs are appended.
                cell.text += r.readElementText();
            } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
                m_cells.insert(ref, cell);
                // Example: "AB12" skips two letters and leaves 12. m_lastRow is therefore the
                // highest row number met, not a count of cells, and a cell without a value still
                // raises it.
                int digits = 0;
                while (digits < ref.size() && !ref[digits].isDigit())
                    ++digits;
                m_lastRow = std::max(m_lastRow, ref.mid(digits).toInt());
            }
        }
    }

    static QStringList readSheetNames(const QByteArray &xml)
    {
        QStringList out;
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("sheet"))
                out << r.attributes().value("name").toString();
        }
        return out;
    }

    bool m_ok = false;
    QStringList m_shared;
    QStringList m_styles;
    QMap<QString, XlsxCell> m_cells;
    QStringList m_sheetNames;
    int m_lastRow = 0;
};
