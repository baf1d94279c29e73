// The delivered templates over sample data: what a shop prints on day one.
// With LTSALE_REPORT_OUT set, the rendered samples are kept there for a look.
#include "billtype.h"
#include "common.h"
#include "reportbinding.h"
#include "reportfixtures.h"
#include "reportlayout.h"
#include "reportpainter.h"
#include "reporttemplate.h"
#include "resources.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

ReportEngine engineFor(TBillType kind, const ReportData &data, const AppSettings &s)
{
    // Builds an engine the way a print would: resolves the kind's template name to a path under
    // Reports/, loads that template, then binds the data together with the variables computed from
    // the settings and the data; the two further arguments to variables are passed as empty
    // braces.
    const QString file = Resources::path(QStringLiteral("Reports/%1.xml").arg(reportKind(kind).templateName));
    ReportEngine engine(ReportTemplate::load(file));
    ReportBinding::apply(engine, data, ReportBinding::variables(s, data, {}, {}), s);
    return engine;
}

// Each call returns a fresh settings object filled by the company fixture, so the templates that
// print shop details have them; samples() calls it again to learn which company name to look for
// in the PDF text.
AppSettings shop()
{
    AppSettings s;
    Fixtures::company(s);
    return s;
}

// The twelve document detail reports of the 报表 menu.
bool isDetailReportKind(TBillType t)
{
    // The range test relies on btSXDetail through btZCDetail being consecutive values of
    // TBillType; the three other detail kinds lie outside that run and are named one by one.
    return (t >= btSXDetail && t <= btZCDetail) || t == btFKDetail || t == btSKDetail || t == btCKDBDetail;
}

// Counts how often a band was printed, over all pages, by counting prepared items whose object is
// the band's first object, so each printed instance counts once however many objects the band
// holds.
int countRowsOf(const PreparedReport &r, const ReportBand *band)
{
    // A null band makes the condition false through short-circuiting, so a template without that
    // band gives 0; each match adds the bool as 1.
    int n = 0;
    for (const PreparedPage &p : r.pages) {
        for (const PreparedItem &item : p.items)
            n += band && item.object == band->objects.first();
    }
    return n;
}

// A sales (btSXCH) bill of the given number of fixture lines; tradingLines accumulates the amount
// total, which is handed to the header so the header and the lines agree.
ReportData salesBill(int lines, const QString &code = QStringLiteral("XS.20240315-00001"))
{
    Money total;
    ReportDataset d = Fixtures::tradingLines(lines, &total);
    return ReportBinding::bindDatasets(btSXCH, Fixtures::tradingHeader(code, QStringLiteral("杭州四季青服装批发"), total), d);
}

} // namespace

// Every rendering test writes its files under m_out, which initTestCase sets before any test slot
// runs.
class TestReportTemplates : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Output directory: the LTSALE_REPORT_OUT value, or the temporary directory when that is unset
    // or empty, which is deleted together with this object.
    QString m_out;

private slots:
    void initTestCase()
    {
        m_out = qEnvironmentVariable("LTSALE_REPORT_OUT");
        if (m_out.isEmpty())
            m_out = m_tmp.path();
        // mkpath also creates a directory named by the variable that does not exist yet, along
        // with any missing parents.
        QDir().mkpath(m_out);
    }

    // Every kind has its template file. The statistics print one layout per
    // grouping, which tst_countreports checks.
    void everyKindHasItsTemplate()
    {
        // Walks every TBillType value; each kind's record must report its own index as its type,
        // so the kind table is kept in enum order.
        for (int k = 0; k < BillTypeCount; ++k) {
            const ReportKind &kind = reportKind(TBillType(k));
            QCOMPARE(int(kind.type), k);
            QVERIFY(!kind.templateName.isEmpty());
            // These count kinds are left out of the file check below; for them only a non-empty
            // template name is required.
            if ((k >= btCKJHCount && k <= btJHFKCount) || k == btSKCount || k == btFKCount)
                continue;
            // The kinds whose template file must exist and load; a kind outside this list only
            // needs a name. The test >= btStockSizeMatrix takes in every kind from that value to
            // the end of the enum.
            const bool delivered = isDocumentKind(kind.type) || kind.type == btPos || isLabelKind(kind.type)
                || kind.type == btStockViewSum || kind.type == btStockViewGroup || kind.type == btStockViewDetail
                || kind.type == btInOutReport || kind.type == btNotGet || kind.type == btNotPay || kind.type == btYsSum
                || kind.type == btYfSum || kind.type >= btStockSizeMatrix || isDetailReportKind(kind.type)
                || (kind.type >= btDayReport && kind.type <= btCustomReport) || kind.type == btSpCos
                || kind.type == btEmpCos || kind.type == btCusCos;
            const QString file = Resources::path(QStringLiteral("Reports/%1.xml").arg(kind.templateName));
            if (delivered) {
                QVERIFY2(QFileInfo::exists(file), qPrintable(file));
                // The returned template is discarded; the call is made only to read and parse the
                // file.
                ReportTemplate::load(file);
            }
        }
        // Pins the enum's size and a few values, so that moving them, which would change the
        // ranges tested above, fails here.
        QCOMPARE(BillTypeCount, 65);
        QCOMPARE(int(btPos), 40);
        QCOMPARE(int(btCKDB), 37);
        QCOMPARE(int(btCKDBDetail), 59);
    }

    // Each row gives the number of bill lines and the padding rows expected: 3 lines plus 8 blank
    // rows make 11, and 11 lines need no padding, so a short bill is filled out to eleven rows on
    // one page.
    void salesBillHasAtLeastElevenRows_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("blanks");
        QTest::newRow("3 lines") << 3 << 8;
        QTest::newRow("11 lines") << 11 << 0;
    }
    void salesBillHasAtLeastElevenRows()
    {
        QFETCH(int, lines);
        QFETCH(int, blanks);
        ReportEngine engine = engineFor(btSXCH, salesBill(lines), shop());
        const PreparedReport r = engine.prepare();
        QCOMPARE(r.pages.size(), 1);
        QCOMPARE(countRowsOf(r, engine.reportTemplate().band(ReportBand::Type::Detail)), lines);
        QCOMPARE(countRowsOf(r, engine.reportTemplate().band(ReportBand::Type::Blank)), blanks);
        // A bill that fits on one page prints no page subtotal.
        QVERIFY(!r.plainText().contains(QStringLiteral("本页小计")));
    }

    // 120 lines must run over at least five pages without padding rows; each page repeats the
    // column header and the bill code once and carries its page numbering, while the capital
    // amount and the grand total appear only on the last page.
    void longSalesBillRunsOverPages()
    {
        ReportEngine engine = engineFor(btSXCH, salesBill(120), shop());
        const PreparedReport r = engine.prepare();
        QVERIFY(r.pages.size() >= 5);
        QCOMPARE(countRowsOf(r, engine.reportTemplate().band(ReportBand::Type::Detail)), 120);
        QCOMPARE(countRowsOf(r, engine.reportTemplate().band(ReportBand::Type::Blank)), 0);
        for (int p = 0; p < r.pages.size(); ++p) {
            // Wrapping a single page in a PreparedReport with an empty first member lets plainText
            // extract the text of that page alone.
            const QString text = PreparedReport{QString(), {r.pages[p]}}.plainText();
            QCOMPARE(text.count(QStringLiteral("商品名称")), 1);
            QCOMPARE(text.count(QStringLiteral("XS.20240315-00001")), 1);
            // For example, the second of six pages must contain "第 2 页 / 共 6 页".
            QVERIFY(text.contains(QStringLiteral("第 %1 页 / 共 %2 页").arg(p + 1).arg(r.pages.size())));
            const bool last = p == r.pages.size() - 1;
            QCOMPARE(text.contains(QStringLiteral("金额合计（大写）")), last);
            QCOMPARE(text.contains(QStringLiteral("合  计")), last);
        }
    }

    // A purchase receipt of 120 lines: every page closes with its subtotal, the pages
    // that go on say so, and the totals come with the last lines under the column header.
    void longPurchaseReceipt()
    {
        Money total;
        ReportDataset lines = Fixtures::tradingLines(120, &total);
        // Long names wrap in their own cell and make some lines taller.
        lines.setValue(2, lines.columnIndex(QStringLiteral("商品名称")), QStringLiteral("修身弹力牛仔裤（水洗做旧款，加厚加绒）"));
        lines.setValue(2, lines.columnIndex(QStringLiteral("款号款式")), QStringLiteral("LT2024AW-0128"));
        // A second tall line near the end of the bill takes more space on the closing pages, where
        // the totals also need room.
        lines.setValue(118, lines.columnIndex(QStringLiteral("商品名称")), QStringLiteral("纯棉圆领短袖T恤（男女同款）（宽松）"));
        const ReportData data = ReportBinding::bindDatasets(
            btCKJH, Fixtures::tradingHeader(QStringLiteral("JH.20240315-00009"), QStringLiteral("广州白马服装城A区"), total),
            lines);
        ReportEngine engine = engineFor(btCKJH, data, shop());
        const PreparedReport r = engine.prepare();
        const ReportTemplate &t = engine.reportTemplate();
        const ReportBand *header = t.band(ReportBand::Type::Header);
        const ReportBand *detail = t.band(ReportBand::Type::Detail);
        const ReportBand *subtotal = t.band(ReportBand::Type::PageSubtotal);
        QVERIFY(header && detail && subtotal);
        // The subtotal cells under the quantity and amount columns.
        QHash<const ReportObject *, QString> summedColumn;
        for (const ReportObjectPtr &h : header->objects) {
            // A header cell's caption is the literal of its first text part; value(0) yields an
            // empty part for a cell without text, which then matches neither caption and is
            // skipped.
            const QString caption = h->text.value(0).literal;
            if (caption != QStringLiteral("数量") && caption != QStringLiteral("金额"))
                continue;
            for (const ReportObjectPtr &o : subtotal->objects) {
                // A subtotal cell belongs to a column when its left edge equals the header cell's
                // left edge.
                if (qFuzzyCompare(o->rect.left(), h->rect.left()))
                    summedColumn.insert(o.get(), caption);
            }
        }
        // Exactly one subtotal cell must sit under the quantity column and one under the amount
        // column.
        QCOMPARE(summedColumn.size(), 2);

        QVERIFY(r.pages.size() >= 5);
        int printed = 0;
        for (int p = 0; p < r.pages.size(); ++p) {
            const bool last = p == r.pages.size() - 1;
            QHash<QString, Money> onPage, subtotals;
            int linesOnPage = 0;
            for (const PreparedItem &item : r.pages[p].items) {
                if (item.object == detail->objects.first()) {
                    // The detail band's first object is read as the 1-based line number, so a
                    // printed "37" is dataset row 36, whose quantity and amount are added to this
                    // page's sums.
                    const int row = item.lines.value(0).toInt() - 1;
                    for (const QString &c : {QStringLiteral("数量"), QStringLiteral("金额")})
                        onPage[c] += Money::fromVariant(lines.value(row, c));
                    ++linesOnPage;
                }
                if (summedColumn.contains(item.object.get()))
                    subtotals[summedColumn.value(item.object.get())] = Money::fromString(item.lines.value(0));
            }
            printed += linesOnPage;
            // The subtotals printed on each page must equal the sums of that page's own lines;
            // together with the count of 120 below, this shows every line is printed once and
            // summed on its own page.
            QCOMPARE(subtotals, onPage);
            const QString text = PreparedReport{QString(), {r.pages[p]}}.plainText();
            QCOMPARE(text.count(QStringLiteral("本页小计")), 1);
            // "接下页" appears on every page except the last.
            QCOMPARE(text.count(QStringLiteral("接下页")), last ? 0 : 1);
            QCOMPARE(text.count(QStringLiteral("商品名称")), 1);
            QCOMPARE(text.contains(QStringLiteral("合  计")), last);
            // The totals must not stand alone on the last page: at least two lines go with them.
            if (last)
                QVERIFY2(linesOnPage >= 2, qPrintable(text));
        }
        QCOMPARE(printed, 120);
        QString error;
        // Images are written at 150 dpi from the given base name, one file per page.
        QVERIFY2(ReportPainter::writeImages(r, m_out + QStringLiteral("/purchase120.png"), "PNG", 150, &error),
                 qPrintable(error));
    }

    void capitalAmountOfTheBill()
    {
        Money total;
        ReportDataset lines = Fixtures::tradingLines(1);
        lines.setValue(0, lines.columnIndex(QStringLiteral("金额")), QVariant::fromValue(Money::fromString(QStringLiteral("1234.5"))));
        // total is never filled here, so the expected 1234.50 can only come from the line's own
        // amount.
        const ReportData data = ReportBinding::bindDatasets(btCKJH, Fixtures::tradingHeader(QStringLiteral("JH.1"), {}, total), lines);
        const QString text = engineFor(btCKJH, data, shop()).prepare().plainText();
        // 1234.5 is written as 1 thousand, 2 hundred, 3 tens, 4 yuan, 5 jiao and 0 fen, while the
        // figure is shown with two decimals.
        QVERIFY2(text.contains(QStringLiteral("金额合计（大写）：壹仟贰佰叁拾肆元伍角零分")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("小写：￥1234.50")));
    }

    // The four samples of a shop's first day, as PDF and as pictures.
    void samples_data()
    {
        // Each row gives the kind, the base name of the output files and the expected page count;
        // the roll labels spread the label fixture over three pages.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pages");
        QTest::newRow("purchase receipt") << int(btCKJH) << "purchase" << 1;
        QTest::newRow("sales bill") << int(btSXCH) << "sales" << 1;
        QTest::newRow("pos receipt") << int(btPos) << "receipt" << 1;
        QTest::newRow("standard labels") << int(btBarCode) << "labels" << 1;
        QTest::newRow("roll labels") << int(btBarCodeBySnNameSizePrice) << "rolllabel" << 3;
        QTest::newRow("income bill") << int(btSRDJ) << "income" << 1;
    }
    void samples()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(int, pages);
        const TBillType type = TBillType(kind);
        ReportData data;
        // Picks the fixture for each kind; label kinds bind the same rows as both datasets, and
        // any kind not named falls to a four-line sales bill, which among these rows is only
        // btSXCH.
        if (type == btPos)
            data = ReportBinding::bindDatasets(type, Fixtures::posHeader(QStringLiteral("POS.20240315-0007")),
                                               Fixtures::posLines());
        else if (isLabelKind(type))
            data = ReportBinding::bindDatasets(type, Fixtures::labelRows(), Fixtures::labelRows());
        else if (type == btSRDJ)
            data = ReportBinding::bindDatasets(type, Fixtures::incomeHeader(QStringLiteral("SR.20240315-00001")),
                                               Fixtures::incomeLines());
        else if (type == btCKJH) {
            Money total;
            ReportDataset lines = Fixtures::tradingLines(6, &total);
            data = ReportBinding::bindDatasets(type, Fixtures::tradingHeader(QStringLiteral("JH.20240315-00003"),
                                                                             QStringLiteral("广州白马服装城A区"), total), lines);
        } else
            data = salesBill(4);
        const PreparedReport r = engineFor(type, data, shop()).prepare();
        QCOMPARE(r.pages.size(), pages);
        const QString pdf = m_out + QStringLiteral("/%1.pdf").arg(name);
        QString error;
        QVERIFY2(ReportPainter::writePdf(r, pdf, &error), qPrintable(error));
        QVERIFY2(ReportPainter::writeImages(r, m_out + QStringLiteral("/%1.png").arg(name), "PNG", 200, &error),
                 qPrintable(error));
        // imageFileNames gives the names writeImages used for that many pages; each must load as
        // an image wider than 100 pixels.
        const QStringList images = ReportPainter::imageFileNames(m_out + QStringLiteral("/%1.png").arg(name), pages);
        for (const QString &image : images)
            QVERIFY(QImage(image).width() > 100);
        if (type == btPos) {
            // 57 mm paper, as long as the receipt.
            QCOMPARE(r.pages[0].size.width(), 57.0);
            // The page height follows the receipt's content, so it must lie between 60 and 130 mm.
            QVERIFY(r.pages[0].size.height() > 60 && r.pages[0].size.height() < 130);
            QVERIFY(r.plainText().contains(QStringLiteral("谢谢惠顾，欢迎再次光临!")));
        }

        // The check comes after rendering, so the page count and the images are still tested when
        // the tool is absent.
        if (!Fixtures::haveTool(QStringLiteral("pdftotext")))
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString text = Fixtures::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // The roll labels are the only sample without the company name.
        if (type != btBarCodeBySnNameSizePrice)
            QVERIFY2(text.contains(shop().companyName), qPrintable(text));
        if (isDocumentKind(type) || type == btPos)
            QVERIFY2(text.contains(data.main.value(0, QStringLiteral("BillCode")).toString()), qPrintable(text));
        if (isLabelKind(type))
            QVERIFY(text.contains(QStringLiteral("59.50")));
        if (type == btSRDJ)
            QVERIFY2(text.contains(QStringLiteral("玖仟零玖拾元零伍分")), qPrintable(text));
    }

    // The A4 sheet of 3 × 8 labels: the pitch is the labels' own 70 × 37 mm, and
    // what is printed stays well inside what a printer reaches.
    void labelSheetPitchAndPrintableArea()
    {
        ReportDataset rows = Fixtures::labelRows();
        // i % 3 cycles through the first three fixture rows; 23 rows are appended so there are
        // more labels than one 3 × 8 sheet of 24 holds, and a second page is needed.
        for (int i = 3; i < 26; ++i)
            rows.appendRow(rows.row(i % 3));
        const ReportData sheet = ReportBinding::bindDatasets(btBarCode, rows, rows);
        const PreparedReport r = engineFor(btBarCode, sheet, shop()).prepare();
        QCOMPARE(r.pages.size(), 2);
        QList<double> lefts, tops;
        for (const PreparedPage &page : r.pages) {
            // A4 in millimetres.
            QCOMPARE(page.size, QSizeF(210, 297));
            for (const PreparedItem &item : page.items) {
                const QRectF box = item.rect.normalized();
                // Every item must stay at least 4.5 mm inside the sheet; the 1e-9 allows for
                // floating-point error.
                QVERIFY2(box.left() >= 4.5 - 1e-9 && box.right() <= 210 - 4.5 + 1e-9 && box.top() >= 4.5 - 1e-9
                             && box.bottom() <= 297 - 4.5 + 1e-9,
                         qPrintable(QStringLiteral("%1,%2 %3×%4").arg(box.left()).arg(box.top()).arg(box.width()).arg(box.height())));
                // Distinct barcode positions are collected on the full first page only; there they
                // form 3 columns and 8 rows.
                if (&page == &r.pages.first() && item.object->kind == ReportObject::Kind::Barcode) {
                    if (!lefts.contains(box.left()))
                        lefts << box.left();
                    if (!tops.contains(box.top()))
                        tops << box.top();
                }
            }
        }
        QCOMPARE(lefts.size(), 3);
        QCOMPARE(tops.size(), 8);
        // Positions are compared in the order they were first seen, so this also requires the
        // labels to come left to right and top to bottom in steps of 70 and 37 mm.
        for (int i = 1; i < lefts.size(); ++i)
            QVERIFY(qAbs(lefts[i] - lefts[i - 1] - 70) < 1e-9);
        for (int i = 1; i < tops.size(); ++i)
            QVERIFY(qAbs(tops[i] - tops[i - 1] - 37) < 1e-9);
    }

    // The readable text under a barcode is set in the template's size, the same for
    // every symbology, and scanners still read the code.
    void barcodeTextSize()
    {
        if (!Fixtures::haveTool(QStringLiteral("zbarimg")))
            QSKIP("zbarimg (zbar-tools) is not installed");
        // At 600 dpi one pixel is about 0.042 mm, fine enough to measure text about 2 mm tall.
        const int dpi = 600;
        // Height in millimetres of the text under the bars, and what zbarimg reads.
        auto render = [&](const QString &type, const QString &data, double size, QString *decoded) {
            // A 60 × 30 mm page without margins holding one barcode; size sets the size of the
            // text printed under the bars.
            const QString xml = QStringLiteral("<report><page width=\"60\" height=\"30\" margin=\"0\"/>"
                                               "<band type=\"title\" height=\"30\"><barcode x=\"5\" y=\"3\" w=\"50\" "
                                               "h=\"24\" type=\"%1\" size=\"%2\">%3</barcode></band></report>")
                                    .arg(type).arg(size).arg(data);
            const QImage image = ReportPainter::pageImage(ReportEngine(ReportTemplate::parse(xml.toUtf8())).prepare().pages[0], dpi);
            // The file name carries the symbology and the size, so each rendering is kept and
            // zbarimg reads the right one.
            const QString file = m_out + QStringLiteral("/hrt_%1_%2.png").arg(type).arg(size);
            image.save(file);
            *decoded = Fixtures::runTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), file}).trimmed();
            // A pixel row counts as inked when any pixel in it is darker than mid-gray.
            auto inked = [&image](int y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qGray(image.pixel(x, y)) < 128)
                        return true;
                }
                return false;
            };
            // Scans down from the top past the blank rows, the bars and the gap, then measures the
            // run of rows holding the digits; this needs the text to lie below the bars with blank
            // rows between them.
            int y = 0;
            while (y < image.height() && !inked(y))
                ++y; // above the bars
            while (y < image.height() && inked(y))
                ++y; // the bars
            while (y < image.height() && !inked(y))
                ++y; // the gap
            const int top = y;
            while (y < image.height() && inked(y))
                ++y; // the digits
            // Pixels to millimetres: 47 rows at 600 dpi give 47 × 25.4 / 600 ≈ 1.99 mm.
            return (y - top) * 25.4 / dpi;
        };
        QString decoded;
        // The same digits in both symbologies, so that the heights compare.
        const double code128 = render(QStringLiteral("code128"), QStringLiteral("6901234567892"), 8, &decoded);
        QCOMPARE(decoded, QStringLiteral("CODE-128:6901234567892"));
        const double ean13 = render(QStringLiteral("ean13"), QStringLiteral("6901234567892"), 8, &decoded);
        QCOMPARE(decoded, QStringLiteral("EAN-13:6901234567892"));
        const double larger = render(QStringLiteral("code128"), QStringLiteral("6901234567892"), 12, &decoded);
        QCOMPARE(decoded, QStringLiteral("CODE-128:6901234567892"));
        // Digits of 8 points stand about 2 mm tall.
        QVERIFY2(code128 > 1.6 && code128 < 2.6, qPrintable(QString::number(code128)));
        // Both symbologies set their text at the same height, within 0.1 mm.
        QVERIFY2(qAbs(code128 - ean13) < 0.1, qPrintable(QStringLiteral("%1 %2").arg(code128).arg(ean13)));
        // 12 points against 8 is a ratio of 1.5; 0.12 leaves room for rounding to whole pixels.
        QVERIFY2(qAbs(larger / code128 - 1.5) < 0.12, qPrintable(QStringLiteral("%1 %2").arg(larger).arg(code128)));
    }

    // What a scanner reads off a printed label: EAN-13 for a valid EAN code, Code 128 otherwise.
    void barcodesDecode()
    {
        if (!Fixtures::haveTool(QStringLiteral("zbarimg")))
            QSKIP("zbarimg (zbar-tools) is not installed");
        const ReportData data = ReportBinding::bindDatasets(btBarCodeBySn, Fixtures::labelRows(), Fixtures::labelRows());
        const PreparedReport r = engineFor(btBarCodeBySn, data, shop()).prepare();
        // The label rows fill three pages; the first and third are read: the first must decode as
        // EAN-13 and the third as Code 128.
        QCOMPARE(r.pages.size(), 3);
        QStringList decoded;
        for (int p : {0, 2}) {
            const QString file = m_out + QStringLiteral("/barcode_%1.png").arg(p + 1);
            // 300 dpi gives the scanner enough pixels for each bar.
            QVERIFY(ReportPainter::pageImage(r.pages[p], 300).save(file));
            decoded << Fixtures::runTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), file}).trimmed();
        }
        QCOMPARE(decoded, (QStringList{QStringLiteral("EAN-13:6901234567892"), QStringLiteral("CODE-128:LT2002-BL-M")}));

        // A whole sheet of standard labels, read from the PDF's picture.
        const ReportData sheet = ReportBinding::bindDatasets(btBarCode, Fixtures::labelRows(), Fixtures::labelRows());
        const PreparedReport labels = engineFor(btBarCode, sheet, shop()).prepare();
        const QString file = m_out + QStringLiteral("/labels_300dpi.png");
        QVERIFY(ReportPainter::pageImage(labels.pages[0], 300).save(file));
        // zbarimg reports each distinct symbol of a picture once.
        QStringList all = Fixtures::runTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), file})
                              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Sorted because zbarimg's output order is not relied on; the sheet must yield one symbol
        // of each symbology.
        all.sort();
        QCOMPARE(all, (QStringList{QStringLiteral("CODE-128:LT2002-BL-M"), QStringLiteral("EAN-13:6901234567892")}));
    }

    void invalidBarcodeSaysSo()
    {
        // An EAN-13 barcode whose content comes from the CompanyName variable; "ABC" is not made
        // of digits, so it cannot be encoded.
        const QString xml = QStringLiteral("<report><page width=\"40\" height=\"30\" margin=\"1\"/><band type=\"title\" "
                                           "height=\"20\"><barcode x=\"0\" y=\"0\" w=\"38\" h=\"20\" type=\"ean13\">"
                                           "[CompanyName]</barcode></band></report>");
        ReportEngine engine(ReportTemplate::parse(xml.toUtf8()));
        engine.setVariable(QStringLiteral("CompanyName"), QStringLiteral("ABC"));
        const QImage image = ReportPainter::pageImage(engine.prepare().pages[0], 150);
        // The reason is written in red instead of bars.
        bool red = false;
        // Looks for one strongly red pixel, bright red with little green; both loops stop as soon
        // as one is found.
        for (int y = 0; y < image.height() && !red; ++y) {
            for (int x = 0; x < image.width() && !red; ++x)
                red = qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 80;
        }
        QVERIFY(red);
    }
};

// QTEST_MAIN creates the application and runs the private slots in order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestReportTemplates)
#include "tst_reporttemplates.moc"
