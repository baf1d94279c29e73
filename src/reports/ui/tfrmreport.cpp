/*
 * Implements the report output dialog. ShowReport first runs prepare, which binds the report data
 * into m_data and locates the template file, and it enters the modal loop only when both succeed.
 * Pressing OK then either opens the designer, or loads the template into a ReportEngine and
 * applies the bound data and variables. It then prepares the pages and hands them to the installed
 * ReportPresenter to print or preview. POS receipts bypass the dialog: they go to a process-wide
 * handler when one is set, otherwise printPosReceipt binds and outputs the receipt template as
 * POS.INI directs. Binding and layout errors are shown as message boxes.
 */
#include "tfrmreport.h"

#include "appsettings.h"
#include "inifile.h"
#include "lterror.h"
#include "reportdesign.h"
#include "reportlayout.h"
#include "reportprinting.h"
#include "reporttemplates.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A function-local static, created on first use, shared by all TfrmReport instances, and initially
// empty.
TfrmReport::PosReceiptHandler &posHandler()
{
    static TfrmReport::PosReceiptHandler handler;
    return handler;
}
} // namespace

namespace ReportMessages {
// Wraps the error text in the print-failure sentence used by the dialog's binding and layout
// failures. The receipt path uses an "错误：" prefix instead.
QString printFailed(const QString &error)
{
    return QStringLiteral("打印失败，调用打印进程出错，错误信息：") + error + QStringLiteral("; 请与软件开发商联系。");
}
} // namespace ReportMessages

// Takes the global data module dm when there is one. m_settings binds to its settings, or to the
// application settings when dm is null. m_dm may stay null, and prepare and printPosReceipt check
// for that before querying.
TfrmReport::TfrmReport(QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_settings(dm ? dm->settings() : appSettings())
{
    buildUi();
}

TfrmReport::TfrmReport(Tdm &data, QWidget *parent)
    : QDialog(parent)
    , m_dm(&data)
    , m_settings(data.settings())
{
    buildUi();
}

void TfrmReport::buildUi()
{
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("报表输出"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lvReport = new QTreeWidget(this);
    lvReport->setObjectName(QStringLiteral("lvReport"));
    lvReport->setColumnCount(1);
    lvReport->setHeaderLabels({QStringLiteral("报表名称")});
    lvReport->setRootIsDecorated(false);
    auto *item = new QTreeWidgetItem(lvReport, {QStringLiteral("报表模版")});
    lvReport->setCurrentItem(item);
    item->setSelected(true);

    auto *group = new QGroupBox(QStringLiteral("输出选项"), this);
    group->setObjectName(QStringLiteral("gbOutput"));
    rbPreview = new QRadioButton(QStringLiteral("预览打印"), group);
    rbPreview->setObjectName(QStringLiteral("rbPreview"));
    rbPreview->setChecked(true);
    rbPrint = new QRadioButton(QStringLiteral("直接打印"), group);
    rbPrint->setObjectName(QStringLiteral("rbPrint"));
    rbDesign = new QRadioButton(QStringLiteral("设计报表"), group);
    rbDesign->setObjectName(QStringLiteral("rbDesign"));
    auto *options = new QVBoxLayout(group);
    options->addWidget(rbPreview);
    options->addWidget(rbPrint);
    options->addWidget(rbDesign);
    options->addStretch();

    btnOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmReport::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmReport::btnCloseClick);

    auto *top = new QHBoxLayout;
    top->addWidget(lvReport, 1);
    top->addWidget(group);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(420, 240);
}

void TfrmReport::setPosReceiptHandler(PosReceiptHandler handler)
{
    posHandler() = std::move(handler);
}

bool TfrmReport::findTemplate()
{
    // The variant selects among the kind's templates. An empty name or a missing file ends here
    // with a message, so ShowReport never reaches exec.
    FstrReportFileName = ReportTemplates::fileName(m_settings, m_data.kind, FReportVariant);
    if (FstrReportFileName.isEmpty() || !QFileInfo::exists(FstrReportFileName)) {
        ShowError(ReportMessages::NoTemplate);
        return false;
    }
    return true;
}

bool TfrmReport::prepare(TBillType kind, const QString &billCode)
{
    // Resets m_data first, so a failed bind leaves an empty ReportData of the requested kind
    // rather than an earlier report's data.
    m_data = ReportData();
    m_data.kind = kind;
    // Kinds with a header table read from the open account set's database. Kinds without one bind
    // against a default-constructed QSqlDatabase.
    if (!reportKind(kind).headerTable.isEmpty()) {
        if (!m_dm || !m_dm->isOpen()) {
            ShowError(ReportMessages::printFailed(QStringLiteral("没有打开的账套")));
            return false;
        }
        try {
            m_data = ReportBinding::bindBill(m_dm->db(), kind, billCode);
        } catch (const LtError &e) {
            ShowError(ReportMessages::printFailed(e.message()));
            return false;
        }
    } else {
        m_data = ReportBinding::bindBill(QSqlDatabase(), kind, billCode);
    }
    return findTemplate();
}

bool TfrmReport::prepare(TBillType kind, const ReportDataset &main, const ReportDataset &detail)
{
    // Binds the caller's datasets as given, with no database access.
    m_data = ReportBinding::bindDatasets(kind, main, detail);
    return findTemplate();
}

void TfrmReport::ShowReport(TBillType kind, const QString &billCode)
{
    // Receipts never open this dialog. The installed handler takes the bill code; without one,
    // printPosReceipt prints it using this instance's data module and settings.
    if (kind == btPos) {
        if (posHandler())
            posHandler()(billCode);
        else
            printPosReceipt(billCode);
        return;
    }
    if (prepare(kind, billCode))
        exec();
}

void TfrmReport::ShowReport(TBillType kind, const ReportDataset &main, const ReportDataset &detail)
{
    if (prepare(kind, main, detail))
        exec();
}

void TfrmReport::btnOKClick()
{
    // Checked again because the template file may disappear between prepare and the click.
    if (!QFileInfo::exists(FstrReportFileName)) {
        ShowError(ReportMessages::TemplateGone);
        return;
    }
    // In design mode the designer receives the same variables a print would use, and the dialog
    // closes only when the designer reports success.
    if (rbDesign->isChecked()) {
        const QList<ReportVariable> vars = ReportBinding::variables(m_settings, m_data, FBeginDate, FEndDate);
        if (ReportDesign::open(m_dm, m_settings, m_data.kind, m_data, vars, this))
            accept();
        return;
    }
    try {
        // Loading, binding and preparing share one try block. Any LtError shows the print-failure
        // message and leaves the dialog open for another choice.
        ReportEngine engine(ReportTemplate::load(FstrReportFileName, ReportTemplates::folder(m_settings)));
        ReportBinding::apply(engine, m_data, ReportBinding::variables(m_settings, m_data, FBeginDate, FEndDate),
                             m_settings);
        const PreparedReport report = engine.prepare();
        if (rbPrint->isChecked())
            reportPresenter().print(report);
        else
            reportPresenter().preview(engine, report, {m_data.detail, m_data.main}, this);
    } catch (const LtError &e) {
        ShowError(ReportMessages::printFailed(e.message()));
        return;
    }
    // Reached only when print or preview returned without an LtError.
    accept();
}

void TfrmReport::btnCloseClick()
{
    reject();
}

void TfrmReport::printPosReceipt(const QString &billCode)
{
    // A missing or closed data module is raised as an LtError, so it shares the catch and "错误："
    // message with binding failures.
    ReportData data;
    try {
        if (!m_dm || !m_dm->isOpen())
            throw LtError(QStringLiteral("没有打开的账套"));
        data = ReportBinding::bindBill(m_dm->db(), btPos, billCode);
    } catch (const LtError &e) {
        ShowError(QStringLiteral("错误：") + e.message());
        return;
    }
    // Receipts use a single template, with no variant.
    const QString file = ReportTemplates::fileName(m_settings, btPos);
    if (!QFileInfo::exists(file)) {
        ShowError(ReportMessages::NoReceiptTemplate);
        return;
    }
    // Reads POS.INI from the application folder. An IfPrint value other than 1 skips output
    // entirely, and a missing key counts as 1. An IfPrview value other than 0 (default 1) prints
    // straight away; 0 opens the preview with no parent window.
    const IniFile ini(m_settings.appPath + QStringLiteral("POS.INI"));
    if (ini.readInteger(QStringLiteral("POS"), QStringLiteral("IfPrint"), 1) != 1)
        return;
    const bool direct = ini.readInteger(QStringLiteral("POS"), QStringLiteral("IfPrview"), 1) != 0;
    try {
        ReportEngine engine(ReportTemplate::load(file, ReportTemplates::folder(m_settings)));
        // Receipts have no date range, so both dates are passed as null QDateTime values.
        ReportBinding::apply(engine, data, ReportBinding::variables(m_settings, data, {}, {}), m_settings);
        const PreparedReport report = engine.prepare();
        if (direct)
            reportPresenter().print(report);
        else
            reportPresenter().preview(engine, report, {data.detail, data.main}, nullptr);
    } catch (const LtError &e) {
        ShowError(QStringLiteral("错误：") + e.message());
    }
}
