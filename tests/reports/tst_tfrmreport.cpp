// The output dialog and the preview window, offscreen: messages, output choices,
// the POS receipt hand-over, and the preview's navigation, page setup and exports.
#include "inifile.h"
#include "recordingdialogs.h"
#include "reportfixtures.h"
#include "reportpainter.h"
#include "reportprinting.h"
#include "reporttemplates.h"
#include "testdb.h"
#include "tfrmpreview.h"
#include "tfrmreport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Takes over as the global report presenter for as long as it lives: it registers itself when
// constructed and unregisters when destroyed, so a test that declares one gets the output in these
// lists.
class RecordingPresenter : public ReportPresenter
{
public:
    RecordingPresenter() { setReportPresenter(this); }
    ~RecordingPresenter() override { setReportPresenter(nullptr); }
    // Keeps every previewed report, plus the datasets passed with the last one.
    void preview(const ReportEngine &, const PreparedReport &report, const QList<ReportDataset> &data, QWidget *) override
    {
        previews << report;
        previewData = data;
    }
    void print(const PreparedReport &report) override
    {
        // A non-empty printerError makes print throw ReportError with that text, as a failing
        // printer would, and nothing is kept.
        if (!printerError.isEmpty())
            throw ReportError(printerError);
        prints << report;
    }
    QList<PreparedReport> previews, prints;
    QList<ReportDataset> previewData;
    // Empty by default, so print succeeds.
    QString printerError;
};

// Stores a sales bill dated 15 March 2024 with the given number of lines, each one unit of K<i> at
// 10. BillMoney is lines × 10, so the header agrees with its lines.
void insertSalesBill(Tdm &dm, const QString &code, int lines)
{
    dm.exec(QStringLiteral("INSERT INTO SXCH (BillCode, dDate, TheUnit, BillMoney) VALUES (?,?,?,?)"),
            {code, QDateTime(QDate(2024, 3, 15), QTime(0, 0)), QStringLiteral("客户甲"), lines * 10});
    for (int i = 1; i <= lines; ++i)
        dm.exec(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpQty, SpPrice, JK, JKPrice, SpMoney) "
                               "VALUES (?,?,?,?,?,?,?,?,?)"),
                {code, i, QStringLiteral("K%1").arg(i), QStringLiteral("衬衫"), 1, 10, 1, 10, 10});
}

// A POS bill with one shirt line of 50, paid 50, for the receipt tests.
void insertPosBill(Tdm &dm, const QString &code)
{
    dm.exec(QStringLiteral("INSERT INTO SXPOS (BillCode, dDate, TheUnit, SXMan, GetedMoney) VALUES (?,?,?,?,?)"),
            {code, QDateTime(QDate(2024, 3, 15), QTime(0, 0)), QStringLiteral("POS前台销售"), QStringLiteral("小刘"), 50});
    dm.exec(QStringLiteral("INSERT INTO SXPOS_2 (BillCode, SpCode, SpName, SpColor, SpSize, SpQty, SpPrice, JK, JKPrice, "
                           "SpMoney) VALUES (?,?,?,?,?,?,?,?,?,?)"),
            {code, QStringLiteral("K1"), QStringLiteral("衬衫"), QStringLiteral("白色"), QStringLiteral("M"), 1, 50, 1, 50, 50});
}

// A three-page report: 18 trading lines at six rows a page, with a header band and a footer that
// prints the page number.
PreparedReport threePages()
{
    ReportTemplate t = ReportTemplate::parse(
        "<report title=\"三页\"><page width=\"100\" height=\"60\" margin=\"5\"/>"
        "<band type=\"header\" height=\"6\"><text x=\"0\" y=\"0\" w=\"90\" h=\"6\" border=\"all\">商品名称</text></band>"
        "<band type=\"detail\" height=\"6\"><text x=\"0\" y=\"0\" w=\"90\" h=\"6\" border=\"all\">[从表.商品名称]</text></band>"
        "<band type=\"pagefooter\" height=\"5\"><text x=\"0\" y=\"0\" w=\"90\" h=\"5\" align=\"right\">第[Page]页</text></band>"
        "</report>");
    ReportEngine engine(t);
    // Six rows a page.
    engine.setDataset(Fixtures::tradingLines(18));
    return engine.prepare();
}

} // namespace

class TestTfrmReport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAccountSet> m_set;

private slots:
    void init()
    {
        // Each test gets a fresh SQLite account with company data and the installed templates.
        m_set = std::make_unique<TestAccountSet>(DbKind::Sqlite);
        QVERIFY(m_set->ok());
        Fixtures::company(m_set->settings());
        ReportTemplates::installMissing(m_set->settings());
        // The POS receipt handler is set through a static function and outlives the form, so it is
        // cleared before each test; a handler left over from posReceipt would otherwise take every
        // POS receipt.
        TfrmReport::setPosReceiptHandler({});
    }
    void cleanup() { m_set.reset(); }

    void dialogLayout()
    {
        // Checks the dialog's default state without showing it.
        TfrmReport form(m_set->dm());
        QCOMPARE(form.windowTitle(), QStringLiteral("报表输出"));
        // The output list starts on the report template entry, with preview selected.
        auto *list = form.findChild<QTreeWidget *>(QStringLiteral("lvReport"));
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("报表名称"));
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("报表模版"));
        QVERIFY(form.findChild<QRadioButton *>(QStringLiteral("rbPreview"))->isChecked());
        QCOMPARE(form.findChild<QRadioButton *>(QStringLiteral("rbPrint"))->text(), QStringLiteral("直接打印"));
        // It opens the designer (tst_reportdesignerwindow).
        auto *design = form.findChild<QRadioButton *>(QStringLiteral("rbDesign"));
        QCOMPARE(design->text(), QStringLiteral("设计报表"));
        QVERIFY(design->isEnabled());
        QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("btnOK"))->text(), QStringLiteral("确定(&Y)"));
        QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("btnClose"))->text(), QStringLiteral("关闭(&C)"));
        // Setting LTSALE_REPORT_OUT to a folder saves a picture of the dialog there.
        const QString out = qEnvironmentVariable("LTSALE_REPORT_OUT");
        if (!out.isEmpty())
            form.grab().save(out + QStringLiteral("/tfrmreport.png"));
    }

    // btCKDBDetail has no template; the statistics have one only per grouping, so
    // printed without naming one they have none either.
    void kindsWithoutTemplate()
    {
        // Messages are recorded instead of shown, so the loop runs without stopping.
        RecordingDialogs dialogs;
        // The transfer detail (59) has had its own template since the detail reports came.
        for (int k = 50; k < btCKDBDetail; ++k) {
            TfrmReport form(m_set->dm());
            form.ShowReport(TBillType(k), QStringLiteral("XS.1"));
            form.ShowReport(TBillType(k), Fixtures::labelRows(), Fixtures::labelRows());
        }
        // Nine kinds × two calls = 18 messages, all of them the same missing-template error.
        QCOMPARE(dialogs.messages.size(), 18);
        for (const RecordingDialogs::Message &m : dialogs.messages) {
            QCOMPARE(m.caption, QStringLiteral("错误提示"));
            QCOMPARE(m.text, QStringLiteral("报表文件不存在，请联系软件开发商。"));
        }
    }

    void missingTemplateBeforeAndAfter()
    {
        RecordingDialogs dialogs;
        RecordingPresenter presenter;
        insertSalesBill(m_set->dm(), QStringLiteral("XS.1"), 3);
        // prepare records the template's path in FstrReportFileName.
        const QString file = ReportTemplates::fileName(m_set->settings(), btSXCH);
        TfrmReport form(m_set->dm());
        QVERIFY(form.prepare(btSXCH, QStringLiteral("XS.1")));
        QCOMPARE(form.FstrReportFileName, file);
        // Deleting the template after prepare makes OK fail: the dialog shows its missing-file
        // message, ends rejected, and nothing is previewed.
        QVERIFY(QFile::remove(file));
        form.btnOKClick();
        QCOMPARE(dialogs.lastText(), QStringLiteral("报表文件不存在，请与软件开发商联系。"));
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(presenter.previews.isEmpty());
        // A fresh prepare now fails too, with its own wording of the message.
        QVERIFY(!form.prepare(btSXCH, QStringLiteral("XS.1")));
        QCOMPARE(dialogs.lastText(), QStringLiteral("报表文件不存在，请联系软件开发商。"));
    }

    void previewAndDirectPrint()
    {
        RecordingDialogs dialogs;
        RecordingPresenter presenter;
        insertSalesBill(m_set->dm(), QStringLiteral("XS.1"), 3);
        insertSalesBill(m_set->dm(), QStringLiteral("XS.2"), 12);
        {
            TfrmReport form(m_set->dm());
            QVERIFY(form.prepare(btSXCH, QStringLiteral("XS.2")));
            // Preview is the default choice, so OK previews and the dialog ends accepted.
            form.btnOKClick();
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        QCOMPARE(presenter.previews.size(), 1);
        QVERIFY(presenter.previews[0].plainText().contains(QStringLiteral("XS.2")));
        // The company name set by Fixtures::company reaches the report text.
        QVERIFY(presenter.previews[0].plainText().contains(m_set->settings().companyName));
        // The exports of the preview get the lines first.
        QCOMPARE(presenter.previewData.value(0).rowCount(), 12);
        // The second dataset is the bill header, a single row.
        QCOMPARE(presenter.previewData.value(1).rowCount(), 1);
        {
            TfrmReport form(m_set->dm());
            QVERIFY(form.prepare(btSXCH, QStringLiteral("XS.1")));
            // With direct print chosen, the same flow prints instead of previewing.
            form.findChild<QRadioButton *>(QStringLiteral("rbPrint"))->setChecked(true);
            form.btnOKClick();
        }
        QCOMPARE(presenter.prints.size(), 1);
        QVERIFY(presenter.prints[0].plainText().contains(QStringLiteral("XS.1")));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // "直接打印" through CUPS for real, when a printer that writes PDF files is set up
    // as the default (cups-pdf): LTSALE_TEST_PRINTER=DIR names the folder it writes to.
    void directPrintThroughCups()
    {
        // Skipped unless the variable names the folder the PDF printer writes to.
        const QString out = qEnvironmentVariable("LTSALE_TEST_PRINTER");
        if (out.isEmpty())
            QSKIP("no PDF printer configured (LTSALE_TEST_PRINTER)");
        QDir dir(out);
        // PDF files already in the folder are counted first, so only a new file makes the check
        // pass.
        const QStringList before = dir.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
        RecordingDialogs dialogs;
        insertSalesBill(m_set->dm(), QStringLiteral("XS.CUPS"), 3);
        {
            TfrmReport form(m_set->dm());
            QVERIFY(form.prepare(btSXCH, QStringLiteral("XS.CUPS")));
            form.findChild<QRadioButton *>(QStringLiteral("rbPrint"))->setChecked(true);
            form.btnOKClick();
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        QVERIFY(dialogs.messages.isEmpty());
        // The spooler writes the file a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(dir.entryList({ QStringLiteral("*.pdf") }, QDir::Files).size() > before.size(), 30000);
    }

    // The whole modal round: ShowReport shows the dialog, 确定 previews and closes it.
    void showReportModal()
    {
        RecordingDialogs dialogs;
        RecordingPresenter presenter;
        TfrmReport form(m_set->dm());
        // ShowReport blocks inside the modal dialog. A zero-delay timer runs once that loop is
        // going, finds the dialog and clicks OK.
        QTimer::singleShot(0, [] {
            auto *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
            // If OK left the dialog open, closing it lets ShowReport return instead of hanging the
            // test.
            if (dialog->isVisible())
                dialog->close();
        });
        ReportDataset rows = Fixtures::labelRows();
        // The label rows serve as both datasets, and the preview comes out at three pages.
        form.ShowReport(btBarCodeBySnName, rows, rows);
        QCOMPARE(presenter.previews.size(), 1);
        QCOMPARE(presenter.previews[0].pages.size(), 3);
        QVERIFY(dialogs.messages.isEmpty());
    }

    void failuresKeepTheDialogOpen_data()
    {
        // Each row breaks printing in one way: a template that does not parse, a template naming
        // an unknown field, or a printer that fails. reason is a fragment of the expected error
        // text.
        QTest::addColumn<QByteArray>("templateText");
        QTest::addColumn<QString>("printerError");
        QTest::addColumn<QString>("reason");
        QTest::newRow("broken template") << QByteArray("<report><band type=\"detail\"") << QString() << "模版第";
        QTest::newRow("unknown field") << QByteArray("<report><band type=\"title\" height=\"5\"><text x=\"0\" y=\"0\" "
                                                     "w=\"5\" h=\"5\">[主表.Nobody]</text></band></report>")
                                       << QString() << "没有字段";
        QTest::newRow("no printer") << QByteArray() << QStringLiteral("系统中没有默认打印机") << "系统中没有默认打印机";
    }
    void failuresKeepTheDialogOpen()
    {
        QFETCH(QByteArray, templateText);
        QFETCH(QString, printerError);
        QFETCH(QString, reason);
        RecordingDialogs dialogs;
        RecordingPresenter presenter;
        presenter.printerError = printerError;
        insertSalesBill(m_set->dm(), QStringLiteral("XS.1"), 1);
        // An empty templateText keeps the installed template, so in that row only the printer
        // error causes the failure.
        if (!templateText.isEmpty()) {
            QFile f(ReportTemplates::fileName(m_set->settings(), btSXCH));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(templateText);
        }
        TfrmReport form(m_set->dm());
        QVERIFY(form.prepare(btSXCH, QStringLiteral("XS.1")));
        form.findChild<QRadioButton *>(QStringLiteral("rbPrint"))->setChecked(true);
        // Whatever failed, a single error message wraps the reason in the same opening and closing
        // text, and the dialog ends rejected.
        form.btnOKClick();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].caption, QStringLiteral("错误提示"));
        const QString text = dialogs.lastText();
        QVERIFY(text.startsWith(QStringLiteral("打印失败，调用打印进程出错，错误信息：")));
        QVERIFY(text.endsWith(QStringLiteral("; 请与软件开发商联系。")));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }

    void posReceipt()
    {
        RecordingDialogs dialogs;
        RecordingPresenter presenter;
        insertPosBill(m_set->dm(), QStringLiteral("POS.1"));
        // The register's own routine, once it is installed.
        QStringList handled;
        // With a handler installed, the receipt goes to it by bill code and nothing is printed.
        TfrmReport::setPosReceiptHandler([&handled](const QString &code) { handled << code; });
        TfrmReport(m_set->dm()).ShowReport(btPos, QStringLiteral("POS.1"));
        QCOMPARE(handled, QStringList{QStringLiteral("POS.1")});
        QVERIFY(presenter.prints.isEmpty());
        // Clearing the handler sends later receipts to the report service.
        TfrmReport::setPosReceiptHandler({});

        // Until then the service prints the receipt: straight to the printer by default,
        TfrmReport(m_set->dm()).ShowReport(btPos, QStringLiteral("POS.1"));
        QCOMPARE(presenter.prints.size(), 1);
        const QString text = presenter.prints[0].plainText();
        QVERIFY(text.contains(QStringLiteral("POS.1")) && text.contains(QStringLiteral("谢谢惠顾，欢迎再次光临!")));
        // a preview when POS.INI asks for one, nothing when it prints no receipts.
        IniFile ini(m_set->settings().appPath + QStringLiteral("POS.INI"));
        // IfPrview at 0 in POS.INI turns the receipt into a preview.
        ini.writeInteger(QStringLiteral("POS"), QStringLiteral("IfPrview"), 0);
        QVERIFY(ini.save());
        TfrmReport(m_set->dm()).ShowReport(btPos, QStringLiteral("POS.1"));
        QCOMPARE(presenter.previews.size(), 1);
        // IfPrint at 0 stops receipts altogether, so previews plus prints stay at 2.
        ini.writeInteger(QStringLiteral("POS"), QStringLiteral("IfPrint"), 0);
        QVERIFY(ini.save());
        TfrmReport(m_set->dm()).ShowReport(btPos, QStringLiteral("POS.1"));
        QCOMPARE(presenter.previews.size() + presenter.prints.size(), 2);
        QVERIFY(dialogs.messages.isEmpty());

        // Without the receipt template, the service reports the file missing instead of printing.
        QVERIFY(QFile::remove(ReportTemplates::fileName(m_set->settings(), btPos)));
        TfrmReport(m_set->dm()).ShowReport(btPos, QStringLiteral("POS.1"));
        QCOMPARE(dialogs.lastText(), QStringLiteral("小票报表文件不存在，请与软件开发商联系。"));
    }

    void previewWindow()
    {
        RecordingDialogs dialogs;
        // The three pages come from threePages. The engine below, with 20 rows, is what the
        // preview lays out again after page setup.
        const PreparedReport report = threePages();
        QCOMPARE(report.pages.size(), 3);
        ReportEngine engine(ReportTemplate::parse(
            "<report><page width=\"100\" height=\"60\" margin=\"5\"/><band type=\"detail\" height=\"6\">"
            "<text x=\"0\" y=\"0\" w=\"90\" h=\"6\">[从表.商品名称]</text></band></report>"));
        engine.setDataset(Fixtures::tradingLines(20));
        TfrmPreview preview(engine, report, {Fixtures::tradingLines(20)});
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.previewWidget()->pageCount(), 3);
        auto *label = preview.findChild<QLabel *>(QStringLiteral("lblPage"));
        // The page label reads as the current page over the page count.
        preview.goToPage(2);
        QCOMPARE(preview.currentPage(), 2);
        QCOMPARE(label->text(), QStringLiteral("第 2 / 3 页"));
        preview.findChild<QAction *>(QStringLiteral("actLast"))->trigger();
        QCOMPARE(preview.currentPage(), 3);
        // Next on the last page stays on page 3.
        preview.findChild<QAction *>(QStringLiteral("actNext"))->trigger();
        QCOMPARE(preview.currentPage(), 3);
        preview.findChild<QAction *>(QStringLiteral("actFirst"))->trigger();
        QCOMPARE(preview.currentPage(), 1);
        const qreal zoom = preview.previewWidget()->zoomFactor();
        preview.findChild<QAction *>(QStringLiteral("actZoomIn"))->trigger();
        QVERIFY(preview.previewWidget()->zoomFactor() > zoom);
        const QString out = qEnvironmentVariable("LTSALE_REPORT_OUT");
        if (!out.isEmpty())
            preview.grab().save(out + QStringLiteral("/preview.png"));

        // Page setup lays the report out again on the new paper.
        preview.applyPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        // A4 landscape with no margins is 297 × 210, and all 20 rows fit on a single page.
        QCOMPARE(preview.report().pages.first().size, QSizeF(297, 210));
        QCOMPARE(preview.pageCount(), 1);
        QCOMPARE(preview.previewWidget()->pageCount(), 1);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // No export replaces a file without asking.
    void exportsAskBeforeReplacing_data()
    {
        // The five export formats checked.
        QTest::addColumn<int>("format");
        QTest::newRow("xlsx") << int(ReportExport::Format::Xlsx);
        QTest::newRow("pdf") << int(ReportExport::Format::Pdf);
        QTest::newRow("jpeg") << int(ReportExport::Format::Jpeg);
        QTest::newRow("png") << int(ReportExport::Format::Png);
        QTest::newRow("csv") << int(ReportExport::Format::Csv);
    }
    void exportsAskBeforeReplacing()
    {
        QFETCH(int, format);
        const auto f = ReportExport::Format(format);
        RecordingDialogs dialogs;
        QTemporaryDir dir;
        const PreparedReport report = threePages();
        const ReportDataset lines = Fixtures::tradingLines(20);
        const QString name = dir.filePath(QStringLiteral("单据"));
        // withSuffix adds the format's extension; targets lists the files the export writes for
        // this many pages.
        const QString file = ReportExport::withSuffix(name, f);
        const QStringList targets = ReportExport::targets(f, file, int(report.pages.size()));

        // Queued file names answer the save dialog in order, and queued answers reply to its
        // questions.
        dialogs.fileNames << name;
        // A first export into the empty folder asks nothing and returns the file name.
        QCOMPARE(ReportExport::run(f, report, {lines}, dir.path()), file);
        for (const QString &t : targets)
            QVERIFY2(QFileInfo(t).size() > 0, qPrintable(t));
        QVERIFY(dialogs.lastText().startsWith(QStringLiteral("文件已经成功导出")));

        // Overwrite refused: the file stays as it was.
        QFile::resize(targets.first(), 3);
        dialogs.clear();
        dialogs.fileNames << name;
        dialogs.answers << false;
        // Answering no returns an empty name, after a 系统询问 question saying the file already
        // exists.
        QVERIFY(ReportExport::run(f, report, {lines}, dir.path()).isEmpty());
        QCOMPARE(dialogs.messages.last().kind, UserDialogs::Kind::Question);
        QCOMPARE(dialogs.messages.last().caption, QStringLiteral("系统询问"));
        QVERIFY(dialogs.messages.last().text.contains(QStringLiteral("已经存在")));
        QCOMPARE(QFileInfo(targets.first()).size(), 3);

        dialogs.fileNames << name;
        // Answering yes writes the file again, larger than the 3-byte marker.
        dialogs.answers << true;
        QCOMPARE(ReportExport::run(f, report, {lines}, dir.path()), file);
        QVERIFY(QFileInfo(targets.first()).size() > 3);
    }
};

QTEST_MAIN(TestTfrmReport)
#include "tst_tfrmreport.moc"
