/*
 * Tests barcode labels from input to paper. The database-free tests check how typed copies are
 * parsed, how copies expand into print rows, module counts and whether symbols fit, which codes
 * each layout names as too long, and that long names shrink or are cut within their cell. In these
 * tests layOut prepares pages from each layout's delivered template, and decode reads the rendered
 * pages back through zbarimg. With a database, init seeds the shop goods plus style C009 with one
 * variant, and the tests drive the purchase receipt, the goods page, the variant picker and the
 * print window, whose printer is swapped for a recording callback. The database-free tests run
 * only under the SQLite backend row.
 */
#include "billfixtures.h"
#include "billeditors.h"
#include "billgrid.h"
#include "labels.h"
#include "pagetesthelpers.h"
#include "recordingdialogs.h"
#include "barcodepainter.h"
#include "labelcheck.h"
#include "reportbinding.h"
#include "reportdataset.h"
#include "reportlayout.h"
#include "reportpainter.h"
#include "reporttemplate.h"
#include "reporttemplates.h"
#include "resources.h"
#include "testdb.h"
#include "tfrmbasebillinput.h"
#include "tfrmmutilinput.h"
#include "tfrmprintbarcode.h"
#include "tfrmselectcustom.h"
#include "tfrmzlsp.h"
#include "ltgrid.h"
#include "windowtests.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTableWidget>
#include <QTest>

using Labels::LabelRow;
using PageTest::selectRow;

namespace {

// A name longer than 20 bytes in any single-byte encoding of Chinese.
const QString LongName = QStringLiteral("加厚保暖羊羔绒连帽拉链开衫外套（冬季新款）");

LabelRow label(const QString &code, const QString &name, const QString &sn, int copies)
{
    // Colour 黑色, size XL, spOutPrice 88 and spPosPrice 159.5 are fixed; only code, name, barcode
    // and copies vary.
    LabelRow r;
    r.spCode = code;
    r.spName = name;
    r.spSn = sn;
    r.spColor = QStringLiteral("黑色");
    r.spSize = QStringLiteral("XL");
    r.spOutPrice = Money::fromString(QStringLiteral("88"));
    r.spPosPrice = Money::fromString(QStringLiteral("159.5"));
    r.spPrintQty = copies;
    return r;
}

// The barcodes of the label tests: an EAN-13, a style code of 12 characters that
// Code 128 takes (167 modules, 187 with its quiet zones: 46.8 mm at two dots of
// 203 dpi, wider than a 40 mm label) and one of 30.
const QString Ean = QStringLiteral("6901234567892");
const QString StyleCode = QStringLiteral("LT2403-BK-XL");
const QString LongCode = QStringLiteral("LT2403-BK-XL-WINTER-2024-00017");

// The labels laid out by the layout's delivered template, as the print service does.
PreparedReport layOut(int layout, const QList<LabelRow> &rows)
{
    const LabelLayout &l = labelLayouts().at(layout);
    // Copies are expanded first, so a row of two copies gives two print rows.
    const ReportDataset labels = TfrmPrintBarCode::printDataset(Labels::expand(rows));
    const ReportData data = ReportBinding::bindDatasets(l.kind, labels, labels);
    // Each layout's kind names the template file under Reports.
    const QString file = Resources::path(QStringLiteral("Reports/%1.xml").arg(reportKind(l.kind).templateName));
    ReportEngine engine(ReportTemplate::load(file));
    // Default settings, so no account settings reach the variables.
    AppSettings s;
    ReportBinding::apply(engine, data, ReportBinding::variables(s, data, {}, {}), s);
    return engine.prepare();
}

// Kept for a look when LTSALE_SCREENSHOTS names a folder.
void keep(const QImage &image, const QString &name)
{
    if (qEnvironmentVariableIsSet("LTSALE_SCREENSHOTS"))
        image.save(qEnvironmentVariable("LTSALE_SCREENSHOTS") + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// What a scanner reads off a page image: "EAN-13:…", "CODE-128:…", sorted; zbarimg
// names the same data once however often it is printed on the page.
QStringList decode(const QImage &image, const QString &name)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("label.png"));
    if (!image.save(png))
        return {QStringLiteral("(not saved)")};
    keep(image, name);
    QProcess zbar;
    // Without --raw each line reads "SYMBOLOGY:data", the form the expected lists use.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
    if (!zbar.waitForFinished(60000))
        return {QStringLiteral("(zbarimg did not finish)")};
    QStringList decoded = QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    decoded.sort();
    decoded.removeDuplicates();
    return decoded;
}

} // namespace

// Barcode labels: the list from goods and from a purchase receipt, copies, and the
// six layouts through their templates.
class TstLabels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    // Without a database.
    void copiesTyped_data();
    void copiesTyped();
    void copiesExpandInListOrder();
    void everyLayoutRendersItsTemplate_data();
    void everyLayoutRendersItsTemplate();
    void pdfLabelsScanAtThePrinter_data();
    void pdfLabelsScanAtThePrinter();
    void barcodeFitsItsBox_data();
    void barcodeFitsItsBox();
    void layoutsNameTheirTooLongCodes_data();
    void layoutsNameTheirTooLongCodes();
    void longNameStaysOnTheLabel_data();
    void longNameStaysOnTheLabel();

    void styleRowsKeepFullNames();
    void receiptHandsOverItsLines();
    void incompleteReceiptIsRefused();
    void windowPrintsAndRefuses();
    void windowAsksBeforeTooLongCodes();
    void goodsPageHandsOverTheCurrentStyle();
    void pickerAddsTickedVariants();

private:
    bool noDatabase() const;
    Tdm &dm() { return m_set->dm(); }
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

bool TstLabels::noDatabase() const
{
    // Matched on the running function's name prefix, so a new database-free test needs its prefix
    // listed here.
    const QByteArray f(QTest::currentTestFunction());
    return f.startsWith("copies") || f.startsWith("everyLayout") || f.startsWith("pdf") || f.startsWith("barcode") || f.startsWith("layouts")
        || f.startsWith("longName");
}

void TstLabels::init()
{
    // The last row's recorder goes first: a skipped row leaves it in place, and
    // its end must not take the new one's place with it.
    m_dialogs.reset();
    m_dialogs = std::make_unique<RecordingDialogs>();
    // Database-free tests run once, under the SQLite row, and build no account.
    if (noDatabase()) {
        if (TestDb::currentBackend() != DbKind::Sqlite)
            QSKIP("no database needed");
        return;
    }
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    m_set->settings().defaultCK = QStringLiteral("总仓");
    m_set->settings().defaultEmp = QStringLiteral("张三");
    m_set->settings().saveAndSh = 0;
    m_set->settings().savedPopPrint = 0;
    // The shared fixture supplies the styles A001 and B001 used below.
    BillFixtures::addShopGoods(dm());
    // Style C009 with the long name and prices 60, 88 and 159.5.
    dm().exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpSN, SpName, ClassID, SpDw, SpPrice, SpOutPrice, "
                             "SpPosPrice, SpState) VALUES ('C009', 'C009', ?, 0, '件', 60, 88, 159.5, '启用')"),
              {LongName});
    // C009's single variant, black XL, with an EAN-13 barcode.
    dm().exec(QStringLiteral("INSERT INTO ZlSpInfo_2 (SpCode, MyCode, SpColor, SpSize, SpSn, SpHi, SpLow, SH) "
                             "VALUES ('C009', 'C009黑XL', '黑', 'XL', '6901234567892', 0, 0, 1)"));
}

void TstLabels::cleanup()
{
    // The account goes first, then the recorder.
    m_set.reset();
    m_dialogs.reset();
}

void TstLabels::copiesTyped_data()
{
    QTest::addColumn<QString>("text");
    // Accepted text is a whole number from 0 to 999; surrounding spaces are trimmed.
    QTest::addColumn<int>("copies"); // -1: refused
    QTest::newRow("three") << "3" << 3;
    QTest::newRow("spaces") << " 12 " << 12;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("maximum") << "999" << 999;
    QTest::newRow("beyond") << "1000" << -1;
    QTest::newRow("huge") << "99999999999" << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("fraction") << "2.5" << -1;
    QTest::newRow("blank") << "" << -1;
    QTest::newRow("letters") << "三" << -1;
}

void TstLabels::copiesTyped()
{
    QFETCH(QString, text);
    QFETCH(int, copies);
    // 4 is the row number quoted in the message.
    const Labels::Copies c = Labels::parseCopies(text, 4);
    if (copies < 0) {
        QCOMPARE(c.message, QStringLiteral("第4行的打印份数应为0到999之间的整数，请修改后再打印。"));
    } else {
        QVERIFY2(c.ok(), qPrintable(c.message));
        QCOMPARE(c.value, copies);
    }
}

void TstLabels::copiesExpandInListOrder()
{
    const QList<LabelRow> rows{label(QStringLiteral("A"), LongName, QStringLiteral("1"), 3),
                               label(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("2"), 0),
                               label(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("3"), 2)};
    QStringList codes;
    for (const LabelRow &r : Labels::expand(rows))
        codes << r.spCode;
    // 3 + 0 + 2: a row of zero copies gives no print row, and order follows the list.
    QCOMPARE(codes, (QStringList{"A", "A", "A", "C", "C"}));
    QVERIFY(Labels::checkCopies(rows).isEmpty());
    QList<LabelRow> tooMany = rows;
    tooMany[2].spPrintQty = Labels::MaxCopies + 1;
    // The third row is named as row 3: rows are counted from 1.
    QCOMPARE(Labels::checkCopies(tooMany), Labels::Messages::badCopies(3));
    // The print rows carry the whole name.
    const ReportDataset d = TfrmPrintBarCode::printDataset(Labels::expand(rows));
    QCOMPARE(d.rowCount(), 5);
    QCOMPARE(d.value(0, QStringLiteral("SpName")).toString(), LongName);
    // Index 4 is C's second copy.
    QCOMPARE(d.value(4, QStringLiteral("SpSN")).toString(), QStringLiteral("3"));
}

void TstLabels::everyLayoutRendersItsTemplate_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("sn");
    QTest::addColumn<int>("dpi");
    const QString code = QStringLiteral("C009");
    const QList<QPair<const char *, QStringList>> layouts{
        {"条码", {code}},
        {"条码+名称", {code, LongName}},
        {"条码+尺码", {code, QStringLiteral("XL")}},
        {"条码+名称+单价", {LongName, QStringLiteral("159.5")}},
        {"条码+名称+尺码+单价", {LongName, QStringLiteral("XL"), QStringLiteral("159.5")}},
        {"标准标签", {code, LongName, QStringLiteral("XL")}},
    };
    // Each layout with both barcodes at 203 dpi, and layout 4 also at 200 dpi: 6 × 2 + 2 = 14
    // rows.
    for (int i = 0; i < layouts.size(); ++i) {
        for (const QString &sn : {Ean, StyleCode}) {
            // Thermal label printers print at 203 dpi (8 dots a millimetre); some at 200.
            for (int dpi : {203, 200}) {
                if (dpi == 200 && i != 4)
                    continue;
                QTest::addRow("%s %s %d", layouts[i].first, qPrintable(sn), dpi) << i << layouts[i].second << sn << dpi;
            }
        }
    }
}

void TstLabels::everyLayoutRendersItsTemplate()
{
    QFETCH(int, layout);
    QFETCH(QStringList, texts);
    QFETCH(QString, sn);
    QFETCH(int, dpi);
    // C009 twice and K2 once, so a layout can spread them over more than one label.
    const PreparedReport r = layOut(layout, {label(QStringLiteral("C009"), LongName, sn, 2),
                                             label(QStringLiteral("K2"), QStringLiteral("短裤"), QStringLiteral("LT2-BL-M"), 1)});
    QVERIFY(!r.pages.isEmpty());
    // A name broken into lines still reads as it is stored.
    const QString text = r.plainText().remove(QLatin1Char('\n'));
    for (const QString &t : texts)
        QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" not in: ") + text.left(400)));
    // When a layout prints names, the second label's name must show too.
    QVERIFY2(text.contains(QStringLiteral("短裤")) || !texts.contains(LongName), qPrintable(text.left(400)));

    // What a scanner reads off every page printed at a thermal printer's resolution:
    // each symbol once, as the data it was printed from.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        QSKIP("zbarimg (zbar-tools) is not installed");
    for (int p = 0; p < r.pages.size(); ++p) {
        QStringList expected;
        // The expected symbols come from the barcode items placed on that page.
        for (const PreparedItem &item : r.pages[p].items) {
            if (item.object->kind == ReportObject::Kind::Barcode)
                expected << (item.data == Ean ? QStringLiteral("EAN-13:") : QStringLiteral("CODE-128:")) + item.data;
        }
        expected.sort();
        expected.removeDuplicates();
        QVERIFY(!expected.isEmpty());
        const QString name = QStringLiteral("label-%1-%2-%3-p%4").arg(layout).arg(sn).arg(dpi).arg(p + 1);
        QCOMPARE(decode(ReportPainter::pageImage(r.pages[p], dpi), name), expected);
    }
}

void TstLabels::pdfLabelsScanAtThePrinter_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("sn");
    QTest::newRow("条码+名称 EAN-13") << 1 << Ean;
    QTest::newRow("条码+名称 Code 128") << 1 << StyleCode;
    QTest::newRow("标准标签 Code 128") << 5 << StyleCode;
}

// A PDF is drawn finer than any label printer, but its bars still fall on the dots
// of a 203 dpi one: the printer's own rendering of it scans.
void TstLabels::pdfLabelsScanAtThePrinter()
{
    QFETCH(int, layout);
    QFETCH(QString, sn);
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("zbarimg (zbar-tools) or pdftoppm (poppler-utils) is not installed");
    // One label, so the first page holds the only symbol.
    const PreparedReport r = layOut(layout, {label(QStringLiteral("C009"), LongName, sn, 1)});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    QString error;
    QVERIFY2(ReportPainter::writePdf(r, pdf, &error), qPrintable(error));
    QProcess raster;
    // Only page 1, at 203 dpi; -singlefile writes page.png without a page number.
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("203"), QStringLiteral("-f"),
                                              QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                              QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                                              dir.filePath(QStringLiteral("page"))});
    QVERIFY(raster.waitForFinished(60000));
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    QVERIFY(!page.isNull());
    const QString expected = (sn == Ean ? QStringLiteral("EAN-13:") : QStringLiteral("CODE-128:")) + sn;
    QCOMPARE(decode(page, QStringLiteral("pdf-%1-%2").arg(layout).arg(sn)), QStringList{expected});
}

void TstLabels::barcodeFitsItsBox_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("symbology");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<int>("modules"); // with the quiet zones; 0: cannot be encoded
    QTest::addColumn<bool>("fits");
    // Modules of 2 dots at 203 dpi: 0.2502 mm.
    QTest::newRow("EAN-13 on a 40 mm label") << Ean << "auto" << 37.0 << 113 << true;
    // 113 modules × 0.2502 mm = 28.27 mm: 28.3 mm holds it and 28.2 mm does not.
    QTest::newRow("EAN-13 just fits") << Ean << "ean13" << 28.3 << 113 << true;
    QTest::newRow("EAN-13 a little too narrow") << Ean << "ean13" << 28.2 << 113 << false;
    // 110 modules × 0.2502 = 27.5 mm, within 37 mm.
    QTest::newRow("short style code") << "LT2403" << "auto" << 37.0 << 110 << true;
    // 187 × 0.2502 = 46.8 mm: too wide for 37 mm, within 52 mm.
    QTest::newRow("12 characters on a 40 mm label") << StyleCode << "auto" << 37.0 << 187 << false;
    QTest::newRow("12 characters on an A4 label") << StyleCode << "auto" << 52.0 << 187 << true;
    // Code 128 packs digit pairs ("2403" takes 3 symbol characters with its shift).
    QTest::newRow("16 digits") << "2024031500170042" << "code128" << 37.0 << 143 << true;
    // 374 × 0.2502 = 93.6 mm exceeds both widths; the 16 digits above need 143 × 0.2502 = 35.8 mm.
    QTest::newRow("30 characters, 40 mm") << LongCode << "auto" << 37.0 << 374 << false;
    QTest::newRow("30 characters, A4 label") << LongCode << "code128" << 52.0 << 374 << false;
    // Data that cannot be encoded gives 0 modules with an error; empty data gives 0 modules, no
    // error, and counts as fitting.
    QTest::newRow("not an EAN-13") << "69012345ABC" << "ean13" << 100.0 << 0 << false;
    QTest::newRow("nothing to print") << "" << "auto" << 1.0 << 0 << true;
}

void TstLabels::barcodeFitsItsBox()
{
    QFETCH(QString, data);
    QFETCH(QString, symbology);
    QFETCH(double, widthMm);
    QFETCH(int, modules);
    QFETCH(bool, fits);
    QString error;
    QCOMPARE(Barcode::modules(data, symbology, &error), modules);
    // An error is expected exactly when nothing was encoded from non-empty data.
    QCOMPARE(error.isEmpty(), modules > 0 || data.isEmpty());
    QCOMPARE(Barcode::fits(data, symbology, widthMm), fits);
}

void TstLabels::layoutsNameTheirTooLongCodes_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("tooLong");
    const QStringList onNarrow{StyleCode, LongCode};
    // The first five layouts name both long codes.
    for (int i = 0; i < 5; ++i)
        QTest::newRow(qPrintable(labelLayouts().at(i).caption)) << i << onNarrow;
    // The A4 label is wide enough for StyleCode.
    QTest::newRow("标准标签") << 5 << QStringList{LongCode};
}

void TstLabels::layoutsNameTheirTooLongCodes()
{
    QFETCH(int, layout);
    QFETCH(QStringList, tooLong);
    const LabelLayout &l = labelLayouts().at(layout);
    // K1 and K3 share StyleCode, yet it is named once; neither the EAN nor K4's empty code is
    // named.
    const ReportDataset labels = TfrmPrintBarCode::printDataset(
        {label(QStringLiteral("C009"), LongName, Ean, 1), label(QStringLiteral("K1"), LongName, StyleCode, 1),
         label(QStringLiteral("K2"), LongName, LongCode, 1), label(QStringLiteral("K3"), LongName, StyleCode, 1),
         label(QStringLiteral("K4"), LongName, QString(), 1)});
    const QString file = Resources::path(QStringLiteral("Reports/%1.xml").arg(reportKind(l.kind).templateName));
    QCOMPARE(LabelCheck::tooLong(file, AppSettings(), l.kind, labels), tooLong);
}

void TstLabels::longNameStaysOnTheLabel_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whole"); // false: cut short with "…"
    // Strips of the page (mm from the left) that nothing is printed in: the roll
    // labels' margins, the A4 sheet's gaps between the first column and the next.
    QTest::addColumn<QList<double>>("blank");
    const QString coat = QStringLiteral("男士加厚保暖立领羽绒服外套（可拆卸帽）");
    const QString endless = QStringLiteral("男士加厚保暖立领羽绒服外套中长款韩版修身潮流青年学生冬季新款（可拆卸帽）");
    // The roll strips 0 to 1.4 mm and 38.6 to 40 mm.
    const QList<double> roll{0, 1.4, 38.6, 40};
    const QList<QPair<int, const char *>> layouts{{1, "条码+名称"}, {3, "条码+名称+单价"}, {4, "条码+名称+尺码+单价"}};
    for (const auto &[i, caption] : layouts) {
        QTest::addRow("%s coat", caption) << i << coat << true << roll;
        QTest::addRow("%s stored name", caption) << i << LongName << true << roll;
        QTest::addRow("%s endless", caption) << i << endless << false << roll;
    }
    // The sheet strips 0 to 4.9 mm and 65.1 to 74.9 mm.
    const QList<double> sheet{0, 4.9, 65.1, 74.9};
    QTest::newRow("标准标签 coat") << 5 << coat << true << sheet;
    QTest::newRow("标准标签 endless") << 5 << endless << false << sheet;
}

void TstLabels::longNameStaysOnTheLabel()
{
    QFETCH(int, layout);
    QFETCH(QString, name);
    QFETCH(bool, whole);
    QFETCH(QList<double>, blank);
    const PreparedReport r = layOut(layout, {label(QStringLiteral("C009"), name, Ean, 1)});
    QVERIFY(!r.pages.isEmpty());
    const PreparedItem *shown = nullptr;
    // The last text item holding the name's first four characters is kept, wrapped or not.
    for (const PreparedItem &item : r.pages[0].items) {
        if (item.object->kind == ReportObject::Kind::Text && item.lines.join(QString()).contains(name.left(4)))
            shown = &item;
    }
    QVERIFY(shown);
    const ReportObject &o = *shown->object;
    // Only a shrink-to-fit cell may drop below its font size, and never below minSize.
    QVERIFY(o.shrinkToFit);
    ReportFont used = o.font;
    if (shown->fontSize > 0)
        used.size = shown->fontSize;
    QVERIFY2(used.size >= o.minSize, qPrintable(QString::number(used.size)));
    QVERIFY(shown->lines.size() <= o.maxLines);
    // Every line within its cell, at the size it prints at, and none taller than the cell holds.
    for (const QString &line : shown->lines)
        QVERIFY2(ReportText::widthMm(used, line) <= shown->rect.width() - 2 * o.padding + 1e-6, qPrintable(line));
    // A single line is exempt from the height check; more lines may exceed the cell by at most
    // 0.05 mm.
    QVERIFY(shown->lines.size() == 1
            || shown->lines.size() * ReportText::lineSpacingMm(used) <= shown->rect.height() + 0.05);
    const QString joined = shown->lines.join(QString());
    if (whole) {
        QVERIFY2(joined.endsWith(name), qPrintable(joined));
    } else {
        QVERIFY2(joined.endsWith(QStringLiteral("…")), qPrintable(joined));
        // The cut name still begins with its first eight characters.
        QVERIFY2(joined.contains(name.left(8)), qPrintable(joined));
    }

    // Nothing drawn where it would fall off the label or onto the next one.
    constexpr int Dpi = 203;
    // Grayscale, so each pixel is one byte to test.
    const QImage image = ReportPainter::pageImage(r.pages[0], Dpi).convertToFormat(QImage::Format_Grayscale8);
    keep(image, QStringLiteral("name-") + QString::fromUtf8(QTest::currentDataTag()));
    for (int s = 0; s + 1 < blank.size(); s += 2) {
        // For 38.6 to 40 mm: 38.6 / 25.4 × 203 = 308.5, ceiled to 309, and 40 mm = 319.7,
        // truncated to 319, so columns 309 to 318 are checked; rounding inwards keeps the strip
        // inside the millimetre range.
        const int from = int(std::ceil(blank[s] / 25.4 * Dpi));
        const int to = qMin(image.width(), int(blank[s + 1] / 25.4 * Dpi));
        for (int y = 0; y < image.height(); ++y) {
            const uchar *line = image.constScanLine(y);
            for (int x = from; x < to; ++x)
                QVERIFY2(line[x] > 200, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
        }
    }
}

void TstLabels::styleRowsKeepFullNames()
{
    // Copies are given as 2; the call below uses the default.
    const QList<LabelRow> rows = Labels::rowsOfStyle(dm(), QStringLiteral("C009"), 2);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].spName, LongName);
    QCOMPARE(rows[0].spSn, QStringLiteral("6901234567892"));
    QCOMPARE(rows[0].spPosPrice, Money::fromString(QStringLiteral("159.5")));
    QCOMPARE(rows[0].spPrintQty, 2);
    const QList<LabelRow> a = Labels::rowsOfStyle(dm(), QStringLiteral("A001"));
    QStringList sns;
    for (const LabelRow &r : a)
        sns << r.spSn;
    // The order is not text order, since "69010" sorts before "6902" as text.
    QCOMPARE(sns, (QStringList{"6901", "6902", "69010"}));
}

void TstLabels::receiptHandsOverItsLines()
{
    std::unique_ptr<TfrmBaseBillInput> w(BillEditors::create(dm(), BillKind::CKJH, nullptr));
    QVERIFY(w->AddRecord());
    w->show();
    QVERIFY(w->btnPrintBarCode->isEnabled());
    whenModal<TfrmSelectCustom>([](TfrmSelectCustom *picker) {
        selectRow(picker->grid(), QStringLiteral("CusCode"), QStringLiteral("P02"));
        picker->btnSelect->click();
    });
    w->btnSelectCustom->click();
    // Ticks the given variant rows of a style and types the quantity into column 8.
    auto pick = [&](const QString &style, const QList<int> &rows, const QString &qty) {
        whenModal<TfrmMutilInput>([style, rows, qty](TfrmMutilInput *picker) {
            selectRow(picker->grid(), QStringLiteral("SpCode"), style);
            QAbstractItemModel *variants = picker->variantModel();
            for (int r : rows) {
                variants->setData(variants->index(r, 0), Qt::Checked, Qt::CheckStateRole);
                variants->setData(variants->index(r, 8), qty, Qt::EditRole);
            }
            picker->btnSelect->click();
        });
        w->btnSelectSPClick();
    };
    // The two A001 variants take rows 0 and 1, so C009 is picked at row 2.
    w->strGrid->moveTo(0, 1);
    pick(QStringLiteral("A001"), {0, 2}, QStringLiteral("3"));
    w->strGrid->moveTo(2, 1);
    pick(QStringLiteral("C009"), {0}, QStringLiteral("12"));

    QList<LabelRow> handed;
    // The handler reads the rows handed over without printing them.
    whenModal<TfrmPrintBarCode>([&handed](TfrmPrintBarCode *labels) {
        QString problem;
        QVERIFY2(labels->labelRows(handed, &problem), qPrintable(problem));
    });
    w->btnPrintBarCode->click();
    QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->texts().join('\n')));
    QCOMPARE(handed.size(), 3);
    QCOMPARE(handed[0].spSn, QStringLiteral("6901"));
    QCOMPARE(handed[1].spSn, QStringLiteral("69010"));
    QCOMPARE(handed[1].spColor, QStringLiteral("蓝"));
    QCOMPARE(handed[1].spPrintQty, 3);
    QCOMPARE(handed[0].spOutPrice, Money::fromString(QStringLiteral("100")));
    QCOMPARE(handed[0].spPosPrice, Money::fromString(QStringLiteral("120")));
    QCOMPARE(handed[2].spName, LongName);
    QCOMPARE(handed[2].spSn, QStringLiteral("6901234567892"));
    QCOMPARE(handed[2].spPrintQty, 12);
    // 3 + 3 + 12 = 18 labels.
    QCOMPARE(Labels::expand(handed).size(), 18);
}

void TstLabels::incompleteReceiptIsRefused()
{
    std::unique_ptr<TfrmBaseBillInput> w(BillEditors::create(dm(), BillKind::CKJH, nullptr));
    QVERIFY(w->AddRecord());
    w->show();
    w->btnPrintBarCode->click(); // no lines: nothing opens
    QCOMPARE(m_dialogs->lastText(), BillEditorMessages::LabelLinesIncomplete);
}

void TstLabels::windowPrintsAndRefuses()
{
    TfrmPrintBarCode w(dm());
    QList<QPair<TBillType, int>> printed;
    QStringList names;
    // Printing is replaced by recording the kind and the rows.
    w.setPrinter([&](TBillType kind, const ReportDataset &labels) {
        printed << qMakePair(kind, labels.rowCount());
        for (int i = 0; i < labels.rowCount(); ++i)
            names << labels.value(i, QStringLiteral("SpName")).toString();
    });
    QCOMPARE(w.cbbWay->currentText(), QStringLiteral("按条码方式打印"));
    QCOMPARE(w.cbbWay->count(), 6);
    w.BitBtn1Click();
    // With no rows the print is refused.
    QCOMPARE(m_dialogs->lastText(), LabelMessages::NoRows);

    w.setRows(Labels::rowsOfStyle(dm(), QStringLiteral("C009"), 3));
    w.appendRows(Labels::rowsOfStyle(dm(), QStringLiteral("B001"), 2));
    // C009's one variant plus B001's two.
    QCOMPARE(w.rowCount(), 3);
    // Copies of one row changed in the grid: only that row's labels change.
    w.DBGridEh1->item(1, 7)->setText(QStringLiteral("0"));
    w.cbbWay->setCurrentIndex(5);
    w.BitBtn1Click();
    QCOMPARE(printed.size(), 1);
    QCOMPARE(printed[0].first, btBarCode);
    // 3 + 0 + 2 = 5 labels.
    QCOMPARE(printed[0].second, 5);
    QCOMPARE(names.first(), LongName);
    QCOMPARE(names.last(), QStringLiteral("连衣裙"));
    w.show();
    screenshot(&w, QStringLiteral("labels-list"));

    // 5000 is above 999; row 3 is named, and nothing more is printed.
    w.DBGridEh1->item(2, 7)->setText(QStringLiteral("5000"));
    w.BitBtn1Click();
    QCOMPARE(printed.size(), 1);
    QCOMPARE(m_dialogs->lastText(), Labels::Messages::badCopies(3));

    for (int r = 0; r < 3; ++r)
        w.DBGridEh1->item(r, 7)->setText(QStringLiteral("0"));
    // Rows that all have zero copies give NoLabels.
    w.BitBtn1Click();
    QCOMPARE(printed.size(), 1);
    QCOMPARE(m_dialogs->lastText(), LabelMessages::NoLabels);

    // Clears the list.
    w.BitBtn4Click();
    QCOMPARE(w.rowCount(), 0);
}

void TstLabels::windowAsksBeforeTooLongCodes()
{
    ReportTemplates::installMissing(m_set->settings());
    TfrmPrintBarCode w(dm());
    int printed = 0;
    w.setPrinter([&printed](TBillType, const ReportDataset &labels) { printed += labels.rowCount(); });
    // 3, 2 and 0 copies.
    w.setRows({label(QStringLiteral("C009"), LongName, Ean, 3), label(QStringLiteral("K1"), LongName, StyleCode, 2),
               label(QStringLiteral("K2"), LongName, LongCode, 0)});
    // Layout 1 is a 40 mm roll layout, where StyleCode does not fit.
    w.cbbWay->setCurrentIndex(1);

    // Answered no: nothing printed. A row of no copies prints nothing and is not named.
    m_dialogs->answers = {false};
    w.BitBtn1Click();
    QCOMPARE(printed, 0);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.last().kind, UserDialogs::Kind::Question);
    QCOMPARE(m_dialogs->lastText(), LabelMessages::tooLongCodes({StyleCode}));
    QVERIFY(m_dialogs->lastText().startsWith(QStringLiteral("以下条码太长，在此标签上无法被扫描枪识读：\nLT2403-BK-XL\n")));

    m_dialogs->answers = {true};
    w.BitBtn1Click();
    // 3 + 2 = 5 labels.
    QCOMPARE(printed, 5);

    // The A4 label has room for it: printed without a question.
    m_dialogs->clear();
    w.cbbWay->setCurrentIndex(5);
    w.BitBtn1Click();
    // 5 more: StyleCode fits the A4 label and LongCode still has no copies.
    QCOMPARE(printed, 10);
    QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->texts().join('\n')));

    w.DBGridEh1->item(2, 7)->setText(QStringLiteral("1"));
    w.BitBtn1Click();
    // LongCode now has one copy, so the question returns and the count stays at 10.
    QCOMPARE(printed, 10);
    QCOMPARE(m_dialogs->lastText(), LabelMessages::tooLongCodes({LongCode}));
}

void TstLabels::goodsPageHandsOverTheCurrentStyle()
{
    std::unique_ptr<TfrmZlSp> page(new TfrmZlSp(dm()));
    page->show();
    QVERIFY(page->btnPrintSN->isEnabled());
    selectRow(page->grid(), QStringLiteral("SpCode"), QStringLiteral("A001"));
    QList<LabelRow> handed;
    whenModal<TfrmPrintBarCode>([&handed](TfrmPrintBarCode *labels) {
        QVERIFY(labels->labelRows(handed, nullptr));
    });
    page->btnPrintSN->click();
    QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->texts().join('\n')));
    QStringList sns;
    for (const LabelRow &r : handed)
        sns << r.spSn + QLatin1Char('x') + QString::number(r.spPrintQty);
    // Each variant of the selected style once.
    QCOMPARE(sns, (QStringList{"6901x1", "6902x1", "69010x1"}));
}

void TstLabels::pickerAddsTickedVariants()
{
    TfrmPrintBarCode w(dm());
    // C009 is listed before the picker adds to the list.
    w.setRows(Labels::rowsOfStyle(dm(), QStringLiteral("C009")));
    whenModal<TfrmMutilInput>([](TfrmMutilInput *picker) {
        QCOMPARE(picker->BillType, QStringLiteral("SX"));
        selectRow(picker->grid(), QStringLiteral("SpCode"), QStringLiteral("B001"));
        QAbstractItemModel *variants = picker->variantModel();
        variants->setData(variants->index(1, 0), Qt::Checked, Qt::CheckStateRole);
        variants->setData(variants->index(1, 8), QStringLiteral("4"), Qt::EditRole);
        picker->btnSelect->click();
    });
    // BitBtn3Click opens the variant picker for this window.
    w.BitBtn3Click();
    QList<LabelRow> rows;
    QVERIFY(w.labelRows(rows, nullptr));
    // Picked variants are appended after C009.
    QCOMPARE(rows.size(), 2); // the rows already listed stay
    QCOMPARE(rows[1].spCode, QStringLiteral("B001"));
    QCOMPARE(rows[1].spName, QStringLiteral("连衣裙"));
    QCOMPARE(rows[1].spSn, QStringLiteral("7702"));
    QCOMPARE(rows[1].spPrintQty, 4);
    QCOMPARE(rows[1].spOutPrice, Money::fromString(QStringLiteral("100")));
    QCOMPARE(rows[1].spPosPrice, Money::fromString(QStringLiteral("120")));
}

QTEST_MAIN(TstLabels)
#include "tst_labels.moc"
