// Charts of the reports, without windows: the ranked data, the value axis, and the
// chart object of the templates from parsing to the painted page.
#include "chartdata.h"
#include "chartpainter.h"
#include "money.h"
#include "reportlayout.h"
#include "reportpainter.h"
#include "reporttemplate.h"
#include "reporttext.h"

#include <QDate>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// Converts the test's XML text to UTF-8 bytes, the form ReportTemplate::parse takes, so the
// Chinese band and field names reach the parser unchanged.
ReportTemplate parse(const QString &xml)
{
    return ReportTemplate::parse(xml.toUtf8());
}

// A report of one summary band holding `chart` (the attributes after "<chart ").
QString chartReport(const QString &chart, double width = 120, double height = 70)
{
    // The band is 10 mm lower than the page, so it fits between the two 5 mm margins. With the
    // defaults, a 120 x 70 page gets a 60 mm summary band.
    return QStringLiteral("<report><page width=\"%1\" height=\"%2\" margin=\"5\"/>"
                          "<band type=\"summary\" height=\"%3\"><chart %4/></band></report>")
        .arg(width)
        .arg(height)
        .arg(height - 10)
        .arg(chart);
}

// Builds the dataset 从表 with a label column and an amount column. Amounts are given as decimal
// text and parsed by Money, so a figure such as "1250.5" arrives exactly. Despite its name, the
// first column carries any label, such as a shop name.
ReportDataset sales(const QList<std::pair<QString, const char *>> &rows)
{
    ReportDataset d(QStringLiteral("从表"), {QStringLiteral("日期"), QStringLiteral("金额")});
    for (const auto &[label, amount] : rows)
        d.appendRow({label, QVariant::fromValue(Money::fromString(QString::fromLatin1(amount)))});
    return d;
}

// Returns the first item on the first page that carries a chart. If there is none, it ends the
// whole run through qFatal, so callers can take a reference without a null check. The report must
// have at least one page.
const PreparedItem &chartItem(const PreparedReport &r)
{
    for (const PreparedItem &item : r.pages.first().items) {
        if (item.chart)
            return item;
    }
    // qFatal does not return, so no value is needed after it.
    qFatal("no chart on the page");
}

bool isBar(QRgb c)
{
    // Sorts a pixel as the chart's default fill: strong blue with weaker red and green. Text,
    // gridlines and the white page fail these thresholds, so only bar or line pixels count.
    return qBlue(c) > 150 && qRed(c) < 130 && qGreen(c) < 160;
}

// Runs of bar colour, left to right: each bar's top and bottom pixel rows, taken in
// the middle column of the bar.
QList<std::pair<int, int>> barsIn(const QImage &image)
{
    // One pair per bar found: the topmost and bottommost bar-coloured pixel rows.
    QList<std::pair<int, int>> out;
    // The column where the current run of bar colour began, or -1 while outside a bar.
    int start = -1;
    // Runs one column past the right edge. At x == width the inner loop does not run, so `any`
    // stays false and a bar touching the edge still gets closed.
    for (int x = 0; x <= image.width(); ++x) {
        bool any = false;
        // Stops at the first bar-coloured pixel. A single pixel marks the column as part of a bar.
        for (int y = 0; x < image.width() && y < image.height() && !any; ++y)
            any = isBar(image.pixel(x, y));
        if (any && start < 0)
            start = x;
        if (!any && start >= 0) {
            // The middle of the run just ended. For a run starting at 100 whose first non-bar
            // column is 140, the last bar column is 139 and mid is (100 + 139) / 2 = 119.
            const int mid = (start + x - 1) / 2;
            int top = -1, bottom = -1;
            // Scans the whole middle column, so a bar crossed by an axis line still gets its
            // outermost top and bottom. Bars with no gap between them would merge into one run.
            for (int y = 0; y < image.height(); ++y) {
                if (isBar(image.pixel(mid, y))) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
            }
            out << std::make_pair(top, bottom);
            start = -1;
        }
    }
    return out;
}

} // namespace

// Data-driven Qt tests of the chart code: ranking, the value scale, template parsing of <chart>,
// engine preparation, layout geometry and the painted pixels.
class TestChartData : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives labels, values and a top limit, with the labels and values ChartData::ranked
    // should return. Labels left over past the limit are summed under 其他.
    void ranked_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("top");
        QTest::addColumn<QStringList>("expectedLabels");
        QTest::addColumn<QList<double>>("expectedValues");
        const QStringList abc = {"甲", "乙", "丙"};
        // Three values and a limit of five: all of them are kept, largest first, and no 其他 row is
        // added.
        QTest::newRow("fewer than top") << abc << QList<double>{1, 3, 2} << 5 << QStringList{"乙", "丙", "甲"}
                                        << QList<double>{3, 2, 1};
        // A limit equal to the count adds no 其他 row for an empty remainder.
        QTest::newRow("exactly top: nothing remains") << abc << QList<double>{1, 3, 2} << 3
                                                      << QStringList{"乙", "丙", "甲"} << QList<double>{3, 2, 1};
        // The limit 2 keeps 50 and 40. The rest, 5 + 7 + 1.5 = 13.5, becomes 其他.
        QTest::newRow("more than top: the rest summed")
            << QStringList{"甲", "乙", "丙", "丁", "戊"} << QList<double>{5, 50, 7, 40, 1.5} << 2
            << QStringList{"乙", "丁", "其他"} << QList<double>{50, 40, 13.5};
        // Equal values keep their input order: 乙 comes before 丁 at 5, and 甲 before 丙 at 2. With a
        // limit of 3, 丙's 2 goes alone into 其他.
        QTest::newRow("ties keep their order") << QStringList{"甲", "乙", "丙", "丁"} << QList<double>{2, 5, 2, 5} << 3
                                               << QStringList{"乙", "丁", "甲", "其他"} << QList<double>{5, 5, 2, 2};
        // Sorted by value and not by magnitude: 30, 0, -5, -10. The limit keeps 30 and 0, and -5 +
        // -10 = -15 becomes 其他.
        QTest::newRow("returns are negative and come last")
            << QStringList{"甲", "乙", "丙", "丁"} << QList<double>{-10, 30, -5, 0} << 2
            << QStringList{"乙", "丁", "其他"} << QList<double>{30, 0, -15};
        // A limit of 0 means no limit, not an empty chart.
        QTest::newRow("top 0: all, largest first") << abc << QList<double>{1, 3, 2} << 0
                                                   << QStringList{"乙", "丙", "甲"} << QList<double>{3, 2, 1};
        QTest::newRow("negative top: no limit") << abc << QList<double>{1, 3, 2} << -1
                                                << QStringList{"乙", "丙", "甲"} << QList<double>{3, 2, 1};
        // A limit of 1 keeps 3, and 2 + 1 = 3 goes into 其他, so both bars are equal.
        QTest::newRow("top 1") << abc << QList<double>{1, 3, 2} << 1 << QStringList{"乙", "其他"}
                               << QList<double>{3, 3};
        QTest::newRow("empty") << QStringList() << QList<double>() << 20 << QStringList() << QList<double>();
        // With more labels than values, labels are paired only as far as there are values. 丙 has
        // no value and does not appear.
        QTest::newRow("a label without a value is dropped")
            << abc << QList<double>{1, 3} << 20 << QStringList{"乙", "甲"} << QList<double>{3, 1};
    }
    // Runs ChartData::ranked on each row and compares labels and values in order.
    void ranked()
    {
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, values);
        QFETCH(int, top);
        QFETCH(QStringList, expectedLabels);
        QFETCH(QList<double>, expectedValues);
        const ChartData d = ChartData::ranked(labels, values, top);
        QCOMPARE(d.labels, expectedLabels);
        QCOMPARE(d.values, expectedValues);
        // Ranked data comes out as a bar chart in every row here.
        QCOMPARE(d.kind, ChartData::Kind::Bar);
    }

    // Each row gives raw values and a step limit, with the expected axis bounds, step and decimal
    // places of ChartScale::of.
    void scale_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("maxSteps");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("decimals");
        // No values, or only zeros, still give a 0 to 1 axis with one step, so the axis never has
        // zero height.
        QTest::newRow("no values") << QList<double>() << 5 << 0.0 << 1.0 << 1.0 << 0;
        QTest::newRow("only zeros") << QList<double>{0, 0} << 5 << 0.0 << 1.0 << 1.0 << 0;
        // 120000 in at most five steps: a step of 25000 reaches 125000 in five steps, and 35000.5
        // lies inside.
        QTest::newRow("a month's takings") << QList<double>{120000, 35000.5} << 5 << 0.0 << 125000.0 << 25000.0 << 0;
        QTest::newRow("top on a gridline") << QList<double>{100} << 5 << 0.0 << 100.0 << 20.0 << 0;
        // 99.99 is rounded up to the next gridline, 100, with a step of 20.
        QTest::newRow("just under a round end") << QList<double>{99.99} << 5 << 0.0 << 100.0 << 20.0 << 0;
        // 7.9 needs a step of 2, and four steps reach 8.
        QTest::newRow("small figures") << QList<double>{3.2, 7.9} << 5 << 0.0 << 8.0 << 2.0 << 0;
        // The axis reaches below zero to a whole step: -300 needs -500, then 0, 500 and 1000 make
        // three steps.
        QTest::newRow("returns below zero") << QList<double>{-300, 1000} << 5 << -500.0 << 1000.0 << 500.0 << 0;
        // Only negative values: the top stops at zero, and -50 to 0 in steps of 10 is five steps.
        QTest::newRow("only returns") << QList<double>{-50, -20} << 5 << -50.0 << 0.0 << 10.0 << 0;
        // A step of 0.1 needs one decimal place on the tick labels.
        QTest::newRow("decimal step") << QList<double>{0.3} << 5 << 0.0 << 0.3 << 0.1 << 1;
        // 24 within five steps is expected as 0 to 25 with a step of 5.
        QTest::newRow("step of 2.5") << QList<double>{24} << 5 << 0.0 << 25.0 << 5.0 << 0;
        // With at most four steps, 0.9 gets 0.25 steps up to 1.0, and the quarters need two
        // decimals.
        QTest::newRow("quarter steps") << QList<double>{0.9} << 4 << 0.0 << 1.0 << 0.25 << 2;
        // A limit of two steps: 730 gets a step of 500 and a top of 1000.
        QTest::newRow("two steps for a low chart") << QList<double>{730} << 2 << 0.0 << 1000.0 << 500.0 << 0;
        // NaN and infinity are treated as zero, so 5 alone sets the range 0 to 5.
        QTest::newRow("not a number counts as zero") << QList<double>{qQNaN(), qInf(), 5} << 5 << 0.0 << 5.0 << 1.0 << 0;
    }
    // Besides the expected figures, checks rules that hold for every scale: the step limit, the
    // tick count, the end ticks and that all data fits.
    void scale()
    {
        QFETCH(QList<double>, values);
        QFETCH(int, maxSteps);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, step);
        QFETCH(int, decimals);
        const ChartScale s = ChartScale::of(values, maxSteps);
        QCOMPARE(s.min, min);
        QCOMPARE(s.max, max);
        QCOMPARE(s.step, step);
        QCOMPARE(s.decimals(), decimals);
        QVERIFY(s.steps() <= maxSteps);
        const QList<double> ticks = s.ticks();
        // One tick more than steps. For 0 to 125000 in steps of 25000 there are five steps and six
        // ticks.
        QCOMPARE(ticks.size(), s.steps() + 1);
        QCOMPARE(ticks.first(), min);
        QCOMPARE(ticks.last(), max);
        // Zero is a gridline, so that bars start from one.
        QVERIFY(ticks.contains(0.0));
        // Only finite inputs are checked, because NaN and infinity are counted as zero by the
        // scale and not placed on it.
        for (double v : values) {
            if (std::isfinite(v))
                QVERIFY(v >= s.min && v <= s.max);
        }
    }

    void chartAttributes()
    {
        // The first chart sets every attribute. The second sets only its box, label and value, so
        // its fields show the defaults.
        const ReportTemplate t = parse(QStringLiteral(
            "<report><band type=\"summary\" height=\"90\">"
            "<chart x=\"2\" y=\"3\" w=\"277\" h=\"80\" type=\"line\" dataset=\"日报\" label=\"[日报.日期]日\" "
            "label-format=\"MM-dd\" value=\"[日报.总销售金额]\" top=\"20\" title=\"[CompanyName] 销售走势\" "
            "format=\"money\" size=\"8\" fill=\"#c00000\"/>"
            "<chart x=\"0\" y=\"0\" w=\"50\" h=\"30\" label=\"[名称]\" value=\"[金额 * 2]\"/>"
            "</band></report>"));
        const ReportBand *summary = t.band(ReportBand::Type::Summary);
        QVERIFY(summary);
        QCOMPARE(summary->objects.size(), 2);
        const ReportObject &o = *summary->objects[0];
        QCOMPARE(o.kind, ReportObject::Kind::Chart);
        QCOMPARE(o.rect, QRectF(2, 3, 277, 80));
        QCOMPARE(o.format, QStringLiteral("money"));
        QCOMPARE(o.font.size, 8.0);
        QCOMPARE(o.fill, QColor(0xc0, 0, 0));
        QCOMPARE(o.chart.type, ChartData::Kind::Line);
        QCOMPARE(o.chart.dataset, QStringLiteral("日报"));
        QCOMPARE(o.chart.label, QStringLiteral("[日报.日期]日"));
        // The label "[日报.日期]日" splits into an expression part and the literal 日.
        QCOMPARE(o.chart.labelParts.size(), 2);
        QCOMPARE(o.chart.labelFormat, QStringLiteral("MM-dd"));
        QCOMPARE(o.chart.value, QStringLiteral("[日报.总销售金额]"));
        // The value text is compiled to an expression when the template is parsed.
        QVERIFY(o.chart.valueExpr);
        QCOMPARE(o.chart.top, 20);
        QCOMPARE(o.chart.title, QStringLiteral("[CompanyName] 销售走势"));
        const ReportObject &plain = *summary->objects[1];
        // Defaults: a bar chart on dataset 从表, no top limit (-1), a valid default fill and no
        // title.
        QCOMPARE(plain.chart.type, ChartData::Kind::Bar);
        QCOMPARE(plain.chart.dataset, QStringLiteral("从表"));
        QCOMPARE(plain.chart.top, -1);
        QVERIFY(plain.fill.isValid());
        QVERIFY(plain.chart.title.isEmpty());
        // The chart's dataset is one the caller must bind.
        QVERIFY(t.datasetNames().contains(QStringLiteral("日报")));
    }

    void badChartRefused_data()
    {
        // Each row holds the chart attributes and text that the error message must contain.
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("reason");
        // `box` gives a positive size and `ok` a valid label and value. Each row breaks exactly
        // one rule on top of these.
        const QString box = QStringLiteral("x=\"0\" y=\"0\" w=\"100\" h=\"50\" ");
        const QString ok = QStringLiteral("label=\"[日期]\" value=\"[金额]\" ");
        QTest::newRow("unknown type") << box + ok + "type=\"pie\"" << "未知的图表类型 pie";
        QTest::newRow("no label") << box + "value=\"[金额]\"" << "缺少 label";
        QTest::newRow("no value") << box + "label=\"[日期]\"" << "缺少 value";
        // The value must be a single bracketed expression. Bare text, or an expression followed by
        // text, is refused with the same message.
        QTest::newRow("value is plain text") << box + "label=\"[日期]\" value=\"金额\"" << "value 应为一个表达式";
        QTest::newRow("value of two parts") << box + "label=\"[日期]\" value=\"[金额]元\"" << "value 应为一个表达式";
        // A syntax error in the expression is reported with its place in the template.
        QTest::newRow("bad expression") << box + "label=\"[日期]\" value=\"[金额 +]\"" << "模版第 1 行";
        // Only known functions may appear in a label, so the call in this label is refused.
        QTest::newRow("a script in the label") << box + "label=\"[Shell('ls')]\" value=\"[金额]\"" << "未知的函数";
        // top must be a whole number of 0 or more. The parser's internal -1 (no limit) cannot be
        // written in the attribute.
        QTest::newRow("negative top") << box + ok + "top=\"-3\"" << "top 应为不小于 0 的整数";
        QTest::newRow("top not a number") << box + ok + "top=\"many\"" << "top 应为不小于 0 的整数";
        QTest::newRow("fractional top") << box + ok + "top=\"2.5\"" << "top 应为不小于 0 的整数";
        QTest::newRow("empty dataset") << box + ok + "dataset=\"\"" << "dataset 不能为空";
        // Without x, y, w and h the chart has no size.
        QTest::newRow("no size") << ok << "宽和高必须大于 0";
        QTest::newRow("bad colour") << box + ok + "fill=\"blau\"" << "颜色 blau 无效";
    }
    // Parses, binds and prepares each bad template. It expects a ReportError containing the row's
    // reason, from whichever stage finds the fault.
    void badChartRefused()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, reason);
        const QString xml = QStringLiteral("<report><band type=\"summary\" height=\"60\"><chart %1/></band></report>")
                                .arg(attributes);
        try {
            // A function that does not exist is refused at the latest when it is worked out.
            ReportEngine engine(parse(xml));
            // Binds the default dataset, so a refusal cannot come from missing data instead of the
            // bad attribute.
            engine.setDataset(sales({{"1日", "5"}}));
            engine.prepare();
            // Reached only if nothing threw.
            QFAIL("no error");
        } catch (const ReportError &e) {
            // On failure, the full message is printed next to the check.
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    // Every row of the dataset, in its order or ranked; the axis labels in the format.
    void chartLaidOut()
    {
        // Dates are given as text. The label-format MM-dd still turns them into 03-01 and so on,
        // and the -120 row tests a negative bar.
        const ReportDataset rows = sales({{"2024-03-01", "800"}, {"2024-03-02", "1250.5"}, {"2024-03-03", "-120"},
                                          {"2024-03-04", "300"}});
        // The value names its dataset explicitly ("从表.金额"). The format string is applied to the
        // tick labels.
        ReportEngine engine(parse(chartReport(QStringLiteral(
            "x=\"0\" y=\"0\" w=\"110\" h=\"60\" label=\"[日期]\" label-format=\"MM-dd\" value=\"[从表.金额]\" "
            "title=\"[CompanyName]三月销售\" format=\"#,##0.00\""))));
        engine.setDataset(rows);
        engine.setVariable(QStringLiteral("CompanyName"), QStringLiteral("翎拓服饰"));
        PreparedReport r = engine.prepare();
        const PreparedChart *c = chartItem(r).chart.get();
        QCOMPARE(c->data.labels, (QStringList{"03-01", "03-02", "03-03", "03-04"}));
        // Without top, values keep the dataset's row order and are not sorted.
        QCOMPARE(c->data.values, (QList<double>{800, 1250.5, -120, 300}));
        QCOMPARE(c->data.title, QStringLiteral("翎拓服饰三月销售"));
        QCOMPARE(c->data.kind, ChartData::Kind::Bar);
        // -120 to 1250.5 scales to -500 to 1500 in four steps of 500, which gives the five ticks
        // below.
        QCOMPARE(c->scale.min, -500.0);
        QCOMPARE(c->scale.max, 1500.0);
        // Ticks use the chart's format: thousands separator and two decimals, including for
        // negative and zero values.
        QCOMPARE(c->ticks, (QStringList{"-500.00", "0.00", "500.00", "1,000.00", "1,500.00"}));
        // The chart's title and labels are part of the report's plain text, so text searches find
        // them.
        QVERIFY(r.plainText().contains(QStringLiteral("翎拓服饰三月销售")));
        QVERIFY(r.plainText().contains(QStringLiteral("03-02")));

        // Copies the template and replaces the chart object with a modified copy. Objects are
        // shared pointers, so only the new engine sees top = 2.
        ReportTemplate ranked = engine.reportTemplate();
        auto o = std::make_shared<ReportObject>(*ranked.bands[0].objects[0]);
        o->chart.top = 2;
        ranked.bands[0].objects[0] = o;
        ReportEngine rankedEngine(ranked);
        rankedEngine.setDataset(rows);
        // The title variable is set empty, so the ranked run does not depend on the first run's
        // value.
        rankedEngine.setVariable(QStringLiteral("CompanyName"), QString());
        r = rankedEngine.prepare();
        // The two largest, 1250.5 and 800, are kept. 300 + (-120) = 180 is summed into 其他.
        QCOMPARE(chartItem(r).chart->data.labels, (QStringList{"03-02", "03-01", "其他"}));
        QCOMPARE(chartItem(r).chart->data.values, (QList<double>{1250.5, 800, 180}));
    }

    // In the footer of a grouped report the chart shows the group's rows, as Sum does;
    // bare names are looked up in the chart's own dataset first.
    void chartOfAGroup()
    {
        // Master band over shops with records="all", detail linked on 店名, and a chart in the
        // footer drawn once per shop. The title comes from the current master row.
        const QString xml = QStringLiteral(
            "<report><page width=\"120\" height=\"400\" margin=\"5\"/>"
            "<band type=\"master\" height=\"6\" records=\"all\"><text x=\"0\" y=\"0\" w=\"50\" h=\"6\">[店名]</text></band>"
            "<band type=\"detail\" height=\"5\" link=\"店名\"><text x=\"0\" y=\"0\" w=\"50\" h=\"5\">[款号]</text></band>"
            "<band type=\"footer\" height=\"50\"><chart x=\"0\" y=\"0\" w=\"110\" h=\"50\" dataset=\"从表\" "
            "label=\"[款号]\" value=\"[数量]\" title=\"[主表.店名]\"/></band></report>");
        ReportEngine engine(parse(xml));
        ReportDataset shops(QStringLiteral("主表"), {QStringLiteral("店名")});
        shops.appendRow({QStringLiteral("西湖店")});
        shops.appendRow({QStringLiteral("滨江店")});
        engine.setDataset(shops);
        ReportDataset lines(QStringLiteral("从表"), {QStringLiteral("店名"), QStringLiteral("款号"), QStringLiteral("数量")});
        // 西湖店 has K1 (3) and K3 (5), and 滨江店 has K2 (7), so each group's chart must hold only its
        // own rows.
        lines.appendRow({QStringLiteral("西湖店"), QStringLiteral("K1"), qlonglong(3)});
        lines.appendRow({QStringLiteral("滨江店"), QStringLiteral("K2"), qlonglong(7)});
        lines.appendRow({QStringLiteral("西湖店"), QStringLiteral("K3"), qlonglong(5)});
        engine.setDataset(lines);
        const PreparedReport r = engine.prepare();
        // A 400 mm page holds both groups, so both charts are on the first page.
        QList<const PreparedChart *> charts;
        for (const PreparedItem &item : r.pages.first().items) {
            if (item.chart)
                charts << item.chart.get();
        }
        // One chart per master record, in master order.
        QCOMPARE(charts.size(), 2);
        QCOMPARE(charts[0]->data.title, QStringLiteral("西湖店"));
        QCOMPARE(charts[0]->data.labels, (QStringList{"K1", "K3"}));
        QCOMPARE(charts[0]->data.values, (QList<double>{3, 5}));
        QCOMPARE(charts[1]->data.labels, QStringList{"K2"});
    }

    // The chart names dataset 月报 and nothing is bound, so prepare must fail with a message naming
    // that dataset.
    void missingDatasetNamed()
    {
        ReportEngine engine(parse(chartReport(QStringLiteral(
            "x=\"0\" y=\"0\" w=\"100\" h=\"50\" dataset=\"月报\" label=\"[月份]\" value=\"[金额]\""))));
        try {
            engine.prepare();
            QFAIL("no error");
        } catch (const ReportError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("没有数据集“月报”")), qPrintable(e.message()));
        }
    }

    // Bars painted as tall as their values: 40, 20 and 10 stand on the zero line, -10
    // hangs from it as far as 10 rises.
    void barsInProportion()
    {
        // Default bar chart of four values at 10 mm per 10 units of value or less, painted and
        // measured in pixels.
        ReportEngine engine(parse(chartReport(QStringLiteral(
            "x=\"0\" y=\"0\" w=\"110\" h=\"60\" label=\"[日期]\" value=\"[金额]\" title=\"各店销售\""))));
        engine.setDataset(sales({{"西湖店", "40"}, {"滨江店", "20"}, {"萧山店", "10"}, {"退货", "-10"}}));
        const PreparedReport r = engine.prepare();
        // Renders the first page at 300 dpi, so each millimetre is about 11.8 pixels.
        const QImage image = ReportPainter::pageImage(r.pages.first(), 300);
        const QList<std::pair<int, int>> bars = barsIn(image);
        // Four runs mean four separate bars. Title, labels and axes are not in the bar colour.
        QCOMPARE(bars.size(), 4);
        auto height = [&](int i) { return bars[i].second - bars[i].first + 1; };
        // Pixels per unit of value, taken from the tallest bar, which stands for 40.
        const double unit = height(0) / 40.0;
        QVERIFY(unit > 3); // 300 dpi: the 40 bar is tens of millimetres tall
        // The axis lines (0.2 mm, about 2.4 pixels) cover the ends of the bars they cross.
        QVERIFY(std::abs(height(1) - 20 * unit) <= 4);
        QVERIFY(std::abs(height(2) - 10 * unit) <= 4);
        QVERIFY(std::abs(height(3) - 10 * unit) <= 4);
        // One zero line: the bottoms of the positive bars, the top of the negative one.
        QVERIFY(std::abs(bars[0].second - bars[1].second) <= 1);
        QVERIFY(std::abs(bars[0].second - bars[2].second) <= 1);
        // The negative bar's top lies near that zero line: no more than 2 pixels above and under 5
        // pixels below.
        QVERIFY(bars[3].first > bars[0].second - 2);
        QVERIFY(bars[3].first < bars[0].second + 5);
    }

    // A line over the categories: its height at each category in proportion to the value.
    void lineInProportion()
    {
        // A line chart of 10, 30 and 20. The points are measured in the painted image and compared
        // with the chart's zero line.
        ReportEngine engine(parse(chartReport(QStringLiteral(
            "x=\"0\" y=\"0\" w=\"110\" h=\"60\" type=\"line\" label=\"[日期]\" value=\"[金额]\""))));
        engine.setDataset(sales({{"1月", "10"}, {"2月", "30"}, {"3月", "20"}}));
        const PreparedReport r = engine.prepare();
        const PreparedItem &item = chartItem(r);
        // Recomputes the layout the painter uses from the same rectangle, chart and font. This
        // gives the zero line and each category's x position in millimetres.
        const ChartPainter::Geometry g = ChartPainter::layout(item.rect, *item.chart, item.object->font);
        const int dpi = 300;
        const QImage image = ReportPainter::pageImage(r.pages.first(), dpi);
        // Millimetres to pixels at 25.4 mm per inch. For example, 10 mm at 300 dpi is 10 / 25.4 *
        // 300 = 118.1, rounded to 118.
        auto px = [dpi](double mm) { return int(std::lround(mm / 25.4 * dpi)); };
        // The middle of the line's pixels in the column of each category.
        auto lineY = [&](double xMm) {
            // Samples the image column of one category, where the line passes through a point.
            const int x = px(xMm);
            int top = -1, bottom = -1;
            for (int y = 0; y < image.height(); ++y) {
                if (isBar(image.pixel(x, y))) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
            }
            // -1 when the column has no line pixel. Otherwise it is the midpoint of the line's
            // thickness.
            return top < 0 ? -1.0 : (top + bottom) / 2.0;
        };
        // The zero line in pixels, not rounded, so the rises compare exactly.
        const double zero = g.zeroY / 25.4 * dpi;
        const double rise0 = zero - lineY(g.slotX[0]);
        QVERIFY(rise0 > 20);
        // 30 rises three times as far as 10, and 20 twice as far, within 4 pixels.
        QVERIFY(std::abs((zero - lineY(g.slotX[1])) - 3 * rise0) <= 4);
        QVERIFY(std::abs((zero - lineY(g.slotX[2])) - 2 * rise0) <= 4);
    }

    // Twenty long names on a landscape page: slanted, cut short, every one shown,
    // none running out of the chart or into its neighbour; a year of days shows
    // every few labels only.
    void crowdedLabels()
    {
        // Builds a prepared chart by hand, without an engine, to test only ChartPainter::layout.
        PreparedChart chart;
        ReportFont font;
        // Twenty long names with values falling from 1000 by 40 to 240.
        for (int i = 0; i < 20; ++i) {
            chart.data.labels << QStringLiteral("杭州西湖区文三路第%1服饰专卖店有限公司").arg(i + 1);
            chart.data.values << 1000 - i * 40;
        }
        // Uses the scale's default step limit. The tick labels are plain numbers.
        chart.scale = ChartScale::of(chart.data.values);
        for (double t : chart.scale.ticks())
            chart.ticks << QString::number(t);
        const QRectF box(10, 20, 277, 80);
        ChartPainter::Geometry g = ChartPainter::layout(box, chart, font);
        // The labels do not fit upright, so they are slanted at -45 degrees.
        QCOMPARE(g.labelAngle, -45.0);
        QCOMPARE(g.labels.size(), 20);
        const double lineH = ReportText::lineSpacingMm(font);
        // Distance between neighbouring category centres in millimetres.
        const double slot = g.slotX[1] - g.slotX[0];
        // Slanted neighbours stand a line apart.
        QVERIFY(slot * std::sqrt(0.5) >= lineH);
        for (int i = 0; i < 20; ++i) {
            QVERIFY2(!g.labels[i].isEmpty(), qPrintable(QString::number(i)));
            // Every label is shortened and ends with an ellipsis.
            QVERIFY(g.labels[i].endsWith(QStringLiteral("…")));
            const double w = ReportText::widthMm(font, g.labels[i]);
            // A slanted label reaches left and down from its slot by (width + half a line) *
            // sqrt(0.5). That must stay inside the box's left edge.
            QVERIFY(g.slotX[i] - (w + lineH / 2) * std::sqrt(0.5) >= box.left());
            // The bottom end must stay inside the box, with 0.01 mm allowed for rounding.
            QVERIFY(g.labelTop + (w + lineH) * std::sqrt(0.5) <= box.bottom() + 0.01);
        }
        // The plot keeps most of the height.
        QVERIFY(g.plot.height() > box.height() / 2);
        // The plot starts right of the box's left edge, which leaves room for the tick labels.
        QVERIFY(g.plot.left() > box.left() && g.plot.right() <= box.right());

        chart.data.labels.clear();
        chart.data.values.clear();
        // 366 daily labels for a leap year, with values cycling from 0 to 29.
        for (int d = 0; d < 366; ++d) {
            chart.data.labels << QDate(2024, 1, 1).addDays(d).toString(QStringLiteral("yyyy-MM-dd"));
            chart.data.values << d % 30;
        }
        // As a line chart, every day gets a point, but labels are thinned.
        chart.data.kind = ChartData::Kind::Line;
        g = ChartPainter::layout(box, chart, font);
        QCOMPARE(g.points.size(), 366);
        int shown = 0, last = -1000;
        // An empty label means that slot shows none. Each shown label must be a line's height
        // across from the previous shown one.
        for (int i = 0; i < g.labels.size(); ++i) {
            if (g.labels[i].isEmpty())
                continue;
            ++shown;
            // For the first shown label, the comparison uses -1000, so it always passes.
            QVERIFY((g.slotX[i] - (i > 0 && last >= 0 ? g.slotX[last] : -1000)) * std::sqrt(0.5) >= lineH);
            last = i;
        }
        // Thinning leaves between 11 and 99 labels, neither all 366 nor almost none.
        QVERIFY(shown > 10 && shown < 100);

        // Short labels that fit stand upright under their bars.
        chart.data = ChartData::ranked({"一月", "二月", "三月"}, {1, 2, 3}, 20);
        g = ChartPainter::layout(box, chart, font);
        QCOMPARE(g.labelAngle, 0.0);
        QCOMPARE(g.labels, (QStringList{"三月", "二月", "一月"}));
    }

    // A page of a shop's report through the PDF writer: a month of days on a line, the
    // customer ranking with long names and the profit of goods with losses. With
    // LTSALE_REPORT_OUT set the PDF and a picture of the page are kept there for a look.
    void samplePage()
    {
        // A4 landscape with 10 mm margins leaves 297 - 20 = 277 mm of width, the width the
        // full-width charts use. Three charts share one 180 mm summary band.
        const QString xml = QStringLiteral(
            "<report title=\"销售分析\"><page size=\"A4\" orientation=\"landscape\" margin=\"10\"/>"
            "<band type=\"title\" height=\"8\"><text x=\"0\" y=\"0\" w=\"277\" h=\"8\" size=\"14\" bold=\"true\" "
            "align=\"center\">[CompanyName]销售分析</text></band>"
            "<band type=\"summary\" height=\"180\">"
            "<chart x=\"0\" y=\"0\" w=\"277\" h=\"60\" type=\"line\" dataset=\"日报\" label=\"[日期]\" "
            "label-format=\"MM-dd\" value=\"[金额]\" title=\"三月每日销售金额\" format=\"#,##0\"/>"
            "<chart x=\"0\" y=\"62\" w=\"160\" h=\"110\" dataset=\"客户\" label=\"[客户名称]\" value=\"[金额]\" "
            "top=\"20\" title=\"客户销售排行（前 20 名）\" format=\"money\" size=\"8\"/>"
            "<chart x=\"165\" y=\"62\" w=\"112\" h=\"110\" dataset=\"毛利\" label=\"[款号]\" value=\"[毛利]\" "
            "title=\"商品毛利\" fill=\"#2e8b57\"/>"
            "</band></report>");
        ReportEngine engine(parse(xml));
        engine.setVariable(QStringLiteral("CompanyName"), QStringLiteral("翎拓服饰"));
        ReportDataset days(QStringLiteral("日报"), {QStringLiteral("日期"), QStringLiteral("金额")});
        // Thirty-one days: a sine wave around 8000, plus 9000 on every seventh day (d % 7 == 5),
        // so the line has peaks.
        for (int d = 0; d < 31; ++d)
            days.appendRow({QDate(2024, 3, 1).addDays(d), 8000 + 5000 * std::sin(d / 3.0) + (d % 7 == 5 ? 9000 : 0)});
        engine.setDataset(days);
        ReportDataset customers(QStringLiteral("客户"), {QStringLiteral("客户名称"), QStringLiteral("金额")});
        // Thirty-five customers with unique names. Amounts of 1500 + (i * 7919) % 60000 scatter
        // the values, so ranking changes the order.
        for (int i = 0; i < 35; ++i)
            customers.appendRow({QStringLiteral("杭州%1服饰贸易有限公司").arg(QStringList{"西湖", "滨江", "萧山", "余杭", "拱墅"}[i % 5] + QString::number(i)),
                                 QVariant::fromValue(Money::fromString(QString::number(1500 + (i * 7919) % 60000)))});
        engine.setDataset(customers);
        ReportDataset goods(QStringLiteral("毛利"), {QStringLiteral("款号"), QStringLiteral("毛利")});
        // Two products with losses, so the profit chart's axis must go below zero.
        const QList<std::pair<const char *, int>> profit = {{"K1001", 5200}, {"K1002", 3100}, {"K1003", -800},
                                                            {"K1004", 1900}, {"K1005", -2300}, {"K1006", 700}};
        for (const auto &[code, money] : profit)
            goods.appendRow({QString::fromLatin1(code), qlonglong(money)});
        engine.setDataset(goods);

        const PreparedReport r = engine.prepare();
        // The whole report fits on one page.
        QCOMPARE(r.pages.size(), 1);
        QList<const PreparedItem *> charts;
        for (const PreparedItem &item : r.pages.first().items) {
            if (item.chart)
                charts << &item;
        }
        QCOMPARE(charts.size(), 3);
        QCOMPARE(charts[0]->chart->data.labels.first(), QStringLiteral("03-01"));
        // Thirty-five customers with top 20 give 20 bars plus 其他, 21 in all.
        QCOMPARE(charts[1]->chart->data.labels.size(), 21);
        QCOMPARE(charts[1]->chart->data.labels.last(), QStringLiteral("其他"));
        QVERIFY(charts[2]->chart->scale.min < 0);
        // Every ranked customer gets a label, slanted to fit.
        const ChartPainter::Geometry g = ChartPainter::layout(charts[1]->rect, *charts[1]->chart, charts[1]->object->font);
        QCOMPARE(g.labelAngle, -45.0);
        // No empty labels: the ranked labels are slanted but none is dropped.
        QCOMPARE(g.labels.count(QString()), 0);

        // The temporary directory is removed at the end. When the output environment variable is
        // set, files go to that directory and remain.
        QTemporaryDir dir;
        const QString out = qEnvironmentVariable("LTSALE_REPORT_OUT", dir.path());
        const QString file = out + QStringLiteral("/图表.pdf");
        QString error;
        QVERIFY2(ReportPainter::writePdf(r, file, &error), qPrintable(error));
        // A PDF of over 1000 bytes shows the pages were written, not only an empty file created.
        QVERIFY(QFileInfo(file).size() > 1000);
        QVERIFY(ReportPainter::pageImage(r.pages.first(), 150).save(out + QStringLiteral("/图表.png")));

        // An empty dataset still prints the frame of the chart, saying so.
        engine.setDataset(ReportDataset(QStringLiteral("客户"), {QStringLiteral("客户名称"), QStringLiteral("金额")}));
        const PreparedReport empty = engine.prepare();
        // The third item on the page is the ranking chart: the title text comes first, then the
        // line chart.
        const PreparedItem &ranking = empty.pages.first().items[2];
        QVERIFY(ranking.chart);
        QVERIFY(ranking.chart->data.isEmpty());
        const QImage image = ReportPainter::pageImage(empty.pages.first(), 150);
        // Millimetres to pixels at the 150 dpi used for this image.
        auto px = [](double mm) { return int(std::lround(mm / 25.4 * 150)); };
        bool inked = false;
        // Looks for any pixel darker than grey 200 inside the chart's box. The empty chart must
        // still draw its frame or notice.
        for (int y = px(ranking.rect.top()); y < px(ranking.rect.bottom()) && !inked; ++y) {
            for (int x = px(ranking.rect.left()); x < px(ranking.rect.right()) && !inked; ++x)
                inked = qGray(image.pixel(x, y)) < 200;
        }
        QVERIFY(inked);
    }
};

// Creates the application object and runs every private slot. The .moc include is needed because a
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestChartData)
#include "tst_chartdata.moc"
