/*
 * Turns a ReportTemplate into indented XML and compares two templates field by field. write emits
 * a report element holding the page, the default font, then each band with its objects. Most
 * attributes are written only when they differ from a fixed default, so a plain template comes out
 * short. Objects of a kind not edited here go back out with the attributes they were read with;
 * only their box values are replaced. equivalent checks title, page, font, bands and objects in
 * that order and stops at the first mismatch, reporting a short Chinese label for it.
 */
#include "reporttemplatewriter.h"

#include "money.h"

#include <QXmlStreamWriter>
#include <cmath>

namespace {

// Maps each band type to its XML name. bandTypeName searches it in order, so a type missing from
// the table gets an empty name.
constexpr std::pair<ReportBand::Type, const char *> BandNames[] = {
    {ReportBand::Type::Title, "title"},
    {ReportBand::Type::PageHeader, "pageheader"},
    {ReportBand::Type::Master, "master"},
    {ReportBand::Type::Header, "header"},
    {ReportBand::Type::Detail, "detail"},
    {ReportBand::Type::Blank, "blank"},
    {ReportBand::Type::PageSubtotal, "pagesubtotal"},
    {ReportBand::Type::Footer, "footer"},
    {ReportBand::Type::Summary, "summary"},
    {ReportBand::Type::PageFooter, "pagefooter"},
};

// Millimetres to a tenth of a micron, without trailing zeros: "12.5", not "12.500000001".
QString num(double v)
{
    // Rounds to four decimals before formatting. For example, 12.5000000001 becomes "12.5000" and
    // then "12.5" once trailing zeros and the dot are chopped. A tiny negative such as -0.00001
    // ends as "-0", which the last line turns into "0".
    QString s = QString::number(std::round(v * 10000) / 10000, 'f', 4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString flag(bool on)
{
    // Booleans are spelled out as "true"/"false" rather than 1/0.
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

QString colorName(const QColor &c)
{
    // Opaque colours get the short #rrggbb form; any transparency switches to #aarrggbb so the
    // alpha is not lost.
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// Decides whether writeObject builds the element from the object's fields (true) or replays its
// stored attributes through writeKept (false). objectDifference uses the same split to choose
// which fields it compares.
bool isKnown(ReportObject::Kind kind)
{
    switch (kind) {
    case ReportObject::Kind::Text:
    case ReportObject::Kind::Line:
    case ReportObject::Kind::Rect:
    case ReportObject::Kind::Image:
    case ReportObject::Kind::Barcode:
        return true;
    case ReportObject::Kind::Chart:
        // Written back from the attributes it was read with (the designer moves and
        // sizes it but does not edit its expressions).
        return false;
    }
    // Reached only for a kind value outside the enumerators listed.
    return false;
}

// Used only for the object label in bandDifference's messages; a kind outside the switch falls
// back to the element name the object was read with.
QString elementName(const ReportObject &o)
{
    switch (o.kind) {
    case ReportObject::Kind::Text:
        return QStringLiteral("text");
    case ReportObject::Kind::Line:
        return QStringLiteral("line");
    case ReportObject::Kind::Rect:
        return QStringLiteral("rect");
    case ReportObject::Kind::Image:
        return QStringLiteral("image");
    case ReportObject::Kind::Barcode:
        return QStringLiteral("barcode");
    case ReportObject::Kind::Chart:
        return QStringLiteral("chart");
    }
    return o.element;
}

QString quoted(const QString &text, QChar quote)
{
    QString s = text;
    // Doubles the quote character inside the text, so it's becomes 'it''s' when the quote is a
    // single quote.
    s.replace(quote, QString(2, quote));
    return quote + s + quote;
}

bool isIdentifier(const QString &name)
{
    // An identifier starts with a letter or underscore and continues with letters, digits or
    // underscores. A name like "2nd" or "unit price" fails and gets double-quoted by exprText.
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == QLatin1Char('_')))
        return false;
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    return true;
}

// An expression written back from its parsed form, for objects that carry no source text.
QString exprText(const ExprNode &n)
{
    // Arguments are rendered first, bottom-up, so every case below can splice them in by position.
    QStringList args;
    for (const ExprPtr &a : n.args)
        args << exprText(*a);
    switch (n.kind) {
    case ExprNode::Literal:
        // Money literals are written in their own string form. Every other literal goes through
        // toString and is wrapped in single quotes.
        if (n.value.userType() == qMetaTypeId<Money>())
            return n.value.value<Money>().toString();
        return quoted(n.value.toString(), QLatin1Char('\''));
    case ExprNode::Name: {
        const QString name = isIdentifier(n.name) ? n.name : quoted(n.name, QLatin1Char('"'));
        // A dataset prefix is joined with a dot, e.g. "orders.amount", or orders."unit price" when
        // the name needs quoting.
        return n.dataset.isEmpty() ? name : n.dataset + QLatin1Char('.') + name;
    }
    case ExprNode::Call:
        return n.name + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
    case ExprNode::Unary:
        // Unary and binary forms are always parenthesised, so precedence from the parsed tree
        // survives. For example, a + b * c comes out as (a + (b * c)).
        return n.name == QLatin1String("not") ? QStringLiteral("not (%1)").arg(args.value(0))
                                               : QStringLiteral("-(%1)").arg(args.value(0));
    case ExprNode::Binary:
        return QStringLiteral("(%1 %2 %3)").arg(args.value(0), n.name, args.value(1));
    }
    // Reached only for a node kind outside the switch; yields an empty string.
    return {};
}

QString contentOf(const ReportObject &o)
{
    // The stored source text wins when present. It is also returned, empty, when there are no
    // parsed parts to rebuild from.
    if (!o.source.isEmpty() || o.text.isEmpty())
        return o.source;
    QString s;
    for (const TextPart &p : o.text) {
        if (p.expr)
            s += QLatin1Char('[') + exprText(*p.expr) + QLatin1Char(']');
        else
            s += QString(p.literal).replace(QLatin1Char('['), QStringLiteral("[["));
    }
    return s;
}

void writeFont(QXmlStreamWriter &w, const ReportFont &f, const ReportFont &base, const char *familyName)
{
    // Only the attributes that differ from the base font are written, so an object inheriting the
    // default font gets no font attributes. familyName lets the report-level call use "family"
    // while objects use "font".
    if (f.family != base.family)
        w.writeAttribute(QLatin1String(familyName), f.family);
    if (f.size != base.size)
        w.writeAttribute(QStringLiteral("size"), num(f.size));
    if (f.bold != base.bold)
        w.writeAttribute(QStringLiteral("bold"), flag(f.bold));
    if (f.italic != base.italic)
        w.writeAttribute(QStringLiteral("italic"), flag(f.italic));
    if (f.underline != base.underline)
        w.writeAttribute(QStringLiteral("underline"), flag(f.underline));
}

QString bordersText(int b)
{
    // The full mask collapses to "all"; otherwise the sides are listed in the fixed order left,
    // top, right, bottom, separated by spaces.
    if (b == ReportObject::AllBorders)
        return QStringLiteral("all");
    QStringList parts;
    if (b & ReportObject::Left)
        parts << QStringLiteral("left");
    if (b & ReportObject::Top)
        parts << QStringLiteral("top");
    if (b & ReportObject::Right)
        parts << QStringLiteral("right");
    if (b & ReportObject::Bottom)
        parts << QStringLiteral("bottom");
    return parts.join(QLatin1Char(' '));
}

void writeBox(QXmlStreamWriter &w, const QRectF &r)
{
    w.writeAttribute(QStringLiteral("x"), num(r.x()));
    w.writeAttribute(QStringLiteral("y"), num(r.y()));
    w.writeAttribute(QStringLiteral("w"), num(r.width()));
    w.writeAttribute(QStringLiteral("h"), num(r.height()));
}

// Colour, fill and rule, which the parser reads on every object.
void writeStroke(QXmlStreamWriter &w, const ReportObject &o, const char *widthName)
{
    // Black is left out, as is a line width of exactly 0.2. The fill is written only when it is a
    // valid colour.
    if (o.color.rgba() != QColor(Qt::black).rgba())
        w.writeAttribute(QStringLiteral("color"), colorName(o.color));
    if (o.fill.isValid())
        w.writeAttribute(QStringLiteral("fill"), colorName(o.fill));
    if (o.lineWidth != 0.2)
        w.writeAttribute(QLatin1String(widthName), num(o.lineWidth));
    if (o.dashed)
        w.writeAttribute(QStringLiteral("style"), QStringLiteral("dash"));
}

void writeTextLike(QXmlStreamWriter &w, const ReportObject &o, const ReportFont &base)
{
    writeBox(w, o.rect);
    writeFont(w, o.font, base, "font");
    const Qt::Alignment h = o.align & Qt::AlignHorizontal_Mask;
    // Left alignment and vertical centring write nothing. HCenter is tested before Right and
    // Justify, so only one horizontal value is ever written.
    if (h & Qt::AlignHCenter)
        w.writeAttribute(QStringLiteral("align"), QStringLiteral("center"));
    else if (h & Qt::AlignRight)
        w.writeAttribute(QStringLiteral("align"), QStringLiteral("right"));
    else if (h & Qt::AlignJustify)
        w.writeAttribute(QStringLiteral("align"), QStringLiteral("justify"));
    if (o.align & Qt::AlignTop)
        w.writeAttribute(QStringLiteral("valign"), QStringLiteral("top"));
    else if (o.align & Qt::AlignBottom)
        w.writeAttribute(QStringLiteral("valign"), QStringLiteral("bottom"));
    if (!o.format.isEmpty())
        w.writeAttribute(QStringLiteral("format"), o.format);
    if (o.wrap)
        w.writeAttribute(QStringLiteral("wrap"), flag(true));
    if (o.shrinkToFit)
        w.writeAttribute(QStringLiteral("shrink-to-fit"), flag(true));
    // The min-size default follows the font: 6, or the font size when that is smaller. A 5 pt font
    // with minSize 5 therefore writes nothing.
    if (o.minSize != qMin(6.0, o.font.size))
        w.writeAttribute(QStringLiteral("min-size"), num(o.minSize));
    if (o.maxLines != 2)
        w.writeAttribute(QStringLiteral("max-lines"), QString::number(o.maxLines));
    if (o.borders)
        w.writeAttribute(QStringLiteral("border"), bordersText(o.borders));
    // The padding default depends on borders and width. For a bordered 3 mm wide box it is min(1,
    // 0.75) = 0.75, so only a different padding is written.
    const double padding = qMin(o.borders ? 1.0 : 0.0, o.rect.width() / 4);
    if (std::abs(o.padding - padding) > 1e-9)
        w.writeAttribute(QStringLiteral("padding"), num(o.padding));
    writeStroke(w, o, "border-width");
    if (o.kind == ReportObject::Kind::Barcode) {
        // For barcodes, code128 and a visible text line are the defaults and stay unwritten.
        if (o.symbology != QLatin1String("code128"))
            w.writeAttribute(QStringLiteral("type"), o.symbology);
        if (!o.showText)
            w.writeAttribute(QStringLiteral("show-text"), flag(false));
    }
    // The content text is written last, after all attributes, as the element's character data.
    w.writeCharacters(contentOf(o));
}

// An object of a kind this writer does not edit: its own attributes, with the place
// and size it has now.
void writeKept(QXmlStreamWriter &w, const ReportObject &o)
{
    // Current box values, keyed by attribute name, replace the stored x, y, w and h when those
    // attributes are replayed.
    const QHash<QString, QString> box = {
        {QStringLiteral("x"), num(o.rect.x())},
        {QStringLiteral("y"), num(o.rect.y())},
        {QStringLiteral("w"), num(o.rect.width())},
        {QStringLiteral("h"), num(o.rect.height())},
    };
    // Attributes go out in the order they were read. A box attribute the object was not read with
    // is not added.
    for (const auto &[name, value] : o.attributes)
        w.writeAttribute(name, box.value(name, value));
    if (!o.source.isEmpty())
        w.writeCharacters(o.source);
}

void writeObject(QXmlStreamWriter &w, const ReportObject &o, const ReportFont &base)
{
    switch (o.kind) {
    case ReportObject::Kind::Text:
        w.writeStartElement(QStringLiteral("text"));
        writeTextLike(w, o, base);
        break;
    case ReportObject::Kind::Barcode:
        w.writeStartElement(QStringLiteral("barcode"));
        writeTextLike(w, o, base);
        break;
    case ReportObject::Kind::Line:
        w.writeStartElement(QStringLiteral("line"));
        w.writeAttribute(QStringLiteral("x1"), num(o.rect.left()));
        w.writeAttribute(QStringLiteral("y1"), num(o.rect.top()));
        w.writeAttribute(QStringLiteral("x2"), num(o.rect.right()));
        w.writeAttribute(QStringLiteral("y2"), num(o.rect.bottom()));
        writeFont(w, o.font, base, "font");
        writeStroke(w, o, "width");
        break;
    case ReportObject::Kind::Rect:
        w.writeStartElement(QStringLiteral("rect"));
        writeBox(w, o.rect);
        writeFont(w, o.font, base, "font");
        writeStroke(w, o, "width");
        break;
    case ReportObject::Kind::Image:
        w.writeStartElement(QStringLiteral("image"));
        writeBox(w, o.rect);
        w.writeAttribute(QStringLiteral("src"), o.imageSource);
        writeFont(w, o.font, base, "font");
        writeStroke(w, o, "width");
        break;
    case ReportObject::Kind::Chart:
        // Chart writes nothing here; it falls through to the isKnown branch below, which starts
        // its element from the stored name.
        break;
    }
    if (!isKnown(o.kind)) {
        w.writeStartElement(o.element);
        writeKept(w, o);
    }
    // One end tag closes whichever branch started the element.
    w.writeEndElement();
}

void writePage(QXmlStreamWriter &w, const ReportPage &p)
{
    w.writeStartElement(QStringLiteral("page"));
    static const char *named[] = {"A3", "A4", "A5", "B5", "Letter"};
    QString size;
    for (const char *name : named) {
        double width = 0, height = 0;
        // Matching is exact. If more than one name matches the page's dimensions, the last match
        // in the list is kept.
        PageSizes::lookup(QLatin1String(name), width, height);
        if (width == p.width && height == p.height)
            size = QLatin1String(name);
    }
    // A continuous page writes only its width with height "auto"; otherwise a named size or a
    // "WxH" pair such as "100x150".
    if (p.continuous()) {
        w.writeAttribute(QStringLiteral("width"), num(p.width));
        w.writeAttribute(QStringLiteral("height"), QStringLiteral("auto"));
    } else {
        w.writeAttribute(QStringLiteral("size"), size.isEmpty() ? num(p.width) + QLatin1Char('x') + num(p.height) : size);
    }
    if (p.landscape)
        w.writeAttribute(QStringLiteral("orientation"), QStringLiteral("landscape"));
    // When all four margins are equal, a single margin attribute replaces the four separate ones.
    if (p.left == p.right && p.left == p.top && p.left == p.bottom) {
        w.writeAttribute(QStringLiteral("margin"), num(p.left));
    } else {
        w.writeAttribute(QStringLiteral("margin-left"), num(p.left));
        w.writeAttribute(QStringLiteral("margin-right"), num(p.right));
        w.writeAttribute(QStringLiteral("margin-top"), num(p.top));
        w.writeAttribute(QStringLiteral("margin-bottom"), num(p.bottom));
    }
    w.writeEndElement();
}

void writeBand(QXmlStreamWriter &w, const ReportBand &b, const ReportFont &font)
{
    w.writeStartElement(QStringLiteral("band"));
    w.writeAttribute(QStringLiteral("type"), ReportTemplateWriter::bandTypeName(b.type));
    w.writeAttribute(QStringLiteral("height"), num(b.height));
    // The dataset is written only when it differs from the default for the band's type; columns
    // only when above one.
    if (b.dataset != ReportBand::defaultDataset(b.type))
        w.writeAttribute(QStringLiteral("dataset"), b.dataset);
    if (b.grow)
        w.writeAttribute(QStringLiteral("grow"), flag(true));
    if (b.allRecords)
        w.writeAttribute(QStringLiteral("records"), QStringLiteral("all"));
    if (!b.onFirstPage)
        w.writeAttribute(QStringLiteral("first-page"), flag(false));
    if (b.columns > 1)
        w.writeAttribute(QStringLiteral("columns"), QString::number(b.columns));
    if (b.columnGap != 0)
        w.writeAttribute(QStringLiteral("column-gap"), num(b.columnGap));
    if (b.columnWidth != 0)
        w.writeAttribute(QStringLiteral("column-width"), num(b.columnWidth));
    if (!b.link.isEmpty())
        w.writeAttribute(QStringLiteral("link"), b.link);
    if (b.newPageAfter)
        w.writeAttribute(QStringLiteral("new-page"), QStringLiteral("after"));
    // Objects inherit the report's default font as the base, so their font attributes list only
    // overrides.
    for (const ReportObjectPtr &o : b.objects)
        writeObject(w, *o, font);
    w.writeEndElement();
}

// ---- comparison

bool sameNumber(double a, double b)
{
    // Two values within one millionth count as equal, which absorbs floating-point noise from
    // layout arithmetic.
    return std::abs(a - b) < 1e-6;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.userType() != b.userType())
        return false;
    // Money values compare by their string form; any other matching type uses QVariant equality.
    if (a.userType() == qMetaTypeId<Money>())
        return a.value<Money>().toString() == b.value<Money>().toString();
    return a == b;
}

bool sameExpr(const ExprNode &a, const ExprNode &b)
{
    // Kind, dataset, name, literal value and argument count must all match before the arguments
    // are compared recursively, pair by pair.
    if (a.kind != b.kind || a.dataset != b.dataset || a.name != b.name || !sameValue(a.value, b.value)
        || a.args.size() != b.args.size())
        return false;
    for (int i = 0; i < a.args.size(); ++i)
        if (!sameExpr(*a.args[i], *b.args[i]))
            return false;
    return true;
}

bool sameText(const QList<TextPart> &a, const QList<TextPart> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        // Each part must agree on its literal and on whether it holds an expression before the
        // expressions themselves are compared.
        if (a[i].literal != b[i].literal || bool(a[i].expr) != bool(b[i].expr))
            return false;
        if (a[i].expr && !sameExpr(*a[i].expr, *b[i].expr))
            return false;
    }
    return true;
}

bool sameRect(const QRectF &a, const QRectF &b)
{
    return sameNumber(a.x(), b.x()) && sameNumber(a.y(), b.y()) && sameNumber(a.width(), b.width())
        && sameNumber(a.height(), b.height());
}

bool sameFont(const ReportFont &a, const ReportFont &b)
{
    return a.family == b.family && sameNumber(a.size, b.size) && a.bold == b.bold && a.italic == b.italic
        && a.underline == b.underline;
}

bool sameColor(const QColor &a, const QColor &b)
{
    // Two invalid colours are equal; a valid colour is never equal to an invalid one.
    return a.isValid() == b.isValid() && (!a.isValid() || a.rgba() == b.rgba());
}

QList<std::pair<QString, QString>> keptAttributes(const ReportObject &o)
{
    // Box attributes are dropped from the comparison because positions are already compared
    // through rect.
    static const QStringList box = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"), QStringLiteral("h")};
    QList<std::pair<QString, QString>> kept;
    for (const auto &attr : o.attributes)
        if (!box.contains(attr.first))
            kept << attr;
    return kept;
}

// The first field in which two objects differ, empty when none does.
QString objectDifference(const ReportObject &a, const ReportObject &b)
{
    // Kind and rect are checked for every object. Stored-attribute objects then compare element,
    // non-box attributes and source, and return early.
    if (a.kind != b.kind)
        return QStringLiteral("类型");
    if (!sameRect(a.rect, b.rect))
        return QStringLiteral("位置或大小");
    if (!isKnown(a.kind)) {
        if (a.element != b.element || keptAttributes(a) != keptAttributes(b) || a.source != b.source)
            return QStringLiteral("属性");
        return {};
    }
    if (!sameText(a.text, b.text))
        return QStringLiteral("内容");
    if (a.format != b.format)
        return QStringLiteral("显示格式");
    if (!sameFont(a.font, b.font))
        return QStringLiteral("字体");
    if (a.align != b.align)
        return QStringLiteral("对齐");
    if (a.wrap != b.wrap || a.shrinkToFit != b.shrinkToFit || !sameNumber(a.minSize, b.minSize)
        || a.maxLines != b.maxLines)
        return QStringLiteral("换行");
    if (a.borders != b.borders || !sameNumber(a.lineWidth, b.lineWidth) || a.dashed != b.dashed)
        return QStringLiteral("边框");
    if (!sameNumber(a.padding, b.padding))
        return QStringLiteral("边距");
    if (!sameColor(a.color, b.color) || !sameColor(a.fill, b.fill))
        return QStringLiteral("颜色");
    if (a.imageSource != b.imageSource || a.image != b.image)
        return QStringLiteral("图片");
    if (a.symbology != b.symbology || a.showText != b.showText)
        return QStringLiteral("条码");
    return {};
}

QString bandDifference(const ReportBand &a, const ReportBand &b)
{
    if (a.type != b.type)
        return QStringLiteral("类型");
    if (a.dataset != b.dataset)
        return QStringLiteral("数据集");
    if (!sameNumber(a.height, b.height) || a.grow != b.grow)
        return QStringLiteral("高度");
    if (a.allRecords != b.allRecords || a.onFirstPage != b.onFirstPage || a.newPageAfter != b.newPageAfter
        || a.link != b.link)
        return QStringLiteral("打印方式");
    if (a.columns != b.columns || !sameNumber(a.columnGap, b.columnGap) || !sameNumber(a.columnWidth, b.columnWidth))
        return QStringLiteral("分栏");
    if (a.objects.size() != b.objects.size())
        return QStringLiteral("对象个数");
    // Objects are compared pairwise by index, so reordering them counts as a difference. The label
    // numbers objects from 1: the first object is reported as 1.
    for (int i = 0; i < a.objects.size(); ++i) {
        const QString d = objectDifference(*a.objects[i], *b.objects[i]);
        if (!d.isEmpty())
            return QStringLiteral("第 %1 个对象（%2）的%3").arg(i + 1).arg(elementName(*a.objects[i]), d);
    }
    return {};
}

} // namespace

namespace ReportTemplateWriter {

QString bandTypeName(ReportBand::Type type)
{
    // A linear search of the table; a type missing from it yields an empty string.
    for (const auto &[t, name] : BandNames)
        if (t == type)
            return QLatin1String(name);
    return {};
}

QByteArray write(const ReportTemplate &t)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    // Output is indented by two spaces per level.
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("title"), t.title);
    writePage(w, t.page);
    w.writeStartElement(QStringLiteral("font"));
    w.writeAttribute(QStringLiteral("family"), t.font.family);
    w.writeAttribute(QStringLiteral("size"), num(t.font.size));
    // The base is built from the family and size alone, so only bold, italic and underline can
    // differ here. They are compared against ReportFont's values for fields not given.
    writeFont(w, t.font, ReportFont{t.font.family, t.font.size}, "family");
    w.writeEndElement();
    for (const ReportBand &b : t.bands)
        writeBand(w, b, t.font);
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

bool equivalent(const ReportTemplate &a, const ReportTemplate &b, QString *difference)
{
    // The label is stored only when the caller passed a pointer; either way the result is false.
    auto differ = [difference](const QString &what) {
        if (difference)
            *difference = what;
        return false;
    };
    if (a.title != b.title)
        return differ(QStringLiteral("标题"));
    const ReportPage &p = a.page, &q = b.page;
    if (!sameNumber(p.width, q.width) || !sameNumber(p.height, q.height) || p.landscape != q.landscape)
        return differ(QStringLiteral("纸张"));
    if (!sameNumber(p.left, q.left) || !sameNumber(p.top, q.top) || !sameNumber(p.right, q.right)
        || !sameNumber(p.bottom, q.bottom))
        return differ(QStringLiteral("页边距"));
    if (!sameFont(a.font, b.font))
        return differ(QStringLiteral("默认字体"));
    if (a.bands.size() != b.bands.size())
        return differ(QStringLiteral("区域个数"));
    // Bands are compared in order, and the message carries the first differing band's type name
    // and its inner label.
    for (int i = 0; i < a.bands.size(); ++i) {
        const QString d = bandDifference(a.bands[i], b.bands[i]);
        if (!d.isEmpty())
            return differ(QStringLiteral("区域 %1 的%2").arg(bandTypeName(a.bands[i].type), d));
    }
    return true;
}

} // namespace ReportTemplateWriter
