/*
 * Runs one complete pass through the real windows. First the delivered goods template is read for
 * its headings, and fillTemplate fills it with 120 variant rows. The import window then takes that
 * workbook twice: once with one unparsable price, so the problem review declines and nothing is
 * stored, and once corrected, so 20 styles and 120 variants are written. A purchase receipt of
 * three of those variants is stored and opened. printAndScan prints its labels to PDF through the
 * barcode and report windows, rasterises the pages with pdftoppm and reads them with zbarimg, and
 * the sorted codes are compared with the barcodes the import gave those variants.
 */
#include "billeditors.h"
#include "billfixtures.h"
#include "listexport.h"
#include "pdfpresenter.h"
#include "recordingdialogs.h"
#include "reporttemplates.h"
#include "resources.h"
#include "sheetbook.h"
#include "testdb.h"
#include "tfrmbasebillinput.h"
#include "tfrmexcelimport.h"
#include "tfrmprintbarcode.h"
#include "tfrmreport.h"
#include "windowtests.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A new shop's first import and its first labels, through the real windows: the
// delivered goods template filled with 20 styles in colours and sizes, a bad row
// reported before anything is written, fixed and imported; then labels for a
// purchase receipt's lines printed on A4 label sheets and on a 40 × 30 mm roll to
// PDF, and every barcode read back from the paper.
class TstImportWalkthrough : public QObject
{
    Q_OBJECT
private slots:
    // Qt runs every test function once per global data row, so the walkthrough repeats for each
    // backend row added here.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();
    void templateToLabels();

private:
    // Valid only between init and cleanup, because m_set is recreated and reset there.
    Tdm &dm() { return m_set->dm(); }
    // Writes the template's headings and these rows as a workbook, as a spreadsheet
    // program would save it.
    void fillTemplate(const QString &file, const QList<QStringList> &rows);
    // The labels of the receipt in the chosen layout to PDF, and what a scanner reads.
    QStringList printAndScan(TfrmBaseBillInput &receipt, const QString &layout, const QString &pdf);
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    // One temporary folder for the object's life; it holds the workbook and both PDFs.
    QTemporaryDir m_dir;
    // Set by templateToLabels before the first fillTemplate call, which builds its columns and
    // cells from it.
    QStringList m_headings;
};

void TstImportWalkthrough::init()
{
    // The old recorder is destroyed before the new one is made, so only one recorder is live at a
    // time.
    m_dialogs.reset();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    m_set->settings().saveAndSh = 0;
    m_set->settings().savedPopPrint = 0;
    ReportTemplates::installMissing(m_set->settings());
    // The only goods class, so index 0 in the import window's class combo picks it.
    dm().exec(QStringLiteral("INSERT INTO ZlSpClass (ParentID, ClassName) VALUES (0, '女装')"));
    // The shop has two of its colours and its sizes already; 卡其 comes new with the sheet.
    dm().exec(QStringLiteral("INSERT INTO ZlSpColor (ColorCode, SpColor, SortNo) VALUES ('01', '黑色', 1), ('02', '白色', 2)"));
    dm().exec(QStringLiteral("INSERT INTO ZlSize (SizeCode, SizeName, SortNo) VALUES ('S', 'S', 1), ('M', 'M', 2), ('L', 'L', 3)"));
}

void TstImportWalkthrough::cleanup()
{
    m_set.reset();
}

void TstImportWalkthrough::fillTemplate(const QString &file, const QList<QStringList> &rows)
{
    // One column per template heading, captioned and keyed by the heading text, so the written
    // sheet keeps the template's column order.
    GridColumns columns;
    for (const QString &h : m_headings)
        columns << GridColumn(h, h);
    qsizetype next = 0;
    QString error;
    // Any workbook from an earlier call is removed, so the second fill replaces the first.
    QFile::remove(file);
    QVERIFY2(XlsxExport::write(file, QStringLiteral("商品资料"), columns, DisplayMasks(),
                               [&](QVariantList &row) {
                                   // The writer calls this once per row; returning false after the
                                   // last row ends the sheet.
                                   if (next >= rows.size())
                                       return false;
                                   row.clear();
                                   for (const QString &h : m_headings) {
                                       // value() yields an empty cell when the row has no entry at
                                       // that heading's index.
                                       const QString cell = rows[next].value(m_headings.indexOf(h));
                                       bool number = false;
                                       const double d = cell.toDouble(&number);
                                       row << (number && !h.contains(QStringLiteral("条码")) ? QVariant(d) : QVariant(cell));
                                   }
                                   ++next;
                                   return true;
                               },
                               {}, &error),
             qPrintable(error));
}

QStringList TstImportWalkthrough::printAndScan(TfrmBaseBillInput &receipt, const QString &layout, const QString &pdf)
{
    {
        // The presenter lives only inside this block, and the block ends before the PDF is read
        // back.
        PdfPresenter presenter(pdf);
        // Handlers are queued before the click because both windows open modally; the report
        // window's handler is queued before BitBtn1Click for the same reason.
        whenModal<TfrmPrintBarCode>([&](TfrmPrintBarCode *labels) {
            labels->cbbWay->setCurrentText(layout);
            whenModal<TfrmReport>([](TfrmReport *report) { report->btnOKClick(); });
            labels->BitBtn1Click();
        });
        receipt.btnPrintBarCode->click();
        // The failure comes back as a one-element list holding the reason and the dialog texts,
        // which cannot equal the expected codes and so shows up in the comparison message.
        if (!presenter.written)
            return {QStringLiteral("PDF not written: ") + presenter.error + m_dialogs->texts().join(' ')};
    }
    // The pages as a 203 dpi thermal printer or a laser printer at 300 dpi put them on paper.
    const QString dpi = layout.startsWith(QStringLiteral("标准")) ? QStringLiteral("300") : QStringLiteral("203");
    QProcess raster;
    // pdftoppm writes one grayscale PNG per page, named after the PDF path plus "-page"; the glob
    // below collects them.
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), dpi, QStringLiteral("-gray"), QStringLiteral("-png"), pdf, pdf + QStringLiteral("-page")});
    raster.waitForFinished(120000);
    QStringList pages;
    for (const QFileInfo &f : QFileInfo(pdf).dir().entryInfoList({QFileInfo(pdf).fileName() + QStringLiteral("-page*.png")}))
        pages << f.filePath();
    QProcess zbar;
    // --raw prints only the decoded data, one line per symbol, so the lines compare directly with
    // SpSn values.
    zbar.start(QStringLiteral("zbarimg"), QStringList{QStringLiteral("-q"), QStringLiteral("--raw")} + pages);
    zbar.waitForFinished(120000);
    QStringList read = QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Sorted because the order of pages and symbols plays no part in the comparison.
    read.sort();
    return read;
}

void TstImportWalkthrough::templateToLabels()
{
    // Both tools are required; a missing one fails the test instead of skipping it.
    for (const char *tool : {"zbarimg", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool))));

    // The delivered template: the headings the user fills in.
    const SheetBook book = SheetBook::open(Resources::path(QStringLiteral("Excel/商品资料模板.xlsx")));
    // The headings of the template's first sheet, stored for fillTemplate.
    m_headings = book.sheet(book.sheetNames().first()).columns;
    QVERIFY(m_headings.contains(QStringLiteral("商品尺码")));

    // 20 styles, each in two colours × three sizes; one price typed as "一百五".
    const QStringList colors{QStringLiteral("黑色"), QStringLiteral("白色"), QStringLiteral("卡其")};
    QList<QStringList> rows;
    // Colour index (s + c) % 3 gives each style two neighbouring colours: style 1 gets 白色 and 卡其,
    // style 2 gets 卡其 and 黑色, style 3 gets 黑色 and 白色.
    for (int s = 1; s <= 20; ++s) {
        for (int c = 0; c < 2; ++c) {
            for (const char *size : {"S", "M", "L"}) {
                QStringList row(m_headings.size());
                auto set = [&](const char *heading, const QString &value) {
                    row[m_headings.indexOf(QString::fromUtf8(heading))] = value;
                };
                set("商品编码", QStringLiteral("W25%1").arg(s, 2, 10, QLatin1Char('0')));
                set("商品名称", QStringLiteral("女士针织开衫%1号").arg(s));
                set("商品颜色", colors[(s + c) % 3]);
                set("商品尺码", QString::fromLatin1(size));
                set("计量单位", QStringLiteral("件"));
                set("预设进价", QString::number(60 + s));
                set("预设售价", QString::number(150 + s));
                rows << row;
            }
        }
    }
    // 20 styles × 2 colours × 3 sizes.
    QCOMPARE(rows.size(), 120);
    const int priceColumn = m_headings.indexOf(QStringLiteral("预设售价"));
    // Within a colour, rows run S, M, L, and each style has two colours, so style 2 starts at
    // index 6; index 7 is W2502 in 卡其, size M.
    rows[7][priceColumn] = QStringLiteral("一百五");
    const QString sheet = m_dir.filePath(QStringLiteral("新款.xlsx"));
    fillTemplate(sheet, rows);

    {
        TfrmExcelImport w(dm(), SheetImport::Target::Goods);
        QVERIFY(w.openWorkbook(sheet));
        w.combo(QStringLiteral("cbbSpClass"))->setCurrentIndex(0);
        // The sheet gives no barcodes, so the chosen rule must produce one for every variant,
        // which the SpSn count after the second import checks.
        w.combo(QStringLiteral("cbbSpSnKj"))->setCurrentText(Goods::ruleText(Goods::BarcodeRule::StyleColorSize));
        QList<SheetImport::Problem> problems;
        // The review records the plan's problems and declines, so nothing is written.
        w.setProblemReview([&](const SheetImport::Plan &plan) {
            problems = plan.problems;
            return false; // the user fixes the sheet first
        });
        m_dialogs->answers << true; // add 卡其 to the colours
        w.btnYesClick();
        QVERIFY2(problems.size() == 1, qPrintable(m_dialogs->texts().join('\n')));
        QCOMPARE(problems[0].sheetRow, 9); // heading row 1, the eighth data row
        QCOMPARE(problems[0].field, QStringLiteral("预设售价"));
        // Declining leaves both the goods and the colour catalogue untouched, although the colour
        // question was answered yes.
        QCOMPARE(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM ZlSpInfo")).toInt(), 0);
        QCOMPARE(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM ZlSpColor")).toInt(), 2);
    }
    // 153 parses as a number, so the sheet now has no bad row.
    rows[7][priceColumn] = QStringLiteral("153");
    fillTemplate(sheet, rows);
    {
        TfrmExcelImport w(dm(), SheetImport::Target::Goods);
        QVERIFY(w.openWorkbook(sheet));
        w.combo(QStringLiteral("cbbSpClass"))->setCurrentIndex(0);
        w.combo(QStringLiteral("cbbSpSnKj"))->setCurrentText(Goods::ruleText(Goods::BarcodeRule::StyleColorSize));
        // This review would decline as well, yet with no problem left the import is expected to
        // succeed.
        w.setProblemReview([](const SheetImport::Plan &) { return false; });
        // The colour question comes again, because the first run added nothing.
        m_dialogs->answers << true;
        w.btnYesClick();
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("导入商品资料成功。"));
    }
    QCOMPARE(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM ZlSpInfo")).toInt(), 20);
    QCOMPARE(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM ZlSpInfo_2")).toInt(), 120);
    QCOMPARE(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpSn = ''")).toInt(), 0);

    // A purchase receipt of three variants, 2 + 1 + 3 pieces.
    const int ck = dm().scalar(QStringLiteral("SELECT MIN(ID) FROM ZlCKInfo")).toInt();
    // The colour of the first variant by SH for that code and size; which one it is depends on SH
    // order.
    auto variant = [&](const QString &code, const QString &size) {
        return dm().scalar(QStringLiteral("SELECT SpColor FROM ZlSpInfo_2 WHERE SpCode = ? AND SpSize = ? ORDER BY SH"),
                           {code, size}).toString();
    };
    const QString c1 = variant(QStringLiteral("W2501"), QStringLiteral("M")), c2 = variant(QStringLiteral("W2502"), QStringLiteral("L")),
                  c3 = variant(QStringLiteral("W2520"), QStringLiteral("S"));
    // The UTF-8 buffers are held in named arrays so the pointers passed to store stay valid for
    // the whole call.
    const QByteArray b1 = c1.toUtf8(), b2 = c2.toUtf8(), b3 = c3.toUtf8();
    // Unit prices 61, 62 and 80 are the preset costs 60 + s of styles 1, 2 and 20.
    const QString billCode = BillFixtures::store(dm(), BillKind::CKJH, ck,
                                                 {{"W2501", b1.constData(), "M", 2, 61}, {"W2502", b2.constData(), "L", 1, 62},
                                                  {"W2520", b3.constData(), "S", 3, 80}});
    QStringList expected;
    // Each variant's barcode is listed once per piece: 2 + 1 + 3 = 6 entries.
    for (const auto &[code, color, size, copies] :
         {std::tuple{QStringLiteral("W2501"), c1, QStringLiteral("M"), 2}, std::tuple{QStringLiteral("W2502"), c2, QStringLiteral("L"), 1},
          std::tuple{QStringLiteral("W2520"), c3, QStringLiteral("S"), 3}}) {
        const QString sn = dm().scalar(QStringLiteral("SELECT SpSn FROM ZlSpInfo_2 WHERE SpCode = ? AND SpColor = ? AND SpSize = ?"),
                                       {code, color, size}).toString();
        for (int i = 0; i < copies; ++i)
            expected << sn;
    }
    // Sorted in the same way as printAndScan's result.
    expected.sort();

    std::unique_ptr<TfrmBaseBillInput> receipt(BillEditors::create(dm(), BillKind::CKJH, nullptr));
    // Opens the stored bill by its code.
    QVERIFY(receipt->EditRecord(billCode));
    receipt->show();
    // The roll carries one label per piece, so repeated codes are kept.
    const QStringList roll = printAndScan(*receipt, QStringLiteral("按条码+名称+单价方式打印"), m_dir.filePath(QStringLiteral("roll.pdf")));
    QVERIFY2(roll == expected, qPrintable(roll.join(' ') + QStringLiteral(" / ") + expected.join(' ')));
    // An A4 page names each code once, however many labels carry it.
    QStringList a4 = printAndScan(*receipt, QStringLiteral("标准标签打印"), m_dir.filePath(QStringLiteral("a4.pdf")));
    // Three distinct codes remain for the A4 comparison.
    expected.removeDuplicates();
    QVERIFY2(a4 == expected, qPrintable(a4.join(' ') + QStringLiteral(" / ") + expected.join(' ')));
}

QTEST_MAIN(TstImportWalkthrough)
#include "tst_importwalkthrough.moc"
