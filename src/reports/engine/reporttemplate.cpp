/*
 * Reads a report template from XML into ReportTemplate and throws ReportError, tagged with the
 * template's line number, on the first problem. parse walks the stream once: the first element
 * must be report, and its page, font and band children are handled by readPage, readFont and an
 * inline band reader that pulls each object through readObject. Attrs wraps the current element's
 * attributes in typed, validating reads, and each reader leaves the stream at the end of the
 * element it was given. Image paths go through resolveInside, and paper names through
 * PageSizes::lookup.
 */
#include "reporttemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Marked noreturn, so readers below can end in a call to it without returning a value; the message
// is prefixed with the reader's current line.
[[noreturn]] void fail(const QXmlStreamReader &xml, const QString &what)
{
    throw ReportError(QStringLiteral("模版第 %1 行：%2").arg(xml.lineNumber()).arg(what));
}

// Copies the attributes of the element current at construction but keeps a reference to the reader
// for error lines, so it must not outlive the reader. Values are trimmed. An absent attribute
// gives the default, while a present but malformed one throws, so an empty number attribute is an
// error rather than the default.
class Attrs
{
public:
    Attrs(const QXmlStreamReader &xml)
        : m_xml(xml)
        , m_attrs(xml.attributes())
    {
    }
    bool has(const char *name) const { return m_attrs.hasAttribute(QLatin1String(name)); }
    QString text(const char *name, const QString &def = {}) const
    {
        return has(name) ? m_attrs.value(QLatin1String(name)).toString().trimmed() : def;
    }
    double number(const char *name, double def) const
    {
        if (!has(name))
            return def;
        bool ok = false;
        const double v = text(name).toDouble(&ok);
        if (!ok)
            fail(m_xml, QStringLiteral("属性 %1 应为数字").arg(QLatin1String(name)));
        return v;
    }
    bool flag(const char *name, bool def) const
    {
        if (!has(name))
            return def;
        const QString v = text(name).toLower();
        // The value is lowered first, so True, YES and 1 all count as true.
        if (v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("false") || v == QLatin1String("no") || v == QLatin1String("0"))
            return false;
        fail(m_xml, QStringLiteral("属性 %1 应为 true 或 false").arg(QLatin1String(name)));
    }
    QColor color(const char *name, const QColor &def) const
    {
        if (!has(name))
            return def;
        // Accepts whatever QColor::fromString accepts, such as colour names and #rrggbb.
        const QColor c = QColor::fromString(text(name));
        if (!c.isValid())
            fail(m_xml, QStringLiteral("颜色 %1 无效").arg(text(name)));
        return c;
    }

private:
    const QXmlStreamReader &m_xml;
    QXmlStreamAttributes m_attrs;
};

// Each attribute that is present overrides the matching field of f, so the template font is the
// base and an object changes only what it names.
ReportFont readFont(const Attrs &a, ReportFont f)
{
    f.family = a.text("font", f.family);
    f.size = a.number("size", f.size);
    f.bold = a.flag("bold", f.bold);
    f.italic = a.flag("italic", f.italic);
    f.underline = a.flag("underline", f.underline);
    return f;
}

// Names match case-insensitively, so PageHeader and pageheader are the same; an unknown name, an
// empty one included, throws.
ReportBand::Type bandType(const QXmlStreamReader &xml, const QString &name)
{
    static const QList<std::pair<const char *, ReportBand::Type>> types = {
        {"title", ReportBand::Type::Title},     {"pageheader", ReportBand::Type::PageHeader},
        {"master", ReportBand::Type::Master},   {"header", ReportBand::Type::Header},
        {"detail", ReportBand::Type::Detail},   {"blank", ReportBand::Type::Blank},
        {"pagesubtotal", ReportBand::Type::PageSubtotal},
        {"footer", ReportBand::Type::Footer},   {"summary", ReportBand::Type::Summary},
        {"pagefooter", ReportBand::Type::PageFooter},
    };
    for (const auto &[text, type] : types) {
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return type;
    }
    fail(xml, QStringLiteral("未知的区域类型 %1").arg(name));
}

} // namespace

// Title, page header, summary and page footer bands fall to the default and get an empty name,
// which datasetNames then skips.
QString ReportBand::defaultDataset(ReportBand::Type type)
{
    switch (type) {
    case ReportBand::Type::Master:
        return QStringLiteral("主表");
    case ReportBand::Type::Header:
    case ReportBand::Type::Detail:
    case ReportBand::Type::PageSubtotal:
    case ReportBand::Type::Footer:
        return QStringLiteral("从表");
    case ReportBand::Type::Blank:
        return QStringLiteral("空表");
    default:
        return {};
    }
}

namespace {

// Words separated by spaces or commas are OR-ed together: "left, top" gives Left|Top = 3, "none"
// adds nothing, an empty text gives NoBorder and any other word throws.
int readBorders(const QXmlStreamReader &xml, const QString &text)
{
    int b = ReportObject::NoBorder;
    for (const QString &part : text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
        const QString p = part.toLower();
        if (p == QLatin1String("all"))
            b |= ReportObject::AllBorders;
        else if (p == QLatin1String("left"))
            b |= ReportObject::Left;
        else if (p == QLatin1String("top"))
            b |= ReportObject::Top;
        else if (p == QLatin1String("right"))
            b |= ReportObject::Right;
        else if (p == QLatin1String("bottom"))
            b |= ReportObject::Bottom;
        else if (p != QLatin1String("none"))
            fail(xml, QStringLiteral("未知的边框 %1").arg(part));
    }
    return b;
}

// Defaults are left and centre, and each value is checked against its own list, with justify
// accepted as a horizontal choice.
Qt::Alignment readAlign(const QXmlStreamReader &xml, const Attrs &a)
{
    Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignVCenter;
    const QString ha = a.text("align", QStringLiteral("left")).toLower();
    if (ha == QLatin1String("center"))
        h = Qt::AlignHCenter;
    else if (ha == QLatin1String("right"))
        h = Qt::AlignRight;
    else if (ha == QLatin1String("justify"))
        h = Qt::AlignJustify;
    else if (ha != QLatin1String("left"))
        fail(xml, QStringLiteral("未知的对齐方式 %1").arg(ha));
    const QString va = a.text("valign", QStringLiteral("center")).toLower();
    if (va == QLatin1String("top"))
        v = Qt::AlignTop;
    else if (va == QLatin1String("bottom"))
        v = Qt::AlignBottom;
    else if (va != QLatin1String("center"))
        fail(xml, QStringLiteral("未知的垂直对齐方式 %1").arg(va));
    return h | v;
}

// An expression text of an attribute; its errors name the template's line.
QList<TextPart> readParts(const QXmlStreamReader &xml, const QString &text)
{
    // Expression errors are rethrown through fail so that they carry the template line.
    try {
        return ReportExpr::parseText(text);
    } catch (const ReportError &e) {
        fail(xml, e.message());
    }
}

// Requires a non-empty dataset, a label and a value. top, when given, must be a whole number of at
// least zero; otherwise it stays at the struct's -1.
void readChart(const QXmlStreamReader &xml, const Attrs &a, ReportChart &c)
{
    const QString type = a.text("type", QStringLiteral("bar")).toLower();
    if (type == QLatin1String("bar"))
        c.type = ChartData::Kind::Bar;
    else if (type == QLatin1String("line"))
        c.type = ChartData::Kind::Line;
    else
        fail(xml, QStringLiteral("未知的图表类型 %1（应为 bar 或 line）").arg(type));
    c.dataset = a.text("dataset", c.dataset);
    if (c.dataset.isEmpty())
        fail(xml, QStringLiteral("图表的 dataset 不能为空"));
    c.label = a.text("label");
    if (c.label.isEmpty())
        fail(xml, QStringLiteral("图表缺少 label（每行的名称，如 [从表.日期]）"));
    c.labelParts = readParts(xml, c.label);
    c.labelFormat = a.text("label-format");
    c.value = a.text("value");
    if (c.value.isEmpty())
        fail(xml, QStringLiteral("图表缺少 value（每行的数值，如 [从表.金额]）"));
    // The value must parse to exactly one part that holds an expression, so surrounding text or
    // two expressions are refused.
    const QList<TextPart> value = readParts(xml, c.value);
    if (value.size() != 1 || !value.first().expr)
        fail(xml, QStringLiteral("图表的 value 应为一个表达式，如 [从表.金额]"));
    c.valueExpr = value.first().expr;
    if (a.has("top")) {
        bool ok = false;
        c.top = a.text("top").toInt(&ok);
        if (!ok || c.top < 0)
            fail(xml, QStringLiteral("top 应为不小于 0 的整数"));
    }
    c.title = a.text("title");
    c.titleParts = readParts(xml, c.title);
}

// Called with the reader on an object's start element. Each branch consumes through its end
// element, either by skipping it or by reading its text. The raw attributes are kept next to the
// parsed fields.
ReportObjectPtr readObject(QXmlStreamReader &xml, const ReportFont &font, const QString &imageRoot)
{
    const QString tag = xml.name().toString();
    static const QStringList known = {QStringLiteral("text"), QStringLiteral("line"), QStringLiteral("rect"),
                                      QStringLiteral("image"), QStringLiteral("barcode"), QStringLiteral("chart")};
    if (!known.contains(tag))
        fail(xml, QStringLiteral("未知的对象 %1").arg(tag));
    const Attrs a(xml);
    auto o = std::make_shared<ReportObject>();
    o->element = tag;
    for (const QXmlStreamAttribute &attr : xml.attributes())
        o->attributes.append({attr.qualifiedName().toString(), attr.value().toString()});
    o->font = readFont(a, font);
    o->color = a.color("color", Qt::black);
    o->fill = a.color("fill", QColor());
    // The line width comes from width, else from border-width, else 0.2 mm.
    o->lineWidth = a.number("width", a.number("border-width", 0.2));
    o->dashed = a.text("style").compare(QLatin1String("dash"), Qt::CaseInsensitive) == 0;
    if (tag == QLatin1String("line")) {
        o->kind = ReportObject::Kind::Line;
        // A line stores its two end points as the rectangle's corners, so its width and height may
        // be zero or negative and are not checked.
        o->rect = QRectF(QPointF(a.number("x1", 0), a.number("y1", 0)), QPointF(a.number("x2", 0), a.number("y2", 0)));
        xml.skipCurrentElement();
        return o;
    }
    o->rect = QRectF(a.number("x", 0), a.number("y", 0), a.number("w", 0), a.number("h", 0));
    if (o->rect.width() <= 0 || o->rect.height() <= 0)
        fail(xml, QStringLiteral("%1 的宽和高必须大于 0").arg(tag));
    if (tag == QLatin1String("rect")) {
        o->kind = ReportObject::Kind::Rect;
        xml.skipCurrentElement();
        return o;
    }
    if (tag == QLatin1String("chart")) {
        o->kind = ReportObject::Kind::Chart;
        o->format = a.text("format");
        // Bars in a colour of their own unless the template gives one.
        if (!o->fill.isValid())
            o->fill = QColor(0x44, 0x72, 0xc4);
        readChart(xml, a, o->chart);
        xml.skipCurrentElement();
        return o;
    }
    if (tag == QLatin1String("image")) {
        o->kind = ReportObject::Kind::Image;
        const QString src = a.text("src");
        o->imageSource = src;
        const QString file = resolveInside(imageRoot, src);
        if (file.isEmpty())
            fail(xml, QStringLiteral("图片 %1 必须是 Reports 文件夹中的相对路径").arg(src));
        if (!o->image.load(file))
            fail(xml, QStringLiteral("无法读取图片 %1").arg(src));
        xml.skipCurrentElement();
        return o;
    }
    if (tag == QLatin1String("text") || tag == QLatin1String("barcode")) {
        o->format = a.text("format");
        o->align = readAlign(xml, a);
        o->wrap = a.flag("wrap", false);
        o->shrinkToFit = a.flag("shrink-to-fit", false);
        // The default minimum is the smaller of 6 pt and the font size, so a 5 pt font gets 5
        // while a 9 pt font gets 6.
        o->minSize = a.number("min-size", qMin(o->minSize, o->font.size));
        if (o->minSize <= 0)
            fail(xml, QStringLiteral("min-size 应大于 0"));
        // Truncated to an integer, so 1.7 counts as 1.
        o->maxLines = int(a.number("max-lines", o->maxLines));
        if (o->maxLines < 1)
            fail(xml, QStringLiteral("max-lines 至少为 1"));
        o->borders = readBorders(xml, a.text("border"));
        // About a millimetre keeps figures clear of the rules of a table cell.
        o->padding = a.number("padding", o->borders ? 1 : 0);
        if (o->padding < 0)
            fail(xml, QStringLiteral("padding 不能为负数"));
        // A very narrow cell keeps at least half its width for the text.
        o->padding = qMin(o->padding, o->rect.width() / 4);
        if (tag == QLatin1String("barcode")) {
            o->kind = ReportObject::Kind::Barcode;
            o->symbology = a.text("type", QStringLiteral("code128")).toLower();
            if (!QStringList{QStringLiteral("code128"), QStringLiteral("ean13"), QStringLiteral("auto")}.contains(o->symbology))
                fail(xml, QStringLiteral("未知的条码类型 %1").arg(o->symbology));
            o->showText = a.flag("show-text", true);
        }
        // The line is taken before the content is read, because reading moves the reader to the
        // end element; content errors then name the opening tag's line.
        const int line = int(xml.lineNumber());
        // A child element inside the text is an error rather than being skipped.
        const QString content = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml.hasError())
            fail(xml, xml.errorString());
        o->source = content;
        try {
            o->text = ReportExpr::parseText(content);
        } catch (const ReportError &e) {
            throw ReportError(QStringLiteral("模版第 %1 行：%2").arg(line).arg(e.message()));
        }
        return o;
    }
    fail(xml, QStringLiteral("未知的对象 %1").arg(tag));
}

// Order matters. A named size sets both lengths, then explicit width and height override it, with
// height auto meaning 0, a continuous page. margin sets all four sides before the per-side
// attributes, so margin 5 with margin-left 15 gives 15, 5, 5, 5.
void readPage(QXmlStreamReader &xml, ReportPage &page)
{
    const Attrs a(xml);
    if (a.has("size")) {
        if (!PageSizes::lookup(a.text("size"), page.width, page.height))
            fail(xml, QStringLiteral("未知的纸张 %1").arg(a.text("size")));
    }
    page.width = a.number("width", page.width);
    if (a.text("height").compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        page.height = 0;
    else
        page.height = a.number("height", page.height);
    const QString orientation = a.text("orientation", QStringLiteral("portrait")).toLower();
    if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
        fail(xml, QStringLiteral("方向只能是 portrait 或 landscape"));
    page.landscape = orientation == QLatin1String("landscape");
    const double margin = a.number("margin", -1);
    if (margin >= 0)
        page.left = page.top = page.right = page.bottom = margin;
    page.left = a.number("margin-left", page.left);
    page.top = a.number("margin-top", page.top);
    page.right = a.number("margin-right", page.right);
    page.bottom = a.number("margin-bottom", page.bottom);
    // The check uses size(), which swaps the sides for landscape, so on A4 landscape left plus
    // right must stay below 297; a height of zero passes.
    if (page.width <= 0 || page.height < 0 || page.left + page.right >= page.size().width())
        fail(xml, QStringLiteral("纸张大小或页边距不合理"));
    xml.skipCurrentElement();
}

} // namespace

// After turning backslashes into slashes, rejects absolute paths, a leading slash, any colon and
// any ".." segment before touching the disk. Canonical paths then resolve links and come back
// empty for missing files, so a file that does not exist is refused too.
QString resolveInside(const QString &root, const QString &relative)
{
    if (root.isEmpty() || relative.isEmpty())
        return {};
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(rel) || rel.startsWith(QLatin1Char('/')) || rel.contains(QLatin1Char(':')))
        return {};
    for (const QString &part : rel.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".."))
            return {};
    }
    const QString base = QFileInfo(root).canonicalFilePath();
    const QString file = QFileInfo(base + QLatin1Char('/') + rel).canonicalFilePath();
    // A link that points out of the folder is refused as well.
    if (base.isEmpty() || file.isEmpty() || !file.startsWith(base + QLatin1Char('/')))
        return {};
    return file;
}

namespace PageSizes {

// Named sizes are in portrait millimetres. Any other name is tried as width and height split on x,
// × or * with optional spaces, so "241x140" gives 241 by 140 and "80x0" gives a zero height.
bool lookup(const QString &name, double &width, double &height)
{
    const QString n = name.trimmed().toUpper();
    static const QList<std::tuple<const char *, double, double>> sizes = {
        {"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"B5", 176, 250}, {"LETTER", 215.9, 279.4},
    };
    for (const auto &[key, w, h] : sizes) {
        if (n == QLatin1String(key)) {
            width = w;
            height = h;
            return true;
        }
    }
    const QStringList parts = n.split(QRegularExpression(QStringLiteral("\\s*[X×\\*]\\s*")));
    if (parts.size() == 2) {
        bool okW = false, okH = false;
        const double w = parts[0].toDouble(&okW);
        const double h = parts[1].toDouble(&okH);
        if (okW && okH && w > 0 && h >= 0) {
            width = w;
            height = h;
            return true;
        }
    }
    return false;
}

} // namespace PageSizes

ReportTemplate ReportTemplate::load(const QString &fileName, const QString &imageRoot)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("无法打开报表文件 %1：%2").arg(fileName, f.errorString()));
    // Without an image root, images resolve against the template file's own folder.
    return parse(f.readAll(), imageRoot.isEmpty() ? QFileInfo(fileName).absolutePath() : imageRoot);
}

ReportTemplate ReportTemplate::parse(const QByteArray &data, const QString &imageRoot)
{
    ReportTemplate t;
    QXmlStreamReader xml(data);
    bool seenRoot = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // Templates are plain data: no DTD, so no entities that reach outside the file.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            fail(xml, QStringLiteral("模版不能包含 DTD 或实体"));
        if (token != QXmlStreamReader::StartElement)
            continue;
        // The first start element must be report, and only its title is read. Every later element
        // at this level goes through the checks below, so a second report is an unknown element.
        if (!seenRoot) {
            if (xml.name() != QLatin1String("report"))
                fail(xml, QStringLiteral("根元素应为 report"));
            seenRoot = true;
            t.title = Attrs(xml).text("title");
            continue;
        }
        const QString tag = xml.name().toString();
        if (tag == QLatin1String("page")) {
            readPage(xml, t.page);
        } else if (tag == QLatin1String("font")) {
            // Both font and family can name the family here; they are read in that order, so
            // family wins when both are given.
            t.font = readFont(Attrs(xml), t.font);
            t.font.family = Attrs(xml).text("family", t.font.family);
            xml.skipCurrentElement();
        } else if (tag == QLatin1String("band")) {
            const Attrs a(xml);
            ReportBand b;
            b.type = bandType(xml, a.text("type"));
            // Each band type may appear once, which lets band() return the first match.
            for (const ReportBand &other : std::as_const(t.bands)) {
                if (other.type == b.type)
                    fail(xml, QStringLiteral("区域 %1 重复").arg(a.text("type")));
            }
            b.dataset = a.text("dataset", ReportBand::defaultDataset(b.type));
            b.height = a.number("height", 0);
            if (b.height <= 0)
                fail(xml, QStringLiteral("区域的高度必须大于 0"));
            b.grow = a.flag("grow", false);
            b.allRecords = a.text("records").compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
            b.onFirstPage = a.flag("first-page", true);
            // The column count is truncated to an integer and is at least 1.
            b.columns = qMax(1, int(a.number("columns", 1)));
            b.columnGap = a.number("column-gap", 0);
            b.columnWidth = a.number("column-width", 0);
            if (b.columnGap < 0 || b.columnWidth < 0)
                fail(xml, QStringLiteral("列宽和列间距不能为负数"));
            b.link = a.text("link");
            b.newPageAfter = a.text("new-page").compare(QLatin1String("after"), Qt::CaseInsensitive) == 0;
            // Reads objects until the band's end element; readNextStartElement also stops on a
            // stream error, which is checked next.
            while (xml.readNextStartElement())
                b.objects << readObject(xml, t.font, imageRoot);
            if (xml.hasError())
                fail(xml, xml.errorString());
            t.bands << b;
        } else {
            fail(xml, QStringLiteral("未知的元素 %1").arg(tag));
        }
    }
    if (xml.hasError())
        fail(xml, xml.errorString());
    // A document with no elements ends here with a message that has no line number.
    if (!seenRoot)
        throw ReportError(QStringLiteral("报表文件是空的"));
    return t;
}

// Points into bands, so any change to that list can invalidate it.
const ReportBand *ReportTemplate::band(ReportBand::Type type) const
{
    for (const ReportBand &b : bands) {
        if (b.type == type)
            return &b;
    }
    return nullptr;
}

// Names come in order of first use without repeats: each band's own dataset, skipping empty ones,
// then the datasets of its charts.
QStringList ReportTemplate::datasetNames() const
{
    QStringList names;
    for (const ReportBand &b : bands) {
        if (!b.dataset.isEmpty() && !names.contains(b.dataset))
            names << b.dataset;
        for (const ReportObjectPtr &o : b.objects) {
            if (o->kind == ReportObject::Kind::Chart && !names.contains(o->chart.dataset))
                names << o->chart.dataset;
        }
    }
    return names;
}
