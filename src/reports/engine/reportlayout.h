#pragma once

#include "reportdataset.h"
#include "reporttemplate.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QStringList>

// One object placed on a page, with its text worked out.
struct PreparedItem
{
    ReportObjectPtr object;
    QRectF rect;       // millimetres on the page; a line runs from topLeft to bottomRight
    QStringList lines; // text, already broken into lines
    double fontSize = 0; // points; 0: the object's own size (a line too wide for its cell is set smaller)
    QString data;      // barcode data
};

struct PreparedPage
{
    QSizeF size; // millimetres
    QList<PreparedItem> items;
};

struct PreparedReport
{
    QString title;
    QList<PreparedPage> pages;
    // Every text printed, page by page, for searching and tests.
    QString plainText() const;
    // The barcode data whose symbols are too long for their boxes to print with bars
    // a scanner reads (Barcode::fits), each once, in page order.
    QStringList tooLongBarcodes() const;
};

// Lays a template out over its datasets and variables: bands in order, page
// breaks with the page header and the column header repeated, the page footer
// at the foot of every page. Where the lines run over several pages, each page
// closes its lines with the page subtotal band (PageSum, Continued), and the last
// lines travel with the totals and the summary so that these never stand alone.
class ReportEngine
{
public:
    explicit ReportEngine(const ReportTemplate &reportTemplate);

    ReportTemplate &reportTemplate() { return m_template; }
    const ReportTemplate &reportTemplate() const { return m_template; }

    // Bound under the dataset's name; a dataset of the same name is replaced.
    void setDataset(const ReportDataset &dataset);
    const ReportDataset *dataset(const QString &name) const;
    const QList<ReportDataset> &datasets() const { return m_datasets; }

    // Variable names are matched without regard to case.
    void setVariable(const QString &name, const QVariant &value);
    void clearVariables() { m_variables.clear(); }
    QVariant variable(const QString &name) const { return m_variables.value(name.toLower()); }

    void setMasks(const NumberMasks &masks) { m_masks = masks; }
    const NumberMasks &masks() const { return m_masks; }

    // The master band prints every record instead of the current one.
    void setAllMasterRecords(bool on) { m_allMasterRecords = on; }
    bool allMasterRecords() const { return m_allMasterRecords; }

    // Throws ReportError when an expression cannot be worked out.
    PreparedReport prepare() const;

private:
    friend class LayoutPass;
    ReportTemplate m_template;
    QList<ReportDataset> m_datasets;
    QHash<QString, QVariant> m_variables;
    NumberMasks m_masks;
    bool m_allMasterRecords = false;
};

namespace ReportText {
// The font an object prints with; hinting is off so that text measures the
// same on screen, paper and PDF.
QFont font(const ReportFont &f);
double lineSpacingMm(const ReportFont &f);
double widthMm(const ReportFont &f, const QString &text);
// Breaks the text into lines no wider than `width`: between words and between
// Chinese characters, never before a closing mark, and not inside a bracketed
// part such as "（水洗做旧款）" unless that part alone is wider than a line.
QStringList wrap(const ReportFont &f, const QString &text, double width);
// The point size at which every line fits `width`: the font's own size when it
// fits, never below half of it.
double fittingSize(const ReportFont &f, const QStringList &lines, double width);

// Text set into a cell by fit: its lines and the point size they print at.
struct Fitted
{
    QStringList lines;
    double size = 0;
};
// Sets `text` readably into a cell `width` × `height` mm (a goods name on a small
// label): on one line at the font's size or smaller, down to `minSize`; failing that
// on up to `maxLines` lines, as many as the height holds, at the largest size from
// the font's down to `minSize` that fits them; failing that at `minSize` with the
// last line cut short by "…". Never wider than `width`, unless one character is.
Fitted fit(const ReportFont &f, const QString &text, double width, double height, double minSize, int maxLines);
} // namespace ReportText
