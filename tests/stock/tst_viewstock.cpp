/*
 * Checks the stock view and the windows around it against a small audited stock: goods and
 * movement grids with their filters, the quantity and cost recomputes with their questions and
 * rights, the colour × size table, the stock report templates rendered to text, the in-out detail
 * window with its print, and the stock warning window. Every test starts from fill, which adds a
 * second warehouse, three goods and three sizes, audits a CKJH receipt into warehouse 1 and a CKDB
 * bill moving 3 红M to warehouse 2. A ends with 17 pieces in warehouse 1 and 3 in 分仓, B with 2.
 */
#include "billfixtures.h"
#include "keptpresenter.h"
#include "reporttemplates.h"
#include "tfrmreport.h"
#include "pagetesthelpers.h"
#include "posting.h"
#include "reportbinding.h"
#include "reportlayout.h"
#include "reportpainter.h"
#include "reporttemplate.h"
#include "resources.h"
#include "testdb.h"
#include "tfrminoutdetail.h"
#include "tfrmshowstockwarning.h"
#include "tfrmselectsp.h"
#include "tfrmsizematrix.h"
#include "tfrmviewstock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace BillFixtures;
using namespace PageTest;

namespace {

// A stock report's text as its delivered template prints it.
QString render(Tdm &dm, TBillType kind, const ReportDataset &main, const ReportDataset &detail)
{
    // Binds the window's datasets, loads the delivered template named for the report kind, applies
    // the variables built from the settings and prepares the pages; the plain text lets tests look
    // for printed strings.
    const ReportData data = ReportBinding::bindDatasets(kind, main, detail);
    const QString file = Resources::path(QStringLiteral("Reports/%1.xml").arg(reportKind(kind).templateName));
    ReportEngine engine(ReportTemplate::load(file));
    ReportBinding::apply(engine, data, ReportBinding::variables(dm.settings(), data, {}, {}), dm.settings());
    const PreparedReport report = engine.prepare();
    // With LTSALE_SCREENSHOTS set, the first page is kept there for a look.
    const QString shots = qEnvironmentVariable("LTSALE_SCREENSHOTS");
    if (!shots.isEmpty() && !report.pages.isEmpty())
        ReportPainter::pageImage(report.pages.first(), 96).save(shots + QLatin1Char('/') + reportKind(kind).templateName + QStringLiteral(".png"));
    return report.plainText();
}

} // namespace

class TstViewStock : public QObject
{
    Q_OBJECT
private slots:
    // Each test runs once per backend row.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup() { m_set.reset(); }

    void gridsFollowFiltersAndShowCost();
    void recomputeAsksAndRepairs_data();
    void recomputeAsksAndRepairs();
    void recomputeFollowsRights();
    void sizeMatrixWindow();
    void stockReportsRender_data();
    void stockReportsRender();
    void inOutDetailWindow();
    void stockWarningWindow();

private:
    void fill();
    std::unique_ptr<TestAccountSet> m_set;
};

void TstViewStock::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    fill();
}

void TstViewStock::fill()
{
    Tdm &dm = m_set->dm();
    // Becomes warehouse 2, the target of the transfer below.
    dm.exec("INSERT INTO ZlCKInfo (CKName) VALUES (?)", {"分仓"});
    dm.exec("INSERT INTO ZlSpInfo (SpCode, SpName, ClassID, SpDw, SpPinPai) VALUES (?, ?, 0, '件', '翎拓')", {"A", "长款风衣"});
    dm.exec("INSERT INTO ZlSpInfo (SpCode, SpName, ClassID, SpDw, SpPinPai) VALUES (?, ?, 0, '件', '翎拓')", {"B", "衬衫"});
    // C gets no stock lines, yet the goods grid still lists it until zero stock is hidden.
    dm.exec("INSERT INTO ZlSpInfo (SpCode, SpName, ClassID, SpDw, SpPinPai) VALUES (?, ?, 0, '条', '翎拓')", {"C", "牛仔裤"});
    int place = 0;
    // Braced arguments are evaluated left to right, so S, M and L get codes 0 to 2 and sort
    // numbers 1 to 3.
    for (const char *s : {"S", "M", "L"})
        dm.exec("INSERT INTO ZlSize (SizeCode, SizeName, SortNo) VALUES (?, ?, ?)", {QString::number(place), s, ++place});
    // Quantity and price per line: A 红M 10 at 10, 红L 4 at 12, 蓝S 6 at 10, B 白M 2 at 30, all into
    // warehouse 1.
    Posting::audit(dm, BillKind::CKJH,
        store(dm, BillKind::CKJH, 1, {{"A", "红", "M", 10, 10}, {"A", "红", "L", 4, 12}, {"A", "蓝", "S", 6, 10}, {"B", "白", "M", 2, 30}}),
        "admin");
    // Moves 3 of A 红M to warehouse 2, leaving 7 in warehouse 1 and giving 分仓 3 at cost 10, money
    // 30.
    Posting::audit(dm, BillKind::CKDB, store(dm, BillKind::CKDB, 1, {{"A", "红", "M", 3, 10}}, 2), "admin");
}

void TstViewStock::gridsFollowFiltersAndShowCost()
{
    Tdm &dm = m_set->dm();
    RecordingDialogs dialogs;
    Open<TfrmViewStock> page(dm);
    page->show();
    QCOMPARE(column(page->grid(), "SpCode"), QStringList({"A", "B", "C"}));
    selectRow(page->grid(), "SpCode", "A");
    // A has four stock rows: three variants in warehouse 1 and 红M in 分仓.
    QCOMPARE(page->DBGrid2->rowCount(), 4);
    screenshot(page.get(), "viewstock");

    // No field chosen: the text is found in the name as well as the code.
    page->edtSearch->setText("风衣");
    page->btnSearchClick();
    QCOMPARE(column(page->grid(), "SpCode"), QStringList({"A"}));
    page->edtSearch->clear();

    // With zero stock hidden and only warehouse 2 chosen, just A's single row there remains.
    dm.settings().noShow0 = 1;
    page->cbxStock->setCurrentIndex(page->cbxStock->findText("2)", Qt::MatchStartsWith));
    page->RefreshRecord();
    QCOMPARE(column(page->grid(), "SpCode"), QStringList({"A"}));
    QCOMPARE(page->DBGrid2->rowCount(), 1);
    QCOMPARE(page->DBGrid2->currentValue("CKName").toString(), QString("分仓"));
    QCOMPARE(Money::fromVariant(page->DBGrid2->currentValue("SpCosPrice")), Money(10));
    QCOMPARE(Money::fromVariant(page->DBGrid2->currentValue("SpMoney")), Money(30));
    QVERIFY(dialogs.messages.isEmpty());
}

void TstViewStock::recomputeAsksAndRepairs_data()
{
    QTest::addColumn<bool>("cost");
    QTest::addColumn<bool>("answer");
    QTest::newRow("quantities") << false << true;
    QTest::newRow("quantities, declined") << false << false;
    QTest::newRow("costs") << true << true;
}

void TstViewStock::recomputeAsksAndRepairs()
{
    QFETCH(bool, cost);
    QFETCH(bool, answer);
    Tdm &dm = m_set->dm();
    // Correct values taken before 红M's count and money are corrupted.
    const Row good = stock(dm, 1, "A");
    dm.exec("UPDATE StockInfo SET SpCount = 99, SpMoney = 1 WHERE StockID = 1 AND SpCode = 'A' AND SpColor = '红' AND SpSize = 'M'");
    RecordingDialogs dialogs;
    // The one queued answer goes to the recompute question.
    dialogs.answers << answer;
    Open<TfrmViewStock> page(dm);
    page->show();
    (cost ? page->btnReCountCost : page->btnReCountStock)->click();
    QVERIFY(dialogs.messages.size() >= 1);
    QCOMPARE(dialogs.messages.first().caption, QString("系统询问"));
    QVERIFY(dialogs.messages.first().text.contains(cost ? "核算成本" : "核算库存"));
    const Row now = stock(dm, 1, "A");
    // Declining leaves the corrupted count and asks nothing further.
    if (!answer) {
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(now.count, Money(99));
        return;
    }
    QCOMPARE(dialogs.lastText(), cost ? QString("成本计算完成。请在本窗口中点击刷新按钮查看最新库存状态。")
                                      : QString("计算完成，请点击本窗口的刷新按钮查看最新库存状态。"));
    QCOMPARE(dialogs.messages.last().caption, QString("友情提示"));
    // Each run restores only its own column: the quantity run the count, the cost run the money.
    QCOMPARE(cost ? now.money : now.count, cost ? good.money : good.count);
    QCOMPARE(cost ? now.count : now.money, cost ? Money(99) : Money(1)); // the other run's columns are left alone
}

// The repair runs are rights of their own under the stock view's menu item.
void TstViewStock::recomputeFollowsRights()
{
    Tdm &dm = m_set->dm();
    // Names the two recompute buttons for the stock view's menu key and nothing for others; the
    // hook is reset once the page is open, and the named buttons end up disabled while the unnamed
    // size view stays enabled.
    TfrmBaseManager::setControlRights([](Tdm &, const QString &menuKey) {
        return menuKey == QLatin1String("mmViewStock") ? QStringList{"btnReCountStock", "btnReCountCost"} : QStringList{};
    });
    Open<TfrmViewStock> page(dm);
    page->show();
    TfrmBaseManager::setControlRights(nullptr);
    QVERIFY(!page->btnReCountStock->isEnabled());
    QVERIFY(!page->btnReCountCost->isEnabled());
    QVERIFY(page->btnSizeView->isEnabled());
}

void TstViewStock::stockReportsRender_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("shown");
    // Totals for A and B: 20 + 2 = 22 pieces.
    QTest::newRow("sum") << int(btStockViewSum) << QStringList({"库存报表汇总", "长款风衣", "衬衫", "22.00"});
    // Grouped by goods code; 268 is the money of all stock, 208 for A plus 60 for B.
    QTest::newRow("group") << int(btStockViewGroup)
                           << QStringList({"库存报表分组", "款号款式：A", "款号款式：B", "小  计", "分仓", "268.00"});
    // A alone: 20 pieces worth 208 (100 + 48 + 60).
    QTest::newRow("detail") << int(btStockViewDetail) << QStringList({"库存报表明细", "长款风衣", "20.00", "208.00"});
}

void TstViewStock::stockReportsRender()
{
    QFETCH(int, kind);
    QFETCH(QStringList, shown);
    Tdm &dm = m_set->dm();
    RecordingDialogs dialogs;
    Open<TfrmViewStock> page(dm);
    page->show();
    selectRow(page->grid(), "SpCode", "A");
    ReportDataset main, detail;
    // The datasets follow the selected goods row.
    QVERIFY(page->reportDatasets(kind, main, detail));
    const QString text = render(dm, TBillType(kind), main, detail);
    for (const QString &s : shown)
        QVERIFY2(text.contains(s), qPrintable(s + " missing in: " + text.left(400)));
}

void TstViewStock::sizeMatrixWindow()
{
    Tdm &dm = m_set->dm();
    TfrmSizeMatrix w(dm, "A", "长款风衣", 0);
    w.resize(640, 300);
    const QStringList expectedColumns{"仓库名称", "颜色", "S", "M", "L", "合计"};
    QCOMPARE(w.sheet().columns, expectedColumns);
    QCOMPARE(w.table()->rowCount(), 5); // 红, 蓝, 合计 in the main warehouse; 红, 合计 in 分仓
    QCOMPARE(w.table()->item(2, 1)->text(), QString("合计"));
    // 17 = 7 + 4 + 6 in warehouse 1; row 0, column 3 is 红M.
    QCOMPARE(Money::fromString(w.table()->item(2, 5)->text()), Money(17));
    QCOMPARE(Money::fromString(w.table()->item(0, 3)->text()), Money(7));
    QVERIFY(w.table()->item(3, 2)->text().isEmpty()); // 分仓 has no S
    // Printed through the report service: a block per warehouse, sizes as columns.
    ReportDataset main, detail;
    QVERIFY(w.reportDatasets(main, detail));
    const QString text = render(dm, btStockSizeMatrix, main, detail);
    for (const char *s : {"库存尺码横排", "款号款式：A  长款风衣", "仓库：分仓", "17.00"})
        QVERIFY2(text.contains(QString::fromUtf8(s)), qPrintable(QString::fromUtf8(s) + " missing in: " + text.left(600)));
    screenshot(&w, "sizematrix");
}

void TstViewStock::inOutDetailWindow()
{
    Tdm &dm = m_set->dm();
    // Stored but not audited, so it only shows when unaudited bills are asked for.
    store(dm, BillKind::SXCH, 1, {{"A", "红", "M", 1, 30}}); // a draft
    RecordingDialogs dialogs;
    Open<TfrmInOutDetail> page(dm);
    page->show();
    page->dDate1->setDate(QDate(2026, 3, 1));
    page->dDate2->setDate(QDate(2026, 3, 31));
    page->btnCount->click();
    QCOMPARE(page->grid()->rowCount(), 6); // four received lines, the transfer twice
    // The code filter's style chosen in the goods picker.
    QVERIFY(!page->btnSelectSp->isEnabled());
    page->chkCode->setChecked(true);
    whenModal<TfrmSelectSp>([](TfrmSelectSp *picker) {
        selectRow(picker->grid(), "SpCode", "B");
        picker->btnSelect->click();
    });
    page->btnSelectSp->click();
    QCOMPARE(page->cbxCode->currentText(), QString("B"));
    page->btnCount->click();
    QCOMPARE(column(page->grid(), "SpCode"), QStringList({"B"}));
    page->chkCode->setChecked(false);
    // The name filter takes the chosen style's name.
    page->chkName->setChecked(true);
    whenModal<TfrmSelectSp>([](TfrmSelectSp *picker) {
        selectRow(picker->grid(), "SpCode", "B");
        picker->btnSelect->click();
    });
    page->btnSelectSpName->click();
    QCOMPARE(page->cbxName->currentText(), QString("衬衫"));
    QCOMPARE(page->filter().spName, QString("衬衫"));
    // Unchecking the name filter drops it from the filter even though the box keeps its text.
    page->chkName->setChecked(false);
    QVERIFY(page->filter().spName.isEmpty());
    page->btnCount->click();
    QCOMPARE(page->grid()->rowCount(), 6);
    page->chkStock->setChecked(true);
    // Only the transfer touches warehouse 2, with its 3 pieces.
    page->cbxStock->setCurrentIndex(page->cbxStock->findText("2)", Qt::MatchStartsWith));
    page->btnCount->click();
    QCOMPARE(column(page->grid(), "BillType"), QStringList({"仓库调拨单"}));
    QCOMPARE(Money::fromVariant(page->grid()->value(0, "SpQty")), Money(3));
    page->chkStock->setChecked(false);
    // Switching to unaudited refreshes the grid by itself, leaving just the draft sales line.
    page->rbNotAudited->setChecked(true);
    QCOMPARE(column(page->grid(), "BillType"), QStringList({"销售出货单"}));
    QCOMPARE(column(page->grid(), "SHState"), QStringList({"未审核"}));
    // All bills again, so the print below holds the six audited lines plus the draft, seven rows.
    page->rbAll->setChecked(true);
    screenshot(page.get(), "inoutdetail");
    QVERIFY(dialogs.messages.isEmpty());
    // The print names its period and every line with its 规格型号.
    ReportTemplates::installMissing(m_set->settings());
    KeptPresenter presenter;
    // Confirms the report dialog as soon as it opens modally.
    whenModal<TfrmReport>([](TfrmReport *report) { report->btnOKClick(); });
    page->PrintRecord();
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.lastText()));
    QCOMPARE(presenter.rows, 7);
    QVERIFY2(presenter.text.contains("统计期间：2026-03-01 至 2026-03-31"), qPrintable(presenter.text.left(300)));
    QVERIFY(presenter.text.contains("规格型号"));
    QVERIFY(presenter.text.contains("仓库调拨单"));
}

void TstViewStock::stockWarningWindow()
{
    Tdm &dm = m_set->dm();
    dm.exec("INSERT INTO ZlSpInfo_2 (SpCode, SpColor, SpSize, SpLow, SpHi) VALUES ('A', '红', 'M', 9, 0)");
    dm.exec("INSERT INTO ZlSpInfo_2 (SpCode, SpColor, SpSize, SpLow, SpHi) VALUES ('A', '蓝', 'S', 0, 20)");
    RecordingDialogs dialogs;
    // The warning grid is filled when the window is built, before it is shown.
    TfrmShowStockWarning w(dm);
    // 红/M: 7 in the main warehouse and 3 in 分仓, both under 9; 蓝/S within its limit.
    QCOMPARE(w.DBGrid1->rowCount(), 2);
    QCOMPARE(column(w.DBGrid1, "SpColor"), QStringList({"红", "红"}));
    w.show();
    screenshot(&w, "stockwarning");
    w.btnOK->click();
    QVERIFY(!w.isVisible());
    QVERIFY(dialogs.messages.isEmpty());
}

QTEST_MAIN(TstViewStock)
#include "tst_viewstock.moc"
