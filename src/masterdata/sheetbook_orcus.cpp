/*
 * Reads .xlsx and .ods files through liborcus into SheetTables. readOrcus first screens the bytes
 * for a compound-file signature and a sound zip structure. It then lets liborcus drive a Factory,
 * whose string, style, settings and sheet objects record cells as Pending entries. Shared strings
 * and number formats are resolved only after the whole file is read, when xlsx numbers with a date
 * format become dates or times through fromSerial. Inline string cells are merged in next, and
 * each sheet goes through buildTable. One Limits object counts cells and shared strings across the
 * whole workbook.
 */
#include "lterror.h"
#include "sheetbook_p.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

namespace SheetBookDetail {

namespace {

// What a number format makes of a serial number.
enum class DateKind { None, Date, DateTime, Time };

// For example id 14 gives Date, 22 DateTime, 20 Time, and 0 or 2 None.
DateKind builtinKind(size_t id)
{
    // 14–22 and 45–47 everywhere; 27–36 and 50–58 are the dates and times a
    // Chinese Excel writes as built-in formats (yyyy"年"m"月"d"日" is 31).
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) || id == 57 || id == 58)
        return DateKind::Date;
    if (id == 22)
        return DateKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || id == 45 || id == 46 || id == 47 || id == 55 || id == 56)
        return DateKind::Time;
    return DateKind::None;
}

// A custom code shows a date when it holds y, m, d, h or s outside quoted text,
// escapes and brackets; "[h]" elapsed hours count as time.
DateKind codeKind(const QString &code)
{
    bool date = false, time = false, minuteOrMonth = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code.at(i).toLower();
        // Quoted literal text is skipped whole, so the "年" in a code never counts; an unclosed
        // quote ends the scan.
        if (ch == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            i = end < 0 ? code.size() : end;
        } else if (ch == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            const QString inside = code.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            // A bracket holding one letter h, m or s, repeated or not, such as [h] or [mm], is
            // elapsed time; other brackets such as [Red] are skipped.
            if (!inside.isEmpty() && inside.count(inside.at(0)) == inside.size()
                && (inside.at(0) == u'h' || inside.at(0) == u'm' || inside.at(0) == u's'))
                time = true;
            i = end < 0 ? code.size() : end;
        } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
            // The character after a backslash, underscore or asterisk is a literal or padding, so
            // it is skipped.
            ++i;
        } else if (ch == u'y' || ch == u'd') {
            date = true;
        } else if (ch == u'h' || ch == u's') {
            time = true;
        } else if (ch == u'm') {
            minuteOrMonth = true;
        }
    }
    // m alone is a month; beside h or s it is taken as minutes. "yyyy-mm-dd" gives Date, "h:mm"
    // gives Time, "yyyy-mm-dd hh:mm" gives DateTime.
    if (minuteOrMonth && !time)
        date = true;
    if (date && time)
        return DateKind::DateTime;
    if (date)
        return DateKind::Date;
    if (time)
        return DateKind::Time;
    return DateKind::None;
}

// Excel's serial day number: day 1 is 1900-01-01 and, as Lotus did, it counts a
// 29 February 1900 (day 60); from day 61 on the count is one ahead of the calendar.
QVariant fromSerial(double v, DateKind kind, bool date1904)
{
    if (!(v >= 0 && v < 2958466)) // past 9999-12-31: leave the number as it is
        return v;
    double whole = std::floor(v);
    // The fraction becomes seconds of the day: 0.5 gives 43200, i.e. 12:00:00. Rounding up to
    // 86400 carries into the next day, so the time stays below 24:00.
    qint64 seconds = std::llround((v - whole) * 86400.0);
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    const qint64 days = qint64(whole);
    // Before day 61 the base is 1899-12-31, from 61 on it is 1899-12-30. Serial 1 is 1900-01-01
    // and 59 is 1900-02-28, while 60 and 61 both land on 1900-03-01. In the 1904 system day 0 is
    // 1904-01-01.
    const QDate date = date1904 ? QDate(1904, 1, 1).addDays(days)
                                : (days < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30)).addDays(days);
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    switch (kind) {
    case DateKind::Date:
        return date;
    case DateKind::DateTime:
        return QDateTime(date, time);
    case DateKind::Time:
        // A time alone has no date to carry, so it becomes text.
        return time.toString(QStringLiteral("HH:mm:ss"));
    case DateKind::None:
        break;
    }
    // DateKind::None falls through and keeps the plain number.
    return v;
}

struct Limits
{
    qint64 cells = 0;
    bool overflow = false;

    // Every call counts, even past the limit; once overflow is set it stays set and every later
    // take fails, which readOrcus turns into the too-many-cells message.
    bool take()
    {
        if (++cells > SheetBook::MaxCells)
            overflow = true;
        return !overflow;
    }
};

class Strings : public iface::import_shared_strings
{
public:
    explicit Strings(Limits &limits)
        : m_limits(limits)
    { }

    size_t append(std::string_view s) override
    {
        // Past the limit the string is not stored; readOrcus rejects the file after parsing
        // because overflow is set.
        if (m_limits.take())
            m_list.push_back(utf8(s));
        return m_list.size() - 1;
    }
    size_t add(std::string_view s) override
    {
        // add deduplicates by the raw bytes, so the same text added twice returns the first index;
        // append always makes a new entry.
        const auto found = m_index.find(std::string(s));
        if (found != m_index.end())
            return found->second;
        const size_t i = append(s);
        m_index.emplace(std::string(s), i);
        return i;
    }
    void set_segment_font(size_t) override { }
    void set_segment_bold(bool) override { }
    void set_segment_italic(bool) override { }
    void set_segment_font_name(std::string_view) override { }
    void set_segment_font_size(double) override { }
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override { }
    // Rich-text runs are concatenated without their formatting and committed as one string.
    void append_segment(std::string_view s) override { m_segments.append(s); }
    size_t commit_segments() override
    {
        const size_t i = append(m_segments);
        m_segments.clear();
        return i;
    }

    // An index the list never reached reads as an empty cell.
    QVariant at(size_t i) const { return i < m_list.size() ? QVariant(m_list[i]) : QVariant(); }

private:
    Limits &m_limits;
    std::vector<QString> m_list;
    std::unordered_map<std::string, size_t> m_index;
    std::string m_segments;
};

// Only the number formats matter: they tell which numbers are dates.
class Styles : public iface::import_styles
{
public:
    // Resolves an xf index to its numFmtId, then to the file's custom code for that id if one was
    // declared, otherwise to the built-in table. An xf past the recorded list counts as no format.
    DateKind kindOfXf(size_t xf) const
    {
        if (xf >= m_xfFormats.size())
            return DateKind::None;
        const size_t id = m_xfFormats[xf];
        const auto custom = m_codes.find(id);
        return custom != m_codes.end() ? codeKind(custom->second) : builtinKind(id);
    }

    void set_font_count(size_t) override { }
    void set_font_bold(bool) override { }
    void set_font_italic(bool) override { }
    void set_font_name(std::string_view) override { }
    void set_font_size(double) override { }
    void set_font_underline(ss::underline_t) override { }
    void set_font_underline_width(ss::underline_width_t) override { }
    void set_font_underline_mode(ss::underline_mode_t) override { }
    void set_font_underline_type(ss::underline_type_t) override { }
    void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override { }
    void set_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override { }
    void set_strikethrough_style(ss::strikethrough_style_t) override { }
    void set_strikethrough_type(ss::strikethrough_type_t) override { }
    void set_strikethrough_width(ss::strikethrough_width_t) override { }
    void set_strikethrough_text(ss::strikethrough_text_t) override { }
    // The other commit calls only hand out running indices; their contents are not kept.
    size_t commit_font() override { return m_fonts++; }

    void set_fill_count(size_t) override { }
    void set_fill_pattern_type(ss::fill_pattern_t) override { }
    void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override { }
    void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override { }
    size_t commit_fill() override { return m_fills++; }

    void set_border_count(size_t) override { }
    void set_border_style(ss::border_direction_t, ss::border_style_t) override { }
    void set_border_color(
        ss::border_direction_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override
    { }
    void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override { }
    size_t commit_border() override { return m_borders++; }

    void set_cell_hidden(bool) override { }
    void set_cell_locked(bool) override { }
    void set_cell_print_content(bool) override { }
    void set_cell_formula_hidden(bool) override { }
    size_t commit_cell_protection() override { return m_protections++; }

    void set_number_format_count(size_t) override { }
    void set_number_format_identifier(size_t id) override { m_formatId = id; }
    void set_number_format_code(std::string_view s) override { m_formatCode = utf8(s); }
    size_t commit_number_format() override
    {
        // At most 4096 custom codes are stored; later ids fall back to the built-in table.
        if (m_codes.size() < 4096)
            m_codes[m_formatId] = m_formatCode;
        // Reset so a format without its own identifier or code does not inherit the previous one.
        m_formatId = 0;
        m_formatCode.clear();
        return m_codes.size() - 1;
    }

    void set_cell_xf_count(size_t) override { }
    void set_cell_style_xf_count(size_t) override { }
    void set_dxf_count(size_t) override { }
    void set_xf_font(size_t) override { }
    void set_xf_fill(size_t) override { }
    void set_xf_border(size_t) override { }
    void set_xf_protection(size_t) override { }
    // The format's numFmtId, built-in or one of the codes above.
    void set_xf_number_format(size_t index) override { m_xfFormat = index; }
    void set_xf_style_xf(size_t) override { }
    void set_xf_apply_alignment(bool) override { }
    void set_xf_horizontal_alignment(ss::hor_alignment_t) override { }
    void set_xf_vertical_alignment(ss::ver_alignment_t) override { }
    size_t commit_cell_xf() override
    {
        // Cell xfs past 65536 are not stored, so cells using them read as plain numbers.
        if (m_xfFormats.size() < 65536)
            m_xfFormats.push_back(m_xfFormat);
        m_xfFormat = 0;
        return m_xfFormats.size() - 1;
    }
    size_t commit_cell_style_xf() override
    {
        // Style and differential xfs also receive set_xf_number_format; clearing here keeps their
        // id out of the next cell xf.
        m_xfFormat = 0;
        return m_styleXfs++;
    }
    size_t commit_dxf() override
    {
        m_xfFormat = 0;
        return m_dxfs++;
    }

    void set_cell_style_count(size_t) override { }
    void set_cell_style_name(std::string_view) override { }
    void set_cell_style_xf(size_t) override { }
    void set_cell_style_builtin(size_t) override { }
    void set_cell_style_parent_name(std::string_view) override { }
    size_t commit_cell_style() override { return m_cellStyles++; }

private:
    size_t m_fonts = 0, m_fills = 0, m_borders = 0, m_protections = 0, m_styleXfs = 0, m_dxfs = 0, m_cellStyles = 0;
    size_t m_formatId = 0;
    QString m_formatCode;
    std::map<size_t, QString> m_codes;
    size_t m_xfFormat = 0;
    std::vector<size_t> m_xfFormats;
};

class Globals : public iface::import_global_settings
{
public:
    // Only an origin of exactly 1904-01-01 switches to the 1904 system; any other origin uses the
    // 1900 count.
    void set_origin_date(int year, int month, int day) override { date1904 = year == 1904 && month == 1 && day == 1; }
    void set_default_formula_grammar(ss::formula_grammar_t g) override { m_grammar = g; }
    ss::formula_grammar_t get_default_formula_grammar() const override { return m_grammar; }
    void set_character_set(orcus::character_set_t) override { }

    bool date1904 = false;

private:
    ss::formula_grammar_t m_grammar = ss::formula_grammar_t::unknown;
};

// A cell as the parser hands it over; shared strings and date formats are
// resolved once the whole file is read, since their parts may come later.
struct Pending
{
    // Value holds the finished QVariant; Number and SharedString keep the raw double or string
    // index to be resolved after the parse.
    enum Kind { Value, Number, SharedString };
    Kind kind = Value;
    double number = 0;
    size_t string = 0;
    size_t xf = NoXf;
    QVariant value;

    // Marks an xf that was never set, so the number keeps its plain value.
    static constexpr size_t NoXf = size_t(-1);
};

class Sheet;

// Formula cells keep their cached result, which is what the user saw.
class Formula : public iface::import_formula
{
public:
    explicit Formula(Sheet &sheet)
        : m_sheet(sheet)
    { }
    void set_position(ss::row_t row, ss::col_t col) override
    {
        // Each formula starts from an empty result, which the set_result calls then fill.
        m_row = row;
        m_col = col;
        m_result = {};
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override { }
    void set_shared_formula_index(size_t) override { }
    // A string or bool result leaves the kind at Value; only a numeric result becomes Number and
    // may turn into a date.
    void set_result_string(std::string_view value) override { m_result.value = utf8(value); }
    void set_result_value(double value) override
    {
        m_result.kind = Pending::Number;
        m_result.number = value;
    }
    void set_result_bool(bool value) override { m_result.value = value; }
    void set_result_empty() override { m_result = {}; }
    void commit() override;

private:
    Sheet &m_sheet;
    ss::row_t m_row = 0;
    ss::col_t m_col = 0;
    Pending m_result;
};

class Sheet : public iface::import_sheet
{
public:
    Sheet(Limits &limits, QString name)
        : name(std::move(name))
        , m_limits(limits)
        , m_formula(*this)
    { }

    void put(ss::row_t row, ss::col_t col, Pending p)
    {
        // Cells at negative positions, or beyond the shared cell limit, are dropped here.
        if (row < 0 || col < 0 || !m_limits.take())
            return;
        // A format reported before the cell's value is moved into the cell and removed from
        // formats.
        const auto early = formats.find({ row, col });
        if (early != formats.end()) {
            p.xf = early->second;
            formats.erase(early);
        }
        Pending &cell = cells[{ row, col }];
        // A value without its own xf keeps the one already on that position, e.g. a formula result
        // arriving after set_format for the same cell.
        if (p.xf == Pending::NoXf)
            p.xf = cell.xf;
        cell = std::move(p);
    }

    iface::import_formula *get_formula() override { return &m_formula; }

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        Pending p;
        p.value = utf8(s);
        put(row, col, std::move(p));
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override
    {
        Pending p;
        p.kind = Pending::SharedString;
        p.string = sindex;
        put(row, col, std::move(p));
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        Pending p;
        p.kind = Pending::Number;
        p.number = value;
        put(row, col, std::move(p));
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        Pending p;
        p.value = value;
        put(row, col, std::move(p));
    }
    void set_date_time(
        ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute, double second) override
    {
        const QDate date(year, month, day);
        if (!std::isfinite(second))
            second = 0;
        Pending p;
        // A day QDate rejects is kept as unpadded year-month-day text; a midnight time gives a
        // plain QDate, anything else a QDateTime with the seconds rounded.
        if (!date.isValid())
            p.value = QStringLiteral("%1-%2-%3").arg(year).arg(month).arg(day);
        else if (hour == 0 && minute == 0 && second == 0)
            p.value = date;
        else
            p.value = QDateTime(date, QTime(0, 0).addSecs(hour * 3600 + minute * 60 + int(std::lround(second))));
        put(row, col, std::move(p));
    }
    // Formats of empty cells (a formatted blank area) do not count as cells; past
    // the limit they are forgotten, as they only matter for numbers.
    void set_format(ss::row_t row, ss::col_t col, size_t xf_index) override
    {
        if (row < 0 || col < 0)
            return;
        const auto cell = cells.find({ row, col });
        if (cell != cells.end())
            cell->second.xf = xf_index;
        else if (qint64(formats.size()) < SheetBook::MaxCells)
            formats[{ row, col }] = xf_index;
    }
    // A whole range formatted at once (ods column styles) never makes numbers dates
    // here: ods marks its dates itself.
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override { }
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override { }
    // The fixed size is the largest xlsx grid, 1048576 rows by 16384 columns, the same bounds
    // cellAddress enforces.
    ss::range_size_t get_sheet_size() const override { return { 1048576, 16384 }; }

    QString name;
    std::map<std::pair<int, int>, Pending> cells;
    std::map<std::pair<int, int>, size_t> formats;

private:
    Limits &m_limits;
    Formula m_formula;
};

void Formula::commit()
{
    // An empty result leaves the cell out entirely.
    if (m_result.kind == Pending::Number || m_result.value.isValid())
        m_sheet.put(m_row, m_col, m_result);
}

// Cell references in Excel's A1 notation ("B7", "$B$7", "Sheet1!B7", "A1:C9"),
// which the xlsx parser hands back for the cells' own positions.
class A1Resolver : public iface::import_reference_resolver
{
public:
    ss::src_address_t resolve_address(std::string_view ref) override
    {
        const auto [row, col] = cellAddress(ref);
        // Every address resolves on sheet index 0; a malformed reference throws from cellAddress,
        // which readOrcus reports as a damaged file.
        return { 0, ss::row_t(row), ss::col_t(col) };
    }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        // A range without a colon is a single cell, returned as both ends.
        const size_t colon = range.find(':');
        if (colon == std::string_view::npos) {
            const ss::src_address_t a = resolve_address(range);
            return { a, a };
        }
        return { resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1)) };
    }
};

class Factory : public iface::import_factory
{
public:
    iface::import_global_settings *get_global_settings() override { return &globals; }
    iface::import_shared_strings *get_shared_strings() override { return &strings; }
    iface::import_styles *get_styles() override { return &styles; }
    iface::import_reference_resolver *get_reference_resolver(ss::formula_ref_context_t) override { return &resolver; }

    iface::import_sheet *append_sheet(ss::sheet_t, std::string_view name) override
    {
        // Beyond 4096 sheets nullptr is returned for the new sheet.
        if (sheets.size() >= 4096)
            return nullptr;
        sheets.push_back(std::make_unique<Sheet>(limits, utf8(name)));
        return sheets.back().get();
    }
    iface::import_sheet *get_sheet(std::string_view name) override
    {
        const QString wanted = utf8(name);
        for (const auto &s : sheets)
            if (s->name == wanted)
                return s.get();
        return nullptr;
    }
    iface::import_sheet *get_sheet(ss::sheet_t index) override
    {
        return index >= 0 && size_t(index) < sheets.size() ? sheets[size_t(index)].get() : nullptr;
    }
    void finalize() override { }

    // limits is declared before strings, so it exists when strings takes a reference to it; every
    // Sheet holds a reference to it too.
    Limits limits;
    Strings strings { limits };
    Styles styles;
    Globals globals;
    A1Resolver resolver;
    std::vector<std::unique_ptr<Sheet>> sheets;
};

bool isOle(const QByteArray &bytes)
{
    // Compares only the file's first eight bytes against a fixed signature.
    return bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"));
}

bool holdsUtf16(const QByteArray &bytes, QStringView name)
{
    // The name is written as UTF-16 little-endian, low byte first (e.g. "E" gives 'E' then 0), and
    // searched for anywhere in the file.
    QByteArray wide;
    for (const QChar ch : name) {
        wide += char(ch.unicode() & 0xFF);
        wide += char(ch.unicode() >> 8);
    }
    return bytes.contains(wide);
}

quint32 le(const QByteArray &b, qsizetype at, int bytes)
{
    quint32 v = 0;
    // Little-endian: bytes 0x34, 0x12 at `at` read as 0x1234; the callers read 2 or 4 bytes.
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// The zip directory must agree with the file: liborcus believes the sizes it
// declares and would allocate gigabytes for a damaged one.
bool zipLooksSound(const QByteArray &b)
{
    constexpr quint64 MaxUnpacked = 300ULL * 1024 * 1024;
    const qsizetype size = b.size();
    qsizetype end = -1;
    // The end record takes 22 bytes and may be followed by a comment of up to 65535 bytes, so the
    // search runs backwards over just that span.
    for (qsizetype at = size - 22; at >= 0 && at >= size - 22 - 65535; --at)
        if (b[at] == 'P' && b[at + 1] == 'K' && b[at + 2] == 5 && b[at + 3] == 6) {
            end = at;
            break;
        }
    if (end < 0)
        return false;
    const quint32 entries = le(b, end + 10, 2);
    const quint64 dirSize = le(b, end + 12, 4);
    const quint64 dirAt = le(b, end + 16, 4);
    // The directory must be non-empty and lie wholly before the end record.
    if (entries == 0 || dirAt + dirSize > quint64(end))
        return false;
    quint64 unpacked = 0;
    qsizetype at = qsizetype(dirAt);
    for (quint32 i = 0; i < entries; ++i) {
        // Each entry needs its 46 fixed bytes before the end record and its signature. It gives
        // the packed and plain sizes, the name, extra and comment lengths, and its local header's
        // offset.
        if (at + 46 > end || le(b, at, 4) != 0x02014b50)
            return false;
        const quint64 packed = le(b, at + 20, 4);
        const quint64 plain = le(b, at + 24, 4);
        const qsizetype nameLen = le(b, at + 28, 2), extraLen = le(b, at + 30, 2), commentLen = le(b, at + 32, 2);
        const quint64 local = le(b, at + 42, 4);
        // The local header's 30 fixed bytes must start before the directory, and the header must
        // carry its own signature.
        if (local + 30 > quint64(dirAt) || le(b, qsizetype(local), 4) != 0x04034b50)
            return false;
        // The local header repeats the sizes unless a data descriptor follows the data.
        const quint32 localPacked = le(b, qsizetype(local) + 18, 4), localPlain = le(b, qsizetype(local) + 22, 4);
        if ((localPacked || localPlain) && (localPacked != packed || localPlain != plain))
            return false;
        const quint64 data = local + 30 + le(b, qsizetype(local) + 26, 2) + le(b, qsizetype(local) + 28, 2);
        // The compressed data must end before the directory begins.
        if (data + packed > quint64(dirAt))
            return false;
        unpacked += plain;
        // Plain sizes are summed over all entries; past 300 MiB the file is rejected before
        // liborcus can allocate them.
        if (unpacked > MaxUnpacked)
            return false;
        // The next entry follows this one's fixed part and its three variable fields.
        at += 46 + nameLen + extraLen + commentLen;
    }
    return true;
}

} // namespace

std::pair<int, int> cellAddress(std::string_view ref)
{
    // The last '!' ends any sheet prefix.
    if (const size_t bang = ref.rfind('!'); bang != std::string_view::npos)
        ref.remove_prefix(bang + 1);
    size_t i = 0;
    if (i < ref.size() && ref[i] == '$')
        ++i;
    long col = 0, row = 0;
    const size_t colStart = i;
    for (; i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i])) && col <= 16384; ++i)
        col = col * 26 + (std::toupper(static_cast<unsigned char>(ref[i])) - 'A' + 1);
    if (i < ref.size() && ref[i] == '$')
        ++i;
    const size_t rowStart = i;
    for (; i < ref.size() && std::isdigit(static_cast<unsigned char>(ref[i])) && row <= 1048576; ++i)
        row = row * 10 + (ref[i] - '0');
    // Missing letters or digits, trailing characters, or values past 16384 columns or 1048576 rows
    // throw; "B7" returns (6, 1).
    if (i == colStart || i == rowStart || i != ref.size() || col < 1 || col > 16384 || row < 1 || row > 1048576)
        throw std::invalid_argument("bad cell reference");
    return { int(row - 1), int(col - 1) };
}

QList<SheetTable> readOrcus(const QString &path, const QByteArray &bytes, bool ods)
{
    const QString notValid
        = ods ? QStringLiteral("文件“%1”不是有效的ODS文件或已损坏。").arg(displayName(path)) : damaged(path);
    if (!ods && isOle(bytes)) {
        // Excel keeps an encrypted .xlsx in a compound file with these streams;
        // any other compound file is an old .xls under a new name.
        if (holdsUtf16(bytes, u"EncryptedPackage") || holdsUtf16(bytes, u"EncryptionInfo"))
            throw LtError(passwordProtected(path));
        throw LtError(QStringLiteral("文件“%1”是旧版EXCEL格式（.xls）的工作簿，请把扩展名改为.xls后再导入。")
                          .arg(displayName(path)));
    }
    // Anything else must start like a zip and pass zipLooksSound before liborcus sees it.
    if (!bytes.startsWith("PK\x03\x04") || !zipLooksSound(bytes))
        throw LtError(notValid);

    Factory factory;
    InlineCellsBySheet inlineCells;
    try {
        const std::string_view stream(bytes.constData(), size_t(bytes.size()));
        if (ods) {
            orcus::orcus_ods reader(&factory);
            reader.read_stream(stream);
        } else {
            orcus::orcus_xlsx reader(&factory);
            reader.read_stream(stream);
            // Inline strings are read inside the same try, so a failure there is also reported as
            // a damaged file.
            inlineCells = inlineStrings(bytes);
        }
    } catch (const std::exception &) {
        throw LtError(notValid);
    } catch (...) {
        throw LtError(notValid);
    }
    // The cell count is checked only after the parse; until then Sheet::put and Strings simply
    // stop storing.
    if (factory.limits.overflow)
        throw LtError(tooManyCells(path));

    QList<SheetTable> tables;
    for (const auto &sheet : factory.sheets) {
        RawSheet raw;
        raw.name = sheet->name;
        for (const auto &[pos, cell] : sheet->cells) {
            QVariant v;
            switch (cell.kind) {
            case Pending::Value:
                v = cell.value;
                break;
            case Pending::SharedString:
                v = factory.strings.at(cell.string);
                break;
            case Pending::Number: {
                v = cell.number;
                // Only xlsx numbers are turned into dates here; ods reports its dates through
                // set_date_time.
                if (!ods) {
                    if (cell.xf != Pending::NoXf) {
                        const DateKind kind = factory.styles.kindOfXf(cell.xf);
                        if (kind != DateKind::None)
                            v = fromSerial(cell.number, kind, factory.globals.date1904);
                    }
                }
                break;
            }
            }
            raw.set(pos.first, pos.second, std::move(v));
        }
        // Inline text fills only positions the parser left without a cell, so a value liborcus
        // read is never replaced; an empty inline text stays an empty cell.
        if (const auto found = inlineCells.find(raw.name); found != inlineCells.end())
            for (const auto &[row, col, text] : found->second)
                if (!sheet->cells.count({ row, col }))
                    raw.set(row, col, text.isEmpty() ? QVariant() : QVariant(text));
        tables << buildTable(path, raw);
    }
    return tables;
}

} // namespace SheetBookDetail
