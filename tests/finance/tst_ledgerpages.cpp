/*
 * Drives the finance ledger pages through their widgets against a test database, once per backend
 * row: the opening-balance manager and editor, the receivable statement with its aging tab, the
 * partner statement exported to PDF, the partner ledger, bank movements, bank balances and two
 * payable reports. Before each test, init builds a fresh TestAccountSet, installs missing report
 * templates and seeds partners, banks, documents, receipts and fee bills dated to the current
 * month. Message boxes and file pickers go through RecordingDialogs, which records their texts and
 * hands out queued answers and file names. Modal editors and the report dialog are handled by
 * whenModal callbacks, which must be registered before the call that opens them. Print output is
 * caught by a KeptPresenter or PdfPresenter that is alive during the click.
 */
#include "bankaccounts.h"
#include "financeprint.h"
#include "gridlayout.h"
#include "ledgerfixtures.h"
#include "listmodel.h"
#include "keptpresenter.h"
#include "pagetesthelpers.h"
#include "pdfpresenter.h"
#include "pickercombobox.h"
#include "reportbinding.h"
#include "reportlayout.h"
#include "reporttemplate.h"
#include "reporttemplates.h"
#include "resources.h"
#include "testdb.h"
#include "tfrmbankpages.h"
#include "tfrmeditinitmoney.h"
#include "tfrminitmoney.h"
#include "tfrmledger.h"
#include "tfrmreport.h"
#include "tfrmstatement.h"
#include "numberedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

using namespace LedgerFixtures;

namespace {

// Registers a handler for the next modal TfrmReport that presses OK, so the print goes on to the
// live presenter; call it before every click that opens that dialog.
void previewNext()
{
    whenModal<TfrmReport>([](TfrmReport *report) { report->btnOKClick(); });
}

} // namespace

class TstLedgerPages : public QObject
{
    Q_OBJECT
private slots:
    // Global data rows make Qt run every test once for each row added by TestDb.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void openingBalancePageLocksNamedBalances();
    void openingBalanceEditor();
    void statementPageFiltersAgingAndPrints();
    void partnerStatementToPdf();
    void ledgerPage();
    void movementsPage();
    void balancePage();
    void reportsRender_data();
    void reportsRender();

private:
    void fill();
    // The account set owns the database and settings for one test; the recording dialogs stand in
    // for message boxes and file pickers until cleanup.
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    // Account ids returned by bank() in fill; later tests use them to pick an account or to count
    // its movements.
    int m_bankA = 0, m_bankB = 0;
};

void TstLedgerPages::init()
{
    m_set = std::make_unique<TestAccountSet>();
    // Ends the test early when the account set did not come up, before any fixture touches the
    // database.
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
    // Templates go in before fill so that every print button finds its report layout.
    ReportTemplates::installMissing(m_set->settings());
    fill();
}

void TstLedgerPages::cleanup()
{
    // Released in the reverse order of creation, so the dialogs go before the database they were
    // recorded against.
    m_dialogs.reset();
    m_set.reset();
}

void TstLedgerPages::fill()
{
    // K1 has an old opening balance and three current-month documents; K2 has only a current-month
    // opening balance. Bank A receives SK.1 and SR.1, and bank B pays ZC.1 and the draft ZC.2.
    Tdm &dm = m_set->dm();
    partner(dm, "K1", "甲");
    partner(dm, "K2", "乙");
    m_bankA = bank(dm, "工行", "1000", "300");
    m_bankB = bank(dm, "现金", "250", QVariant());
    const QDate today = QDate::currentDate();
    // All current fixtures use the first of the current month, so they fall inside each page's
    // default period whatever day the test runs.
    const QDate first(today.year(), today.month(), 1);
    // Four months back puts YS.1 outside the current-month statement and in the aging tab's
    // over-90-days bucket.
    opening(dm, 1, "YS.1", first.addMonths(-4), "K1", 400);
    // SX.1 has 300 settled, leaving 700 open; SX.2 is fully settled and ST.1 has nothing refunded.
    document(dm, "SXCH", "SX.1", first, "K1", 1000, 0, 300);
    document(dm, "SXCH", "SX.2", first, "K1", 500, 0, 500);
    document(dm, "SXTH", "ST.1", first, "K1", 100, 0, 0);
    receipt(dm, "SXSK", "SK.1", first, "K1", 300, m_bankA);
    // The receipt line ties the 300 to SX.1, so the receipt counts as a settlement of that
    // document.
    receiptLine(dm, "SXSK_2", "SK.1", 1, "SX.1", 300);
    opening(dm, 1, "YS.2", first, "K2", 80);
    feeBill(dm, "SRDJ", "SR.1", first, 500, m_bankA);
    feeBill(dm, "ZCDJ", "ZC.1", first, 200, m_bankB);
    // The final false argument makes ZC.2 a draft, and no page below shows it.
    feeBill(dm, "ZCDJ", "ZC.2", first, 70, m_bankB, false);
}

void TstLedgerPages::openingBalancePageLocksNamedBalances()
{
    Tdm &dm = m_set->dm();
    // A draft receipt line naming YS.1 is enough to lock that balance against editing and
    // deleting.
    receipt(dm, "SXSK", "SK.2", QDate::currentDate(), "K1", 10, m_bankA, false);
    receiptLine(dm, "SXSK_2", "SK.2", 1, "YS.1", 10);
    Open<TfrmYsMoney> page(dm);
    page.show();
    QCOMPARE(page->windowTitle(), QString("应收账款期初管理"));
    QCOMPARE(column(page->grid(), "BillCode"), QStringList({"YS.1", "YS.2"}));
    // 400 from YS.1 plus 80 from YS.2: this page lists opening balances of every date, unlike the
    // monthly statement.
    QCOMPARE(page->grid()->listModel()->sum("BillMoney"), Money(480));

    selectRow(page->grid(), "BillCode", "YS.1");
    // No editor handler is registered, so both calls are expected to stop at the warnings that
    // texts() collects below.
    page->EditRecord();
    page->DelRecord();
    QCOMPARE(texts(*m_dialogs), QStringList({"系统警告|不能修改，原因：在销售收款单管理中已有本单据的收款记录",
                                             "系统警告|不能删除，原因：在销售收款单管理中已有本单据的收款记录"}));
    m_dialogs->clear();
    selectRow(page->grid(), "BillCode", "YS.2");
    // The queued true answers the delete question, so YS.2 is actually removed.
    m_dialogs->answers << true;
    page->DelRecord();
    QCOMPARE(texts(*m_dialogs), QStringList({"系统询问|是否真的要删除当前选中的期初账款信息。", "友情提示|删除成功。"}));
    QCOMPARE(column(page->grid(), "BillCode"), QStringList({"YS.1"}));

    // The payable page lists the other type only.
    Open<TfrmYfMoney> payable(dm);
    payable.show();
    // The seeded balances are all receivable, so the payable page lists nothing and EditRecord
    // only reports the empty list.
    QVERIFY(payable->grid()->isEmpty());
    m_dialogs->clear();
    payable->EditRecord();
    QCOMPARE(m_dialogs->lastText(), QString("当前没有期初账款管理记录。"));
}

void TstLedgerPages::openingBalanceEditor()
{
    Tdm &dm = m_set->dm();
    // Clears every opening balance so that K2 is free to take a new one in the editor.
    dm.exec("DELETE FROM ZlInitMoney");
    Open<TfrmYfMoney> page(dm);
    page.show();
    QString firstCode, secondCode;
    // The handler runs inside AddRecord while the editor is modal and saves three times in a row
    // without closing it.
    whenModal<TfrmEditInitMoney>([&](TfrmEditInitMoney *e) {
        // Type 2 is the payable kind, matching the YF. number prefix checked next.
        QCOMPARE(e->iBillType, 2);
        QCOMPARE(e->windowTitle(), QString("新增记录"));
        QVERIFY(e->edtCode->text().startsWith("YF."));
        QVERIFY(e->edtUnit->isReadOnly());
        firstCode = e->edtCode->text();
        e->dDate->setDate(QDate(2026, 1, 2));
        // The partner field is read-only to the user and takes "code)name" text; the saved row's
        // UnitCode below comes out as K2.
        e->edtUnit->setText("K2)乙");
        e->edtMan->setText("张三");
        // Zero is refused with the enter-an-amount warning, then the negative -120.5 is stored.
        e->edtMoney->setText("0");
        clickSave(e);
        e->edtMoney->setText("-120.5");
        clickSave(e);
        // Ready for the next balance: a fresh number, the date kept.
        secondCode = e->edtCode->text();
        QVERIFY2(e->edtUnit->text().isEmpty(), qPrintable(texts(*m_dialogs).join("|")));
        QCOMPARE(e->dDate->date(), QDate(2026, 1, 2));
        // K2 already has the -120.5 balance, so this third save is refused with the partner-taken
        // warning and nothing is stored.
        e->edtUnit->setText("K2)乙");
        e->edtMan->setText("张三");
        e->edtMoney->setText("10");
        clickSave(e);
        screenshot(e, "editinitmoney");
    });
    page->AddRecord();
    QCOMPARE(texts(*m_dialogs), QStringList({"系统警告|请输入期初金额。", "友情提示|保存成功，可继续录入下笔记录。",
                                             "系统警告|提示：此往来单位的期初金额已经录入，请选择其它的往来单位。"}));
    // Each save-and-continue assigns a fresh number, but only the first one reaches the table.
    QVERIFY(firstCode != secondCode);
    QCOMPARE(column(page->grid(), "BillCode"), QStringList({firstCode}));
    QCOMPARE(Money::fromVariant(page->grid()->currentValue("BillMoney")), Money::fromString("-120.5"));
    QCOMPARE(page->grid()->currentValue("UnitCode").toString(), QString("K2"));

    // Editing keeps the number and rewrites the amount.
    m_dialogs->clear();
    whenModal<TfrmEditInitMoney>([&](TfrmEditInitMoney *e) {
        QCOMPARE(e->edtCode->text(), firstCode);
        QCOMPARE(e->edtUnit->text(), QString("K2)乙"));
        QCOMPARE(e->dDate->date(), QDate(2026, 1, 2));
        e->edtMoney->setText("99");
        clickSave(e);
    });
    // EditRecord opens the single saved balance; after a save the editor reports that it will
    // close, instead of clearing for the next entry.
    page->EditRecord();
    QCOMPARE(texts(*m_dialogs), QStringList({"友情提示|保存成功，即将关闭该窗口。"}));
    QCOMPARE(Money::fromVariant(page->grid()->currentValue("BillMoney")), Money(99));
}

void TstLedgerPages::statementPageFiltersAgingAndPrints()
{
    Tdm &dm = m_set->dm();
    Open<TfrmYsGetCount> page(dm);
    page.show();
    QCOMPARE(page->windowTitle(), QString("应收往来账款对账单"));
    // The current month: the opening balance of four months ago is not in it.
    QCOMPARE(column(page->grid(), "BillCode"), QStringList({"SX.1", "SX.2", "ST.1", "YS.2"}));
    // SX.1 leaves 700 open, SX.2 leaves 0, ST.1 owes back 100 and YS.2 adds 80, giving 680.
    QCOMPARE(page->grid()->listModel()->sum("NoGetMoney"), Money(700 - 100 + 80));
    // The state combo stays disabled until its check button is ticked.
    QVERIFY(!page->cbbState->isEnabled());
    page->btnState->setChecked(true);
    page->cbbState->setCurrentText("统计已结算");
    page->btnCount->click();
    // Only SX.2 is fully settled; SX.1 is part paid and ST.1 has nothing refunded.
    QCOMPARE(column(page->grid(), "BillCode"), QStringList({"SX.2"}));
    page->cbbState->setCurrentText("统计未结算");
    page->btnCount->click();
    // SX.1, ST.1 and YS.2 remain, and each row's status column shows unsettled.
    QCOMPARE(column(page->grid(), "SettleState"), QStringList({"未结算", "未结算", "未结算"}));
    page->btnState->setChecked(false);
    page->btnUnit->setChecked(true);
    // With the state filter off, the partner filter alone leaves K2's opening balance.
    page->cbbUnit->setValue("K2)乙");
    page->btnCount->click();
    QCOMPARE(column(page->grid(), "BillCode"), QStringList({"YS.2"}));

    // An opening balance opens read-only in its own editor.
    bool viewed = false;
    whenModal<TfrmEditInitMoney>([&](TfrmEditInitMoney *e) {
        viewed = true;
        QCOMPARE(e->windowTitle(), QString("查看记录"));
        QCOMPARE(e->edtCode->text(), QString("YS.2"));
        QCOMPARE(e->edtUnit->text(), QString("K2)K2名"));
        QVERIFY(!e->btnSave->isEnabled());
        QVERIFY(!e->SpeedButton1->isEnabled());
    });
    // YS.2 is now the only row, so the view button opens it in the balance editor instead of a
    // document page.
    page->button("btnView")->click();
    QVERIFY(viewed);

    // Aging covers every open item up to the end date, whatever the period.
    page->btnUnit->setChecked(false);
    page->btnCount->click();
    screenshot(page.get(), "statement");
    page->pgMain->setCurrentIndex(1);
    QCOMPARE(column(page->DBGridAging, "UnitCode"), QStringList({"K1", "K2"}));
    // Aging ignores the period, so K1 includes YS.1: 400 over 90 days, and 400 + 700 - 100 = 1000
    // open.
    page->DBGridAging->locate("UnitCode", "K1");
    QCOMPARE(Money::fromVariant(page->DBGridAging->currentValue("DaysOver")), Money(400));
    QCOMPARE(Money::fromVariant(page->DBGridAging->currentValue("NoGetMoney")), Money(1000));
    // K1's 1000 plus K2's 80.
    QCOMPARE(page->DBGridAging->listModel()->sum("NoGetMoney"), Money(1080));
    screenshot(page.get(), "statement-aging");

    QTemporaryDir out;
    // The queued file name answers the save dialog; one name is queued per export.
    m_dialogs->fileNames << out.filePath("aging.xlsx");
    page->btnAgingExcel->click();
    QVERIFY(QFileInfo::exists(out.filePath("aging.xlsx")));
    // The toolbar's export writes the tab shown.
    m_dialogs->fileNames << out.filePath("aging2.xlsx");
    page->button("btnExcel")->click();
    QVERIFY(QFileInfo::exists(out.filePath("aging2.xlsx")));

    KeptPresenter presenter;
    previewNext();
    page->btnAgingPrint->click();
    QVERIFY2(presenter.text.contains("应收账款账龄分析表"), qPrintable(presenter.text.left(300)));
    // Either number format is accepted, because the grouping of the total depends on the report
    // layout.
    QVERIFY(presenter.text.contains("1,080.00") || presenter.text.contains("1080.00"));
    previewNext();
    page->button("btnPrint")->click();
    QVERIFY2(presenter.text.contains("应收往来账款对账单"), qPrintable(presenter.text.left(300)));
    // The statement tab holds the four current-month rows again, since both filters were unticked
    // before the recount.
    QCOMPARE(presenter.rows, 4);
    // No message box text contains the error word during either print.
    QVERIFY2(!texts(*m_dialogs).join("").contains("错误"), qPrintable(texts(*m_dialogs).join("|")));
}

void TstLedgerPages::partnerStatementToPdf()
{
    Tdm &dm = m_set->dm();
    Open<TfrmYsGetCount> page(dm);
    page.show();
    page->btnUnitStatement->click();
    // Without a ticked and chosen partner, the button only shows this prompt and prints nothing.
    QCOMPARE(m_dialogs->lastText(), QString("请先勾选往来单位并选择要对账的单位。"));
    m_dialogs->clear();
    page->btnUnit->setChecked(true);
    page->cbbUnit->setValue("K1)甲");
    QTemporaryDir out;
    const QString pdf = out.filePath("statement.pdf");
    {
        // The inner scope ends the presenter's life before the file is read back.
        PdfPresenter presenter(pdf);
        previewNext();
        page->btnUnitStatement->click();
        QVERIFY2(presenter.written, qPrintable(presenter.error));
    }
    QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(texts(*m_dialogs).join("|")));
    // The PDF is copied out only when the screenshot directory variable is set.
    if (qEnvironmentVariableIsSet("LTSALE_SCREENSHOTS"))
        QFile::copy(pdf, qEnvironmentVariable("LTSALE_SCREENSHOTS") + "/statement.pdf");
    // The text check needs pdftotext, so the test fails outright when it cannot be found.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QFAIL("pdftotext (poppler-utils) is not installed");
    QProcess pdftotext;
    // -layout keeps the columns on one line, and "-" sends the text to standard output for reading
    // below.
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(pdftotext.waitForFinished(60000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Opening 400; this month 1000 + 500 - 100 due, 300 received: closing 1500.
    for (const char *s : {"客户对账单", "K1", "期初余额", "SX.1", "ST.1", "SK.1", "1,500.00", "期末余额"})
        QVERIFY2(text.contains(QString::fromUtf8(s)), qPrintable(QString::fromUtf8(s) + " missing in: " + text));
}

void TstLedgerPages::ledgerPage()
{
    Tdm &dm = m_set->dm();
    Open<TfrmYsSum> page(dm);
    page.show();
    QCOMPARE(page->windowTitle(), QString("应收客户账款总帐"));
    QCOMPARE(column(page->grid(), "UnitCode"), QStringList({"K1", "K2"}));
    page->grid()->locate("UnitCode", "K1");
    // Current month only: 1000 + 500 - 100 = 1400 due and 700 + 0 - 100 = 600 open; YS.1 lies
    // before the period.
    QCOMPARE(Money::fromVariant(page->grid()->currentValue("YMoney")), Money(1400));
    QCOMPARE(Money::fromVariant(page->grid()->currentValue("NoGetMoney")), Money(600));
    // K1's 1400 plus K2's 80.
    QCOMPARE(page->grid()->listModel()->sum("YMoney"), Money(1480));
    page->btnState->setChecked(true);
    page->cbbState->setCurrentText("统计已结算");
    page->btnCount->click();
    // Only SX.2 is settled, so K2 drops out and K1 keeps 500.
    QCOMPARE(column(page->grid(), "UnitCode"), QStringList({"K1"}));
    QCOMPARE(Money::fromVariant(page->grid()->currentValue("YMoney")), Money(500));
    screenshot(page.get(), "ledger");
    KeptPresenter presenter;
    previewNext();
    page->button("btnPrint")->click();
    QVERIFY2(presenter.text.contains("应收客户账款总帐"), qPrintable(presenter.text.left(300) + texts(*m_dialogs).join("|")));
}

void TstLedgerPages::movementsPage()
{
    Tdm &dm = m_set->dm();
    {
        Open<TfrmBankDetail> page(dm);
        page.show();
        // The movements page is read-only: its add button is both hidden and disabled.
        QVERIFY(page->button("btnAdd")->isHidden() && !page->button("btnAdd")->isEnabled());
        QStringList got;
        for (int r = 0; r < page->grid()->rowCount(); ++r)
            got << page->grid()->value(r, "BillCode").toString() + "|" + Money::fromVariant(page->grid()->value(r, "MoveMoney")).toString();
        // Sorted because the grid's own order is not part of what is checked.
        got.sort();
        // Receipts and income are positive and expenses negative; the draft ZC.2 is absent.
        QCOMPARE(got, QStringList({"SK.1|300", "SR.1|500", "ZC.1|-200"}));
        // Bank items begin with the account id and ")", so the match finds bank B whatever its
        // name.
        page->cbbBank->setCurrentIndex(page->cbbBank->findText(QString("%1)").arg(m_bankB), Qt::MatchStartsWith));
        page->btnSearch->click();
        QCOMPARE(column(page->grid(), "BillCode"), QStringList({"ZC.1"}));
        // The print prints the movements shown.
        KeptPresenter presenter;
        previewNext();
        page->button("btnPrint")->click();
        // The print follows the filtered grid: just ZC.1.
        QCOMPARE(presenter.rows, 1);
        QVERIFY2(presenter.text.contains("银行帐户收支明细") && presenter.text.contains("-200.00"),
                 qPrintable(presenter.text.left(400)));
        page->button("btnRefresh")->click();
        QCOMPARE(page->grid()->rowCount(), 3);
        // Refresh clears the bank choice and shows all three movements again.
        QCOMPARE(page->cbbBank->currentIndex(), -1);
        screenshot(page.get(), "bankdetail");
        // A width set by the operator is kept for the next time.
        page->grid()->view()->horizontalHeader()->resizeSection(page->grid()->listModel()->columnOf("BankName"), 222);
        page->close();
    }
    {
        Open<TfrmBankDetail> page(dm);
        page.show();
        QCOMPARE(page->grid()->columnWidth(page->grid()->listModel()->columnOf("BankName")), 222);
    }
    // The page follows its menu item's rights.
    TfrmBaseManager::setControlRights([](Tdm &, const QString &menuKey) {
        return menuKey == QLatin1String("mmBankDetail") ? QStringList{"btnPrint"} : QStringList{};
    });
    {
        Open<TfrmBankDetail> page(dm);
        page.show();
        // Reset right after show, since the page already applied the rights when it opened and
        // later pages must not inherit them.
        TfrmBaseManager::setControlRights(nullptr);
        QVERIFY(!page->button("btnPrint")->isEnabled());
        m_dialogs->clear();
        KeptPresenter presenter;
        // A denied button stays off, and its menu item does not print either.
        page->button("btnPrint")->setEnabled(true);
        QVERIFY(!page->button("btnPrint")->isEnabled());
        // The print menu item is refused too, so the presenter receives no text.
        page->menuItem("N7")->trigger();
        QVERIFY(presenter.text.isEmpty());
    }
    TfrmBaseManager::setControlRights(nullptr);
}

void TstLedgerPages::balancePage()
{
    Tdm &dm = m_set->dm();
    Open<TfrmViewBankMoney> page(dm);
    page.show();
    QCOMPARE(page->windowTitle(), QString("银行帐户余额查询"));
    QCOMPARE(column(page->grid(), "BankName"), QStringList({"工行", "现金"}));
    page->grid()->locate("BankName", "工行");
    // The first account shows 1000 + 300 = 1300; both test files expect this figure even though
    // its movements differ between them.
    QCOMPARE(Money::fromVariant(page->grid()->currentValue("BMoney")), Money(1300));
    page->grid()->locate("BankName", "现金");
    QCOMPARE(Money::fromVariant(page->grid()->currentValue("BankMoney")), Money(0));
    // The null second amount reads as 0, so the balance is the 250 alone.
    QCOMPARE(Money::fromVariant(page->grid()->currentValue("BMoney")), Money(250));
    // 1300 plus 250.
    QCOMPARE(page->grid()->listModel()->sum("BMoney"), Money(1550));
    screenshot(page.get(), "bankmoney");
    KeptPresenter presenter;
    previewNext();
    page->button("btnPrint")->click();
    QVERIFY2(presenter.text.contains("1,550.00") || presenter.text.contains("1550.00"), qPrintable(presenter.text.left(400)));
}

void TstLedgerPages::reportsRender_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("shown");
    // Each row pairs a payable report kind with a title and a column caption that its print must
    // contain.
    QTest::newRow("payable statement") << int(btNotPay) << QStringList({"应付往来账款对账单", "本单应付"});
    QTest::newRow("payable ledger") << int(btYfSum) << QStringList({"应付供应商账款总帐", "本期应付余额"});
}

void TstLedgerPages::reportsRender()
{
    QFETCH(int, kind);
    QFETCH(QStringList, shown);
    Tdm &dm = m_set->dm();
    // One purchase receipt for K2, 300 with 100 settled, gives each payable page a single row with
    // 200 open.
    document(dm, "CKJH", "JH.1", QDate::currentDate(), "K2", 300, 0, 100);
    const bool statement = kind == btNotPay;
    std::unique_ptr<TfrmBaseQueryLeftManager> page;
    // Both pages share the TfrmBaseQueryLeftManager base, which provides grid() and button().
    if (statement)
        page.reset(new TfrmYfPayCount(dm));
    else
        page.reset(new TfrmYfSum(dm));
    page->show();
    // Waits until the page is on screen before counting rows and printing.
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QCOMPARE(page->grid()->rowCount(), 1);
    KeptPresenter presenter;
    previewNext();
    page->button("btnPrint")->click();
    // Both reports must show K2's open 200 = 300 - 100.
    shown << "200.00";
    for (const QString &s : shown)
        QVERIFY2(presenter.text.contains(s), qPrintable(s + " missing in: " + presenter.text.left(400)));
}

QTEST_MAIN(TstLedgerPages)
#include "tst_ledgerpages.moc"
