/*
 * Drives the receipt, payment, income and expense editors and their list pages through their
 * widgets, with a new account set for each test. Modal pickers and the report dialog are answered
 * by handlers registered with whenModal before the button that opens them is clicked.
 * RecordingDialogs keeps every message shown and supplies the yes/no answers queued in its answers
 * list. After each save or audit, the settled documents' GetedMoney and the one bank's BankMoney
 * are read back through SQL. Each check therefore follows the stored effect as well as the screen.
 */
#include "billeditors.h"
#include "billfixtures.h"
#include "editorcells.h"
#include "billgrid.h"
#include "billstore.h"
#include "moneybills.h"
#include "pickers.h"
#include "settlement.h"
#include "pagetesthelpers.h"
#include "pdfpresenter.h"
#include "testdb.h"
#include "tfrmmoneybills.h"
#include "reporttemplates.h"
#include "tfrmreport.h"
#include "tfrmselectbill.h"
#include "tfrmselectcustom.h"
#include "tfrmselectfee.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace BillFixtures;
using namespace EditorCells;
using namespace PageTest;

namespace {

using Editor = std::unique_ptr<TfrmBaseBillInput>;

// Ticks the rows of the open-items picker whose number is in `codes` and confirms.
void pickItems(TfrmBaseBillInput *w, const QStringList &codes)
{
    // The handler is registered before the click because the click opens the picker. It selects
    // every row whose first column is one of the codes, so several documents are taken in one
    // pick; a code not in the grid is simply not selected.
    whenModal<TfrmSelectBill>([codes](TfrmSelectBill *picker) {
        QAbstractItemModel *m = picker->DBGrid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (codes.contains(m->index(r, 0).data().toString()))
                picker->DBGrid->selectionModel()->select(m->index(r, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        picker->btnSelect->click();
    });
    w->btnSelectSP->click();
}

// Makes the fee named `name` the picker's current row and confirms. Unlike pickItems, only one row
// is taken, and a name not in the grid leaves the current index as it was.
void pickFee(TfrmBaseBillInput *w, const QString &name)
{
    whenModal<TfrmSelectFee>([name](TfrmSelectFee *picker) {
        QAbstractItemModel *m = picker->DBGrid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == name)
                picker->DBGrid->setCurrentIndex(m->index(r, 0));
        picker->btnSelect->click();
    });
    w->btnSelectSP->click();
}

// Selects the partner whose CusCode is `code` in the customer picker opened by btnSelectCustom,
// then confirms it.
void pickPartner(TfrmBaseBillInput *w, const QString &code)
{
    whenModal<TfrmSelectCustom>([code](TfrmSelectCustom *picker) {
        selectRow(picker->grid(), QStringLiteral("CusCode"), code);
        picker->btnSelect->click();
    });
    w->btnSelectCustom->click();
}

} // namespace

// The receipt, payment, income and expense editors and their list pages.
class TstMoneyBills : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs every test once for each backend row added here.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void initTestCase() { registerMoneyBillPages(); }
    void init();
    void cleanup();

    void editorTexts_data();
    void editorTexts();
    void receiptEditor();
    void incomeEditor();
    void receiptListPage();
    void feeListPages();

private:
    Tdm &dm() { return m_set->dm(); }
    Editor newBill(BillKind kind);
    void issue(const QString &table, const QString &code, int money, int discount = 0, int geted = 0,
        const QString &unit = QStringLiteral("P01"));
    Money geted(const QString &table, const QString &code);
    Money bankMoney();

    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    // The bank combo's text for the account that init inserts; it is used both to choose that
    // account and to compare the loaded one.
    QString m_bank;
};

void TstMoneyBills::init()
{
    // A new account set per test, so balances and documents start over each time;
    // LT_REQUIRE_BACKEND checks that it opened.
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
    // The editors fill this default employee, which editorTexts checks. saveAndSh and
    // savedPopPrint are set to 0 before any editor is created.
    m_set->settings().defaultEmp = QStringLiteral("张三");
    m_set->settings().saveAndSh = 0;
    m_set->settings().savedPopPrint = 0;
    addShopGoods(dm());
    // One account with a balance of 1000, so every expected balance below is 1000 plus or minus
    // the audited amounts, e.g. 1000 + 450 = 1450 after the receipt.
    dm().exec("INSERT INTO ZlBank (BankName, BankCode, BankMoney, BankInitMoney) VALUES ('工行', '6222', 1000, 0)");
    // Built as id)name)code, the form the bank combo shows (receiptEditor compares currentText
    // with it); MAX(iID) is the row just inserted.
    m_bank = dm().scalar("SELECT MAX(iID) FROM ZlBank").toString() + QStringLiteral(")工行)6222");
    // Two fee classes for the income and expense pickers; incomeEditor picks both of them.
    for (const char *fee : {"房租", "利息"})
        dm().exec("INSERT INTO ZlFeeClass (FeeName) VALUES (?)", {QString::fromUtf8(fee)});
}

void TstMoneyBills::cleanup()
{
    // The dialog recorder is dropped before the account set, the reverse of the order init creates
    // them in.
    m_dialogs.reset();
    m_set.reset();
}

Editor TstMoneyBills::newBill(BillKind kind)
{
    // The editor has no parent and is owned by the returned unique_ptr. A failing AddRecord aborts
    // the run with qFatal, since no later check could hold.
    Editor w(BillEditors::create(dm(), kind, nullptr));
    if (!w->AddRecord())
        qFatal("no new bill");
    // Shown so that the isVisible checks on its children reflect the layout; children of a window
    // that is not shown all report hidden.
    w->show();
    return w;
}

// Inserts an audited document dated today for partner `unit`. `discount` goes into NotGetMoney and
// `geted` into GetedMoney, so the amount left open is money - discount - geted, e.g. 1000 - 100 -
// 300 = 600 for SX1 in receiptEditor.
void TstMoneyBills::issue(const QString &table, const QString &code, int money, int discount, int geted, const QString &unit)
{
    dm().exec(QStringLiteral("INSERT INTO %1 (BillCode, dDate, UnitCode, TheUnit, BillMoney, NotGetMoney, GetedMoney, IsSH) "
                             "VALUES (?, ?, ?, '甲公司', ?, ?, ?, ?)")
                  .arg(table),
        {code, QDate::currentDate(), unit, money, discount, geted, true});
}

Money TstMoneyBills::geted(const QString &table, const QString &code)
{
    return Money::fromVariant(dm().scalar(QStringLiteral("SELECT GetedMoney FROM %1 WHERE BillCode = ?").arg(table), {code}));
}

Money TstMoneyBills::bankMoney()
{
    // No WHERE clause is needed because init inserts the only account.
    return Money::fromVariant(dm().scalar("SELECT BankMoney FROM ZlBank"));
}

void TstMoneyBills::editorTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("texts"); // caption, title, account, total, amount column, partner or note
    QTest::newRow("receipt") << int(BillKind::SXSK)
                             << QStringList{"新建收款单", "销售收款单", "收入帐户 ", "本次收款", "本次收款", "收款客户"};
    QTest::newRow("payment") << int(BillKind::JHFK)
                             << QStringList{"新建付款单", "采购付款单", "付款帐户 ", "付款金额", "本次付款", "供 应  商"};
    QTest::newRow("income") << int(BillKind::SRDJ)
                            << QStringList{"新建收入单据", "日常收入单", "收入帐户 ", "单据金额", "收入金额", "收入说明"};
    QTest::newRow("expense") << int(BillKind::ZCDJ)
                             << QStringList{"新建支出单据", "日常支出单", "支出帐户 ", "单据金额", "支出金额", "支出说明"};
}

void TstMoneyBills::editorTexts()
{
    QFETCH(int, kind);
    QFETCH(QStringList, texts);
    Editor w = newBill(BillKind(kind));
    // Settlement editors put the amount in column 8 and show the partner label and field. Fee
    // editors put it in column 2 and show a note label instead.
    const bool settlement = w->kind().layout == LineLayout::Settlement;
    QCOMPARE(w->windowTitle(), texts[0]);
    QCOMPARE(w->lbTitle->text(), texts[1]);
    QCOMPARE(child<QLabel>(w.get(), "lbBank")->text(), texts[2]);
    QCOMPARE(w->lbMoney->text(), texts[3]);
    QCOMPARE(w->strGrid->horizontalHeaderItem(settlement ? 8 : 2)->text(), texts[4]);
    QCOMPARE(settlement ? w->lbCustom->text() : w->lbNote->text(), texts[5]);
    QCOMPARE(w->edtCustomName->isVisible(), settlement);
    QVERIFY(!w->edtSn->isVisible() && !w->cbbInStock->isVisible() && !w->edtFpCode->isVisible());
    QVERIFY(!w->mmColorSize->isVisible());
    // Each new bill's number starts with its kind's prefix.
    QVERIFY(w->edtCode->text().startsWith(w->kind().prefix));
    QCOMPARE(w->edtEmp->text(), QStringLiteral("张三"));
    screenshot(w.get(), w->kind().editorName);
}

void TstMoneyBills::receiptEditor()
{
    // SX1 is open for 1000 - 100 - 300 = 600 and ST1 for 100; SX9 belongs to partner P02.
    issue("SXCH", "SX1", 1000, 100, 300);
    issue("SXTH", "ST1", 100);
    issue("SXCH", "SX9", 50, 0, 0, "P02");
    Editor w = newBill(BillKind::SXSK);
    QVERIFY(qobject_cast<TfrmSXSKBill *>(w.get()));
    QCOMPARE(w->windowTitle(), QStringLiteral("新建收款单"));
    QCOMPARE(w->lbTitle->text(), QStringLiteral("销售收款单"));
    QVERIFY(w->edtCode->text().startsWith("SK."));
    QCOMPARE(w->lbCustom->text(), QStringLiteral("收款客户"));
    QCOMPARE(child<QLabel>(w.get(), "lbBank")->text(), QStringLiteral("收入帐户 "));
    QCOMPARE(w->lbMoney->text(), QStringLiteral("本次收款"));
    QVERIFY(!w->edtSn->isVisible() && !w->cbbInStock->isVisible() && !w->edtQty->isVisible());
    QCOMPARE(w->strGrid->columnCount(), 10);
    QCOMPARE(w->strGrid->horizontalHeaderItem(5)->text(), QStringLiteral("本单应收"));
    QCOMPARE(w->strGrid->horizontalHeaderItem(8)->text(), QStringLiteral("本次收款"));

    // Items are picked for a partner only.
    w->btnSelectSP->click();
    // With no partner chosen, the click only shows the request for one.
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("请选择待收款的客户名称。"));
    pickPartner(w.get(), "P01");
    // The picked items go into the current row and the rows after it, here rows 0 and 1.
    w->strGrid->setCurrentCell(0, 1);
    pickItems(w.get(), {"SX1", "ST1"});
    QCOMPARE(cell(w.get(), 0, 1), QStringLiteral("SX1"));
    QCOMPARE(cell(w.get(), 0, 2), QStringLiteral("销售出货单"));
    // Column 5 is the amount due after the discount (1000 - 100). Column 8 is the proposal, what
    // is still open: 900 - 300 = 600.
    QCOMPARE(cell(w.get(), 0, 5), QStringLiteral("900.00"));
    QCOMPARE(cell(w.get(), 0, 8), QStringLiteral("600.00"));
    QCOMPARE(cell(w.get(), 1, 2), QStringLiteral("销售退货单"));
    // A return is proposed negative, so the total is 600 - 100 = 500.
    QCOMPARE(cell(w.get(), 1, 8), QStringLiteral("-100.00"));
    QCOMPARE(w->edtMoney->text(), QStringLiteral("500.00"));
    // The same document again into another row is refused with its number.
    w->strGrid->setCurrentCell(2, 1);
    pickItems(w.get(), {"SX1"});
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("表格中已存在相同业务单据信息，请重新选择。单号：SX1"));
    QVERIFY(cell(w.get(), 2, 1).isEmpty());
    // A part payment typed over the proposal.
    type(w.get(), 0, 8, "550");
    QCOMPARE(w->edtMoney->text(), QStringLiteral("450.00"));

    // Another partner's documents do not stay under this one: No keeps both.
    m_dialogs->answers = {false};
    pickPartner(w.get(), "P02");
    // Switching partner while lines are filled asks first; answering No leaves both the partner
    // and the lines as they were.
    QCOMPARE(m_dialogs->lastText(), MoneyBillMessages::AskClearItems);
    QVERIFY(w->edtCustomName->text().startsWith("P01)"));
    QCOMPARE(cell(w.get(), 0, 1), QStringLiteral("SX1"));
    m_dialogs->answers = {true};
    // Yes swaps the partner and clears every line, so the total drops to 0.00.
    pickPartner(w.get(), "P02");
    QVERIFY(w->edtCustomName->text().startsWith("P02)"));
    QVERIFY(cell(w.get(), 0, 1).isEmpty());
    QCOMPARE(w->edtMoney->text(), QStringLiteral("0.00"));
    m_dialogs->answers = {true};
    // Back to P01 and the same two items with 550 typed again, to have a bill to save.
    pickPartner(w.get(), "P01");
    w->strGrid->setCurrentCell(0, 1);
    pickItems(w.get(), {"SX1", "ST1"});
    type(w.get(), 0, 8, "550");

    // The first save has no account chosen, so it is refused and focus goes to the bank combo; its
    // popup is closed before an account is chosen.
    m_dialogs->clear();
    clickSave(w.get());
    QCOMPARE(m_dialogs->texts().first(), QStringLiteral("请选择收入帐户。"));
    auto *bankBox = static_cast<TfrmMoneyBillInput *>(w.get())->cbbBank;
    QCOMPARE(w->focusWidget(), bankBox);
    bankBox->hidePopup();
    QVERIFY(static_cast<TfrmMoneyBillInput *>(w.get())->cbbBank->choose(m_bank));
    screenshot(w.get(), "sxsk-editor");

    m_dialogs->clear();
    // The one queued Yes answers the audit question asked after saving, so this save also audits.
    m_dialogs->answers = {true};
    clickSave(w.get());
    QCOMPARE(m_dialogs->texts(), (QStringList{BillEditorMessages::AskAudit, BillEditorMessages::AuditedAfterAsk}));
    const QString code = w->edtCode->text();
    // The audit settles the typed amounts: SX1 becomes 300 + 550 = 850, the return's GetedMoney
    // grows by 100, and the account reaches 1000 + 450 = 1450.
    QCOMPARE(geted("SXCH", "SX1"), Money(850));
    QCOMPARE(geted("SXTH", "ST1"), Money(100));
    QCOMPARE(bankMoney(), Money(1450));

    // Opened again: the items' amounts as they are now.
    Editor view(BillEditors::create(dm(), BillKind::SXSK, nullptr));
    QVERIFY(view->ViewRecord(code));
    QCOMPARE(view->windowTitle(), QStringLiteral("浏览收款单"));
    QCOMPARE(view->edtCustomName->text(), QStringLiteral("P01)甲公司"));
    QCOMPARE(static_cast<TfrmMoneyBillInput *>(view.get())->cbbBank->currentText(), m_bank);
    QCOMPARE(cell(view.get(), 0, 6), QStringLiteral("850.00"));
    QCOMPARE(cell(view.get(), 0, 7), QStringLiteral("50.00"));
    QCOMPARE(cell(view.get(), 0, 8), QStringLiteral("550.00"));
    QCOMPARE(view->edtMoney->text(), QStringLiteral("450.00"));

    // Printed with the delivered template: each line with its item's amount, settled and open.
    view->show();
    // The templates are installed first so that the print has one to use. The presenter writes the
    // PDF while it is in scope, and no message may appear while printing.
    ReportTemplates::installMissing(m_set->settings());
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("receipt.pdf"));
    {
        PdfPresenter presenter(pdf);
        whenModal<TfrmReport>([](TfrmReport *report) { report->btnOKClick(); });
        m_dialogs->clear();
        QTest::mouseClick(view->btnPrint, Qt::LeftButton);
        QVERIFY2(presenter.written, qPrintable(presenter.error));
        QVERIFY2(m_dialogs->texts().isEmpty(), qPrintable(m_dialogs->texts().join('|')));
    }
    // A missing pdftotext fails the test rather than skipping it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext (poppler-utils) is not installed");
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits at most 60 seconds for the text.
    QVERIFY(pdftotext.waitForFinished(60000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    QVERIFY2(text.contains(code), qPrintable(text));
    // The line reads: number, type, amount 1000, settled 850, open 50, this receipt 550. Any
    // whitespace may separate them, since -layout keeps the columns apart.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("SX1\\s+销售出货单\\s+1000\\.00\\s+850\\.00\\s+50\\.00\\s+550\\.00"))),
        qPrintable(text));
}

void TstMoneyBills::incomeEditor()
{
    Editor w = newBill(BillKind::SRDJ);
    QCOMPARE(w->windowTitle(), QStringLiteral("新建收入单据"));
    QVERIFY(w->findChild<QLineEdit *>("edtSRNote"));
    QCOMPARE(w->lbNote->text(), QStringLiteral("收入说明"));
    QCOMPARE(w->lbRemark->text(), QStringLiteral("摘要说明"));
    QCOMPARE(w->lbMoney->text(), QStringLiteral("单据金额"));
    // Fee editors have four columns, with the fee name in column 1 and the amount in column 2.
    QCOMPARE(w->strGrid->columnCount(), 4);
    QCOMPARE(w->strGrid->horizontalHeaderItem(1)->text(), QStringLiteral("费用项目(名称)"));
    QCOMPARE(w->strGrid->horizontalHeaderItem(2)->text(), QStringLiteral("收入金额"));

    w->strGrid->setCurrentCell(0, 1);
    pickFee(w.get(), QStringLiteral("房租"));
    QCOMPARE(cell(w.get(), 0, 1), QStringLiteral("房租"));
    // After a fee is picked, the cursor moves on to the amount column.
    QCOMPARE(w->strGrid->currentColumn(), 2);
    type(w.get(), 0, 2, "100");
    // The current row's own fee again is refused too.
    pickFee(w.get(), QStringLiteral("房租"));
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("表格中已存在相同的行信息，请重新选择。"));
    w->strGrid->setCurrentCell(1, 1);
    pickFee(w.get(), QStringLiteral("利息"));
    type(w.get(), 1, 2, "250.5");
    // Row 0 is retyped: 50 + 250.5 = 300.50, then -50 + 250.5 = 200.50, so negative lines count
    // against the total.
    type(w.get(), 0, 2, "50");
    QCOMPARE(w->edtMoney->text(), QStringLiteral("300.50"));
    type(w.get(), 0, 2, "-50");
    QCOMPARE(w->edtMoney->text(), QStringLiteral("200.50"));
    // 100 and -100 make the total 0, which the save refuses even with an account chosen.
    type(w.get(), 0, 2, "100");
    type(w.get(), 1, 2, "-100");
    m_dialogs->clear();
    auto *bank = static_cast<TfrmMoneyBillInput *>(w.get())->cbbBank;
    QVERIFY(bank->choose(m_bank));
    clickSave(w.get());
    QCOMPARE(m_dialogs->texts().first(), QStringLiteral("本次发生的单据金额为0,请正确填好本次金额。"));
    // 200.5 brings the total to 100 + 200.5 = 300.5, which the audit adds to the 1000 balance.
    type(w.get(), 1, 2, "200.5");
    screenshot(w.get(), "srdj-editor");
    m_dialogs->clear();
    m_dialogs->answers = {true};
    clickSave(w.get());
    QCOMPARE(m_dialogs->texts(), (QStringList{BillEditorMessages::AskAudit, BillEditorMessages::AuditedAfterAsk}));
    QCOMPARE(bankMoney(), Money::fromString("1300.5"));
}

void TstMoneyBills::receiptListPage()
{
    issue("SXCH", "SX1", 500);
    issue("SXTH", "ST1", 100);
    // The receipt is built and saved directly through MoneyBills and BillStore rather than the
    // editor: both open items of P01 are proposed in full, 500 - 100 = 400.
    Bill b(BillKind::SXSK);
    b.header.billCode = "x";
    b.header.dDate = QDate::currentDate();
    b.header.man = "张三";
    b.header.unitCode = "P01";
    b.header.theUnit = "甲公司";
    MoneyBills::setAccount(b.header, m_bank);
    MoneyBills::fillOpenItems(b, 0, Pickers::openBills(dm(), "OUT", "P01"));
    const QString code = BillStore::saveNew(dm(), b, "admin");

    Open<TfrmMoneyBillList> page(dm(), BillKind::SXSK);
    page.show();
    QCOMPARE(page->windowTitle(), QStringLiteral("收款单据管理"));
    LtGrid *grid = gridOf(page.get());
    QCOMPARE(column(grid, "BillCode"), QStringList{code});
    // The list's GetedMoney column carries the receipt's total, 400.
    QCOMPARE(grid->listModel()->sum("GetedMoney"), Money(400));
    LtGrid *lines = child<LtGrid>(page.get(), "DBGridDetail");
    // QTRY_COMPARE waits until the detail grid holds both lines; row 1 is the return at -100.
    QTRY_COMPARE(lines->rowCount(), 2);
    QCOMPARE(Money::fromVariant(lines->value(1, "ThisGet")), Money(-100));
    screenshot(page.get(), "sxsk-list");

    const auto click = [&](const char *name) { QTest::mouseClick(child<QToolButton>(page.get(), name), Qt::LeftButton); };
    // Auditing from the page settles both items in full and adds 400 to the account.
    click("btnSh");
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据审核已成功。"));
    QCOMPARE(geted("SXCH", "SX1"), Money(500));
    QCOMPARE(geted("SXTH", "ST1"), Money(100));
    QCOMPARE(bankMoney(), Money(1400));
    QTRY_COMPARE(lines->rowCount(), 2);
    QCOMPARE(Money::fromVariant(lines->value(0, "ItemGeted")), Money(500));
    // While the bill is audited, a second audit, a modify and a delete are each refused, and the
    // balance does not move again.
    click("btnSh");
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据已经处于审核状态，不需执行此操作。"));
    QCOMPARE(bankMoney(), Money(1400));
    click("btnMod");
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("已审核的单据不能修改，请去审后再修改。"));
    click("btnDel");
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("已审核的单据不能删除，请作去审处理后再删除。"));

    // Audited meanwhile by another station: the page's state is old, the routine's is not.
    click("btnNoSh");
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据去审已成功。"));
    QCOMPARE(geted("SXCH", "SX1"), Money(0));
    QCOMPARE(geted("SXTH", "ST1"), Money(0));
    QCOMPARE(bankMoney(), Money(1000));
    // A second connection audits the bill behind the page. The page's audit button then reports it
    // already audited, and the balance has moved only once, to 1400.
    auto other = m_set->openAnother();
    Settlement::audit(*other, BillKind::SXSK, code, "别人");
    click("btnSh");
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据已经处于审核状态，不需执行此操作。"));
    QCOMPARE(bankMoney(), Money(1400));
    click("btnNoSh");
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据去审已成功。"));

    // Delete asks for confirmation, answered Yes. Afterwards neither the header nor any SXSK_2
    // line remains.
    m_dialogs->answers = {true};
    click("btnDel");
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("已成功删除本张单据信息。"));
    QVERIFY(!BillStore::exists(dm(), BillKind::SXSK, code));
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM SXSK_2 WHERE BillCode = ?", {code}).toInt(), 0);
}

void TstMoneyBills::feeListPages()
{
    // The balance carries over from one kind to the next within this test: income moves it to 1200
    // and back to 1000, then expense takes it to 800.
    for (BillKind kind : {BillKind::SRDJ, BillKind::ZCDJ}) {
        m_dialogs->clear();
        Bill b(kind);
        b.header.billCode = "x";
        b.header.dDate = QDate::currentDate();
        b.header.man = "张三";
        MoneyBills::setAccount(b.header, m_bank);
        MoneyBills::fillFee(dm(), b, 0, "房租");
        b.lines[0].spMoney = Money(200);
        b.lines[0].moneyBlank = false;
        b.recalc();
        BillStore::saveNew(dm(), b, "admin");
        const bool income = kind == BillKind::SRDJ;

        Open<TfrmMoneyBillList> page(dm(), kind);
        page.show();
        QCOMPARE(page->windowTitle(), income ? QStringLiteral("日常收入管理") : QStringLiteral("日常支出管理"));
        LtGrid *lines = child<LtGrid>(page.get(), "DBGridDetail");
        QTRY_COMPARE(lines->rowCount(), 1);
        QCOMPARE(lines->value(0, "FeeName").toString(), QStringLiteral("房租"));
        const auto click = [&](const char *name) { QTest::mouseClick(child<QToolButton>(page.get(), name), Qt::LeftButton); };
        click("btnSh");
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据审核成功。"));
        QCOMPARE(bankMoney(), income ? Money(1200) : Money(800));
        click("btnSh");
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("此单据已经处于审核状态，不需执行此操作。"));
        QCOMPARE(bankMoney(), income ? Money(1200) : Money(800));
        click("btnMod");
        // The refusal to modify is worded differently for the two kinds.
        QCOMPARE(m_dialogs->lastText(), income ? QStringLiteral("已审核的单据不能修改，请作去审处理后再修改。")
                                               : QStringLiteral("本单据已审核，修改失败，请作去审处理后再修改。"));
        // Only the income bill is un-audited, and twice; the second attempt reports it is already
        // un-audited.
        if (income) {
            click("btnNoSh");
            QCOMPARE(m_dialogs->lastText(), QStringLiteral("单据去审成功。"));
            click("btnNoSh");
            QCOMPARE(m_dialogs->lastText(), QStringLiteral("此单据已经处于未审核状态，不需执行此操作。"));
            QCOMPARE(bankMoney(), Money(1000));
        }
    }
    // The expense stays audited: income 200 un-audited, expense 200 audited.
    QCOMPARE(bankMoney(), Money(800));
}

QTEST_MAIN(TstMoneyBills)
#include "tst_moneybills.moc"
