// The report engine on its own: template format, expressions, pagination, exports.
#include "../framework/xlsxreader.h"
#include "common.h"
#include "dataexport.h"
#include "reportbinding.h"
#include "reportfixtures.h"
#include "reportlayout.h"
#include "reportpainter.h"
#include "reporttemplate.h"
#include "reporttemplates.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

ReportTemplate parse(const QString &xml, const QString &root = {})
{
    // Template text goes to the parser as UTF-8. `root` is the directory image sources are
    // resolved and checked against, empty by default.
    return ReportTemplate::parse(xml.toUtf8(), root);
}

// One text object in a summary band over a small lines dataset: the text it prints.
QString evaluate(const QString &content, const QString &format = {})
{
    // The content is HTML-escaped, so quotes, `&` and `<` in an expression reach the engine as
    // written. The format is inserted unescaped.
    const QString xml = QStringLiteral("<report><page width=\"100\" height=\"auto\" margin=\"0\"/>"
                                       "<band type=\"summary\" height=\"5\"><text x=\"0\" y=\"0\" w=\"100\" h=\"5\" "
                                       "format=\"%1\">%2</text></band></report>")
                            .arg(format, content.toHtmlEscaped());
    ReportEngine engine(parse(xml));
    ReportDataset lines(QStringLiteral("从表"), {QStringLiteral("金额"), QStringLiteral("名称")});
    // The amounts are Money 0.1 and 0.2 and the plain integer 1234. Their sum of 1234.3 shows that
    // Money and integer values add exactly.
    lines.appendRow({QVariant::fromValue(Money::fromString(QStringLiteral("0.1"))), QStringLiteral("甲")});
    lines.appendRow({QVariant::fromValue(Money::fromString(QStringLiteral("0.2"))), QStringLiteral("乙")});
    lines.appendRow({qlonglong(1234), QStringLiteral("丙")});
    engine.setDataset(lines);
    ReportDataset head(QStringLiteral("主表"), {QStringLiteral("BillCode"), QStringLiteral("dDate")});
    // The date is a string. The `date` format and date masks parse it before formatting.
    head.appendRow({QStringLiteral("XS.20240315-0001"), QStringLiteral("2024-03-15 08:30:00")});
    engine.setDataset(head);
    engine.setVariable(QStringLiteral("CompanyName"), QStringLiteral("翎拓服饰"));
    // The masks are for price, count and money, in that order, as the rows show: 0.5 becomes
    // 0.500, 2.6 becomes 3 and the sum becomes 1234.30.
    engine.setMasks({QStringLiteral("0.000"), QStringLiteral("0"), QStringLiteral("0.00")});
    const PreparedReport r = engine.prepare();
    // `value()` falls back to empty defaults, so a report with no page or no item yields an empty
    // string.
    return r.pages.value(0).items.value(0).lines.join(QLatin1Char('\n'));
}

// Texts of one page, for finding bands by what they print.
QStringList pageTexts(const PreparedPage &page)
{
    // One string per item in page order, each item's lines joined with spaces.
    QStringList out;
    for (const PreparedItem &item : page.items)
        out << item.lines.join(QLatin1Char(' '));
    return out;
}

// A 100 mm page with 10 mm margins leaves 80 mm. Subtracting the 10 mm page header, the 5 mm
// column header and the 5 mm footer leaves 60 mm, which is twelve 5 mm detail lines per page.
const char *PagedTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="分页">
  <page width="100" height="100" margin="10"/>
  <band type="pageheader" height="10"><text x="0" y="0" w="80" h="10">单号：[主表.BillCode]</text></band>
  <band type="header" height="5"><text x="0" y="0" w="80" h="5">商品名称</text></band>
  <band type="detail" height="5">
    <text x="0" y="0" w="20" h="5">[Line]</text>
    <text x="20" y="0" w="60" h="5" format="money">[从表.金额]</text>
  </band>
  <band type="summary" height="10"><text x="0" y="0" w="80" h="10" format="money">合计：[Sum(从表.金额)]</text></band>
  <band type="pagefooter" height="5"><text x="0" y="0" w="80" h="5">第[Page]页共[TotalPages]页</text></band>
</report>)";

} // namespace

class TestReportEngine : public QObject
{
    Q_OBJECT

private slots:
    void expressions_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("literal and field") << "单号：[主表.BillCode]" << "" << "单号：XS.20240315-0001";
        QTest::newRow("bare field from the master") << "[billcode]" << "" << "XS.20240315-0001";
        QTest::newRow("variable, any case") << "[companyNAME]" << "" << "翎拓服饰";
        QTest::newRow("exact sum") << "[Sum(从表.金额)]" << "" << "1234.3";
        QTest::newRow("sum with money mask") << "[Sum(从表.金额)]" << "money" << "1234.30";
        QTest::newRow("price mask from settings") << "[0.5]" << "price" << "0.500";
        QTest::newRow("count mask from settings") << "[2.6]" << "count" << "3";
        QTest::newRow("grouping mask") << "[1234567.891]" << "#,##0.00" << "1,234,567.89";
        QTest::newRow("mask with currency") << "[12]" << "￥0.00" << "￥12.00";
        QTest::newRow("optional decimals") << "[12.5]" << "0.##" << "12.5";
        QTest::newRow("date") << "[主表.dDate]" << "date" << "2024-03-15";
        QTest::newRow("date mask") << "[主表.dDate]" << "yyyy年MM月dd日" << "2024年03月15日";
        QTest::newRow("count of rows") << "[Count(从表.名称)]" << "" << "3";
        QTest::newRow("arithmetic is exact") << "[0.1 + 0.2 = 0.3]" << "" << "是";
        QTest::newRow("text joins") << "['No.' + 主表.BillCode]" << "" << "No.XS.20240315-0001";
        QTest::newRow("iif") << "[IIf(Sum(从表.金额) > 1000, '大单', '小单')]" << "" << "大单";
        QTest::newRow("quoted field") << "[主表.\"BillCode\"]" << "" << "XS.20240315-0001";
        QTest::newRow("literal bracket") << "[[备注]]" << "" << "[备注]]";
        QTest::newRow("SmallToBig") << "[SmallToBig(1234.5)]" << "" << "壹仟贰佰叁拾肆元伍角零分";
        QTest::newRow("smalltobig of a sum") << "[smalltobig(Sum(从表.金额))]" << ""
                                             << SmallToBig(Money::fromString(QStringLiteral("1234.3")));
        QTest::newRow("format function") << "[Format(Sum(从表.金额), 'money')]" << "" << "1234.30";
        QTest::newRow("MoneyToBig") << "[MoneyToBig(9090)]" << "" << "玖仟零玖拾元整";
        QTest::newRow("moneytobig of a sum") << "[moneytobig(Sum(从表.金额))]" << "" << "壹仟贰佰叁拾肆元叁角";
    }
    void expressions()
    {
        QFETCH(QString, content);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(evaluate(content, format), expected);
    }

    void expressionErrors_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown name") << "[Nobody]" << "未知的名称";
        QTest::newRow("unknown field") << "[主表.Nobody]" << "没有字段";
        QTest::newRow("unknown dataset") << "[某表.BillCode]" << "没有数据集";
        QTest::newRow("unknown function") << "[Shell('ls')]" << "未知的函数";
        QTest::newRow("unclosed bracket") << "[主表.BillCode" << "没有对应";
        QTest::newRow("bad syntax") << "[1 +]" << "表达式";
    }
    void expressionErrors()
    {
        QFETCH(QString, content);
        QFETCH(QString, reason);
        try {
            evaluate(content);
            QFAIL("no error");
        } catch (const ReportError &e) {
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    // 120 lines, 12 to a page: nine full pages, then ten lines; the last two lines
    // go over with the total so that it never stands alone under a page header.
    // The column header is on every page and the page count in every footer.
    void paginationOfALongBill()
    {
        ReportEngine engine(parse(QString::fromUtf8(PagedTemplate)));
        Money total;
        engine.setDataset(Fixtures::tradingLines(120, &total));
        engine.setDataset(Fixtures::tradingHeader(QStringLiteral("XS.001"), QStringLiteral("客户"), total));
        const PreparedReport r = engine.prepare();
        // 120 lines make nine pages of 12, a tenth of 10, and an eleventh with the last 2 lines
        // and the total.
        QCOMPARE(r.pages.size(), 11);
        int next = 1;
        for (int p = 0; p < r.pages.size(); ++p) {
            const QStringList texts = pageTexts(r.pages[p]);
            // The page header and the column header each appear exactly once on every page, and
            // the footer is the page's last item.
            QCOMPARE(texts.count(QStringLiteral("单号：XS.001")), 1);
            QCOMPARE(texts.count(QStringLiteral("商品名称")), 1);
            QCOMPARE(texts.last(), QStringLiteral("第%1页共11页").arg(p + 1));
            const bool last = p == r.pages.size() - 1;
            QCOMPARE(texts.filter(QStringLiteral("合计：")).size(), last ? 1 : 0);
            const int firstOnPage = next;
            for (const PreparedItem &item : r.pages[p].items) {
                // Nothing runs into the page footer.
                if (!item.lines.value(0).startsWith(QStringLiteral("第")))
                    QVERIFY(item.rect.bottom() <= 85.001);
                bool isNumber = false;
                const int line = item.lines.value(0).toInt(&isNumber);
                // Only the 20 mm `[Line]` cell prints a bare number in a 20 mm wide item. Counting
                // those checks that lines follow on without gaps or repeats.
                if (isNumber && item.rect.width() == 20)
                    QCOMPARE(line, next++);
            }
            // Pages 0 to 8 hold 12 lines, page 9 holds 10 and the last holds 2.
            QCOMPARE(next - firstOnPage, p < 9 ? 12 : (last ? 2 : 10));
        }
        // Reaching 121 means every one of the 120 lines printed exactly once, in order.
        QCOMPARE(next, 121);
        // The total is printed with the money mask's two decimals.
        QVERIFY(pageTexts(r.pages.last()).contains(QStringLiteral("合计：%1").arg(total.format(QStringLiteral("0.00")))));
    }

    // Each page of lines closes with its own subtotal, and says when the lines go on;
    // a bill of one page has no subtotal, its total says the same.
    void pageSubtotals_data()
    {
        // Five lines fit on one page. For 120 lines, the 5 mm subtotal band leaves 55 mm, room for
        // 11 lines per page, which stretches the bill to 12 pages.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::newRow("one page") << 5 << 1;
        QTest::newRow("120 lines") << 120 << 12;
    }
    void pageSubtotals()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        QString xml = QString::fromUtf8(PagedTemplate);
        // The subtotal band is inserted just before the summary band: the summary's opening tag is
        // replaced by the new band followed by that same tag. Its left cell sums the page's
        // amounts and its right cell shows 接下页 only while `Continued` is true.
        xml.replace(QStringLiteral("<band type=\"summary\""),
                    QStringLiteral("<band type=\"pagesubtotal\" height=\"5\">"
                                   "<text x=\"0\" y=\"0\" w=\"40\" h=\"5\" format=\"money\">小计：[PageSum(从表.金额)]</text>"
                                   "<text x=\"40\" y=\"0\" w=\"40\" h=\"5\">[IIf(Continued, '接下页', '')]</text>"
                                   "</band><band type=\"summary\""));
        ReportEngine engine(parse(xml));
        Money total;
        const ReportDataset d = Fixtures::tradingLines(lines, &total);
        engine.setDataset(d);
        engine.setDataset(Fixtures::tradingHeader(QStringLiteral("XS.001"), QStringLiteral("客户"), total));
        const PreparedReport r = engine.prepare();
        QCOMPARE(r.pages.size(), pages);
        Money all;
        for (int p = 0; p < r.pages.size(); ++p) {
            Money onPage;
            // The bottom of the page's last line cell and the top of its subtotal must be equal,
            // so the subtotal sits directly under the lines.
            double lastLineBottom = 0, subtotalTop = 0;
            for (const PreparedItem &item : r.pages[p].items) {
                bool isNumber = false;
                const int line = item.lines.value(0).toInt(&isNumber);
                if (isNumber && item.rect.width() == 20) {
                    // Printed line numbers start at 1 and dataset rows at 0, so `line - 1` finds
                    // the row whose amount is added.
                    onPage += Money::fromVariant(d.value(line - 1, QStringLiteral("金额")));
                    lastLineBottom = item.rect.bottom();
                }
                if (item.lines.value(0).startsWith(QStringLiteral("小计：")))
                    subtotalTop = item.rect.top();
            }
            all += onPage;
            const QStringList texts = pageTexts(r.pages[p]);
            const bool last = p == r.pages.size() - 1;
            if (pages == 1) {
                // A one-page bill prints no subtotal at all, only the total.
                QVERIFY(texts.filter(QStringLiteral("小计")).isEmpty());
                continue;
            }
            // Right under the page's last line, with the sum of the lines above it.
            QCOMPARE(texts.count(QStringLiteral("小计：%1").arg(onPage.format(QStringLiteral("0.00")))), 1);
            QCOMPARE(subtotalTop, lastLineBottom);
            QCOMPARE(texts.count(QStringLiteral("接下页")), last ? 0 : 1);
            QCOMPARE(texts.filter(QStringLiteral("合计：")).size(), last ? 1 : 0);
        }
        // The per-page sums must add up to the bill's total, so no line is counted twice or
        // missed.
        QCOMPARE(all, total);
    }

    void columnHeaderNeverAloneAtThePageFoot()
    {
        // A title leaves 9 mm above the footer: the header (5) fits, the header with a row (10) does not.
        QString xml = QString::fromUtf8(PagedTemplate);
        // The self-closing 56 mm title leaves 80 − 10 − 56 − 5 = 9 mm on the first page.
        xml.replace(QStringLiteral("<band type=\"header\""), QStringLiteral("<band type=\"title\" height=\"56\"/><band type=\"header\""));
        ReportEngine engine(parse(xml));
        engine.setDataset(Fixtures::tradingLines(3));
        engine.setDataset(Fixtures::tradingHeader(QStringLiteral("XS.001"), QStringLiteral("客户"), Money()));
        const PreparedReport r = engine.prepare();
        // Page 0 carries no column header; it moves to page 1 together with its lines.
        QCOMPARE(pageTexts(r.pages[0]).count(QStringLiteral("商品名称")), 0);
        QCOMPARE(pageTexts(r.pages[1]).count(QStringLiteral("商品名称")), 1);
    }

    void wrappedTextGrowsItsRow()
    {
        const QString xml = QStringLiteral(
            "<report><page width=\"60\" height=\"auto\" margin=\"0\"/>"
            "<band type=\"detail\" height=\"5\" grow=\"true\">"
            "<text x=\"0\" y=\"0\" w=\"20\" h=\"5\" wrap=\"true\" border=\"all\">[从表.商品名称]</text>"
            "<text x=\"20\" y=\"0\" w=\"20\" h=\"5\" border=\"all\">[从表.单位]</text></band></report>");
        ReportEngine engine(parse(xml));
        // One fixture line whose goods name is made long enough to need several lines in a 20 mm
        // cell.
        ReportDataset d = Fixtures::tradingLines(1);
        d.setValue(0, d.columnIndex(QStringLiteral("商品名称")), QStringLiteral("一件名字非常非常长的纯棉圆领短袖T恤衫"));
        engine.setDataset(d);
        const PreparedReport r = engine.prepare();
        const PreparedItem &name = r.pages[0].items[0];
        // The name wraps to three or more lines, and the `grow` band makes the row taller than its
        // 5 mm.
        QVERIFY(name.lines.size() >= 3);
        QVERIFY(name.rect.height() > 5);
        // The neighbouring cell's frame grows with it.
        QCOMPARE(r.pages[0].items[1].rect.height(), name.rect.height());
        // With zero margin, auto height and a single row, the page is exactly as tall as the grown
        // row.
        QCOMPARE(r.pages[0].size.height(), name.rect.height());
    }

    // Lines break between words and Chinese characters, keep a bracketed part whole
    // when it fits a line, and never begin with a closing mark.
    void wrapAtSensiblePoints_data()
    {
        // `widthOf` is a sample whose width in the default font sets the line width, so the sample
        // itself just fits. For example, the width of 短袖 cannot hold 袖， together after 短, so 袖
        // goes down with the comma and 短 stands alone.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("widthOf");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("bracketed part goes over whole")
            << "修身牛仔裤（水洗做旧款）" << "修身牛仔裤（水洗"
            << QStringList{QStringLiteral("修身牛仔裤"), QStringLiteral("（水洗做旧款）")};
        QTest::newRow("bracketed part wider than a line")
            << "牛仔裤（水洗做旧款）" << "（水洗做"
            << QStringList{QStringLiteral("牛仔裤"), QStringLiteral("（水洗做"), QStringLiteral("旧款）")};
        QTest::newRow("ascii brackets") << "T恤 (Slim) 白" << "(Slim) 白"
                                        << QStringList{QStringLiteral("T恤"), QStringLiteral("(Slim) 白")};
        QTest::newRow("words stay whole") << "Slim Fit Jeans" << "Slim Fit Je"
                                          << QStringList{QStringLiteral("Slim Fit"), QStringLiteral("Jeans")};
        QTest::newRow("chinese breaks anywhere") << "纯棉圆领短袖" << "纯棉圆领"
                                                 << QStringList{QStringLiteral("纯棉圆领"), QStringLiteral("短袖")};
        QTest::newRow("no line begins with a comma") << "短袖，长袖" << "短袖"
                                                     << QStringList{QStringLiteral("短"), QStringLiteral("袖，"),
                                                                    QStringLiteral("长袖")};
        QTest::newRow("a word wider than a line") << "ABCDEFGH" << "ABCD"
                                                  << QStringList{QStringLiteral("ABCD"), QStringLiteral("EFGH")};
    }
    void wrapAtSensiblePoints()
    {
        QFETCH(QString, text);
        QFETCH(QString, widthOf);
        QFETCH(QStringList, expected);
        const ReportFont f;
        // The 0.01 mm added lets a line exactly as wide as the sample fit despite rounding.
        QCOMPARE(ReportText::wrap(f, text, ReportText::widthMm(f, widthOf) + 0.01), expected);
    }

    // Figures keep a millimetre from the rules; one too wide for its cell is set
    // smaller rather than cut or run into the next cell.
    void textStaysInsideItsCell()
    {
        // Three 12 mm framed cells put rules at 1, 13, 25 and 37 mm. The first cell's money figure
        // is too wide, the middle cell is empty, and 85.00 fits the third.
        const QString xml = QStringLiteral(
            "<report><page width=\"40\" height=\"8\" margin=\"0\"/><band type=\"title\" height=\"8\">"
            "<text x=\"1\" y=\"1\" w=\"12\" h=\"6\" border=\"all\" align=\"right\" format=\"money\">8500.00</text>"
            "<text x=\"13\" y=\"1\" w=\"12\" h=\"6\" border=\"all\"></text>"
            "<text x=\"25\" y=\"1\" w=\"12\" h=\"6\" border=\"all\" align=\"right\">85.00</text>"
            "</band></report>");
        ReportEngine engine(parse(xml));
        const PreparedReport r = engine.prepare();
        const PreparedItem &wide = r.pages[0].items[0];
        // The wide figure is set smaller but stays above 4.5.
        QVERIFY(wide.fontSize > 4.5 && wide.fontSize < 9);
        ReportFont used;
        used.size = wide.fontSize;
        // At its reduced size, 8500.00 fits in 10 mm: the 12 mm cell minus a millimetre on each
        // side.
        QVERIFY(ReportText::widthMm(used, QStringLiteral("8500.00")) <= 10);
        // The third cell's text needed no shrinking, and its item reports a font size of 0.
        QCOMPARE(r.pages[0].items[2].fontSize, 0.0);

        const int dpi = 600;
        const QImage image = ReportPainter::pageImage(r.pages[0], dpi);
        // `px` converts millimetres to pixels at 600 dpi: for example, 12 mm gives lround(283.46)
        // = 283.
        auto px = [dpi](double mm) { return int(std::lround(mm / 25.4 * dpi)); };
        // Columns with ink between the top and bottom rules of the row.
        auto inked = [&](double fromMm, double toMm) {
            for (int x = px(fromMm); x <= px(toMm); ++x) {
                // Rows from 1.3 to 6.7 mm stay inside the frame's top and bottom rules at 1 and 7
                // mm, so those horizontal rules never count as ink.
                for (int y = px(1.3); y <= px(6.7); ++y) {
                    if (qGray(image.pixel(x, y)) < 160)
                        return true;
                }
            }
            return false;
        };
        QVERIFY(inked(2, 12));
        // Clear of the rules by most of the millimetre, inside and outside the cell.
        QVERIFY(!inked(1.2, 1.8));
        QVERIFY(!inked(12.2, 12.8));
        QVERIFY(!inked(13.2, 24.8));
        QVERIFY(!inked(36.2, 36.8));
        // The right-aligned 85.00 is inked up to 35.9 mm, about a millimetre short of the rule at
        // 37.
        QVERIFY(inked(33, 35.9));
    }

    // A goods name on a 40 mm label: smaller, then two lines, then cut short at the end.
    void shrinkWrapElide_data()
    {
        // Each row gives a cell height and a line limit, then the expected line count, whether the
        // font was made smaller, and whether the whole text was kept.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<bool>("whole");
        QTest::newRow("fits as it is") << "纯棉圆领短袖T恤" << 5.0 << 2 << 1 << false << true;
        QTest::newRow("a little smaller") << "纯棉圆领短袖T恤（白色）修身款" << 5.0 << 2 << 1 << true << true;
        QTest::newRow("two lines") << "男士加厚保暖立领羽绒服外套（可拆卸帽）" << 5.0 << 2 << 2 << true << true;
        QTest::newRow("one line allowed") << "男士加厚保暖立领羽绒服外套（可拆卸帽）" << 5.0 << 1 << 1 << true << false;
        // A 3 mm cell is too low for two lines, so the text stays on one line and is cut short.
        QTest::newRow("cell too low for two") << "男士加厚保暖立领羽绒服外套（可拆卸帽）" << 3.0 << 2 << 1 << true << false;
        QTest::newRow("too long for two")
            << "男士加厚保暖立领羽绒服外套中长款韩版修身潮流青年学生冬季新款（可拆卸帽）" << 5.0 << 2 << 2 << true << false;
    }
    void shrinkWrapElide()
    {
        QFETCH(QString, text);
        QFETCH(double, height);
        QFETCH(int, maxLines);
        QFETCH(int, lines);
        QFETCH(bool, smaller);
        QFETCH(bool, whole);
        ReportFont f;
        f.bold = true;
        // The label is 40 mm with 37 mm usable for text, and the font may not go below 6.
        constexpr double Width = 37, MinSize = 6;
        const ReportText::Fitted fitted = ReportText::fit(f, text, Width, height, MinSize, maxLines);
        QCOMPARE(fitted.lines.size(), lines);
        QCOMPARE(fitted.size < f.size, smaller);
        QVERIFY(fitted.size >= MinSize);
        ReportFont used = f;
        used.size = fitted.size;
        for (const QString &line : fitted.lines)
            QVERIFY2(ReportText::widthMm(used, line) <= Width, qPrintable(line));
        // Several lines must fit the cell's height, with 0.05 mm allowed for rounding; a single
        // line is not checked against the height.
        QVERIFY(lines == 1 || lines * ReportText::lineSpacingMm(used) <= height + 0.05);
        const QString joined = fitted.lines.join(QString());
        if (whole) {
            QCOMPARE(joined, text);
        } else {
            QVERIFY2(joined.endsWith(QStringLiteral("…")), qPrintable(joined));
            // A cut text ends with an ellipsis, and what comes before it is the start of the
            // original.
            QVERIFY(text.startsWith(joined.chopped(1)));
            // Only what has no room is left out: the lines are full at the smallest size.
            QCOMPARE(fitted.size, MinSize);
        }
    }

    void labelsSideBySide()
    {
        const QString xml = QStringLiteral(
            "<report><page width=\"100\" height=\"50\" margin=\"0\"/>"
            "<band type=\"detail\" height=\"20\" columns=\"3\" column-gap=\"5\">"
            "<text x=\"0\" y=\"0\" w=\"30\" h=\"20\">[从表.SpCode]</text></band></report>");
        ReportEngine engine(parse(xml));
        ReportDataset rows = Fixtures::labelRows();
        // Four more rows are appended to the three label rows, giving the seven labels the test
        // expects.
        for (int i = 0; i < 4; ++i)
            rows.appendRow(rows.row(i % 3));
        // The dataset is renamed so that `[从表.SpCode]` resolves.
        rows.setName(QStringLiteral("从表"));
        engine.setDataset(rows);
        const PreparedReport r = engine.prepare();
        // Seven labels, three across, two rows a page.
        QCOMPARE(r.pages.size(), 2);
        QCOMPARE(r.pages[0].items.size(), 6);
        // Three 30 mm columns with a 5 mm gap put the second label at 30 + 5 = 35 mm.
        QCOMPARE(r.pages[0].items[1].rect.left(), 35.0);
        // The fourth label starts the second row of labels, 20 mm down. A third row would need 60
        // mm on a 50 mm page, so it goes onto page 2.
        QCOMPARE(r.pages[0].items[3].rect.top(), 20.0);
        QCOMPARE(r.pages[1].items.size(), 1);
    }

    void groupReportPrintsEveryMasterRecord()
    {
        const QString xml = QStringLiteral(
            "<report><page width=\"100\" height=\"auto\" margin=\"0\"/>"
            "<band type=\"master\" height=\"5\"><text x=\"0\" y=\"0\" w=\"50\" h=\"5\">款:[主表.SpCode]</text></band>"
            "<band type=\"detail\" height=\"5\" link=\"SpCode\"><text x=\"0\" y=\"0\" w=\"50\" h=\"5\">[从表.SpSize]</text></band>"
            "</report>");
        ReportDataset styles(QStringLiteral("主表"), {QStringLiteral("SpCode")});
        styles.appendRow({QStringLiteral("K1")});
        styles.appendRow({QStringLiteral("K2")});
        // With row 1 current, only master K2 and its linked rows print by default.
        styles.setCurrentRow(1);
        ReportDataset stock(QStringLiteral("从表"), {QStringLiteral("SpCode"), QStringLiteral("SpSize")});
        stock.appendRow({QStringLiteral("K1"), QStringLiteral("S")});
        stock.appendRow({QStringLiteral("K2"), QStringLiteral("M")});
        stock.appendRow({QStringLiteral("K1"), QStringLiteral("L")});
        ReportEngine engine(parse(xml));
        engine.setDataset(styles);
        engine.setDataset(stock);
        QCOMPARE(pageTexts(engine.prepare().pages[0]), (QStringList{QStringLiteral("款:K2"), QStringLiteral("M")}));
        // With all master records, each master prints in turn, followed by its linked lines in
        // dataset order: K1 with S and L, then K2 with M.
        engine.setAllMasterRecords(true);
        QCOMPARE(pageTexts(engine.prepare().pages[0]),
                 (QStringList{QStringLiteral("款:K1"), QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("款:K2"),
                              QStringLiteral("M")}));
    }

    void unsetPeriodPrintsTheZeroDate()
    {
        const QString xml = QStringLiteral(
            "<report><page width=\"100\" height=\"auto\" margin=\"0\"/><band type=\"summary\" height=\"5\">"
            "<text x=\"0\" y=\"0\" w=\"100\" h=\"5\" format=\"date\">[bBeginDate]至[bEndDate]</text></band></report>");
        AppSettings s;
        ReportData data = ReportBinding::bindDatasets(btSXDetail, ReportDataset(), ReportDataset());
        ReportEngine engine(parse(xml));
        ReportBinding::apply(engine, data, ReportBinding::variables(s, data, {}, {}), s);
        // With no period given, both dates print as the zero date.
        QCOMPARE(engine.prepare().plainText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("1899-12-30至1899-12-30"));
        const QDateTime begin(QDate(2024, 3, 1), QTime(0, 0));
        ReportBinding::apply(engine, data, ReportBinding::variables(s, data, begin, QDateTime()), s);
        // Setting only the beginning changes only the first date.
        QCOMPARE(engine.prepare().plainText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("2024-03-01至1899-12-30"));
    }

    void variablesOfBothCategories()
    {
        AppSettings s;
        Fixtures::company(s);
        ReportData data = ReportBinding::bindDatasets(btCKJH, Fixtures::tradingHeader(QStringLiteral("JH.1"), {}, Money()),
                                                      Fixtures::tradingLines(7));
        const QList<ReportVariable> vars = ReportBinding::variables(s, data, {}, {});
        QHash<QString, QVariant> byName;
        for (const ReportVariable &v : vars) {
            byName.insert(v.name, v.value);
            // Each variable belongs to one of two categories, and both category names start with a
            // space.
            QVERIFY(v.category == QStringLiteral(" 翎拓软件变量") || v.category == QStringLiteral(" 企业信息"));
        }
        // For this bill of seven lines, `SumRow` reports 10 while `RecordCount` reports 7.
        QCOMPARE(byName.value(QStringLiteral("SumRow")).toInt(), 10);
        QCOMPARE(byName.value(QStringLiteral("RecordCount")).toInt(), 7);
        QCOMPARE(byName.value(QStringLiteral("CompanyAddress")).toString(), s.companyAddr);
        QCOMPARE(byName.value(QStringLiteral("CompanyEmail")).toString(), s.companyEmail);
        QCOMPARE(vars.size(), 10);
    }

    void blankRows_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("blanks");
        // The blank dataset pads the sales lines to 11: blanks = max(0, 11 − lines). Three lines
        // get 8 blanks, and 11 or more lines get none.
        QTest::newRow("empty bill") << 0 << 11;
        QTest::newRow("3 lines") << 3 << 8;
        QTest::newRow("10 lines") << 10 << 1;
        QTest::newRow("11 lines") << 11 << 0;
        QTest::newRow("30 lines") << 30 << 0;
    }
    void blankRows()
    {
        QFETCH(int, lines);
        QFETCH(int, blanks);
        const ReportData sales = ReportBinding::bindDatasets(btSXCH, ReportDataset(), Fixtures::tradingLines(lines));
        QVERIFY(sales.blank);
        QCOMPARE(sales.blank->rowCount(), blanks);
        // The blank dataset has the single column `MyName` and the name 空表.
        QCOMPARE(sales.blank->columns(), QStringList{QStringLiteral("MyName")});
        QCOMPARE(sales.blank->name(), QStringLiteral("空表"));
        // Only the sales issue gets them.
        QVERIFY(!ReportBinding::bindDatasets(btSXTH, ReportDataset(), Fixtures::tradingLines(lines)).blank);
    }

    // Templates are data: they cannot reach files outside Reports/ nor pull in entities.
    void templateSafety_data()
    {
        // Each row pairs a template with a fragment of the refusal message. The image rows try an
        // absolute path, climbs out of the root (plain and hidden behind img/..), a drive path,
        // and a link inside Reports that points outside it.
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("reason");
        const QString image = QStringLiteral("<report><band type=\"title\" height=\"5\"><image x=\"0\" y=\"0\" w=\"5\" "
                                             "h=\"5\" src=\"%1\"/></band></report>");
        QTest::newRow("absolute image") << image.arg(QStringLiteral("/etc/passwd")) << "相对路径";
        QTest::newRow("image above Reports") << image.arg(QStringLiteral("../secret.png")) << "相对路径";
        QTest::newRow("hidden climb") << image.arg(QStringLiteral("img/../../secret.png")) << "相对路径";
        QTest::newRow("windows path") << image.arg(QStringLiteral("C:\\logo.png")) << "相对路径";
        QTest::newRow("link out of Reports") << image.arg(QStringLiteral("outside.png")) << "相对路径";
        QTest::newRow("dtd") << QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM "
                                               "\"file:///etc/passwd\">]><report>&x;</report>")
                             << "DTD";
        QTest::newRow("unknown object") << QStringLiteral("<report><band type=\"title\" height=\"5\"><script/></band></report>")
                                        << "未知的对象";
        QTest::newRow("two detail bands") << QStringLiteral("<report><band type=\"detail\" height=\"5\"/>"
                                                            "<band type=\"detail\" height=\"5\"/></report>")
                                          << "重复";
    }
    void templateSafety()
    {
        QFETCH(QString, xml);
        QFETCH(QString, reason);
        // A temporary home holds Reports with secret.png beside it, outside the root. outside.png
        // inside Reports is a link to that file.
        QTemporaryDir home;
        const QString reports = home.path() + QStringLiteral("/Reports");
        QDir().mkpath(reports);
        QImage secret(4, 4, QImage::Format_RGB32);
        secret.fill(Qt::red);
        QVERIFY(secret.save(home.path() + QStringLiteral("/secret.png")));
        QVERIFY(QFile::link(home.path() + QStringLiteral("/secret.png"), reports + QStringLiteral("/outside.png")));
        try {
            // The parse is rooted at Reports, so every image source is judged against that
            // directory.
            parse(xml, reports);
            QFAIL("template accepted");
        } catch (const ReportError &e) {
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    void imageInsideReports()
    {
        QTemporaryDir reports;
        QDir().mkpath(reports.path() + QStringLiteral("/img"));
        QImage logo(8, 4, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        QVERIFY(logo.save(reports.path() + QStringLiteral("/img/logo.png")));
        const ReportTemplate t = parse(QStringLiteral("<report><band type=\"title\" height=\"5\"><image x=\"0\" y=\"0\" "
                                                      "w=\"8\" h=\"4\" src=\"img/logo.png\"/></band></report>"),
                                       reports.path());
        // An 8 × 4 size shows that the image was actually read from inside the root.
        QCOMPARE(t.bands[0].objects[0]->image.size(), QSize(8, 4));
    }

    void pageSizes_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSizeF>("size");
        // Sizes are in millimetres. Landscape swaps width and height, and `WxH` names a custom
        // size.
        QTest::newRow("A4") << "size=\"A4\"" << QSizeF(210, 297);
        QTest::newRow("A5 landscape") << "size=\"A5\" orientation=\"landscape\"" << QSizeF(210, 148);
        QTest::newRow("continuous form") << "size=\"241x140\"" << QSizeF(241, 140);
        QTest::newRow("label") << "width=\"40\" height=\"30\"" << QSizeF(40, 30);
    }
    void pageSizes()
    {
        QFETCH(QString, page);
        QFETCH(QSizeF, size);
        // A margin does not change the page size.
        const ReportTemplate t = parse(QStringLiteral("<report><page %1 margin=\"2\"/></report>").arg(page));
        QCOMPARE(t.page.size(), size);
    }

    // Document editors hand over their header and lines models.
    void datasetFromAModel()
    {
        QStandardItemModel model(2, 3);
        model.setHorizontalHeaderLabels({QStringLiteral("款号款式"), QStringLiteral("数量"), QStringLiteral("金额")});
        for (int r = 0; r < 2; ++r) {
            model.setData(model.index(r, 0), QStringLiteral("K%1").arg(r));
            model.setData(model.index(r, 1), r + 1);
            model.setData(model.index(r, 2), 0.1 * (r + 1));
        }
        // Without names, the columns take the model's header captions.
        const ReportDataset byCaption = ReportDataset::fromModel(QStringLiteral("从表"), model);
        QCOMPARE(byCaption.columns(), (QStringList{QStringLiteral("款号款式"), QStringLiteral("数量"), QStringLiteral("金额")}));
        QCOMPARE(byCaption.rowCount(), 2);
        // The double 0.2 read as Money equals exactly 0.2.
        QCOMPARE(Money::fromVariant(byCaption.value(1, QStringLiteral("金额"))), Money::fromString(QStringLiteral("0.2")));
        // Given names replace the captions by position, and the captions without a name stay.
        // Column lookups ignore case, as `spcode` finds `SpCode`.
        const ReportDataset byName = ReportDataset::fromModel(QStringLiteral("从表"), model, {QStringLiteral("SpCode")});
        QCOMPARE(byName.columns().first(), QStringLiteral("SpCode"));
        QCOMPARE(byName.value(0, QStringLiteral("spcode")).toString(), QStringLiteral("K0"));
        QCOMPARE(byName.columns().last(), QStringLiteral("金额"));
    }

    void exportsHoldTheData()
    {
        QTemporaryDir dir;
        ReportDataset lines = Fixtures::tradingLines(3);
        // A note with a comma and double quotes tests CSV quoting.
        lines.setValue(1, lines.columnIndex(QStringLiteral("备注")), QStringLiteral("含,逗号和\"引号\""));
        const ReportDataset header = Fixtures::tradingHeader(QStringLiteral("XS.9"), QStringLiteral("客户甲"), Money(10));

        const QString xlsx = dir.filePath(QStringLiteral("bill.xlsx"));
        QString error;
        // The workbook has one sheet per dataset, in the order given, named after the dataset.
        QVERIFY2(DataExport::writeXlsx({lines, header}, xlsx, &error), qPrintable(error));
        XlsxSheet sheet(xlsx);
        QVERIFY(sheet.ok());
        QCOMPARE(sheet.sheetNames(), (QStringList{QStringLiteral("从表"), QStringLiteral("主表")}));
        // The first sheet has a caption row plus the three lines.
        QCOMPARE(sheet.rowCount(), 4);
        for (int c = 0; c < lines.columns().size(); ++c)
            QCOMPARE(sheet.text(XlsxSheet::ref(0, c)), lines.columns()[c]);
        for (int r = 0; r < lines.rowCount(); ++r) {
            for (int c = 0; c < lines.columns().size(); ++c) {
                const QVariant v = lines.value(r, c);
                const XlsxCell cell = sheet.cell(XlsxSheet::ref(r + 1, c));
                // Numbers become numeric cells and are compared as Money. Everything else is
                // compared as text.
                if (isNumberValue(v)) {
                    QCOMPARE(cell.type, QStringLiteral("n"));
                    QCOMPARE(Money::fromString(cell.text), Money::fromVariant(v));
                } else {
                    QCOMPARE(cell.text, v.toString());
                }
            }
        }

        const QString csv = dir.filePath(QStringLiteral("bill.csv"));
        QVERIFY(DataExport::writeCsv(lines, csv, &error));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The CSV starts with a UTF-8 byte-order mark, which is stripped before rows are split on
        // CRLF.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList rows = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0], lines.columns().join(QLatin1Char(',')));
        QCOMPARE(rows[1], QStringLiteral("K1000,纯棉圆领T恤1号,标准,件,黑色,S,59.5,1,0.9,53.55,53.55,,1"));
        // A field with a comma is wrapped in quotes, and its inner quotes are doubled.
        QVERIFY(rows[2].endsWith(QStringLiteral(",\"含,逗号和\"\"引号\"\"\",2")));
    }

    void installNeverReplacesAUsersTemplate()
    {
        QTemporaryDir from, to;
        auto write = [](const QString &file, const QByteArray &text) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        write(from.filePath(QStringLiteral("销售出货.xml")), "<report title=\"新\"/>");
        write(from.filePath(QStringLiteral("条码.xml")), "<report title=\"条码\"/>");
        write(from.filePath(QStringLiteral("README")), "说明");
        write(from.filePath(QStringLiteral("notes.txt")), "不复制");
        write(to.filePath(QStringLiteral("销售出货.xml")), "<report title=\"用户改过的\"/>");
        // Only 条码.xml and README are copied. 销售出货.xml already exists in the target, and notes.txt
        // is never copied.
        QCOMPARE(ReportTemplates::installMissing(from.path(), to.path()), 2);
        QFile user(to.filePath(QStringLiteral("销售出货.xml")));
        QVERIFY(user.open(QIODevice::ReadOnly));
        QCOMPARE(user.readAll(), QByteArray("<report title=\"用户改过的\"/>"));
        QVERIFY(QFile::exists(to.filePath(QStringLiteral("条码.xml"))));
        QVERIFY(QFile::exists(to.filePath(QStringLiteral("README"))));
        QVERIFY(!QFile::exists(to.filePath(QStringLiteral("notes.txt"))));
        // A second run finds nothing missing and copies nothing.
        QCOMPARE(ReportTemplates::installMissing(from.path(), to.path()), 0);
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
