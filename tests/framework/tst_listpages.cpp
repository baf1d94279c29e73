/*
 * Runs the list pages against seeded rows, once for each backend row that TestDb::addBackendRows
 * supplies, and checks what each grid shows against direct SQL on the same tables. init builds a
 * new TestAccountSet before every test and cleanup releases it, so each test seeds only what it
 * needs through seedCustomers or seedSales. A page is opened through Open<> and shown so that its
 * list loads. The test then works it through child widgets found by object name, while
 * RecordingDialogs collects the messages raised so the test can assert that none appeared, or
 * exactly which ones did. billCodes and the queries inside the tests supply the expected codes and
 * sums.
 */
#include "fieldcombobox.h"
#include "gridlayout.h"
#include "listtestpages.h"
#include "pagetesthelpers.h"
#include "sql.h"
#include "testdb.h"
#include "xlsxreader.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

// The list pages on real rows, on both backends.
class TstListPages : public QObject
{
    Q_OBJECT
private slots:
    // Each test below runs once for each backend row added here.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup() { m_set.reset(); }

    void everyRowLoads();
    void footerSumsEqualSql();
    void titleSorting();
    void periodsThroughWidgets();
    void stateOptions();
    void refreshStartsAfresh();
    void linesFollowCurrentDocument();
    void literalSearch_data();
    void literalSearch();
    void documentFieldSearch();
    void dateSearch();
    void exportFromPage();
    void reportPage();

private:
    void seedCustomers(int count);
    void seedSales();
    QStringList billCodes(const QString &where, const QVariantList &values = {});

    // Built anew in init for each test and released in cleanup.
    std::unique_ptr<TestAccountSet> m_set;
};

void TstListPages::init()
{
    m_set = std::make_unique<TestAccountSet>();
    // Checked before any test body seeds rows into the set.
    LT_REQUIRE_BACKEND(m_set->ok());
}

// Inserts count customers with values taken from i. The code is K plus five digits (i = 7 gives
// K00007) and the name is 客户 plus four digits. The type is 供应商 on every third row and 客户 on the
// others. YsMoney is i*1234+1 units, YfMoney is null on every fifth row, and InputDate is
// 2024-01-01 plus i%300 days at 10:00. For i = 10 the date is 2024-01-11, which dateSearch relies
// on.
void TstListPages::seedCustomers(int count)
{
    Transaction t(m_set->dm().db(), m_set->dm().dialect());
    for (int i = 1; i <= count; ++i) {
        m_set->dm().exec("INSERT INTO ZlCustom (CusCode, CusName, CusType, YsMoney, YfMoney, InputDate) "
                         "VALUES (?, ?, ?, ?, ?, ?)",
            { QString("K%1").arg(i, 5, 10, QChar('0')), QString("客户%1").arg(i, 4, 10, QChar('0')),
                i % 3 ? QStringLiteral("客户") : QStringLiteral("供应商"), Money::fromUnits(i * 1234 + 1).toSql(),
                i % 5 ? Money::fromUnits(i * 7).toSql() : QVariant(QMetaType(QMetaType::QString)),
                QDateTime(QDate(2024, 1, 1).addDays(i % 300), QTime(10, 0)) });
    }
    // All inserts are committed together here, before any page is opened on them.
    t.commit();
}

// Two documents a month through 2025 and 2026, on the first day at midnight and on
// the last day one second before midnight; audited, not audited and never marked in turn.
void TstListPages::seedSales()
{
    Transaction t(m_set->dm().db(), m_set->dm().dialect());
    // n counts documents across both loops, so month m gets n = 2m and 2m+1. BillMoney rises with
    // n, which the sort, sum and report tests depend on.
    int n = 0;
    for (int m = 0; m < 24; ++m) {
        const QDate month = QDate(2025, 1, 1).addMonths(m);
        for (int k = 0; k < 2; ++k, ++n) {
            // With k = 0 the document lands on the first instant of the month, and with k = 1 on
            // 23:59:59 of its last day. A period filter that drops the day's end therefore loses
            // the second document.
            const QDateTime when = k == 0
                ? QDateTime(month, QTime(0, 0))
                : QDateTime(QDate(month.year(), month.month(), month.daysInMonth()), QTime(23, 59, 59));
            // For n = 0 the code is SX.20250101-00001. Both the date part and the counter grow
            // with n, so ordering by code follows insertion order.
            const QString code
                = QString("SX.%1-%2").arg(when.date().toString("yyyyMMdd")).arg(n + 1, 5, 10, QChar('0'));
            // n%3 cycles through true, false and null. Over the 24 documents of 2025 that gives 8
            // audited and 16 either not audited or never marked, the counts stateOptions expects.
            const QVariant state = n % 3 == 0 ? QVariant(true)
                : n % 3 == 1                  ? QVariant(false)
                                              : QVariant(QMetaType(QMetaType::Bool));
            // BillMoney is 1000000 + n*12345 units, and GetedMoney is null whenever n%4 is 0.
            // BillQty is n+1. Only n = 7, dated 2025-04-30, carries the note 含100%纯棉 that
            // documentFieldSearch looks for.
            m_set->dm().exec("INSERT INTO SXCH (BillCode, dDate, TheUnit, BillMoney, NotGetMoney, GetedMoney, BillQty, "
                             "IsSH, SxNote) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                { code, when, QString("客户%1").arg(n % 5), Money::fromUnits(1000000 + n * 12345).toSql(),
                    Money::fromUnits(n * 101).toSql(), n % 4 ? Money::fromUnits(n * 5003).toSql() : QVariant(),
                    Money(n + 1).toSql(), state, n == 7 ? QStringLiteral("含100%纯棉") : QString("备注%1").arg(n) });
            // Each document gets two lines, SH 1 and 2, with SpCode SP<n>-<sh> and SpMoney
            // sh*125000 units. linesFollowCurrentDocument expects the second line's 250000 units
            // to equal Money(25).
            for (int sh = 1; sh <= 2; ++sh)
                m_set->dm().exec("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpQty, SpPrice, SpMoney) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)",
                    { code, sh, QString("SP%1-%2").arg(n).arg(sh), QStringLiteral("衬衫"), sh,
                        Money::fromString("12.5").toSql(), Money::fromUnits(sh * 125000).toSql() });
        }
    }
    t.commit();
}

// Returns the codes of the SXCH rows matching the condition, sorted by code, to serve as the
// expected contents of a list. values bind the condition's placeholders in order.
QStringList TstListPages::billCodes(const QString &where, const QVariantList &values)
{
    // where is pasted into the statement as it is, so callers pass only condition text written in
    // the test.
    QSqlQuery q = m_set->dm().exec("SELECT BillCode FROM SXCH WHERE " + where + " ORDER BY BillCode", values);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void TstListPages::everyRowLoads()
{
    seedCustomers(1000);
    RecordingDialogs dialogs;
    Open<CustomPage> page(m_set->dm());
    page.show();
    LtGrid *grid = gridOf(page.get());
    QVERIFY(grid->isOpen());
    // The rows come as they are scrolled into sight, until the very last one.
    QScrollBar *bar = grid->view()->verticalScrollBar();
    // The list fetches in batches. Each pass scrolls to the bottom and lets events run so the
    // model can fetch more. The guard of 100 passes ends the loop if fetching never finishes, and
    // the row count check then fails.
    for (int guard = 0; guard < 100 && grid->listModel()->canFetchMore(); ++guard) {
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
    }
    QCOMPARE(grid->rowCount(), 1000);
    // The thousandth row holds K01000, the highest code seeded.
    QCOMPARE(grid->value(999, "CusCode").toString(), QStringLiteral("K01000"));
    grid->first();
    // The button is shown before it is clicked, as navigation does with every navigation button,
    // because master pages hide it.
    child<QToolButton>(page.get(), "btnLast")->show();
    child<QToolButton>(page.get(), "btnLast")->click();
    QCOMPARE(grid->currentRow(), 999);
    QVERIFY(dialogs.messages.isEmpty());
}

void TstListPages::footerSumsEqualSql()
{
    seedSales();
    RecordingDialogs dialogs;
    Open<SalesPage> page(m_set->dm(), Today);
    page.show();
    LtGrid *grid = gridOf(page.get());
    // Adds up the four stored amounts over the half-open range [from, to + 1 day), so a document
    // at 23:59:59 on the last day counts. It then checks the footer, including the two derived
    // columns: YMoney is BillMoney minus NotGetMoney, and NoPay also takes GetedMoney off that.
    auto checkSums = [&](const QDate &from, const QDate &to) {
        Money bill, notGet, geted, qty;
        QSqlQuery q = m_set->dm().exec("SELECT BillMoney, NotGetMoney, GetedMoney, BillQty FROM SXCH "
                                       "WHERE dDate >= ? AND dDate < ?",
            { QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0)) });
        while (q.next()) {
            bill += Money::fromVariant(q.value(0));
            notGet += Money::fromVariant(q.value(1));
            geted += Money::fromVariant(q.value(2));
            qty += Money::fromVariant(q.value(3));
        }
        const ListModel *m = grid->listModel();
        QCOMPARE(m->sum("BillMoney"), bill);
        QCOMPARE(m->sum("NotGetMoney"), notGet);
        QCOMPARE(m->sum("YMoney"), bill - notGet);
        QCOMPARE(m->sum("GetedMoney"), geted);
        QCOMPARE(m->sum("NoPay"), bill - notGet - geted);
        QCOMPARE(m->sum("BillQty"), qty);
        // Date columns get no footer sum.
        QVERIFY(!m->sums().contains("dDate"));
    };
    // The page opens on Today's month, August 2025, as periodsThroughWidgets confirms.
    checkSums(QDate(2025, 8, 1), QDate(2025, 8, 31));
    clickItem(child<QListWidget>(page.get(), "lsbMonth"), "全年");
    checkSums(QDate(2025, 1, 1), QDate(2025, 12, 31));
    QVERIFY(grid->footerVisible());
    QVERIFY(dialogs.messages.isEmpty());
}

void TstListPages::titleSorting()
{
    seedSales();
    RecordingDialogs dialogs;
    Open<SalesPage> page(m_set->dm(), Today);
    page.show();
    clickItem(child<QListWidget>(page.get(), "lsbMonth"), "全年");
    LtGrid *grid = gridOf(page.get());
    const QString year = "dDate >= '2025-01-01 00:00:00' AND dDate < '2026-01-01 00:00:00'";
    // BillMoney grows with n, so ascending amount runs n = 0 to 23, and reversing it gives the
    // descending order.
    QSqlQuery q = m_set->dm().exec("SELECT BillCode FROM SXCH WHERE " + year + " ORDER BY BillMoney");
    QStringList ascending;
    while (q.next())
        ascending << q.value(0).toString();
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());

    QHeaderView *h = grid->view()->horizontalHeader();
    clickTitle(grid, "单据金额");
    QCOMPARE(column(grid, "BillCode"), ascending);
    QCOMPARE(h->sortIndicatorSection(), columnOf(grid, "单据金额"));
    QCOMPARE(h->sortIndicatorOrder(), Qt::AscendingOrder);
    clickTitle(grid, "单据金额");
    QCOMPARE(column(grid, "BillCode"), descending);
    QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
    // The computed amounts never sort; the order and its marker stay.
    for (const char *computed : { "本单应收", "未收金额" }) {
        clickTitle(grid, computed);
        QCOMPARE(column(grid, "BillCode"), descending);
        QCOMPARE(h->sortIndicatorSection(), columnOf(grid, "单据金额"));
        QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
    }
    // A period change keeps the order chosen.
    clickItem(child<QListWidget>(page.get(), "lsbMonth"), "上半年");
    const QStringList half = column(grid, "BillCode");
    QCOMPARE(half.size(), 12);
    // 上半年 holds n = 0 to 11. In descending amount the first of them is n = 11, which sits at index
    // 12 of the full-year descending list, where index 0 is n = 23.
    QCOMPARE(half.first(), descending.at(12));
    QVERIFY(dialogs.messages.isEmpty());
}

void TstListPages::periodsThroughWidgets()
{
    seedSales();
    RecordingDialogs dialogs;
    Open<SalesPage> page(m_set->dm(), Today);
    page.show();
    LtGrid *grid = gridOf(page.get());
    auto *years = child<QListWidget>(page.get(), "lsbYear");
    auto *months = child<QListWidget>(page.get(), "lsbMonth");
    QCOMPARE(years->currentItem()->text(), QStringLiteral("今年"));
    QCOMPARE(months->currentItem()->text(), QStringLiteral("8月份"));
    // The bounds are half-open, with the upper date being the day after the period ends. This way
    // the expected list includes the document at the last second.
    auto between = [&](const char *from, const char *to) {
        return billCodes("dDate >= ? AND dDate < ?",
            { QDateTime(QDate::fromString(from, Qt::ISODate), QTime(0, 0)),
                QDateTime(QDate::fromString(to, Qt::ISODate), QTime(0, 0)) });
    };
    QCOMPARE(column(grid, "BillCode"), between("2025-08-01", "2025-09-01"));
    QCOMPARE(grid->rowCount(), 2); // the first and the last second of the month

    // After 下一年 the period is the whole of 2026, not August of it.
    clickItem(years, "下一年");
    QCOMPARE(page->searchState().period, (Period { QDate(2026, 1, 1), QDate(2026, 12, 31) }));
    QCOMPARE(column(grid, "BillCode"), between("2026-01-01", "2027-01-01"));
    clickItem(months, "3月份");
    QCOMPARE(page->searchState().period, (Period { QDate(2026, 3, 1), QDate(2026, 3, 31) }));
    QCOMPARE(column(grid, "BillCode"), between("2026-03-01", "2026-04-01"));
    clickItem(months, "2月份");
    // February 2026 has 28 days, and both its documents are listed: one on the 1st and one at
    // 23:59:59 on the 28th.
    QCOMPARE(page->searchState().period, (Period { QDate(2026, 2, 1), QDate(2026, 2, 28) }));
    QCOMPARE(grid->rowCount(), 2);
    clickItem(months, "下半年");
    QCOMPARE(page->searchState().period, (Period { QDate(2026, 7, 1), QDate(2026, 12, 31) }));
    QCOMPARE(column(grid, "BillCode"), between("2026-07-01", "2027-01-01"));
    clickItem(years, "去年");
    QCOMPARE(page->searchState().period, (Period { QDate(2024, 1, 1), QDate(2024, 12, 31) }));
    // Nothing was seeded before 2025.
    QVERIFY(grid->isEmpty());
    QVERIFY(dialogs.messages.isEmpty());
}

void TstListPages::stateOptions()
{
    seedSales();
    RecordingDialogs dialogs;
    Open<SalesPage> page(m_set->dm(), Today);
    page.show();
    LtGrid *grid = gridOf(page.get());
    clickItem(child<QListWidget>(page.get(), "lsbMonth"), "全年");
    const QString year = "dDate >= '2025-01-01 00:00:00' AND dDate < '2026-01-01 00:00:00'";
    child<QRadioButton>(page.get(), "btnShed")->click();
    // Audited means IsSH is true; only 8 of the 2025 documents qualify.
    QCOMPARE(column(grid, "BillCode"), billCodes(year + " AND IsSH = TRUE"));
    QCOMPARE(grid->rowCount(), 8);
    child<QRadioButton>(page.get(), "btnNotSh")->click();
    // Never marked counts as not audited.
    QCOMPARE(column(grid, "BillCode"), billCodes(year + " AND (IsSH = FALSE OR IsSH IS NULL)"));
    QCOMPARE(grid->rowCount(), 16);
    QCOMPARE(page->searchState().state, BillState::NotAudited);
    child<QRadioButton>(page.get(), "btnAll")->click();
    // btnAll lists all 24 documents of 2025 again, whether audited, not audited or null.
    QCOMPARE(grid->rowCount(), 24);
    QVERIFY(dialogs.messages.isEmpty());
}

void TstListPages::refreshStartsAfresh()
{
    seedSales();
    RecordingDialogs dialogs;
    Open<SalesPage> page(m_set->dm(), Today);
    page.show();
    clickItem(child<QListWidget>(page.get(), "lsbYear"), "下一年");
    child<QRadioButton>(page.get(), "btnShed")->click();
    // The field list is filled when it drops down, so the popup is opened and closed before a
    // caption can be chosen.
    child<FieldComboBox>(page.get(), "cbbField")->showPopup();
    child<FieldComboBox>(page.get(), "cbbField")->hidePopup();
    child<FieldComboBox>(page.get(), "cbbField")->chooseCaption("客户名称");
    child<QLineEdit>(page.get(), "edtKey")->setText("客户1");
    child<QPushButton>(page.get(), "btnSearch")->click();
    QCOMPARE(page->searchState().value, QStringLiteral("客户1"));

    // Refresh returns to DocumentSearch::fresh for the same day: the current period, no field, all
    // states. The widgets follow this state, and the grid again holds only August's two documents.
    child<QToolButton>(page.get(), "btnRefresh")->click();
    const DocumentSearch fresh = DocumentSearch::fresh(Today);
    QCOMPARE(page->searchState().period, fresh.period);
    QVERIFY(page->searchState().field.column.isEmpty());
    QCOMPARE(page->searchState().state, BillState::All);
    QVERIFY(child<QRadioButton>(page.get(), "btnAll")->isChecked());
    QCOMPARE(child<QListWidget>(page.get(), "lsbMonth")->currentItem()->text(), QStringLiteral("8月份"));
    QCOMPARE(gridOf(page.get())->rowCount(), 2);
    QVERIFY(dialogs.messages.isEmpty());
}

void TstListPages::linesFollowCurrentDocument()
{
    seedSales();
    RecordingDialogs dialogs;
    Open<SalesPage> page(m_set->dm(), Today);
    page.show();
    LtGrid *grid = gridOf(page.get());
    LtGrid *lines = child<LtGrid>(page.get(), "DBGridDetail");
    auto linesOf = [&](const QString &code) {
        QSqlQuery q = m_set->dm().exec("SELECT SpCode FROM SXCH_2 WHERE BillCode = ? ORDER BY SH", { code });
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    // The first document is current on open, and the detail grid already shows its lines.
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(column(lines, "SpCode"), linesOf(grid->value(0, "BillCode").toString()));
    // Moving the current row reloads the detail grid for the new document.
    grid->setCurrentRow(1);
    QCOMPARE(column(lines, "SpCode"), linesOf(grid->value(1, "BillCode").toString()));
    QCOMPARE(Money::fromVariant(lines->value(1, "SpMoney")), Money(25));
    // Column 6 of the line grid shows the stored 12.5 as 12.50.
    QCOMPARE(lines->listModel()->data(lines->listModel()->index(0, 6)).toString(), QStringLiteral("12.50"));
    // A period without documents leaves no lines.
    clickItem(child<QListWidget>(page.get(), "lsbYear"), "前年");
    QVERIFY(grid->isEmpty());
    QCOMPARE(lines->rowCount(), 0);
    QVERIFY(dialogs.messages.isEmpty());
}

void TstListPages::literalSearch_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("percent") << "%" << false << QStringList { "S02", "S03" };
    QTest::newRow("underscore") << "_" << false << QStringList { "S04" };
    QTest::newRow("backslash") << "\\" << false << QStringList { "S06", "S07" };
    QTest::newRow("quote") << "'" << false << QStringList { "S01" };
    QTest::newRow("quote and percent") << "'%" << false << QStringList {};
    QTest::newRow("exact percent") << "50%" << true << QStringList { "S03" };
    // An exact search compares the whole name, so 50 does not find 50%.
    QTest::newRow("exact is whole text") << "50" << true << QStringList {};
    QTest::newRow("exact backslash") << "\\" << true << QStringList { "S07" };
    QTest::newRow("part of name") << "纯棉" << false << QStringList { "S02" };
    // The blanks are trimmed away, and an empty search lists every row.
    QTest::newRow("blank lists everything")
        << "   " << false << QStringList { "S01", "S02", "S03", "S04", "S05", "S06", "S07" };
}

void TstListPages::literalSearch()
{
    QFETCH(QString, value);
    QFETCH(bool, exact);
    QFETCH(QStringList, codes);
    // Codes run from S01 to S07 in this order, so a_b is S04, axb is S05 and the lone backslash is
    // S07.
    const QStringList names = { "O'Brien", "100%纯棉", "50%", "a_b", "axb", "C:\\衣服", "\\" };
    for (int i = 0; i < names.size(); ++i)
        m_set->dm().exec("INSERT INTO ZlCustom (CusCode, CusName) VALUES (?, ?)",
            { QString("S%1").arg(i + 1, 2, 10, QChar('0')), names[i] });
    RecordingDialogs dialogs;
    Open<CustomPage> page(m_set->dm());
    page.show();
    auto *field = child<FieldComboBox>(page.get(), "cbbField");
    field->showPopup();
    field->hidePopup();
    QVERIFY(field->chooseCaption("客户名称"));
    child<QLineEdit>(page.get(), "edtKey")->setText(value);
    // cbxLike, captioned 确精查询, turns on whole-text matching.
    child<QCheckBox>(page.get(), "cbxLike")->setChecked(exact);
    child<QPushButton>(page.get(), "btnSearch")->click();
    // Any message here means the value broke the query. The texts of the messages are printed if
    // this fails.
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(texts(dialogs).join(';')));
    QCOMPARE(column(gridOf(page.get()), "CusCode"), codes);
}

void TstListPages::documentFieldSearch()
{
    seedSales();
    RecordingDialogs dialogs;
    Open<SalesPage> page(m_set->dm(), Today);
    page.show();
    clickItem(child<QListWidget>(page.get(), "lsbMonth"), "全年");
    auto *field = child<FieldComboBox>(page.get(), "cbbField");
    field->showPopup();
    field->hidePopup();
    QVERIFY(field->chooseCaption("备注"));
    // The blanks around the key are dropped and % matches itself, so only n = 7 is found.
    child<QLineEdit>(page.get(), "edtKey")->setText(" 100% ");
    child<QPushButton>(page.get(), "btnSearch")->click();
    QCOMPARE(column(gridOf(page.get()), "SxNote"), QStringList { "含100%纯棉" });
    // "确精查询" asks for the whole text.
    child<QCheckBox>(page.get(), "cbxLike")->setChecked(true);
    child<QPushButton>(page.get(), "btnSearch")->click();
    QVERIFY(gridOf(page.get())->isEmpty());
    QVERIFY(page->searchState().exact);
    child<QLineEdit>(page.get(), "edtKey")->setText("含100%纯棉");
    child<QPushButton>(page.get(), "btnSearch")->click();
    QCOMPARE(gridOf(page.get())->rowCount(), 1);
    // The field search holds while the period moves.
    clickItem(child<QListWidget>(page.get(), "lsbYear"), "下一年");
    // 2026 has no note 含100%纯棉, so the search that is kept empties the list.
    QVERIFY(gridOf(page.get())->isEmpty());
    QVERIFY(dialogs.messages.isEmpty());
}

void TstListPages::dateSearch()
{
    seedCustomers(30);
    seedSales();
    RecordingDialogs dialogs;
    {
        Open<CustomPage> page(m_set->dm());
        page.show();
        LtGrid *grid = gridOf(page.get());
        auto *field = child<FieldComboBox>(page.get(), "cbbField");
        field->showPopup();
        field->hidePopup();
        QVERIFY(field->chooseCaption("录入日期"));
        auto *key = child<QLineEdit>(page.get(), "edtKey");
        // 2024-01-11 is 2024-01-01 plus 10 days, which gives i%300 = 10. Among 30 customers only i
        // = 10 matches.
        key->setText("2024-01-11");
        child<QPushButton>(page.get(), "btnSearch")->click();
        QCOMPARE(column(grid, "CusCode"), QStringList { "K00010" });
        // An impossible day, a word and trailing text are each refused with the same warning. The
        // list stays as the last good search left it.
        for (const char *bad : { "2024-02-30", "明天", "2024/01/11 x" }) {
            key->setText(bad);
            child<QPushButton>(page.get(), "btnSearch")->click();
            QCOMPARE(texts(dialogs), QStringList { "系统警告|日期非法，请重新输入。格式如：2011-01-01" });
            QCOMPARE(dialogs.messages.last().kind, UserDialogs::Kind::Warning);
            dialogs.clear();
            QCOMPARE(column(grid, "CusCode"), QStringList { "K00010" }); // the list as it was
        }
        key->clear();
        child<QPushButton>(page.get(), "btnSearch")->click();
        // An empty key drops the condition, and all 30 customers return.
        QCOMPARE(grid->rowCount(), 30);
    }
    {
        Open<SalesPage> page(m_set->dm(), Today);
        page.show();
        auto *field = child<FieldComboBox>(page.get(), "cbbField");
        field->showPopup();
        field->hidePopup();
        QVERIFY(field->chooseCaption("单据日期"));
        // Only the second August document, at 23:59:59 on the 31st, falls on that day, so a date
        // search has to cover the whole day.
        child<QLineEdit>(page.get(), "edtKey")->setText("2025-08-31");
        child<QPushButton>(page.get(), "btnSearch")->click();
        QCOMPARE(gridOf(page.get())->rowCount(), 1);
        child<QLineEdit>(page.get(), "edtKey")->setText("8月31日");
        child<QPushButton>(page.get(), "btnSearch")->click();
        QCOMPARE(texts(dialogs), QStringList { "系统警告|日期非法，请重新输入。格式如：2011-01-01" });
        // Neither the list nor the state took the bad value.
        QCOMPARE(gridOf(page.get())->rowCount(), 1);
        QCOMPARE(page->searchState().value, QStringLiteral("2025-08-31"));
        dialogs.clear();
        // A period change afterwards raises no further warning from the value kept in the search
        // state.
        clickItem(child<QListWidget>(page.get(), "lsbMonth"), "全年");
        QVERIFY(dialogs.messages.isEmpty());
    }
}

void TstListPages::exportFromPage()
{
    seedCustomers(1000);
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    Open<CustomPage> page(m_set->dm());
    page.show();
    LtGrid *grid = gridOf(page.get());
    QStringList opened;
    // Records the file the page would open, so the test opens nothing.
    grid->setFileOpener([&](const QString &file) { opened << file; });
    // The grid as the user arranged it: type hidden, name first, and the page's own
    // order by code turned round.
    grid->setColumnVisible(columnOf(grid, "类型"), false);
    QHeaderView *h = grid->view()->horizontalHeader();
    h->moveSection(h->visualIndex(columnOf(grid, "客户名称")), 0);
    // The page's own order is ascending by code, so this click makes it descending. That is the
    // order the check query below reads in.
    clickTitle(grid, "客户编号");

    // A file already at the chosen name must be left alone.
    const QString existing = dir.filePath("客户.xlsx");
    {
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    // The name comes back without an extension. .xlsx is added, and the result collides with the
    // file made above.
    dialogs.fileNames = { dir.filePath("客户") };
    child<QToolButton>(page.get(), "btnExcel")->click();
    // The dialog offers the page's caption and the day in the home folder's Excel/.
    QCOMPARE(dialogs.offeredFiles,
        QStringList { m_set->settings().appPath + "Excel/客户供应商资料_" + QDate::currentDate().toString("yyyyMMdd")
            + ".xlsx" });
    QCOMPARE(texts(dialogs).last(), QStringLiteral("系统警告|文件已经存在，请输入其它的文件名。"));
    QFile f(existing);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The refusal left the existing file's bytes untouched.
    QCOMPARE(f.readAll(), QByteArray("mine"));

    dialogs.clear();
    dialogs.fileNames = { dir.filePath("客户资料") };
    // Answering yes to the open-now question makes the page hand the written path to the opener.
    dialogs.answers = { true };
    // The N6 menu item exports just as btnExcel does.
    page->menuItem("N6")->trigger();
    QCOMPARE(texts(dialogs).last(), QStringLiteral("系统询问|文件已经成功导出，是否现在打开该文件？"));
    const QString file = dir.filePath("客户资料.xlsx");
    QCOMPARE(opened, QStringList { file });

    const XlsxSheet sheet(file);
    QCOMPARE(sheet.sheetNames(), QStringList { "客户供应商资料" });
    QCOMPARE(sheet.rowCount(), 1002); // captions, 1,000 rows, footer
    // Only the visible columns are written, in on-screen order: the name moved to the front and
    // the type left out. That makes six columns, A to F, with nothing in G.
    const QStringList captions = { "客户名称", "客户编号", "联系人", "应收金额", "应付金额", "录入日期" };
    for (int c = 0; c < captions.size(); ++c)
        QCOMPARE(sheet.text(XlsxSheet::ref(0, c)), captions[c]);
    QVERIFY(!sheet.has("G1"));
    QSqlQuery q
        = m_set->dm().exec("SELECT CusName, CusCode, YsMoney, YfMoney, InputDate FROM ZlCustom ORDER BY CusCode DESC");
    // Sheet rows count from 0, the caption row, so data row 1 matches the first query row. Column
    // 2, 联系人, is not checked.
    for (int row = 1; q.next(); ++row) {
        QCOMPARE(sheet.text(XlsxSheet::ref(row, 0)), q.value(0).toString());
        QCOMPARE(sheet.text(XlsxSheet::ref(row, 1)), q.value(1).toString());
        QCOMPARE(Money::fromString(sheet.text(XlsxSheet::ref(row, 3))), Money::fromVariant(q.value(2)));
        // A null YfMoney leaves its cell absent rather than writing zero.
        if (q.value(3).isNull())
            QVERIFY(!sheet.has(XlsxSheet::ref(row, 4)));
        else
            QCOMPARE(Money::fromString(sheet.text(XlsxSheet::ref(row, 4))), Money::fromVariant(q.value(3)));
        // Dates are written as the spreadsheet serial number of the day, so only the date part is
        // compared.
        QCOMPARE(sheet.text(XlsxSheet::ref(row, 5)).toDouble(), XlsxSheet::serial(Sql::toDateTime(q.value(4)).date()));
    }
    // The footer row starts with 合计 and carries the money sums in D and E, which must equal the
    // model's sums.
    QCOMPARE(sheet.text("A1002"), QStringLiteral("合计"));
    QCOMPARE(Money::fromString(sheet.text("D1002")), grid->listModel()->sum("YsMoney"));
    QCOMPARE(Money::fromString(sheet.text("E1002")), grid->listModel()->sum("YfMoney"));
}

void TstListPages::reportPage()
{
    seedSales();
    RecordingDialogs dialogs;
    Open<DailySalesPage> page(m_set->dm());
    page.show();
    // With no report built yet, each action refuses with its own warning, and neither view nor
    // print runs.
    for (const char *b : { "btnView", "btnExcel", "btnPrint" })
        child<QToolButton>(page.get(), b)->click();
    QCOMPARE(texts(dialogs),
        (QStringList { "系统警告|没有数据可查看。", "系统警告|没有数据可导出。", "系统警告|没有数据可打印。" }));
    QCOMPARE(page->views + page->prints, 0);
    dialogs.clear();

    child<QDateEdit>(page.get(), "dDate1")->setDate(QDate(2025, 3, 1));
    child<QDateEdit>(page.get(), "dDate2")->setDate(QDate(2025, 4, 1));
    child<QPushButton>(page.get(), "btnCount")->click();
    // The last second of 31 March is in, the first instant of 1 April too.
    LtGrid *grid = gridOf(page.get());
    QCOMPARE(grid->rowCount(), 3);
    // The three rows are n = 4, 5 and 6, so the sum is 3*1000000 + (4+5+6)*12345 units.
    QCOMPARE(grid->listModel()->sum("BillMoney"), Money::fromUnits(3 * 1000000 + (4 + 5 + 6) * 12345));
    child<QToolButton>(page.get(), "btnView")->click();
    child<QToolButton>(page.get(), "btnPrint")->click();
    // A double-click counts as a view while btnView is enabled, which brings views to 2.
    emit grid->rowDoubleClicked(0);
    QCOMPARE(page->views, 2);
    QCOMPARE(page->prints, 1);
    child<QToolButton>(page.get(), "btnView")->setEnabled(false);
    // Once btnView is disabled, the double-click no longer views.
    emit grid->rowDoubleClicked(0);
    QCOMPARE(page->views, 2);
    QVERIFY(dialogs.messages.isEmpty());
}

int main(int argc, char *argv[])
{
    // The pages are widgets, so a QApplication must exist before the tests run.
    QApplication app(argc, argv);
    TstListPages t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_listpages.moc"
