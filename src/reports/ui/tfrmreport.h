#pragma once

#include "billtype.h"
#include "reportbinding.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class QPushButton;
class QRadioButton;
class QTreeWidget;
class Tdm;
struct AppSettings;

// The print service's output dialog "报表输出": binds the data of a report kind,
// finds its template under Reports/ and previews or prints it.
// Created by a caller for one output and freed after ShowReport returns.
class TfrmReport : public QDialog
{
    Q_OBJECT
public:
    // On the program's data module and settings.
    explicit TfrmReport(QWidget *parent = nullptr);
    TfrmReport(Tdm &data, QWidget *parent = nullptr);

    QString FstrReportFileName;
    QDateTime FBeginDate;
    QDateTime FEndDate;
    // The layout among several of the kind's template ("按供应商"); empty: its only one.
    QString FReportVariant;

    // Bill-number form: documents print their bill, btPos its receipt.
    void ShowReport(TBillType kind, const QString &billCode);
    // Dataset form: the caller's header (or report) and lines datasets.
    void ShowReport(TBillType kind, const ReportDataset &main, const ReportDataset &detail);

    // The steps of ShowReport without the modal loop: bind and find the template;
    // false (after the message) when there is nothing to show.
    bool prepare(TBillType kind, const QString &billCode);
    bool prepare(TBillType kind, const ReportDataset &main, const ReportDataset &detail);
    const ReportData &reportData() const { return m_data; }

    void btnOKClick();
    void btnCloseClick();

    // The POS register prints its own receipts; until it installs its handler the
    // service prints the receipt template itself.
    using PosReceiptHandler = std::function<void(const QString &billCode)>;
    static void setPosReceiptHandler(PosReceiptHandler handler);

private:
    void buildUi();
    bool findTemplate();
    void printPosReceipt(const QString &billCode);

    Tdm *m_dm = nullptr;
    AppSettings &m_settings;
    ReportData m_data;
    QTreeWidget *lvReport = nullptr;
    QRadioButton *rbPreview = nullptr;
    QRadioButton *rbPrint = nullptr;
    QRadioButton *rbDesign = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;
};

namespace ReportMessages {
inline const QString NoTemplate = QStringLiteral("报表文件不存在，请联系软件开发商。");
inline const QString TemplateGone = QStringLiteral("报表文件不存在，请与软件开发商联系。");
inline const QString NoReceiptTemplate = QStringLiteral("小票报表文件不存在，请与软件开发商联系。");
QString printFailed(const QString &error);
} // namespace ReportMessages
