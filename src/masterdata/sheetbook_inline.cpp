/*
 * Recovers inlineStr text cells from an xlsx package using liborcus's zip and SAX readers.
 * inlineStrings opens the archive once. It maps each sheet name in workbook.xml to its part
 * through the workbook relationships, and parses only those sheet parts whose text mentions
 * inlineStr. XmlHandler buffers attributes and forwards element events to the CRTP handlers
 * WorkbookParts and InlineCells. These collect the zero-based row, column and text of every inline
 * cell, keyed by sheet name.
 */
#include "sheetbook_p.h"

#include <orcus/sax_parser.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace SheetBookDetail {

namespace {

// liborcus 0.17 drops inline-string cells (<c t="inlineStr"><is><t>…</t></is></c>),
// which streaming writers use for every text: libxlsxwriter, and so this program's
// own exports. They are read here from the sheet parts, through liborcus's own zip
// and XML readers, and put into the cells liborcus left empty.
class PartReader
{
public:
    // m_stream is declared before m_archive, so it is built first and is ready when the archive
    // takes its address; load reads the archive directory up front.
    explicit PartReader(const QByteArray &bytes)
        : m_stream(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()))
        , m_archive(&m_stream)
    {
        m_archive.load();
    }
    std::string read(const std::string &name) const
    {
        std::vector<unsigned char> buf;
        // A missing entry yields an empty string; inlineStrings then skips the rels part or the
        // sheet.
        if (!m_archive.read_file_entry(name, buf))
            return {};
        return std::string(buf.begin(), buf.end());
    }

private:
    orcus::zip_archive_stream_blob m_stream;
    orcus::zip_archive m_archive;
};

// Collects the attributes of the element being opened, which the parser reports
// before the element itself, and hands every element to `open`/`close`.
template <typename Self> class XmlHandler
{
public:
    void doctype(const orcus::sax::doctype_declaration &) { }
    void start_declaration(std::string_view) { }
    void end_declaration(std::string_view) { }
    void attribute(const orcus::sax::parser_attribute &a) { m_attrs[std::string(a.name)] = std::string(a.value); }
    void start_element(const orcus::sax::parser_element &e)
    {
        static_cast<Self *>(this)->open(e.name, m_attrs);
        // Cleared after each element, so one element's attributes never carry into the next.
        m_attrs.clear();
    }
    void end_element(const orcus::sax::parser_element &e) { static_cast<Self *>(this)->close(e.name); }
    void characters(std::string_view text, bool) { static_cast<Self *>(this)->text(text); }

    static void parse(const std::string &xml, Self &self)
    {
        orcus::sax_parser<Self> parser(xml.data(), xml.size(), false, self);
        parser.parse();
    }

private:
    std::map<std::string, std::string> m_attrs;
};

using Attrs = std::map<std::string, std::string>;

// Sheet names with their relationship ids (workbook.xml), and ids with their parts (its rels).
struct WorkbookParts : XmlHandler<WorkbookParts>
{
    std::vector<std::pair<std::string, std::string>> sheets;
    std::map<std::string, std::string> targets;
    void open(std::string_view name, const Attrs &a)
    {
        // Both parts pass through one handler: sheet elements come from workbook.xml, Relationship
        // elements from the rels part, so one object ends up holding both tables.
        if (name == "sheet" && a.count("name") && a.count("id"))
            sheets.emplace_back(a.at("name"), a.at("id"));
        else if (name == "Relationship" && a.count("Id") && a.count("Target"))
            targets[a.at("Id")] = a.at("Target");
    }
    void close(std::string_view) { }
    void text(std::string_view) { }
};

struct InlineCells : XmlHandler<InlineCells>
{
    std::vector<std::tuple<int, int, QString>> cells;
    void open(std::string_view name, const Attrs &a)
    {
        if (name == "row") {
            const auto r = a.find("r");
            // The r attribute is one-based, so r="3" gives row 2; a row without it follows the
            // previous one. The column resets so the next unaddressed cell lands at column 0.
            m_row = r != a.end() ? std::atoi(r->second.c_str()) - 1 : m_row + 1;
            m_col = -1;
        } else if (name == "c") {
            const auto r = a.find("r");
            if (r != a.end()) {
                // An explicit reference such as "B3" sets both coordinates to (2, 1); without one
                // the cell sits right of the previous cell.
                std::tie(m_row, m_col) = cellAddress(r->second);
            } else {
                ++m_col;
            }
            const auto t = a.find("t");
            m_inline = t != a.end() && t->second == "inlineStr";
            m_text.clear();
        } else if (name == "t") {
            // Text is gathered only inside t of an inline cell; t elements of other cells are
            // ignored.
            m_inText = m_inline;
        }
    }
    void close(std::string_view name)
    {
        if (name == "t") {
            m_inText = false;
        } else if (name == "c" && m_inline) {
            // A cell whose position never resolved stays negative and is dropped.
            if (m_row >= 0 && m_col >= 0)
                cells.emplace_back(m_row, m_col, utf8(m_text));
            m_inline = false;
        }
    }
    void text(std::string_view s)
    {
        if (m_inText)
            m_text.append(s);
    }

private:
    int m_row = -1, m_col = -1;
    bool m_inline = false, m_inText = false;
    std::string m_text;
};

} // namespace

InlineCellsBySheet inlineStrings(const QByteArray &bytes)
{
    InlineCellsBySheet out;
    const PartReader zip(bytes);
    WorkbookParts parts;
    WorkbookParts::parse(zip.read("xl/workbook.xml"), parts);
    if (const std::string rels = zip.read("xl/_rels/workbook.xml.rels"); !rels.empty())
        WorkbookParts::parse(rels, parts);
    for (const auto &[name, id] : parts.sheets) {
        const auto target = parts.targets.find(id);
        if (target == parts.targets.end())
            continue;
        // A target starting with '/' is absolute within the package, so the slash is dropped;
        // otherwise it is relative to xl/, e.g. "worksheets/sheet1.xml" becomes
        // "xl/worksheets/sheet1.xml".
        const std::string path = target->second.rfind('/', 0) == 0 ? target->second.substr(1) : "xl/" + target->second;
        const std::string xml = zip.read(path);
        // A plain substring test avoids a full parse of sheets holding no inline cells.
        if (xml.find("inlineStr") == std::string::npos)
            continue;
        InlineCells found;
        InlineCells::parse(xml, found);
        out[utf8(name)] = std::move(found.cells);
    }
    return out;
}

} // namespace SheetBookDetail
