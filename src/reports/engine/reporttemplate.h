#pragma once

#include "chartdata.h"
#include "reportexpression.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

// A template as read from its XML file (the format is described in Reports/README).
// All lengths are millimetres; object positions are relative to their band.

struct ReportFont
{
    QString family = QStringLiteral("WenQuanYi Micro Hei");
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A chart object: `label` and `value` worked out for every row of `dataset`.
struct ReportChart
{
    ChartData::Kind type = ChartData::Kind::Bar;
    QString dataset = QStringLiteral("从表");
    QString label, value, title; // as written in the template
    QString labelFormat;
    QList<TextPart> labelParts, titleParts;
    ExprPtr valueExpr;
    int top = -1; // -1: the rows in their order; 0: largest first; N: the N largest and 其他
};

struct ReportObject
{
    enum class Kind { Text, Line, Rect, Image, Barcode, Chart };
    enum Border { NoBorder = 0, Left = 1, Top = 2, Right = 4, Bottom = 8, AllBorders = 15 };

    Kind kind = Kind::Text;
    QRectF rect;      // Line: from rect.topLeft() to rect.bottomRight()
    QList<TextPart> text; // Text: the content; Barcode: the data to encode
    QString format;
    ReportFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    // Text: a line too wide for the cell is set smaller down to minSize, then broken
    // into up to maxLines lines, then cut short with "…" (ReportText::fit).
    bool shrinkToFit = false;
    double minSize = 6; // points
    int maxLines = 2;
    int borders = NoBorder;
    double lineWidth = 0.2;
    double padding = 1; // left and right inside the frame
    QColor color = Qt::black;
    QColor fill;      // invalid: no fill
    bool dashed = false;
    QImage image;     // Image: loaded from Reports/ when the template is read
    QString symbology = QStringLiteral("code128"); // Barcode: code128, ean13 or auto
    bool showText = true;
    // As written in the file, for the designer and the template writer: the content
    // of a text or barcode with its expressions in [ ], and the picture's file name.
    QString source;
    QString imageSource;
    // The element and attributes the object was read from, so that a writer keeps an
    // object of a kind it does not edit as it was written.
    QString element;
    QList<std::pair<QString, QString>> attributes;
    ReportChart chart; // Chart: axes in `color`, bars and line in `fill`, value axis in `format`
};
using ReportObjectPtr = std::shared_ptr<const ReportObject>;

struct ReportBand
{
    enum class Type { Title, PageHeader, Master, Header, Detail, Blank, PageSubtotal, Footer, Summary, PageFooter };
    Type type = Type::Detail;
    QString dataset;
    double height = 0;
    bool grow = false;          // taller when wrapped text needs it
    bool allRecords = false;    // Master: every record instead of the current one
    bool onFirstPage = true;    // PageHeader
    int columns = 1;            // Detail: labels side by side
    double columnGap = 0;
    double columnWidth = 0;     // 0: the width between the margins shared out
    QString link;               // Detail: field that ties its rows to the master record
    bool newPageAfter = false;  // one record per page (labels on single sheets)
    QList<ReportObjectPtr> objects;

    // "主表" for the master band, "从表" for the detail and the bands around it …
    static QString defaultDataset(Type type);
};

struct ReportPage
{
    double width = 210;
    double height = 297; // 0: one page as long as the content (receipt rolls)
    bool landscape = false;
    double left = 10, top = 10, right = 10, bottom = 10;

    QSizeF size() const { return landscape && height > 0 ? QSizeF(height, width) : QSizeF(width, height); }
    bool continuous() const { return height <= 0; }
};

class ReportTemplate
{
public:
    // Throws ReportError with the reason when the file cannot be used. Images are
    // read from `imageRoot` only (the Reports folder): absolute paths and ".." are refused.
    static ReportTemplate load(const QString &fileName, const QString &imageRoot = {});
    static ReportTemplate parse(const QByteArray &xml, const QString &imageRoot = {});

    QString title;
    ReportPage page;
    ReportFont font;
    QList<ReportBand> bands;

    const ReportBand *band(ReportBand::Type type) const;
    // Every dataset name the bands and expressions use.
    QStringList datasetNames() const;
};

// A file name inside `root`, or empty when `relative` would leave it.
QString resolveInside(const QString &root, const QString &relative);

namespace PageSizes {
// "A4", "A5", "A4横", "241x140" style names; false when unknown.
bool lookup(const QString &name, double &width, double &height);
} // namespace PageSizes
