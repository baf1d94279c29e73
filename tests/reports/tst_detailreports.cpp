// The document detail reports of the 报表 menu: which lines each kind lists for a
// period, filters and audit state, on every backend; and the page driven offscreen.
#include "detailreports.h"
#include "pagetesthelpers.h"
#include "reportpainter.h"
#include "reportprinting.h"
#include "reporttemplates.h"
#include "sql.h"
#include "testdb.h"
#include "tfrmbasebillinput.h"
#include "tfrmdetailreport.h"
#include "tfrmreport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QDir>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using DetailReports::FilterField;
using PageTest::Open;

namespace {

const QDate March1(2026, 3, 1), March31(2026, 3, 31);

struct Line
{
    const char *code, *name, *kg, *color, *size;
    int qty;
    int price;
};

// A document of a goods kind with its lines, written straight into its tables.
void goodsBill(Tdm &dm, const QString &header, const QString &code, const QDateTime &when, bool audited,
               const QString &unit, const QString &man, int ck, const QList<Line> &lines)
{
    // Looks up the kind whose header table is the given name. The find_if result is dereferenced
    // as found, so header must be one of the headers listed by DetailReports::kinds().
    const auto &kinds = DetailReports::kinds();
    const DetailReports::Kind &k = *std::find_if(kinds.cbegin(), kinds.cend(), [&](const auto &k) { return k.header == header; });
    // Only kinds that offer the partner filter get UnitCode and TheUnit, with the name built as
    // the code plus 名 (K1 becomes K1名, which salesIssuePage types as "K1)K1名"). Other kinds drop
    // the unit argument, so SPRK bills ignore it. The handler goes into the kind's own handler
    // column.
    const bool trading = k.offers(FilterField::Unit);
    if (trading)
        dm.exec(QStringLiteral("INSERT INTO %1 (BillCode, dDate, IsSH, UnitCode, TheUnit, %2, CKid) VALUES (?, ?, ?, ?, ?, ?, ?)")
                    .arg(header, k.handler),
                {code, when, audited, unit, unit + QStringLiteral("名"), man, ck});
    else
        dm.exec(QStringLiteral("INSERT INTO %1 (BillCode, dDate, IsSH, %2, CKid) VALUES (?, ?, ?, ?, ?)").arg(header, k.handler),
                {code, when, audited, man, ck});
    // sh numbers the lines from 1 in the order given. A bill with an empty list gets only its
    // header row, as XS3 does, and SpMoney is derived per line, e.g. 3 × 20 = 60.
    int sh = 0;
    for (const Line &l : lines)
        dm.exec(QStringLiteral("INSERT INTO %1_2 (BillCode, SH, SpCode, SpName, SpKg, SpColor, SpSize, SpQty, SpPrice, SpMoney) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(header),
                {code, ++sh, QString::fromUtf8(l.code), QString::fromUtf8(l.name), QString::fromUtf8(l.kg),
                 QString::fromUtf8(l.color), QString::fromUtf8(l.size), l.qty, l.price, l.qty * l.price});
}

// Builds a timestamp in 2026, at 10:00 unless told otherwise. Hour 0 on 1 April puts XS4 just past
// the March period.
QDateTime at(int month, int day, int hour = 10) { return QDateTime(QDate(2026, month, day), QTime(hour, 0)); }

// The March sales of the fixture:
//   XS1 audited, K1 张三 warehouse 1: A 衬衫 标准 红 M 2×10, B 裙子 长款 蓝 L 3×20
//   XS2 unaudited, K2 李四 warehouse 2: A 衬衫 标准 蓝 S 1×10
//   XS3 audited without lines
//   XS5 audited on the 31st at 23:00, K2 张三 warehouse 1: B 裙子 短款 蓝 L 4×20
// and outside March XS0 (28 Feb, 23:30) and XS4 (1 Apr), each with a line.
void salesFixture(Tdm &dm)
{
    goodsBill(dm, "SXCH", "XS1", at(3, 2), true, "K1", "张三", 1,
              {{"A", "衬衫", "标准", "红", "M", 2, 10}, {"B", "裙子", "长款", "蓝", "L", 3, 20}});
    goodsBill(dm, "SXCH", "XS2", at(3, 10), false, "K2", "李四", 2, {{"A", "衬衫", "标准", "蓝", "S", 1, 10}});
    goodsBill(dm, "SXCH", "XS3", at(3, 15), true, "K1", "张三", 1, {});
    goodsBill(dm, "SXCH", "XS5", at(3, 31, 23), true, "K2", "张三", 1, {{"B", "裙子", "短款", "蓝", "L", 4, 20}});
    // XS0 sits half an hour before 1 March. Together with XS5 at 23:00 on the 31st, it checks that
    // the period runs from the start of the first day to the end of the last.
    goodsBill(dm, "SXCH", "XS0", QDateTime(QDate(2026, 2, 28), QTime(23, 30)), true, "K1", "张三", 1,
              {{"A", "衬衫", "标准", "红", "M", 7, 10}});
    goodsBill(dm, "SXCH", "XS4", at(4, 1, 0), true, "K1", "张三", 1, {{"A", "衬衫", "标准", "红", "M", 5, 10}});
}

// The rows of a report as "BillCode|SpCode|SpQty", sorted, and the quantity total.
struct Result
{
    QStringList rows;
    Money qty;
};

// Builds the kind's list query for the backend's dialect and runs its full SQL with the bound
// values. Each row becomes a "BillCode|SpCode|quantity" string. qtyField names the summed column:
// FeeMoney for fee kinds, ThisGet for receipts. Kinds without an SpCode column leave the middle
// empty, as in "SR1||500".
Result run(Tdm &dm, const DetailReports::Kind &kind, const DetailReports::Filter &f, const QString &qtyField = "SpQty")
{
    const ListQuery q = DetailReports::listQuery(dm.dialect(), kind, f);
    QSqlQuery rows = dm.exec(ListSql::all(q), q.values());
    Result r;
    while (rows.next()) {
        const Money qty = Money::fromVariant(rows.value(qtyField));
        const QString code = rows.record().indexOf("SpCode") >= 0 ? rows.value("SpCode").toString() : QString();
        r.rows << QStringLiteral("%1|%2|%3").arg(rows.value("BillCode").toString(), code, qty.toString());
        r.qty += qty;
    }
    // Sorting makes the comparison independent of the order the query returns rows in. The
    // expected lists are sorted the same way before comparing.
    r.rows.sort();
    return r;
}

// Keeps the report the print service would preview.
class KeptReport : public ReportPresenter
{
public:
    // Registering in the constructor and clearing in the destructor ties the print service's
    // presenter to this object's scope. A KeptReport must therefore exist before the print click
    // whose preview it captures.
    KeptReport() { setReportPresenter(this); }
    ~KeptReport() override { setReportPresenter(nullptr); }
    // preview keeps the prepared report for the test to inspect instead of showing it, and print
    // does nothing.
    void preview(const ReportEngine &, const PreparedReport &r, const QList<ReportDataset> &, QWidget *) override { report = r; }
    void print(const PreparedReport &) override { }
    PreparedReport report;
};

// A filter over all of March with the given audit state, All by default. Every other filter field
// keeps its default, so nothing else narrows the list.
DetailReports::Filter march(BillState state = BillState::All)
{
    DetailReports::Filter f;
    f.from = March1;
    f.to = March31;
    f.state = state;
    return f;
}

} // namespace

class TstDetailReports : public QObject
{
    Q_OBJECT
private slots:
    // Each global data row is a backend, so every test below runs once per backend.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void everyKindListsEachLineOnce();
    void salesIssueByStateAndFilter_data();
    void salesIssueByStateAndFilter();
    void otherKindsFilters_data();
    void otherKindsFilters();
    void incomeAndExpenseHaveNoStateChoice();
    void salesIssuePage();
    void transferPagePrints();
    void salesPrintoutRunsOverPages();

private:
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

void TstDetailReports::init()
{
    // Each test gets a fresh account set and an empty dialog recorder. LT_REQUIRE_BACKEND gates
    // the test on the set having opened. The recorder collects the warnings the pages raise.
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
}

void TstDetailReports::cleanup()
{
    // Resets in the reverse order of creation, so the recorder goes before the account set.
    m_dialogs.reset();
    m_set.reset();
}

// Every kind's query runs, gives every column its grid shows, lists a document once
// per line and leaves out a document without lines.
void TstDetailReports::everyKindListsEachLineOnce()
{
    // For each kind, D1 gets three lines and D2 none, both audited in March. An audited March
    // query must therefore list D1 exactly three times and leave D2 out.
    Tdm &dm = m_set->dm();
    QCOMPARE(DetailReports::kinds().size(), 12);
    QSet<QString> menus;
    for (const DetailReports::Kind &k : DetailReports::kinds()) {
        menus << k.menuItem;
        const QVariant yes = true;
        dm.exec(QStringLiteral("INSERT INTO %1 (BillCode, dDate, IsSH) VALUES (?, ?, ?)").arg(k.header), {"D1", at(3, 5), yes});
        dm.exec(QStringLiteral("INSERT INTO %1 (BillCode, dDate, IsSH) VALUES (?, ?, ?)").arg(k.header), {"D2", at(3, 6), yes});
        for (int sh = 1; sh <= 3; ++sh)
            dm.exec(QStringLiteral("INSERT INTO %1 (BillCode, SH) VALUES (?, ?)").arg(k.lines), {"D1", sh});
        const ListQuery q = DetailReports::listQuery(dm.dialect(), k, march(BillState::Audited));
        QSqlQuery rows = dm.exec(ListSql::all(q), q.values());
        // Every grid column's field must appear in the result record, so a grid never shows a
        // column the query lacks.
        for (const GridColumn &c : k.columns)
            QVERIFY2(rows.record().indexOf(c.field) >= 0, qPrintable(k.page + " " + c.field));
        QStringList codes;
        while (rows.next())
            codes << rows.value("BillCode").toString();
        QCOMPARE(codes, QStringList({"D1", "D1", "D1"}));
        // The footer sums name columns of the grid.
        for (const QString &title : k.sums.split(QLatin1Char(',')))
            QVERIFY2(std::any_of(k.columns.cbegin(), k.columns.cend(), [&](const GridColumn &c) { return c.caption == title; }),
                     qPrintable(k.page + " " + title));
    }
    // Twelve distinct menu items for twelve kinds means no two kinds share a menu entry.
    QCOMPARE(menus.size(), 12);
}

void TstDetailReports::salesIssueByStateAndFilter_data()
{
    // The state travels as an int and is cast back to BillState in the test.
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("qty");
    const auto row = [](const char *name, BillState s, const char *filter, const char *value, QStringList rows, int qty) {
        QTest::newRow(name) << int(s) << QString::fromLatin1(filter) << QString::fromUtf8(value) << rows << qty;
    };
    // The audited March lines are XS1's two and XS5's one, giving 2 + 3 + 4 = 9. XS3 has no lines,
    // and XS0 and XS4 fall outside March.
    const QStringList audited{"XS1|A|2", "XS1|B|3", "XS5|B|4"};
    row("audited by default, whole days", BillState::Audited, "", "", audited, 9);
    row("unaudited", BillState::NotAudited, "", "", {"XS2|A|1"}, 1);
    // All adds XS2's single line, so 9 + 1 = 10.
    row("all", BillState::All, "", "", audited + QStringList{"XS2|A|1"}, 10);
    // Only XS2 was written with warehouse 2.
    row("warehouse", BillState::All, "stock", "2", {"XS2|A|1"}, 1);
    // Partner K2 covers XS2 and XS5, so 1 + 4 = 5.
    row("partner", BillState::All, "unit", "K2", {"XS2|A|1", "XS5|B|4"}, 5);
    row("handler", BillState::All, "man", "李四", {"XS2|A|1"}, 1);
    // Goods A is in XS1 (2) and XS2 (1), giving 3. XS0 and XS4 also hold A but lie outside the
    // period.
    row("goods code", BillState::All, "code", "A", {"XS1|A|2", "XS2|A|1"}, 3);
    row("goods name", BillState::All, "name", "裙子", {"XS1|B|3", "XS5|B|4"}, 7);
    row("spKg", BillState::All, "kg", "长款", {"XS1|B|3"}, 3);
    // Colour 蓝 matches XS1's B (3), XS2 (1) and XS5 (4), giving 8.
    row("colour", BillState::All, "color", "蓝", {"XS1|B|3", "XS2|A|1", "XS5|B|4"}, 8);
    row("size", BillState::All, "size", "M", {"XS1|A|2"}, 2);
    // The only size S line belongs to unaudited XS2, so the audited list is empty with a total of
    // 0.
    row("audited size", BillState::Audited, "size", "S", {}, 0);
    // The sales kind offers no fee filter, so setting feeName leaves the All result of 10.
    row("fee item not offered", BillState::All, "fee", "房租", audited + QStringList{"XS2|A|1"}, 10);
}

void TstDetailReports::salesIssueByStateAndFilter()
{
    QFETCH(int, state);
    QFETCH(QString, filter);
    QFETCH(QString, value);
    QFETCH(QStringList, rows);
    QFETCH(int, qty);
    rows.sort();
    Tdm &dm = m_set->dm();
    salesFixture(dm);
    DetailReports::Filter f = march(BillState(state));
    // Maps each text filter key to the Filter member it sets. stock is handled apart because
    // stockId is an int, and any other non-empty key must be one of these.
    const QMap<QString, QString *> texts{{"unit", &f.unitCode}, {"man", &f.man}, {"code", &f.spCode}, {"name", &f.spName},
                                         {"kg", &f.spKg}, {"color", &f.spColor}, {"size", &f.spSize}, {"fee", &f.feeName}};
    if (filter == "stock")
        f.stockId = value.toInt();
    else if (!filter.isEmpty())
        *texts.value(filter) = value;
    // The list is looked up by menu item and the footer by page name. Both must reach the sales
    // kind for the two totals to agree.
    const Result r = run(dm, DetailReports::kind("mmSXCHDetail"), f);
    QCOMPARE(r.rows, rows);
    QCOMPARE(r.qty, Money(qty));
    // The footer sums the same lines.
    const ListQuery q = DetailReports::listQuery(dm.dialect(), DetailReports::kind("TfrmSXCHDetail"), f);
    // Sums SpQty and SpMoney over the same query as the list, and only SpQty is compared here.
    const auto sums = ListSql::footerSums(dm.db(), q, {"SpQty", "SpMoney"});
    QCOMPARE(sums.value("SpQty"), Money(qty));
}

// The filters that only some kinds offer, and those a kind leaves out.
void TstDetailReports::otherKindsFilters_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("purchase by supplier") << "TfrmCKJHDetail" << "unit" << "S1" << QStringList{"JH1|A|6"};
    QTest::newRow("purchase by warehouse") << "TfrmCKJHDetail" << "stock" << "2" << QStringList{"JH2|B|8"};
    QTest::newRow("other receipt by handler") << "TfrmSpRKDetail" << "man" << "王五" << QStringList{"RK1|A|5"};
    // The other-receipt kind offers no partner filter, so S1 leaves both receipts listed.
    QTest::newRow("other receipt ignores a partner") << "TfrmSpRKDetail" << "unit" << "S1" << QStringList{"RK1|A|5", "RK2|B|2"};
    QTest::newRow("transfer by goods code") << "TfrmCKDBDetail" << "code" << "B" << QStringList{"DB1|B|4"};
    // The transfer kind offers no warehouse filter, so stock 2 keeps both of DB1's lines.
    QTest::newRow("transfer has no warehouse filter") << "TfrmCKDBDetail" << "stock" << "2" << QStringList{"DB1|A|1", "DB1|B|4"};
    QTest::newRow("transfer by spKg") << "TfrmCKDBDetail" << "kg" << "标准" << QStringList{"DB1|A|1"};
    // Income lines have no goods code, so the middle part is empty and 500 is the FeeMoney.
    QTest::newRow("income by fee item") << "TfrmSRDJDetail" << "fee" << "房租" << QStringList{"SR1||500"};
    QTest::newRow("income by handler") << "TfrmSRDJDetail" << "man" << "李四" << QStringList{"SR2||30"};
    // Receipts sum ThisGet, which is 70 for K2's document.
    QTest::newRow("receipt by partner") << "TfrmSXSKDetail" << "unit" << "K2" << QStringList{"SK2||70"};
}

void TstDetailReports::otherKindsFilters()
{
    QFETCH(QString, page);
    QFETCH(QString, filter);
    QFETCH(QString, value);
    QFETCH(QStringList, rows);
    Tdm &dm = m_set->dm();
    const QVariant yes = true;
    // Audited March documents for each kind under test. The two purchases differ in supplier and
    // warehouse, the two other receipts in handler and warehouse.
    goodsBill(dm, "CKJH", "JH1", at(3, 3), true, "S1", "张三", 1, {{"A", "衬衫", "标准", "红", "M", 6, 10}});
    goodsBill(dm, "CKJH", "JH2", at(3, 4), true, "S2", "张三", 2, {{"B", "裙子", "长款", "蓝", "L", 8, 20}});
    goodsBill(dm, "SPRK", "RK1", at(3, 3), true, "", "王五", 1, {{"A", "衬衫", "标准", "红", "M", 5, 10}});
    goodsBill(dm, "SPRK", "RK2", at(3, 4), true, "", "张三", 2, {{"B", "裙子", "长款", "蓝", "L", 2, 20}});
    // The transfer header is written directly with out and in warehouses, columns goodsBill does
    // not fill.
    dm.exec("INSERT INTO CKDB (BillCode, dDate, IsSH, DBMan, OutCK, InCK, OutCKName, InCKName) VALUES (?, ?, ?, ?, 1, 2, ?, ?)",
            {"DB1", at(3, 8), yes, "张三", "总仓", "分仓"});
    dm.exec("INSERT INTO CKDB_2 (BillCode, SH, SpCode, SpName, SpKg, SpQty) VALUES ('DB1', 1, 'A', '衬衫', '标准', 1)");
    dm.exec("INSERT INTO CKDB_2 (BillCode, SH, SpCode, SpName, SpKg, SpQty) VALUES ('DB1', 2, 'B', '裙子', '长款', 4)");
    // Two income documents, each with one fee line and its amount in FeeMoney.
    for (const auto &[code, man, fee, money] : {std::tuple{"SR1", "张三", "房租", 500}, std::tuple{"SR2", "李四", "运费", 30}}) {
        dm.exec("INSERT INTO SRDJ (BillCode, dDate, IsSH, SRMan) VALUES (?, ?, ?, ?)", {code, at(3, 9), yes, man});
        dm.exec("INSERT INTO SRDJ_2 (BillCode, SH, FeeName, FeeMoney) VALUES (?, 1, ?, ?)", {code, fee, money});
    }
    // Two receipt documents for partners K1 and K2, with the amount in ThisGet.
    for (const auto &[code, unit, money] : {std::tuple{"SK1", "K1", 40}, std::tuple{"SK2", "K2", 70}}) {
        dm.exec("INSERT INTO SXSK (BillCode, dDate, IsSH, UnitCode, SKMan) VALUES (?, ?, ?, ?, '张三')", {code, at(3, 9), yes, unit});
        dm.exec("INSERT INTO SXSK_2 (BillCode, SH, ThisGet) VALUES (?, 1, ?)", {code, money});
    }

    DetailReports::Filter f = march(BillState::Audited);
    if (filter == "unit")
        f.unitCode = value;
    else if (filter == "stock")
        f.stockId = value.toInt();
    else if (filter == "man")
        f.man = value;
    else if (filter == "code")
        f.spCode = value;
    else if (filter == "kg")
        f.spKg = value;
    else if (filter == "fee")
        f.feeName = value;
    const DetailReports::Kind &kind = DetailReports::kind(page);
    // Picks the summed column by what the kind offers. Kinds with the fee filter use FeeMoney,
    // kinds with a goods code use SpQty, and the rest (the receipts) use ThisGet.
    const QString qty = kind.offers(FilterField::Fee) ? "FeeMoney" : kind.offers(FilterField::SpCode) ? "SpQty" : "ThisGet";
    QCOMPARE(run(dm, kind, f, qty).rows, rows);
}

void TstDetailReports::incomeAndExpenseHaveNoStateChoice()
{
    Tdm &dm = m_set->dm();
    // F1 is audited and F2 unaudited, while F3 never sets IsSH. Each of the three gets one fee
    // line of 10.
    for (const char *header : {"SRDJ", "ZCDJ"}) {
        const QString h = QString::fromLatin1(header);
        dm.exec(QStringLiteral("INSERT INTO %1 (BillCode, dDate, IsSH) VALUES ('F1', ?, ?)").arg(h), {at(3, 2), true});
        dm.exec(QStringLiteral("INSERT INTO %1 (BillCode, dDate, IsSH) VALUES ('F2', ?, ?)").arg(h), {at(3, 3), false});
        dm.exec(QStringLiteral("INSERT INTO %1 (BillCode, dDate) VALUES ('F3', ?)").arg(h), {at(3, 4)});
        for (const char *code : {"F1", "F2", "F3"})
            dm.exec(QStringLiteral("INSERT INTO %1_2 (BillCode, SH, FeeName, FeeMoney) VALUES (?, 1, '房租', 10)").arg(h), {QString::fromLatin1(code)});
    }
    for (const char *page : {"TfrmSRDJDetail", "TfrmZCDJDetail"}) {
        const DetailReports::Kind &k = DetailReports::kind(QString::fromLatin1(page));
        QVERIFY(!k.stateChoice);
        // With no state choice, every state must list all three documents, including F3 with IsSH
        // unset.
        for (BillState s : {BillState::Audited, BillState::NotAudited, BillState::All})
            QCOMPARE(run(dm, k, march(s), "FeeMoney").rows, QStringList({"F1||10", "F2||10", "F3||10"}));
    }
}

// The sales issue page: runs on creation, the state choice and the filters rerun
// it, 查看 opens the document read-only, an empty list says so.
void TstDetailReports::salesIssuePage()
{
    Tdm &dm = m_set->dm();
    salesFixture(dm);
    // Adds a warehouse for the drop-down. The entry starting with "2)" chosen below must match
    // only XS2, the one document written with warehouse 2.
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES ('分仓')");
    Open<TfrmDetailReport> page(dm, DetailReports::kind("mmSXCHDetail"));
    page.show();
    QCOMPARE(page->objectName(), QStringLiteral("frmSXCHDetail"));
    QCOMPARE(page->windowTitle(), QStringLiteral("销售出库明细报表"));
    QCOMPARE(page->rightsKey(), QStringLiteral("mmSXCHDetail"));
    QVERIFY(page->grid()->isOpen()); // this month: the fixture's March is not in it
    // The page opens on a whole month, from the 1st to the day before the next month's 1st.
    QCOMPARE(page->dDate1->date().day(), 1);
    QCOMPARE(page->dDate2->date(), page->dDate1->date().addMonths(1).addDays(-1));

    page->dDate1->setDate(March1);
    page->dDate2->setDate(March31);
    // The default audited state over March gives XS1 twice and XS5. That is 3 rows, 2 + 3 + 4 = 9
    // pieces and 20 + 60 + 80 = 160 money.
    page->btnCount->click();
    QCOMPARE(PageTest::column(page->grid(), "BillCode").size(), 3);
    QCOMPARE(page->grid()->listModel()->sum("SpQty"), Money(9));
    QCOMPARE(page->grid()->listModel()->sum("SpMoney"), Money(160));
    // Clicking a state button reruns the list without btnCount. All adds XS2 for 4 rows, and
    // NotAudited leaves only XS2.
    page->rbAll->click();
    QCOMPARE(PageTest::column(page->grid(), "BillCode").size(), 4);
    page->rbNotAudited->click();
    QCOMPARE(PageTest::column(page->grid(), "BillCode"), QStringList({"XS2"}));
    // Returning to All makes the filter checks below start from four rows.
    page->rbAll->click();

    // A drop-down follows its box; ticked but empty it changes nothing.
    QCheckBox *stock = page->check(FilterField::Stock);
    QComboBox *stocks = page->combo(FilterField::Stock);
    // The warehouse drop-down stays disabled until its box is ticked. Ticked with no selection
    // (index -1), it keeps all four rows.
    QVERIFY(!stocks->isEnabled());
    stock->setChecked(true);
    QVERIFY(stocks->isEnabled());
    QCOMPARE(stocks->currentIndex(), -1);
    page->btnCount->click();
    QCOMPARE(PageTest::column(page->grid(), "BillCode").size(), 4);
    stocks->setCurrentIndex(stocks->findText("2)", Qt::MatchStartsWith));
    page->btnCount->click();
    QCOMPARE(PageTest::column(page->grid(), "BillCode"), QStringList({"XS2"}));
    // A partner typed as the picker gives it, "code)name".
    stock->setChecked(false);
    page->check(FilterField::Unit)->setChecked(true);
    page->combo(FilterField::Unit)->setCurrentText("K1)K1名");
    page->btnCount->click();
    QCOMPARE(PageTest::column(page->grid(), "BillCode"), QStringList({"XS1", "XS1"}));
    // The sales kind offers no fee filter, so the page has no check box for it.
    QVERIFY(!page->check(FilterField::Fee));
    screenshot(page.get(), "sxchdetail");

    // 查看 opens the current row's document in view mode.
    QString opened;
    // mode starts as otAdd so the comparison proves the opened dialog set view mode. The callback
    // runs when the document input opens modally.
    TOpType mode = TOpType::otAdd;
    whenModal<TfrmBaseBillInput>([&](TfrmBaseBillInput *e) {
        opened = e->bill().header.billCode;
        mode = e->mode();
    });
    page->btnView->click();
    QCOMPARE(opened, QStringLiteral("XS1"));
    QCOMPARE(mode, TOpType::otView);

    // An empty list: 查看 and 打印 say so.
    m_dialogs->clear();
    page->dDate1->setDate(QDate(2020, 1, 1));
    page->dDate2->setDate(QDate(2020, 1, 31));
    page->btnCount->click();
    QVERIFY(page->grid()->isEmpty());
    page->btnView->click();
    page->btnPrint->click();
    // Each recorded dialog reads as "title|message", in the order raised.
    QCOMPARE(PageTest::texts(*m_dialogs), QStringList({"系统警告|当前没有销售出货明细报表。", "系统警告|没有数据可打印。"}));
}

// The transfer detail has no warehouse filter and no partner; its print reaches the
// delivered template with the rows and the period.
void TstDetailReports::transferPagePrints()
{
    Tdm &dm = m_set->dm();
    // Installs the delivered templates into the settings so printing finds the transfer template.
    ReportTemplates::installMissing(m_set->settings());
    // Dating DB1 today puts it inside the page's default current-month period, so the page lists
    // it without changing dates.
    const QDate today = QDate::currentDate();
    dm.exec("INSERT INTO CKDB (BillCode, dDate, IsSH, DBMan, OutCKName, InCKName) VALUES ('DB1', ?, ?, '张三', '总仓', '分仓')",
            {today.startOfDay(), true});
    dm.exec("INSERT INTO CKDB_2 (BillCode, SH, SpCode, SpName, SpQty, SpPrice, SpMoney) VALUES ('DB1', 1, 'A', '衬衫', 3, 10, 30)");
    Open<TfrmDetailReport> page(dm, DetailReports::kind("mmCKDBDetail"));
    page.show();
    QCOMPARE(page->windowTitle(), QStringLiteral("仓库调拨明细报表"));
    // The transfer kind shows neither a warehouse nor a partner check box.
    QVERIFY(!page->check(FilterField::Stock) && !page->check(FilterField::Unit));
    QCOMPARE(page->check(FilterField::SpCode)->text(), QStringLiteral("商品编码"));
    QVERIFY(page->rbAudited->isChecked());
    QCOMPARE(PageTest::column(page->grid(), "BillCode"), QStringList({"DB1"}));
    // Must exist before the print click so the preview lands in kept.report.
    KeptReport kept;
    // Confirms the print dialog as soon as it opens modally, letting the preview reach KeptReport.
    whenModal<TfrmReport>([](TfrmReport *report) { report->btnOKClick(); });
    page->btnPrint->click();
    const QString text = kept.report.plainText();
    // On failure, the message shows the start of the text and any recorded dialogs.
    QVERIFY2(text.contains("仓库调拨明细报表"), qPrintable(text.left(300) + m_dialogs->texts().join("|")));
    QVERIFY(text.contains(page->dDate1->date().toString("yyyy-MM-dd")));
    // DB1's single line must print exactly once.
    QCOMPARE(text.count("衬衫"), 1);
    QVERIFY(text.contains("总仓") && text.contains("分仓"));
    // When LTSALE_REPORT_OUT is set, the prepared report is also written there as PNG images.
    const QString out = qEnvironmentVariable("LTSALE_REPORT_OUT");
    if (!out.isEmpty())
        QVERIFY(ReportPainter::writeImages(kept.report, out + "/调拨明细.png", "PNG", 100));
}

// A long sales detail: the column header on every page, the period and the company
// on top, the totals once at the end. With LTSALE_REPORT_OUT set the pages are kept
// there as PNG.
void TstDetailReports::salesPrintoutRunsOverPages()
{
    Tdm &dm = m_set->dm();
    ReportTemplates::installMissing(m_set->settings());
    m_set->settings().companyName = QStringLiteral("翎拓服饰旗舰店");
    // Thirty lines with quantities cycling 1, 2, 3 give 10 + 20 + 30 = 60 pieces per bill. Three
    // bills make 180 pieces, and 180 × 88 = 15840.
    QList<Line> lines;
    for (int i = 0; i < 30; ++i)
        lines << Line{"LT2403-BK", "春季长袖条纹衬衫（男款）", "标准", "黑", i % 2 ? "XL" : "M", 1 + i % 3, 88};
    for (int b = 1; b <= 3; ++b)
        goodsBill(dm, "SXCH", QStringLiteral("XS.2026030%1-0000%1").arg(b), at(3, b), true, "K1", "张三", 1, lines);
    Open<TfrmDetailReport> page(dm, DetailReports::kind("mmSXCHDetail"));
    page.show();
    page->dDate1->setDate(March1);
    page->dDate2->setDate(March31);
    page->btnCount->click();
    const Money qty = page->grid()->listModel()->sum("SpQty");
    QCOMPARE(qty, Money(3 * (10 * 1 + 10 * 2 + 10 * 3)));
    KeptReport kept;
    whenModal<TfrmReport>([](TfrmReport *report) { report->btnOKClick(); });
    page->btnPrint->click();
    const PreparedReport &r = kept.report;
    // Ninety rows must run past one page. On failure, the message shows the recorded dialogs.
    QVERIFY2(r.pages.size() >= 2, qPrintable(m_dialogs->texts().join("|")));
    // plainText separates pages with form feeds. Empty pieces are dropped, and whitespace-only
    // pages are skipped in the loop.
    const QStringList pages = r.plainText().split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (const QString &text : pages) {
        if (text.trimmed().isEmpty())
            continue;
        // Each page with content must repeat the column header, the period line and the company
        // name.
        QVERIFY(text.contains("单据编号") && text.contains("销售金额"));
        QVERIFY(text.contains("统计期间：2026-03-01 至 2026-03-31"));
        QVERIFY(text.contains("翎拓服饰旗舰店"));
    }
    // The totals label appears once in the whole report, not on each page.
    QCOMPARE(r.plainText().count("合  计"), 1);
    QVERIFY(r.plainText().contains(qty.toString()));
    QVERIFY(r.plainText().contains("15840")); // 180 pieces at 88
    // Writes into a temporary directory when LTSALE_REPORT_OUT is unset, removed when tmp leaves
    // scope. mkpath makes sure the target exists, and error receives the reason if writing fails.
    QTemporaryDir tmp;
    QString out = qEnvironmentVariable("LTSALE_REPORT_OUT");
    if (out.isEmpty())
        out = tmp.path();
    QDir().mkpath(out);
    QString error;
    QVERIFY2(ReportPainter::writeImages(r, out + "/销售出货明细.png", "PNG", 100, &error), qPrintable(error));
}

// QTEST_MAIN supplies main, running the class with its global backend rows.
QTEST_MAIN(TstDetailReports)
#include "tst_detailreports.moc"
