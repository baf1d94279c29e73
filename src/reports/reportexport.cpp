/*
 * Maps each export format to its menu text, dialog filter and suffix, and writes a prepared report
 * or its bound datasets in that format. run is the interactive path: it asks for a file, adds the
 * suffix, checks every file the export would write, asks once before replacing, then calls write
 * and reports the outcome. Spreadsheet and CSV exports use the datasets, while PDF and pictures
 * use the painted pages.
 */
#include "reportexport.h"

#include "dataexport.h"
#include "reportpainter.h"
#include "userdialogs.h"

#include <QFileInfo>

namespace {
// Pictures are rendered at this resolution for both JPEG and PNG.
constexpr int ImageDpi = 200;
}

namespace ReportExport {

QString caption(Format f)
{
    switch (f) {
    case Format::Xlsx:
        return QStringLiteral("导出为 Excel 表格");
    case Format::Pdf:
        return QStringLiteral("导出为 PDF 文件");
    case Format::Jpeg:
        return QStringLiteral("导出为 JPEG 图片");
    case Format::Png:
        return QStringLiteral("导出为 PNG 图片");
    case Format::Csv:
        return QStringLiteral("导出为 CSV 文本（逗号分隔）");
    }
    // Reached only for a value outside the enum; callers then get an empty string.
    return {};
}

QString filter(Format f)
{
    switch (f) {
    case Format::Xlsx:
        return QStringLiteral("Excel文件类型 (*.xlsx)");
    case Format::Pdf:
        return QStringLiteral("PDF文件 (*.pdf)");
    case Format::Jpeg:
        return QStringLiteral("JPEG图片 (*.jpg)");
    case Format::Png:
        return QStringLiteral("PNG图片 (*.png)");
    case Format::Csv:
        return QStringLiteral("CSV文本文件 (*.csv)");
    }
    return {};
}

QString suffix(Format f)
{
    switch (f) {
    case Format::Xlsx:
        return QStringLiteral("xlsx");
    case Format::Pdf:
        return QStringLiteral("pdf");
    case Format::Jpeg:
        return QStringLiteral("jpg");
    case Format::Png:
        return QStringLiteral("png");
    case Format::Csv:
        return QStringLiteral("csv");
    }
    return {};
}

QString withSuffix(const QString &fileName, Format f)
{
    const QString s = QFileInfo(fileName).suffix().toLower();
    // The suffix test ignores case, and .jpeg also counts for JPEG: "a.JPEG" stays as it is, while
    // "a.txt" exported as PDF becomes "a.txt.pdf".
    if (s == suffix(f) || (f == Format::Jpeg && s == QLatin1String("jpeg")))
        return fileName;
    return fileName + QLatin1Char('.') + suffix(f);
}

QStringList targets(Format f, const QString &fileName, int pageCount)
{
    // A picture export writes one file per page, under names from the painter; the other formats
    // write the single file.
    if (f == Format::Jpeg || f == Format::Png)
        return ReportPainter::imageFileNames(fileName, pageCount);
    return {fileName};
}

bool write(Format f, const QString &fileName, const PreparedReport &report, const QList<ReportDataset> &data,
           QString *error)
{
    switch (f) {
    case Format::Xlsx:
        return DataExport::writeXlsx(data, fileName, error);
    case Format::Csv:
        // CSV holds one table, so only the first dataset (the lines) is written; with no datasets
        // the call fails with 没有数据.
        if (data.isEmpty()) {
            if (error)
                *error = QStringLiteral("没有数据");
            return false;
        }
        return DataExport::writeCsv(data.first(), fileName, error);
    case Format::Pdf:
        return ReportPainter::writePdf(report, fileName, error);
    case Format::Jpeg:
        return ReportPainter::writeImages(report, fileName, "JPEG", ImageDpi, error);
    case Format::Png:
        return ReportPainter::writeImages(report, fileName, "PNG", ImageDpi, error);
    }
    return false;
}

QString run(Format f, const PreparedReport &report, const QList<ReportDataset> &data, const QString &dir)
{
    const std::optional<QString> chosen = userDialogs().saveFileName(caption(f), dir, filter(f));
    // A cancelled dialog or a blank name writes nothing and returns empty.
    if (!chosen || chosen->trimmed().isEmpty())
        return {};
    const QString file = withSuffix(chosen->trimmed(), f);
    for (const QString &target : targets(f, file, int(report.pages.size()))) {
        if (QFileInfo::exists(target)) {
            if (!AskYesNo(QStringLiteral("文件“%1”已经存在，是否覆盖？").arg(target)))
                return {};
            // One confirmation covers every target file, so a multi-page picture export asks at
            // most once.
            break;
        }
    }
    QString error;
    // On failure the message carries write's error text and an empty name is returned.
    if (!write(f, file, report, data, &error)) {
        ShowError(QStringLiteral("导出文件失败：%1").arg(error));
        return {};
    }
    ShowInfo(QStringLiteral("文件已经成功导出：%1").arg(file));
    return file;
}

} // namespace ReportExport
