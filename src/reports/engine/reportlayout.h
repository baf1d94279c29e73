#pragma once

#include "chartpainter.h"
#include "reportdataset.h"
#include "reporttemplate.h"
#include "reporttext.h"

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
    std::shared_ptr<const PreparedChart> chart; // a chart's data and value axis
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
