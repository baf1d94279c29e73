// The document statistics (采购入库单统计报表 and its siblings) on a small shop whose
// totals are worked out by hand, on SQLite and PostgreSQL: the query of every kind
// and grouping, its print layout, and one page driven offscreen.
#include "countreports.h"
#include "listmodel.h"
#include "money.h"
#include "pagetesthelpers.h"
#include "pageregistry.h"
#include "reportbinding.h"
#include "reportfixtures.h"
#include "reportlayout.h"
#include "reportpainter.h"
#include "reportpages.h"
#include "reportprinting.h"
#include "reporttemplate.h"
#include "reporttemplates.h"
#include "resources.h"
#include "sql.h"
#include "testdb.h"
#include "tfrmcountreport.h"
#include "tfrmreport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QRadioButton>
#include <QSqlRecord>
#include <QToolButton>

using PageTest::Open;

namespace {

// The period every statistic covers, inclusive at both ends. fillShop places bills just before
// From and just after To.
const QDate From(2026, 11, 1);
const QDate To(2026, 11, 30);

// One goods line of a document. A null text field is stored as NULL.
struct Line
{
    const char *code, *name, *kg, *unit, *color, *size;
    double qty, money;
};

// A goods document: header a, lines b. A null partner code leaves the warehouse
// bills' headers without one (they have no partner columns).
void goodsBill(Tdm &dm, const char *table, const char *man, const QString &code, const QDateTime &when,
               const char *unitCode, const char *unit, const char *handler, const QVariant &audited,
               const QList<Line> &lines)
{
    // Every goods table has a header table and a lines table named with the suffix _2. `man` is
    // the handler column, which differs per table.
    const QString t = QString::fromLatin1(table);
    // Only documents with a partner write UnitCode and TheUnit. Warehouse bills pass a null
    // unitCode and leave those columns out.
    if (unitCode)
        dm.exec(QStringLiteral("INSERT INTO %1 (BillCode, dDate, UnitCode, TheUnit, %2, IsSH) VALUES (?,?,?,?,?,?)")
                    .arg(t, QLatin1String(man)),
                {code, when, QString::fromUtf8(unitCode), QString::fromUtf8(unit), QString::fromUtf8(handler), audited});
    else
        dm.exec(QStringLiteral("INSERT INTO %1 (BillCode, dDate, %2, IsSH) VALUES (?,?,?,?)").arg(t, QLatin1String(man)),
                {code, when, QString::fromUtf8(handler), audited});
    // Line numbers start at 1 within each bill.
    int sh = 0;
    for (const Line &l : lines) {
        // A null char pointer becomes a null QVariant, so B02's missing 规格型号 is stored as NULL and
        // later reads as an empty cell.
        const auto text = [](const char *s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        dm.exec(QStringLiteral("INSERT INTO %1_2 (BillCode, SH, SpCode, SpName, SpKg, SpDw, SpColor, SpSize, SpQty, SpMoney) "
                               "VALUES (?,?,?,?,?,?,?,?,?,?)")
                    .arg(t),
                {code, ++sh, text(l.code), text(l.name), text(l.kg), text(l.unit), text(l.color), text(l.size), l.qty,
                 Money::fromDouble(l.money).toSql()});
    }
}

// A money document such as a receipt or payment. Each amount is one line in ThisGet, pointing at a
// generated business bill code XS.1, XS.2, and so on.
void moneyBill(Tdm &dm, const char *table, const char *man, const QString &code, const QDateTime &when,
               const char *unitCode, const char *unit, const char *handler, bool audited, const QList<double> &amounts)
{
    const QString t = QString::fromLatin1(table);
    // Money bills always have a partner and a true or false audit state.
    dm.exec(QStringLiteral("INSERT INTO %1 (BillCode, dDate, UnitCode, TheUnit, %2, IsSH) VALUES (?,?,?,?,?,?)")
                .arg(t, QLatin1String(man)),
            {code, when, QString::fromUtf8(unitCode), QString::fromUtf8(unit), QString::fromUtf8(handler), audited});
    int sh = 0;
    for (double a : amounts)
        dm.exec(QStringLiteral("INSERT INTO %1_2 (BillCode, SH, BusBillCode, ThisGet) VALUES (?,?,?,?)").arg(t),
                {code, ++sh, QStringLiteral("XS.%1").arg(sh), Money::fromDouble(a).toSql()});
}

// A time within the year of the test period.
QDateTime at(int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

// Template for the M shirt line with zero figures. shirtM copies it and fills in quantity and
// money.
const Line ShirtM{"A01", "衬衫", "标准", "件", "红", "M", 0, 0};

Line shirtM(double qty, double money)
{
    Line l = ShirtM;
    l.qty = qty;
    l.money = money;
    return l;
}

// The shop of November 2026, with bills just outside the month on both sides.
void fillShop(Tdm &dm)
{
    // Purchase receipts: supplier S01 renamed itself from 甲供应商 to 甲服饰 during the month.
    goodsBill(dm, "CKJH", "JhMan", "JH1", at(11, 3, 9), "S01", "甲供应商", "张三", true,
              {shirtM(10, 500), {"A01", "衬衫", "标准", "件", "红", "L", 5, 250}});
    // A bill late in the evening of a day inside the month counts like any other.
    goodsBill(dm, "CKJH", "JhMan", "JH2", at(11, 10, 23, 30), "S01", "甲服饰", "李四", true,
              {shirtM(2, 100), {"B02", "裤子", nullptr, "条", "黑", "30", 4, 320}});
    // Unaudited and stamped 18:00 on the last day: it counts, so the upper bound covers the whole
    // of To's day.
    goodsBill(dm, "CKJH", "JhMan", "JH3", at(11, 30, 18), "S02", "乙供应商", "张三", false,
              {{"B02", "裤子", nullptr, "条", "黑", "30", 1, 80}});
    // An old bill without a state counts as unaudited.
    goodsBill(dm, "CKJH", "JhMan", "JH6", at(11, 12), "S02", "乙供应商", "王五", QVariant(),
              {{"C03", "外套", "加厚", "件", "灰", "XL", 2, 600}});
    // The first day of the next month, outside the period. Its 100 shirts must not appear.
    goodsBill(dm, "CKJH", "JhMan", "JH4", at(12, 1), "S02", "乙供应商", "张三", true, {shirtM(100, 5000)});
    // One minute before the period starts, so it is excluded.
    goodsBill(dm, "CKJH", "JhMan", "JH5", at(10, 31, 23, 59), "S01", "甲供应商", "张三", true, {shirtM(7, 350)});

    // One purchase return, audited, by the second handler.
    goodsBill(dm, "CKTH", "ThMan", "TH1", at(11, 18), "S02", "乙供应商", "李四", true,
              {{"B02", "裤子", nullptr, "条", "黑", "30", 1, 80}});
    goodsBill(dm, "SXCH", "SXMan", "XS1", at(11, 2), "C01", "客户甲", "王五", true,
              {shirtM(3, 360), {"B02", "裤子", nullptr, "条", "黑", "30", 1, 150}});
    // A fractional quantity of 1.5, kept exactly through the sums.
    goodsBill(dm, "SXCH", "SXMan", "XS2", at(11, 15), "C02", "客户乙", "赵六", true, {shirtM(1.5, 180)});
    // Unaudited, so it appears only under NotAudited and All.
    goodsBill(dm, "SXCH", "SXMan", "XS3", at(11, 16), "C02", "客户乙", "赵六", false, {shirtM(1, 120)});
    goodsBill(dm, "SXTH", "SXMan", "ST1", at(11, 20), "C01", "客户甲", "王五", true, {shirtM(1, 120)});
    // Warehouse receipt with no partner.
    goodsBill(dm, "SPRK", "RKMan", "RK1", at(11, 1), nullptr, nullptr, "张三", true, {shirtM(20, 1000)});
    // The last minute of the last day, still inside the period.
    goodsBill(dm, "SPCK", "CKMan", "CK1", at(11, 30, 23, 59), nullptr, nullptr, "李四", true,
              {{"B02", "裤子", nullptr, "条", "黑", "30", 2, 160}});

    // Two lines of 300 and 200 make one receipt of 500.
    moneyBill(dm, "SXSK", "SKMan", "SK1", at(11, 5), "C01", "客户甲", "王五", true, {300, 200});
    moneyBill(dm, "SXSK", "SKMan", "SK2", at(11, 20), "C02", "客户乙", "王五", true, {150});
    moneyBill(dm, "SXSK", "SKMan", "SK3", at(11, 21), "C01", "客户甲", "赵六", false, {50});
    // The only payment, under the supplier's new name.
    moneyBill(dm, "JHFK", "FKMan", "FK1", at(11, 8), "S01", "甲服饰", "张三", true, {1000});
}

// Looks up a kind by menu item and ends the run if it is missing, so callers can use a reference.
const CountReports::Kind &kindOf(const QString &menuItem)
{
    const CountReports::Kind *k = CountReports::byMenuItem(menuItem);
    if (!k)
        qFatal("no kind %s", qPrintable(menuItem));
    return *k;
}

// Each row as "value|value|...", figures as exact decimals; sorted, since text
// order may differ between the backends' collations.
QStringList rowsOf(const ReportDataset &rows)
{
    // Numbers are printed through Money, so 420 and 1.5 read the same whatever numeric type each
    // backend returns.
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.columns().size(); ++c) {
            const QVariant v = rows.value(r, c);
            cells << (isNumberValue(v) ? Money::fromVariant(v).toString() : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    // Sorting makes the comparison independent of row order.
    out.sort();
    return out;
}

// Builds the count query for a kind, grouping, state and period, runs it with its bound values and
// wraps the rows under the detail dataset name that printing also uses.
ReportDataset run(Tdm &dm, const CountReports::Kind &kind, int grouping, BillState state, const QDate &from = From,
                  const QDate &to = To)
{
    const ListQuery q = CountReports::query(dm.dialect(), kind, grouping, from, to, state);
    QSqlQuery rows = dm.exec(ListSql::all(q), q.values());
    return ReportDataset::fromQuery(ReportBinding::DetailName, rows);
}

} // namespace

class TstCountReports : public QObject
{
    Q_OBJECT
private slots:
    // Adds one row per database backend, so every test runs on each of them.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void kindsTable();
    void totals_data();
    void totals();
    void everyGroupingTotalsTheSame();
    void printLayoutOfEveryGrouping();
    void pageRegroupsAndPrints();
    void pageShowsItsErrorText();

private:
    // A fresh account set per test, created in init and removed in cleanup.
    std::unique_ptr<TestAccountSet> m_set;
    // Records message boxes instead of showing them, so tests can read what the user would have
    // seen.
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

// Builds a new account set for each test: company settings, then the report templates, then the
// November shop.
void TstCountReports::init()
{
    m_set = std::make_unique<TestAccountSet>();
    // Checks that the backend opened before anything uses it.
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
    Fixtures::company(m_set->settings());
    // Installs the report layouts that printLayoutOfEveryGrouping and the print button load from
    // the settings.
    ReportTemplates::installMissing(m_set->settings());
    fillShop(m_set->dm());
}

// Removes the dialog recorder before the account set, the reverse of creation.
void TstCountReports::cleanup()
{
    m_dialogs.reset();
    m_set.reset();
}

// The eight pages under their menu items, each with its own print kind.
void TstCountReports::kindsTable()
{
    const QList<CountReports::Kind> &kinds = CountReports::kinds();
    QCOMPARE(kinds.size(), 8);
    QStringList pages, items;
    QSet<int> types;
    for (const CountReports::Kind &k : kinds) {
        pages << k.pageName;
        items << k.menuItem;
        types << int(k.billType);
        QVERIFY(!k.groupings.isEmpty());
        // The last grouping is by handler for kinds with one total column, the money documents,
        // and by goods otherwise.
        QCOMPARE(k.groupings.last().caption, k.totals.size() == 1 ? QStringLiteral("按经手人统计") : QStringLiteral("按商品统计"));
        // byPageName returns the same table entry as iteration does, not a copy.
        QCOMPARE(CountReports::byPageName(k.pageName), &k);
    }
    QCOMPARE(pages, QStringList({"TfrmCKJHCount", "TfrmCKTHCount", "TfrmSXCHCount", "TfrmSXTHCount", "TfrmSPRKCount",
                                 "TfrmSPCKCount", "TfrmSXSKCount", "TfrmJHFKCount"}));
    QCOMPARE(items, QStringList({"mmCKJHCount", "mmCKTHCount", "mmSXCHCount", "mmSXTHCount", "mmSPRKCount",
                                 "mmSPCKCount", "mmSKDJCount", "mmFKDJCount"}));
    // Each kind prints as its own bill type.
    QCOMPARE(types.size(), 8);
    QCOMPARE(kindOf("mmSXCHCount").groupings[0].caption, QStringLiteral("按销售客户统计"));
    // Other receipts have no partner, so there are only two groupings.
    QCOMPARE(kindOf("mmSPRKCount").groupings.size(), 2);
    // Customer receipts have two groupings, so asking for grouping 2 throws.
    QVERIFY_THROWS_EXCEPTION(LtError, CountReports::query(m_set->dm().dialect(), kindOf("mmSKDJCount"), 2, From, To,
                                                          BillState::All));
}

void TstCountReports::totals_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<int>("grouping");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rows");
    // Bill states as ints, to fit the data table.
    const int audited = int(BillState::Audited), open = int(BillState::NotAudited), all = int(BillState::All);
    const QStringList supplier{"供应商编码", "供应商名称", "采购总数量", "采购总金额"};
    const QStringList handler{"经手人", "采购总数量", "采购总金额"};
    const QStringList goods{"款式款号", "商品名称", "规格型号", "单位", "尺码", "颜色", "采购总数量", "采购总金额"};

    // The renamed supplier keeps a row per name; bills of the evening of the 10th and
    // of the 30th count, those of 31 October and 1 December do not.
    QTest::newRow("receipts by supplier, audited") << "mmCKJHCount" << 0 << audited << supplier
        << QStringList{"S01|甲服饰|6|420", "S01|甲供应商|15|750"};
    // Unaudited: JH3 (1, 80) plus JH6, which has no state (2, 600), gives 3 and 680.
    QTest::newRow("receipts by supplier, unaudited (a missing state too)") << "mmCKJHCount" << 0 << open << supplier
        << QStringList{"S02|乙供应商|3|680"};
    QTest::newRow("receipts by supplier, all") << "mmCKJHCount" << 0 << all << supplier
        << QStringList{"S01|甲服饰|6|420", "S01|甲供应商|15|750", "S02|乙供应商|3|680"};
    // JH1's handler has 10 + 5 = 15 and 750. JH2's has 2 + 4 = 6 and 420.
    QTest::newRow("receipts by handler, audited") << "mmCKJHCount" << 1 << audited << handler
        << QStringList{"张三|15|750", "李四|6|420"};
    // All states add JH3's 1 and 80 to JH1's handler (16, 830), and JH6 brings a third handler (2,
    // 600).
    QTest::newRow("receipts by handler, all") << "mmCKJHCount" << 1 << all << handler
        << QStringList{"张三|16|830", "李四|6|420", "王五|2|600"};
    // The M shirt collects JH1's 10 and JH2's 2, making 12 for 600. B02 has no 规格型号, so that cell
    // is empty.
    QTest::newRow("receipts by goods, audited") << "mmCKJHCount" << 2 << audited << goods
        << QStringList{"A01|衬衫|标准|件|L|红|5|250", "A01|衬衫|标准|件|M|红|12|600", "B02|裤子||条|30|黑|4|320"};
    // All states add JH3 to B02 (4 + 1 = 5, 320 + 80 = 400) and bring JH6's coat.
    QTest::newRow("receipts by goods, all") << "mmCKJHCount" << 2 << all << goods
        << QStringList{"A01|衬衫|标准|件|L|红|5|250", "A01|衬衫|标准|件|M|红|12|600", "B02|裤子||条|30|黑|5|400",
                       "C03|外套|加厚|件|XL|灰|2|600"};

    QTest::newRow("purchase returns by supplier") << "mmCKTHCount" << 0 << audited
        << QStringList{"供应商编码", "供应商名称", "退货总数量", "退货总金额"} << QStringList{"S02|乙供应商|1|80"};
    // C01 is XS1: 3 + 1 = 4 for 360 + 150 = 510. C02 counts only the audited XS2: 1.5 for 180.
    QTest::newRow("sales by customer") << "mmSXCHCount" << 0 << audited
        << QStringList{"客户编码", "客户名称", "销售总数量", "销售总金额"}
        << QStringList{"C01|客户甲|4|510", "C02|客户乙|1.5|180"};
    // All states add the unaudited XS3 to XS2's handler: 1.5 + 1 = 2.5 for 300.
    QTest::newRow("sales by handler, all") << "mmSXCHCount" << 1 << all
        << QStringList{"经手人", "销售总数量", "销售总金额"} << QStringList{"王五|4|510", "赵六|2.5|300"};
    QTest::newRow("sales by goods") << "mmSXCHCount" << 2 << audited
        << QStringList{"款式款号", "商品名称", "规格型号", "单位", "尺码", "颜色", "销售总数量", "销售总金额"}
        << QStringList{"A01|衬衫|标准|件|M|红|4.5|540", "B02|裤子||条|30|黑|1|150"};
    QTest::newRow("sales returns by customer") << "mmSXTHCount" << 0 << audited
        << QStringList{"客户编码", "客户名称", "退货总数量", "退货总金额"} << QStringList{"C01|客户甲|1|120"};
    QTest::newRow("other receipts by handler") << "mmSPRKCount" << 0 << audited
        << QStringList{"经手人", "入库总数量", "入库总金额"} << QStringList{"张三|20|1000"};
    // Other issues have groupings by handler (0) and goods (1). Their first column is named 款式款号码.
    QTest::newRow("other issues by goods") << "mmSPCKCount" << 1 << audited
        << QStringList{"款式款号码", "商品名称", "规格型号", "单位", "尺码", "颜色", "出库总数量", "出库总金额"}
        << QStringList{"B02|裤子||条|30|黑|2|160"};
    // SK1's two lines give 500 to C01, and SK2 gives 150 to C02. SK3 is unaudited.
    QTest::newRow("receipts from customers by customer") << "mmSKDJCount" << 0 << audited
        << QStringList{"客户编码", "客户名称", "收款总额"} << QStringList{"C01|客户甲|500", "C02|客户乙|150"};
    // All states: SK1 and SK2 share a handler, 500 + 150 = 650. SK3's handler has 50.
    QTest::newRow("receipts from customers by handler, all") << "mmSKDJCount" << 1 << all
        << QStringList{"经手人", "收款总额"} << QStringList{"王五|650", "赵六|50"};
    QTest::newRow("receipts from customers by handler, unaudited") << "mmSKDJCount" << 1 << open
        << QStringList{"经手人", "收款总额"} << QStringList{"赵六|50"};
    QTest::newRow("payments by supplier") << "mmFKDJCount" << 0 << audited
        << QStringList{"供应商编码", "供应商名称", "付款总额"} << QStringList{"S01|甲服饰|1000"};
}

// Runs one row's query and compares column names and rows. It also checks that the grid columns
// for that grouping read the same fields in the same order.
void TstCountReports::totals()
{
    QFETCH(QString, menuItem);
    QFETCH(int, grouping);
    QFETCH(int, state);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);
    // Sorted to match rowsOf, which sorts its output.
    rows.sort();
    const CountReports::Kind &kind = kindOf(menuItem);
    const ReportDataset got = run(m_set->dm(), kind, grouping, BillState(state));
    QCOMPARE(got.columns(), columns);
    QCOMPARE(rowsOf(got), rows);
    QStringList fields;
    for (const GridColumn &c : CountReports::columns(kind, grouping))
        fields << c.field;
    QCOMPARE(fields, columns);
}

// The same period regrouped: every grouping adds up to the same totals, and those
// are what the footer sums over the grid's query.
void TstCountReports::everyGroupingTotalsTheSame()
{
    Tdm &dm = m_set->dm();
    for (const CountReports::Kind &kind : CountReports::kinds()) {
        for (const BillState state : {BillState::Audited, BillState::NotAudited, BillState::All}) {
            QList<Money> first;
            for (int g = 0; g < kind.groupings.size(); ++g) {
                const ListQuery q = CountReports::query(dm.dialect(), kind, g, From, To, state);
                QStringList totals;
                for (const CountReports::Total &t : kind.totals)
                    totals << t.column;
                // The sums the grid footer shows, computed by the database over the same query.
                const QMap<QString, Money> sums = ListSql::footerSums(dm.db(), q, totals);
                const ReportDataset rows = run(dm, kind, g, state);
                QList<Money> byHand;
                for (const QString &t : totals) {
                    // The same totals, added row by row from the query's result.
                    Money s;
                    for (int r = 0; r < rows.rowCount(); ++r)
                        s += Money::fromVariant(rows.value(r, t));
                    QCOMPARE(sums.value(t), s);
                    byHand << s;
                }
                // The first grouping sets the totals the others must match.
                if (g == 0)
                    first = byHand;
                QVERIFY2(byHand == first, qPrintable(kind.pageName + QLatin1Char(' ') + kind.groupings[g].caption));
            }
        }
    }
    // Audited and unaudited make up the whole.
    const CountReports::Kind &receipts = kindOf("mmCKJHCount");
    // Audited 750 + 420 plus unaudited 680 give 1850 for all receipts.
    QCOMPARE(ListSql::footerSums(dm.db(), CountReports::query(dm.dialect(), receipts, 0, From, To, BillState::All),
                                 {"采购总金额"})
                 .value("采购总金额"),
             Money(1850));
}

// Every kind prints every grouping through a layout of its own, which reads the
// columns of the rows it gets.
void TstCountReports::printLayoutOfEveryGrouping()
{
    // Prints each grouping of each kind with its own layout file and checks the page text for the
    // heading, period, totals line and first row.
    Tdm &dm = m_set->dm();
    for (const CountReports::Kind &kind : CountReports::kinds()) {
        for (int g = 0; g < kind.groupings.size(); ++g) {
            // The layout file is chosen by bill type and a variant taken from the grouping's
            // caption. installMissing in init must have created it.
            const QString variant = CountReports::templateVariant(kind.groupings[g].caption);
            const QString file = ReportTemplates::fileName(m_set->settings(), kind.billType, variant);
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
            const ReportDataset rows = run(dm, kind, g, BillState::All);
            // The heading dataset carries the report name, grouping caption and state text that
            // the layout prints above the rows.
            ReportDataset heading(ReportBinding::MainName, {"报表名称", "报表类型", "单据范围"});
            heading.appendRow({kind.caption, kind.groupings[g].caption, CountReports::stateText(BillState::All)});
            const ReportData data = ReportBinding::bindDatasets(kind.billType, heading, rows);
            ReportEngine engine(ReportTemplate::load(file));
            // The variables passed in include the period's start and end days, which must appear
            // as printed dates.
            ReportBinding::apply(engine, data,
                                 ReportBinding::variables(m_set->settings(), data, From.startOfDay(), To.startOfDay()),
                                 m_set->settings());
            const PreparedReport report = engine.prepare();
            const QString text = report.plainText();
            // LTSALE_REPORT_OUT=DIR keeps the pages for a look.
            const QString out = qEnvironmentVariable("LTSALE_REPORT_OUT");
            // With the output environment variable set, each layout's PDF and PNG are kept under
            // the layout's base name.
            if (!out.isEmpty()) {
                const QString base = out + QLatin1Char('/') + QFileInfo(file).completeBaseName();
                QVERIFY(ReportPainter::writePdf(report, base + QStringLiteral(".pdf")));
                QVERIFY(ReportPainter::writeImages(report, base + QStringLiteral(".png"), "PNG", 150));
            }
            QVERIFY2(text.contains(m_set->settings().companyName), qPrintable(file));
            QVERIFY2(text.contains(kind.caption), qPrintable(text));
            QVERIFY2(text.contains(kind.groupings[g].caption), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("2026-11-01")) && text.contains(QStringLiteral("2026-11-30")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("合  计")), qPrintable(text));
            // The first cell of the first row must be printed. fillShop gives each kind at least
            // one bill in the period.
            QVERIFY2(text.contains(rows.value(0, 0).toString()), qPrintable(text));
        }
    }
    // The kinds no page prints yet share the layouts of their statistics.
    QCOMPARE(reportKind(btSXCHDCount).templateName, reportKind(btSXCHCount).templateName);
    QCOMPARE(reportKind(btSKCount).templateName, reportKind(btSXSKCount).templateName);
    QCOMPARE(reportKind(btFKCount).templateName, reportKind(btJHFKCount).templateName);
}

namespace {

// Registers itself as the report presenter while it exists and records previews and prints instead
// of showing them.
class RecordingPresenter : public ReportPresenter
{
public:
    RecordingPresenter() { setReportPresenter(this); }
    ~RecordingPresenter() override { setReportPresenter(nullptr); }
    // Keeps a copy of each prepared report, so tests can read its text after the print dialog
    // closes.
    void preview(const ReportEngine &, const PreparedReport &report, const QList<ReportDataset> &, QWidget *) override
    {
        previews << report;
    }
    void print(const PreparedReport &report) override { prints << report; }
    QList<PreparedReport> previews, prints;
};

// The grid's column captions, in display order.
QStringList captions(LtGrid *grid)
{
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c)
        out << grid->caption(c);
    return out;
}

} // namespace

// Opens the purchase-receipt statistics page. It checks its start state, regrouping, the state
// buttons and printing with and without rows.
void TstCountReports::pageRegroupsAndPrints()
{
    Tdm &dm = m_set->dm();
    // Registers the count pages, then checks that the registry builds the right page for a menu
    // item. The page under test is opened directly.
    registerCountReportPages(dm);
    QWidget *made = PageRegistry::create(QStringLiteral("mmCKJHCount"), nullptr);
    Open<TfrmCountReport> page(dm, kindOf("mmCKJHCount"));
    QCOMPARE(made->objectName(), QStringLiteral("frmCKJHCount"));
    QCOMPARE(made->windowTitle(), QStringLiteral("采购入库单统计报表"));
    delete made;
    // Removes every count page registration again after the check.
    for (const CountReports::Kind &k : CountReports::kinds())
        PageRegistry::remove(k.menuItem);

    page.show();
    LtGrid *grid = PageTest::gridOf(page.get());
    // Created on this month, run once.
    const QDate today = QDate::currentDate();
    // A new page starts on the current month, and it has already run once when shown.
    QCOMPARE(page->dDate1->date(), QDate(today.year(), today.month(), 1));
    QCOMPARE(page->dDate2->date(), QDate(today.year(), today.month(), today.daysInMonth()));
    QVERIFY(grid->isOpen());
    QCOMPARE(page->cbbType->currentText(), QStringLiteral("按供应商统计"));
    QVERIFY(!page->cbbType->isEditable());
    QVERIFY(page->rbAudited->isChecked());

    // Switches to the test period. The run happens only on the 生成报表 click.
    page->dDate1->setDate(From);
    page->dDate2->setDate(To);
    QTest::mouseClick(page->btnCount, Qt::LeftButton);
    QCOMPARE(captions(grid), QStringList({"供应商编码", "供应商名称", "采购总数量", "采购总金额"}));
    // Audited by supplier: two rows with 750 + 420 = 1170 and 15 + 6 = 21.
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->listModel()->sum("采购总金额"), Money(1170));
    QCOMPARE(grid->listModel()->sum("采购总数量"), Money(21));

    // A new grouping alone keeps the rows on screen; 生成报表 regroups the same period.
    page->cbbType->setCurrentIndex(1);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(captions(grid).first(), QStringLiteral("供应商编码"));
    QCOMPARE(page->shownGrouping(), 0);
    QTest::mouseClick(page->btnCount, Qt::LeftButton);
    QCOMPARE(captions(grid), QStringList({"经手人", "采购总数量", "采购总金额"}));
    QStringList handlers = PageTest::column(grid, "经手人");
    handlers.sort();
    QCOMPARE(handlers, QStringList({"张三", "李四"}));
    QCOMPARE(grid->listModel()->sum("采购总金额"), Money(1170));

    // A new state runs at once.
    page->rbAll->click();
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->listModel()->sum("采购总金额"), Money(1850));
    QVERIFY(m_dialogs->messages.isEmpty());
    screenshot(page.get(), "count-report");

    // Printing hands the rows, the grouping's layout and the period to the print service.
    RecordingPresenter presenter;
    // Handles the modal print dialog when it opens. It checks that the handler grouping's layout
    // file was chosen and presses OK.
    whenModal<TfrmReport>([](TfrmReport *report) {
        QVERIFY(report->FstrReportFileName.endsWith(QStringLiteral("采购入库统计_按经手人.xml")));
        report->btnOKClick();
    });
    QTest::mouseClick(page->btnPrint, Qt::LeftButton);
    // No message was shown while printing.
    QCOMPARE(PageTest::texts(*m_dialogs), QStringList());
    QCOMPARE(presenter.previews.size(), 1);
    const QString text = presenter.previews[0].plainText();
    // The preview must contain the report name, grouping, state text, both period days, two
    // handlers and the total 1850.00.
    for (const char *expected : {"采购入库单统计报表", "按经手人统计", "全部单据", "2026-11-01", "2026-11-30", "张三", "王五", "1850.00"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));

    // A period without bills: nothing to print.
    page->dDate1->setDate(QDate(2020, 1, 1));
    page->dDate2->setDate(QDate(2020, 1, 31));
    QTest::mouseClick(page->btnCount, Qt::LeftButton);
    QVERIFY(grid->isOpen());
    QCOMPARE(grid->rowCount(), 0);
    QTest::mouseClick(page->btnPrint, Qt::LeftButton);
    QCOMPARE(PageTest::texts(*m_dialogs), QStringList({"系统警告|没有数据可打印。"}));
    QCOMPARE(presenter.previews.size(), 1);
}

// A query that fails shows the page's own text and leaves the grid closed.
void TstCountReports::pageShowsItsErrorText()
{
    // Drops the purchase-return lines table, so the page's first run fails.
    Tdm &dm = m_set->dm();
    Sql::run(dm.db(), QStringLiteral("DROP TABLE CKTH_2"));
    Open<TfrmCountReport> page(dm, kindOf("mmCKTHCount"));
    page.show();
    // Showing the page runs the query, and the failure produces exactly one warning with the
    // page's own wording.
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].caption, QStringLiteral("系统警告"));
    QVERIFY2(m_dialogs->messages[0].text.startsWith(QStringLiteral("生成采购退货统计报表出错,请重试：")),
             qPrintable(m_dialogs->messages[0].text));
    QVERIFY(!PageTest::gridOf(page.get())->isOpen());
    // After a failed run there is nothing to print, and the page says so instead of calling the
    // presenter.
    QTest::mouseClick(page->btnPrint, Qt::LeftButton);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("没有数据可打印。"));
}

// Creates the application object and runs each slot once for every backend row.
QTEST_MAIN(TstCountReports)
#include "tst_countreports.moc"
