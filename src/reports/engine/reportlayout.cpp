/*
 * Lays a report template out into pages of placed items (text lines, barcode data, charts) in
 * millimetres. ReportEngine holds the template, datasets matched by name without regard to case,
 * and lower-cased variables; prepare runs LayoutPass twice, the first time with a total page count
 * of 0 only to count pages. LayoutPass is also the ExprScope expressions see: m_band, m_rowOf,
 * m_groupRows and m_pageRows tell lookup and aggregate which dataset, row and rows to use. run
 * prints the title and page header, then each master row followed by its detail group, then the
 * summary, and closes the last page. Each band is first laid out on its own by layoutBand,
 * measured against the page with fits, and only then placed at the running cursor m_y.
 */
#include "reportlayout.h"

#include "barcodepainter.h"
#include "money.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

// Collects each item's lines, barcode data, and chart title and labels, with a "\f" element after
// each page; with '\n' joining them, two one-line pages come out as "a\n\f\nb\n\f".
QString PreparedReport::plainText() const
{
    QStringList out;
    for (int p = 0; p < pages.size(); ++p) {
        for (const PreparedItem &item : pages[p].items) {
            if (!item.lines.isEmpty())
                out << item.lines.join(QLatin1Char('\n'));
            if (!item.data.isEmpty())
                out << item.data;
            if (item.chart) {
                if (!item.chart->data.title.isEmpty())
                    out << item.chart->data.title;
                // Appending a QStringList adds each label as its own element, so every label gets
                // a line of its own.
                out << item.chart->data.labels;
            }
        }
        out << QStringLiteral("\f");
    }
    return out.join(QLatin1Char('\n'));
}

QStringList PreparedReport::tooLongBarcodes() const
{
    QStringList out;
    QSet<QString> seen; // data and box width: a thousand copies of a label are one check
    for (const PreparedPage &page : pages) {
        for (const PreparedItem &item : page.items) {
            if (item.object->kind != ReportObject::Kind::Barcode)
                continue;
            // Tabs keep the three parts apart. The same data in a box of another width or
            // symbology is checked again, because whether it fits depends on both.
            const QString key = item.object->symbology + QLatin1Char('\t') + QString::number(item.rect.width())
                + QLatin1Char('\t') + item.data;
            if (seen.contains(key))
                continue;
            seen.insert(key);
            // The out.contains test lists each data once, even when it fails in more than one box.
            if (!out.contains(item.data) && !Barcode::fits(item.data, item.object->symbology, item.rect.width()))
                out << item.data;
        }
    }
    return out;
}

// m_template is a ReportTemplate value, so the engine works on its own copy; changes go through
// reportTemplate().
ReportEngine::ReportEngine(const ReportTemplate &reportTemplate)
    : m_template(reportTemplate)
{
}

void ReportEngine::setDataset(const ReportDataset &dataset)
{
    // A replaced dataset keeps its place in the list, and a new name is appended at the end.
    for (ReportDataset &d : m_datasets) {
        if (d.name().compare(dataset.name(), Qt::CaseInsensitive) == 0) {
            d = dataset;
            return;
        }
    }
    m_datasets << dataset;
}

// The pointer points into m_datasets, so a later setDataset that appends may leave it dangling.
const ReportDataset *ReportEngine::dataset(const QString &name) const
{
    for (const ReportDataset &d : m_datasets) {
        if (d.name().compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

void ReportEngine::setVariable(const QString &name, const QVariant &value)
{
    // Stored lower-cased, and lookup lowers the name before searching. Because lookup checks
    // variables before the built-ins, a variable called "page" or "date" hides the built-in of
    // that name.
    m_variables.insert(name.toLower(), value);
}

// One run of the layout; the report is laid out twice so that the second run
// knows the page count.
class LayoutPass : public ExprScope
{
public:
    // In the first pass totalPages is 0, so closeLines does not treat the report as one page.
    LayoutPass(const ReportEngine &engine, int totalPages)
        : m_e(engine)
        , m_t(engine.m_template)
        , m_totalPages(totalPages)
    {
        m_pageSize = m_t.page.size();
        // Content width is the page width less both side margins; outputColumns shares it among
        // label columns.
        m_contentWidth = m_pageSize.width() - m_t.page.left - m_t.page.right;
        // The page footer's height is kept free at the foot of every page through limit().
        if (const ReportBand *f = m_t.band(ReportBand::Type::PageFooter))
            m_footerHeight = f->height;
    }

    PreparedReport run()
    {
        startPage();
        const ReportBand *master = m_t.band(ReportBand::Type::Master);
        if (master) {
            const ReportDataset &ds = need(master->dataset);
            QList<int> rows;
            // With a current row of -1 and all-records off, no master band and no detail group
            // print at all; only the summary and page bands remain.
            if (master->allRecords || m_e.m_allMasterRecords) {
                for (int r = 0; r < ds.rowCount(); ++r)
                    rows << r;
            } else if (ds.currentRow() >= 0) {
                rows << ds.currentRow();
            }
            for (int i = 0; i < rows.size(); ++i) {
                // Pinning the master row makes every 主表 field, qualified or bare, read this record
                // while its band and its detail lines print.
                m_rowOf[key(ds.name())] = rows[i];
                output(*master);
                // Only the last group is told it is last, so only its last lines keep room for the
                // summary.
                detailGroup(&ds, rows[i], i + 1 == rows.size());
            }
            // Unpinned, so later lookups fall back to the dataset's current row.
            m_rowOf.remove(key(ds.name()));
        } else {
            // Without a master band there is no link value, so the single detail group takes every
            // detail row.
            detailGroup(nullptr, -1, true);
        }
        if (const ReportBand *summary = m_t.band(ReportBand::Type::Summary)) {
            m_band = summary;
            output(*summary);
        }
        finishPage();
        PreparedReport out;
        out.title = m_t.title;
        out.pages = m_pages;
        return out;
    }

    // ExprScope
    QVariant lookup(const QString &datasetName, const QString &name) const override
    {
        // A qualified name must match both a dataset and one of its columns, otherwise the layout
        // stops with a ReportError.
        if (!datasetName.isEmpty()) {
            const ReportDataset *ds = m_e.dataset(datasetName);
            if (!ds)
                throw ReportError(QStringLiteral("没有数据集“%1”").arg(datasetName));
            const int c = ds->columnIndex(name);
            if (c < 0)
                throw ReportError(QStringLiteral("数据集“%1”没有字段“%2”").arg(datasetName, name));
            return ds->value(rowOf(*ds), c);
        }
        // A bare name is looked up in a fixed order: variables set by the caller, then the
        // built-ins below, then fields.
        const QString k = name.toLower();
        if (m_e.m_variables.contains(k))
            return m_e.m_variables.value(k);
        if (k == QLatin1String("page"))
            return m_pageNo;
        if (k == QLatin1String("totalpages"))
            return m_totalPages;
        if (k == QLatin1String("line"))
            return m_line;
        if (k == QLatin1String("continued"))
            return m_continued;
        if (k == QLatin1String("date"))
            return QDate::currentDate();
        if (k == QLatin1String("time"))
            return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        if (k == QLatin1String("now"))
            return QDateTime::currentDateTime();
        // A bare field name: the chart's or the band's own dataset first, then the master,
        // then the lines.
        QStringList order;
        // For example, a name that is a column of both 主表 and 从表 reads 从表 inside a band bound to
        // 从表, and reads 主表 in a band with no dataset.
        if (!m_chartDataset.isEmpty())
            order << m_chartDataset;
        if (m_band && !m_band->dataset.isEmpty())
            order << m_band->dataset;
        order << QStringLiteral("主表") << QStringLiteral("从表");
        for (const QString &dsName : order) {
            if (const ReportDataset *ds = m_e.dataset(dsName)) {
                const int c = ds->columnIndex(name);
                if (c >= 0)
                    return ds->value(rowOf(*ds), c);
            }
        }
        throw ReportError(QStringLiteral("未知的名称“%1”").arg(name));
    }

    QVariant aggregate(const QString &function, const ExprNode &arg) const override
    {
        // The dataset comes from the first field of the argument. Without one it falls back to the
        // detail band's dataset, or to "从表" when there is no detail band.
        QString dsName = ReportExpr::firstDataset(arg);
        if (dsName.isEmpty()) {
            const ReportBand *detail = m_t.band(ReportBand::Type::Detail);
            dsName = detail ? detail->dataset : QStringLiteral("从表");
        }
        const ReportDataset *ds = m_e.dataset(dsName);
        if (!ds)
            throw ReportError(QStringLiteral("没有数据集“%1”").arg(dsName));
        // pagesum adds only the lines placed so far on the current page, and no lines give zero.
        // The other functions use the rows of the group being printed, or every row when the
        // dataset is not inside a group, for example in the summary.
        QList<int> rows = function == QLatin1String("pagesum") ? m_pageRows.value(key(ds->name()))
                                                                : m_groupRows.value(key(ds->name()));
        if (function != QLatin1String("pagesum") && !m_groupRows.contains(key(ds->name()))) {
            for (int r = 0; r < ds->rowCount(); ++r)
                rows << r;
        }
        // Count ignores its argument and returns the number of rows.
        if (function == QLatin1String("count"))
            return qlonglong(rows.size());
        const QString k = key(ds->name());
        // Each row is pinned in turn so that evaluating the argument reads it. For group rows {3,
        // 7}, Sum(从表.金额) adds 金额 of row 3 and then of row 7. The earlier pin is put back, or
        // removed, so the band being printed keeps its row.
        const bool had = m_rowOf.contains(k);
        const int saved = m_rowOf.value(k);
        Money total;
        for (int r : rows) {
            m_rowOf[k] = r;
            // Each value is turned into Money and added as Money.
            total += Money::fromVariant(ReportExpr::evaluate(arg, *this));
        }
        if (had)
            m_rowOf[k] = saved;
        else
            m_rowOf.remove(k);
        return QVariant::fromValue(total);
    }

    NumberMasks masks() const override { return m_e.m_masks; }

private:
    // Height can end up larger than the band's own when a text grows.
    struct BandOut
    {
        double height = 0;
        QList<PreparedItem> items; // relative to the band's origin
    };

    // Every map keyed by dataset name uses this lower-cased key, so the keys match the engine's
    // case-blind dataset names.
    static QString key(const QString &name) { return name.toLower(); }

    const ReportDataset &need(const QString &name) const
    {
        const ReportDataset *ds = m_e.dataset(name);
        if (!ds)
            throw ReportError(QStringLiteral("没有数据集“%1”").arg(name));
        return *ds;
    }

    // The pinned row if there is one, otherwise the dataset's current row.
    int rowOf(const ReportDataset &ds) const
    {
        const auto it = m_rowOf.constFind(key(ds.name()));
        return it != m_rowOf.constEnd() ? *it : ds.currentRow();
    }

    // With formatted false the object's format is not applied, which barcodes need: their data
    // goes into the symbol as plain text.
    QString evaluateText(const ReportObject &o, bool formatted) const
    {
        QString out;
        for (const TextPart &part : o.text) {
            if (!part.expr) {
                out += part.literal;
                continue;
            }
            const QVariant v = ReportExpr::evaluate(*part.expr, *this);
            out += ReportExpr::display(v, formatted ? o.format : QString(), m_e.m_masks);
        }
        return out;
    }

    QString evaluateParts(const QList<TextPart> &parts, const QString &format) const
    {
        QString out;
        for (const TextPart &part : parts)
            out += part.expr ? ReportExpr::display(ReportExpr::evaluate(*part.expr, *this), format, m_e.m_masks)
                             : part.literal;
        return out;
    }

    // One bar or point per row of the chart's dataset: the rows of the group being
    // printed (as Sum sees them), else all of them.
    ChartData chartData(const ReportChart &c) const
    {
        const ReportDataset &ds = need(c.dataset);
        const QString k = key(ds.name());
        const bool grouped = m_groupRows.contains(k);
        const QList<int> groupRows = m_groupRows.value(k);
        // Inside a group the chart covers the group's rows, otherwise every row of its dataset.
        const int count = grouped ? int(groupRows.size()) : ds.rowCount();
        const bool had = m_rowOf.contains(k);
        const int saved = m_rowOf.value(k);
        // An error ends the whole layout, so nothing below needs restoring on the way out.
        m_chartDataset = ds.name();
        QStringList labels;
        QList<double> values;
        for (int i = 0; i < count; ++i) {
            m_rowOf[k] = grouped ? groupRows[i] : i;
            labels << evaluateParts(c.labelParts, c.labelFormat);
            values << Money::fromVariant(ReportExpr::evaluate(*c.valueExpr, *this)).toDouble();
        }
        m_chartDataset.clear();
        if (had)
            m_rowOf[k] = saved;
        else
            m_rowOf.remove(k);
        ChartData d;
        // A top of zero or more hands the rows to ChartData::ranked with that count; a negative
        // top keeps every row in dataset order.
        if (c.top >= 0) {
            d = ChartData::ranked(labels, values, c.top);
        } else {
            d.labels = labels;
            d.values = values;
        }
        d.kind = c.type;
        d.title = evaluateParts(c.titleParts, QString());
        return d;
    }

    BandOut layoutBand(const ReportBand &band) const
    {
        // m_band is saved and restored so that laying out one band leaves the caller's band scope
        // as it was.
        const ReportBand *saved = m_band;
        m_band = &band;
        BandOut out;
        out.height = band.height;
        QList<QPair<double, double>> grown; // bottom of a text that grew, and by how much
        for (const ReportObjectPtr &o : band.objects) {
            PreparedItem item;
            item.object = o;
            item.rect = o->rect;
            switch (o->kind) {
            case ReportObject::Kind::Text: {
                const QString text = evaluateText(*o, true);
                // Room for text inside the padding: a 30 mm cell with 1 mm padding leaves 28 mm.
                const double inner = o->rect.width() - 2 * o->padding;
                // Shrink-to-fit text never grows the band: ReportText::fit picks the lines and a
                // size no smaller than minSize.
                if (o->shrinkToFit) {
                    const ReportText::Fitted fitted =
                        ReportText::fit(o->font, text, inner, o->rect.height(), o->minSize, o->maxLines);
                    item.lines = fitted.lines;
                    // fontSize stays 0 unless the text must be set smaller than the object's font.
                    if (fitted.size < o->font.size)
                        item.fontSize = fitted.size;
                    break;
                }
                item.lines = o->wrap ? ReportText::wrap(o->font, text, inner) : text.split(QLatin1Char('\n'));
                // A figure cut off or running into the next cell would be misread:
                // a line wider than its cell is set smaller instead.
                const double size = ReportText::fittingSize(o->font, item.lines, inner);
                if (size < o->font.size)
                    item.fontSize = size;
                if (o->wrap && band.grow) {
                    // For example, 3 lines at 4.2 mm each need 13.2 mm. A text at top 2 mm and 5
                    // mm high makes the band at least 15.2 mm tall, and the 8.2 mm it grew by is
                    // recorded at its template bottom of 7 mm.
                    const double needed = item.lines.size() * ReportText::lineSpacingMm(o->font) + 0.6;
                    out.height = qMax(out.height, o->rect.top() + needed);
                    if (needed > o->rect.height()) {
                        grown << qMakePair(o->rect.bottom(), needed - o->rect.height());
                        item.rect.setHeight(needed);
                    }
                }
                break;
            }
            case ReportObject::Kind::Barcode:
                item.data = evaluateText(*o, false).trimmed();
                break;
            case ReportObject::Kind::Chart:
                item.chart = std::make_shared<const PreparedChart>(
                    ChartPainter::prepare(chartData(o->chart), *o, m_e.m_masks));
                break;
            default:
                break;
            }
            out.items << item;
        }
        // What stands below a text that grew (a receipt's figures under a long goods
        // name) moves down with it instead of being overwritten.
        double pushed = 0;
        // Items whose template top is at or below the bottom of a grown text (within 0.01 mm) move
        // down by the largest growth among those texts. The grown text itself starts above its own
        // bottom, so it stays where it is.
        for (PreparedItem &item : out.items) {
            double shift = 0;
            for (const auto &[bottom, extra] : grown)
                if (item.object->rect.top() >= bottom - 0.01)
                    shift = qMax(shift, extra);
            if (shift > 0) {
                item.rect.translate(0, shift);
                pushed = qMax(pushed, shift);
            }
        }
        out.height = qMax(out.height, band.height + pushed);
        // Cells as tall as the band grow with it, so that the frames of a row line up.
        if (out.height > band.height) {
            for (PreparedItem &item : out.items) {
                // Only a line running the full band height, that is a vertical rule from top to
                // bottom, is stretched; other lines keep their length.
                if (item.object->kind == ReportObject::Kind::Line) {
                    QRectF &r = item.rect;
                    if (qFuzzyCompare(r.top(), 0.0) && qFuzzyCompare(r.bottom(), band.height))
                        r.setBottom(out.height);
                    continue;
                }
                if (item.rect.bottom() >= band.height - 0.01)
                    item.rect.setBottom(out.height - (band.height - item.object->rect.bottom()));
            }
        }
        m_band = saved;
        return out;
    }

    double limit() const
    {
        // For example, a page 297 mm high with a 10 mm bottom margin and a 10 mm footer gives a
        // limit of 277 mm. A band of 8 mm at m_y = 270 ends at 278 mm, so it goes on a new page.
        return m_pageSize.height() - m_t.page.bottom - m_footerHeight;
    }

    void place(const BandOut &band, double x)
    {
        for (PreparedItem item : band.items) {
            // Band items are relative to the band, so they are moved by the left margin plus the
            // column offset, and down to the cursor.
            item.rect.translate(m_t.page.left + x, m_y);
            m_pages.last().items << item;
        }
    }

    void placeAtTop(const ReportBand &band)
    {
        // No fit check is made here: title, page header and repeated column header start the page.
        m_band = &band;
        const BandOut out = layoutBand(band);
        place(out, 0);
        m_y += out.height;
    }

    void startPage()
    {
        // Page-level state goes back to a clean page: cursor at the top margin, first label
        // column, and no page rows or lines yet, so PageSum starts again.
        ++m_pageNo;
        m_pages << PreparedPage{m_pageSize, {}};
        m_y = m_t.page.top;
        m_bodyOnPage = false;
        m_column = 0;
        m_pageRows.clear();
        m_linesOnPage = 0;
        const ReportBand *saved = m_band;
        if (m_pageNo == 1) {
            if (const ReportBand *title = m_t.band(ReportBand::Type::Title))
                placeAtTop(*title);
        }
        if (const ReportBand *header = m_t.band(ReportBand::Type::PageHeader)) {
            // The page header prints on pages after the first, and on the first only when
            // onFirstPage is set.
            if (m_pageNo > 1 || header->onFirstPage)
                placeAtTop(*header);
        }
        // Set only while a detail group with a column header is printing, so the header repeats on
        // each page the lines run onto.
        if (m_repeatHeader)
            placeAtTop(*m_repeatHeader);
        // placeAtTop leaves m_band on the band it printed, so the caller's band is put back.
        m_band = saved;
    }

    void finishPage()
    {
        PreparedPage &page = m_pages.last();
        const ReportBand *footer = m_t.band(ReportBand::Type::PageFooter);
        // A continuous page is cut to the height of its content, plus the footer and the bottom
        // margin.
        if (m_t.page.continuous()) {
            page.size.setHeight(m_y + m_footerHeight + m_t.page.bottom);
        } else {
            // On a page of fixed size, the footer goes to the foot of the page rather than
            // straight under the last band.
            m_y = limit();
        }
        if (footer) {
            m_band = footer;
            place(layoutBand(*footer), 0);
        }
    }

    void newPage()
    {
        finishPage();
        startPage();
    }

    bool fits(double height) const
    {
        // A band taller than a whole page still goes on a fresh page rather than nowhere;
        // the first page may hold a title, so there it moves on once.
        return m_t.page.continuous() || (!m_bodyOnPage && m_pageNo > 1) || m_y + height <= limit() + 1e-6;
    }

    void output(const ReportBand &band, double keepWith = 0)
    {
        m_band = &band;
        const BandOut out = layoutBand(band);
        // keepWith is only tested, never placed: it is room the bands that must follow on this
        // page will need.
        if (!fits(out.height + keepWith)) {
            newPage();
            m_band = &band;
        }
        place(out, 0);
        m_y += out.height;
        m_bodyOnPage = true;
    }

    // Labels side by side: a new row starts at the first column.
    void outputColumns(const ReportBand &band)
    {
        m_band = &band;
        const BandOut out = layoutBand(band);
        // Without a set column width the content width is shared out, for example (190 − 2 × 5) /
        // 3 = 60 mm for 3 columns with 5 mm gaps.
        const double width = band.columnWidth > 0 ? band.columnWidth
                                                  : (m_contentWidth - band.columnGap * (band.columns - 1)) / band.columns;
        // Only the first label of a row decides the page break and sets the row's top, so all
        // labels of a row share one page and one top.
        if (m_column == 0) {
            if (!fits(out.height)) {
                newPage();
                m_band = &band;
            }
            m_rowTop = m_y;
            m_y += out.height;
            m_bodyOnPage = true;
        }
        const double savedY = m_y;
        m_y = m_rowTop;
        place(out, m_column * (width + band.columnGap));
        // After placing, the cursor stands under the tallest label of the row so far.
        m_y = qMax(savedY, m_rowTop + out.height);
        // Counts 0, 1, …, columns−1 and back to 0, which starts the next row.
        m_column = (m_column + 1) % band.columns;
    }

    // The height a band takes for one row of its dataset.
    double heightFor(const ReportBand &band, const QString &k, int row, int line)
    {
        // A saved row of -1 means nothing was pinned, so the pin is removed again afterwards.
        // m_line is set as well because the band may print [Line].
        const int savedRow = m_rowOf.value(k, -1);
        const int savedLine = m_line;
        m_rowOf[k] = row;
        m_line = line;
        const double h = layoutBand(band).height;
        if (savedRow >= 0)
            m_rowOf[k] = savedRow;
        else
            m_rowOf.remove(k);
        m_line = savedLine;
        return h;
    }

    // Lines print only when the page still has room for them and the page subtotal
    // below them; otherwise the page is closed with its subtotal and the lines go on.
    void outputLine(const ReportBand &band, double keepWith, const QString &k, int row)
    {
        m_band = &band;
        const BandOut out = layoutBand(band);
        // Before the break, the lines on this page are closed with their subtotal, marked
        // continued.
        if (!fits(out.height + keepWith)) {
            closeLines(true);
            newPage();
            m_band = &band;
        }
        place(out, 0);
        m_y += out.height;
        m_bodyOnPage = true;
        ++m_linesOnPage;
        // Blank rows pass an empty key, so PageSum never counts them.
        if (!k.isEmpty())
            m_pageRows[k] << row;
    }

    // The page subtotal under the last lines of a page; `continued` when the lines go on
    // over the page. A report of one page has no use for it (its footer says the same).
    void closeLines(bool continued)
    {
        // Skipped when there is no subtotal band, when the second pass knows the report is a
        // single page, or when no line printed on this page.
        if (!m_subtotal || m_totalPages == 1 || m_linesOnPage == 0)
            return;
        // Set only while this band is laid out, so [Continued] reads true only in the subtotal at
        // a page break.
        m_continued = continued;
        m_band = m_subtotal;
        const BandOut out = layoutBand(*m_subtotal);
        // No fit check is needed here: every line kept room under it for this band.
        place(out, 0);
        m_y += out.height;
        m_continued = false;
    }

    void detailGroup(const ReportDataset *master, int masterRow, bool lastGroup)
    {
        const ReportBand *detail = m_t.band(ReportBand::Type::Detail);
        if (!detail)
            return;
        const ReportDataset &ds = need(detail->dataset);
        const QString k = key(ds.name());
        QList<int> rows;
        QString detailField = detail->link, masterField = detail->link;
        // "a=b" links detail field a to master field b; a link without '=' names the same field on
        // both sides.
        if (detail->link.contains(QLatin1Char('='))) {
            detailField = detail->link.section(QLatin1Char('='), 0, 0).trimmed();
            masterField = detail->link.section(QLatin1Char('='), 1).trimmed();
        }
        // The link value is invalid when there is no master row or no link, and then the group
        // takes every detail row.
        const QVariant linkValue = master && !detail->link.isEmpty() ? master->value(masterRow, masterField) : QVariant();
        if (linkValue.isValid()) {
            // Both sides are compared as trimmed text, so a master value "A01 " matches a detail
            // value "A01". A value with no lines gives an empty group.
            rows = linkIndex(ds, detailField).value(linkValue.toString().trimmed());
        } else {
            for (int r = 0; r < ds.rowCount(); ++r)
                rows << r;
        }
        // Aggregates, charts and the Count inside the group's bands see exactly these rows.
        m_groupRows[k] = rows;
        // More than one column makes the detail band print labels side by side, which has no page
        // subtotal.
        const bool labels = detail->columns > 1;
        m_subtotal = labels ? nullptr : m_t.band(ReportBand::Type::PageSubtotal);
        // Room kept under every line for the page subtotal, printed or not, so that
        // both layout passes break the pages at the same lines.
        const double reserve = m_subtotal ? m_subtotal->height : 0;

        const ReportBand *header = m_t.band(ReportBand::Type::Header);
        if (header) {
            // The column header never stays alone at the foot of a page.
            double first = 0;
            if (!rows.isEmpty())
                first = heightFor(*detail, k, rows.first(), 1);
            // The header must fit together with the first line and the subtotal room, otherwise it
            // moves to the next page with them.
            output(*header, first + reserve);
            // Set after the first header prints, so only the pages that follow repeat it.
            m_repeatHeader = header;
        }

        const ReportBand *blank = m_t.band(ReportBand::Type::Blank);
        // Only the sales issue binds blank rows; other kinds print none.
        const ReportDataset *blanks = blank ? m_e.dataset(blank->dataset) : nullptr;
        // What follows the lines: the blank rows, the totals and, after the last group,
        // the summary. The last lines travel with it to the next page rather than
        // leaving the totals alone under a repeated page header.
        double tail = reserve;
        if (blanks)
            tail += blanks->rowCount() * blank->height;
        if (const ReportBand *footer = m_t.band(ReportBand::Type::Footer))
            tail += layoutBand(*footer).height;
        if (lastGroup) {
            if (const ReportBand *summary = m_t.band(ReportBand::Type::Summary))
                tail += layoutBand(*summary).height;
        }
        // The last KeptLines lines are measured ahead of time, because each must keep room for the
        // lines after it.
        constexpr int KeptLines = 2;
        const qsizetype firstKept = qMax<qsizetype>(0, rows.size() - KeptLines);
        QList<double> keptHeights;
        if (!labels && !detail->newPageAfter) {
            for (qsizetype i = firstKept; i < rows.size(); ++i)
                keptHeights << heightFor(*detail, k, rows[i], int(i) + 1);
        }

        m_line = 0;
        for (int i = 0; i < rows.size(); ++i) {
            m_rowOf[k] = rows[i];
            ++m_line;
            if (labels) {
                outputColumns(*detail);
            } else {
                // For 5 rows, firstKept is 3: row 3 keeps tail + the height of row 4, row 4 keeps
                // tail alone, and rows 0 to 2 keep only the subtotal room.
                double keep = reserve;
                if (i >= firstKept && !keptHeights.isEmpty()) {
                    keep = tail;
                    for (qsizetype j = i - firstKept + 1; j < keptHeights.size(); ++j)
                        keep += keptHeights[j];
                }
                outputLine(*detail, keep, k, rows[i]);
            }
            if (detail->newPageAfter && i + 1 < rows.size())
                newPage();
        }
        // The next label group starts again at the first column.
        m_column = 0;
        if (blanks) {
            for (int r = 0; r < blanks->rowCount(); ++r) {
                // Blank rows are pinned by their own index in the blank dataset, and m_line keeps
                // counting on from the last line.
                m_rowOf[key(blanks->name())] = r;
                ++m_line;
                outputLine(*blank, reserve, QString(), r);
            }
        }
        // A group with no lines prints no subtotal.
        if (!rows.isEmpty())
            closeLines(false);
        // Cleared before the footer prints, so a page break inside the footer repeats neither the
        // column header nor the subtotal.
        m_subtotal = nullptr;
        m_repeatHeader = nullptr;
        if (const ReportBand *footer = m_t.band(ReportBand::Type::Footer))
            output(*footer);
        // Without the group's rows, later aggregates such as the summary's go back to every row of
        // the dataset.
        m_groupRows.remove(k);
        m_rowOf.remove(k);
    }

    // The detail rows of each value of the link field, built once: a grouped report
    // of a thousand styles must not scan every detail row for every style.
    const QHash<QString, QList<int>> &linkIndex(const ReportDataset &ds, const QString &field)
    {
        // The index belongs to one LayoutPass, so each of the two passes builds it once.
        const QString indexKey = key(ds.name()) + QLatin1Char('.') + field.toLower();
        auto it = m_linkIndex.find(indexKey);
        if (it == m_linkIndex.end()) {
            QHash<QString, QList<int>> index;
            const int c = ds.columnIndex(field);
            // A link field missing from the dataset gives an empty index, and then every master
            // row gets no lines.
            for (int r = 0; c >= 0 && r < ds.rowCount(); ++r)
                index[ds.value(r, c).toString().trimmed()] << r;
            it = m_linkIndex.insert(indexKey, index);
        }
        return *it;
    }

    const ReportEngine &m_e;
    const ReportTemplate &m_t;
    // 0 in the counting pass, and the first pass's page count in the printing pass.
    int m_totalPages;
    QSizeF m_pageSize;
    double m_contentWidth = 0;
    double m_footerHeight = 0;

    QList<PreparedPage> m_pages;
    int m_pageNo = 0;
    double m_y = 0;
    // The top of the label row being filled.
    double m_rowTop = 0;
    int m_column = 0;
    // False until a body band is placed on the page; fits uses it to force a band onto a fresh
    // page after the first.
    bool m_bodyOnPage = false;
    const ReportBand *m_repeatHeader = nullptr;
    const ReportBand *m_subtotal = nullptr;
    bool m_continued = false;
    int m_linesOnPage = 0;
    QHash<QString, QList<int>> m_pageRows; // lines of each dataset on the current page
    // mutable because the const ExprScope methods and layoutBand change it.
    mutable const ReportBand *m_band = nullptr;
    // Rows pinned by lower-cased dataset name; a dataset with no pin reads its current row.
    mutable QHash<QString, int> m_rowOf;
    mutable QString m_chartDataset; // while a chart works out its rows
    // The rows of each dataset's group being printed.
    QHash<QString, QList<int>> m_groupRows;
    QHash<QString, QHash<QString, QList<int>>> m_linkIndex;
    // 1-based line number within the current group.
    int m_line = 0;
};

PreparedReport ReportEngine::prepare() const
{
    // The counted pages feed [TotalPages] and the one-page test in closeLines; the room kept for
    // subtotals is the same in both passes, so that test does not change where pages break.
    const int pages = int(LayoutPass(*this, 0).run().pages.size());
    return LayoutPass(*this, pages).run();
}
