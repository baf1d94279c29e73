// A wholesaler's month of money through the real windows on a fresh account set: a
// customer's opening balance, two sales and a return, a receipt that settles the
// opening balance and part of a sale, the statement, the ledger and the aging, the
// customer's month statement as PDF, a supplier paid after a purchase, an income and
// an expense, and the account's balance.
#include "bankaccounts.h"
#include "billeditors.h"
#include "billfixtures.h"
#include "billstore.h"
#include "editorcells.h"
#include "numberedit.h"
#include "pagetesthelpers.h"
#include "pdfpresenter.h"
#include "pickercombobox.h"
#include "reporttemplates.h"
#include "testdb.h"
#include "tfrmbankpages.h"
#include "tfrmeditinitmoney.h"
#include "tfrminitmoney.h"
#include "tfrmledger.h"
#include "tfrmmoneybills.h"
#include "tfrmpricedbills.h"
#include "tfrmreport.h"
#include "tfrmselectbill.h"
#include "tfrmselectcustom.h"
#include "tfrmselectfee.h"
#include "tfrmstatement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace BillFixtures;
using namespace EditorCells;

namespace {

using Editor = std::unique_ptr<TfrmBaseBillInput>;

const QString Customer = QStringLiteral("P01"); // 甲公司, who buys at 0.9
const QString Supplier = QStringLiteral("P02"); // 乙公司
const QString RedM = QStringLiteral("6901");    // A001 条纹衬衫 红 M, sold at 100

// The handler is armed before the click, because the click opens TfrmSelectCustom and the handler
// must select the partner's row and press its select button.
void pickPartner(TfrmBaseBillInput *w, const QString &code)
{
    whenModal<TfrmSelectCustom>([code](TfrmSelectCustom *picker) {
        selectRow(picker->grid(), QStringLiteral("CusCode"), code);
        picker->btnSelect->click();
    });
    w->btnSelectCustom->click();
}

// Ticks the open items named in `codes` in the picker and confirms.
void pickItems(TfrmBaseBillInput *w, const QStringList &codes)
{
    // Rows match on the text of column 0. Select|Rows adds each match to the selection, so several
    // codes give a multi-selection, and codes not listed are silently skipped.
    whenModal<TfrmSelectBill>([codes](TfrmSelectBill *picker) {
        QAbstractItemModel *m = picker->DBGrid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (codes.contains(m->index(r, 0).data().toString()))
                picker->DBGrid->selectionModel()->select(
                    m->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        picker->btnSelect->click();
    });
    // The item picker is opened from the grid's current cell, so row 0, column 1 is made current
    // first.
    w->strGrid->setCurrentCell(0, 1);
    w->btnSelectSP->click();
}

void pickFee(TfrmBaseBillInput *w, const QString &name)
{
    // setCurrentIndex keeps one row: if the name appears twice the last match wins, and with no
    // match the picker's current row stays as it was.
    whenModal<TfrmSelectFee>([name](TfrmSelectFee *picker) {
        QAbstractItemModel *m = picker->DBGrid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == name)
                picker->DBGrid->setCurrentIndex(m->index(r, 0));
        picker->btnSelect->click();
    });
    w->strGrid->setCurrentCell(0, 1);
    w->btnSelectSP->click();
}

void scan(TfrmBaseBillInput *w, const QString &code)
{
    // Types the code into the scan box and presses Return, adding a line as a scanner would.
    QTest::keyClicks(w->edtSn, code);
    QTest::keyClick(w->edtSn, Qt::Key_Return);
}

// The editor's row naming `code` in its number column, or -1.
int rowOf(TfrmBaseBillInput *w, const QString &code)
{
    // Only the first matching row is returned.
    for (int row = 0; row < w->strGrid->rowCount(); ++row)
        if (cell(w, row, 1) == code)
            return row;
    return -1;
}

// Each statement row as "code: open state".
QStringList statementRows(LtGrid *grid)
{
    // Amounts go through Money::toString, so a settled item reads "0" and an open one "600", as
    // the expected strings in step 5 are written.
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << QStringLiteral("%1: %2 %3")
                    .arg(grid->value(r, "BillCode").toString().trimmed(),
                        Money::fromVariant(grid->value(r, "NoGetMoney")).toString(),
                        grid->value(r, "SettleState").toString());
    // Sorted so the comparison does not depend on the grid's row order.
    rows.sort();
    return rows;
}

} // namespace

class TstFinanceWalkthrough : public QObject
{
    Q_OBJECT
private slots:
    // Each backend row makes the whole test case run once on that backend.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void initTestCase() { registerMoneyBillPages(); }
    void init();
    void cleanup();

    void aMonthOfMoney();

private:
    // Every helper reaches the database of the current test's account set through here.
    Tdm &dm() { return m_set->dm(); }
    Editor newBill(BillKind kind);
    // Saves with the question to audit answered yes; the bill's number.
    QString saveAndAudit(TfrmBaseBillInput *w);
    // Reads the GetedMoney column of one bill, found by its code.
    Money geted(const QString &table, const QString &code);

    // A fresh account set per test, created in init and dropped in cleanup.
    std::unique_ptr<TestAccountSet> m_set;
    // Records each dialog's text and supplies the answers to questions.
    std::unique_ptr<RecordingDialogs> m_dialogs;
    // The account's text as the bank combo offers it, passed to every cbbBank->choose.
    QString m_bank;
};

void TstFinanceWalkthrough::init()
{
    // Each test gets a new account set, and the backend is checked before anything touches its
    // database.
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
    CurrentUser() = {QStringLiteral("admin"), QStringLiteral("管理员")};
    AppSettings &s = m_set->settings();
    // Settings are fixed so each save raises the same recorded messages, the audit question and
    // its confirmation, which every step compares.
    s.saveAndSh = 0;
    s.savedPopPrint = 0;
    s.defaultCK = QStringLiteral("总仓");
    s.defaultEmp = QStringLiteral("张三");
    // The month statement in step 7 prints from these templates.
    ReportTemplates::installMissing(s);
    // Adds the goods that the scan code RedM names.
    addShopGoods(dm());
    // A new account with 2,000 in it; it has never moved.
    dm().exec("INSERT INTO ZlBank (BankName, BankCode, BankInitMoney) VALUES ('工行', '6222', 2000)");
    m_bank = BankAccounts::choices(dm()).value(0);
    // The two fee classes that step 9 picks by name.
    for (const char *fee : {"房租", "利息"})
        dm().exec("INSERT INTO ZlFeeClass (FeeName) VALUES (?)", {QString::fromUtf8(fee)});
}

void TstFinanceWalkthrough::cleanup()
{
    // Tear-down runs in the reverse order of creation, and the current user is cleared last.
    m_dialogs.reset();
    m_set.reset();
    CurrentUser() = {};
}

Editor TstFinanceWalkthrough::newBill(BillKind kind)
{
    // AddRecord starts a new empty bill. qFatal stops the whole run because this helper returns a
    // value and cannot use QVERIFY.
    Editor w(BillEditors::create(dm(), kind, nullptr));
    if (!w->AddRecord())
        qFatal("no new bill");
    w->show();
    // The window must be active since later key clicks go to the focused widget.
    if (!QTest::qWaitForWindowActive(w.get()))
        qFatal("editor not active");
    return w;
}

QString TstFinanceWalkthrough::saveAndAudit(TfrmBaseBillInput *w)
{
    // Clearing first leaves texts() holding only this save's messages, and the single true answers
    // the audit question with yes.
    m_dialogs->clear();
    m_dialogs->answers = {true};
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    // The number that the save put in the code box.
    return w->edtCode->text();
}

Money TstFinanceWalkthrough::geted(const QString &table, const QString &code)
{
    return Money::fromVariant(dm().scalar(QStringLiteral("SELECT GetedMoney FROM %1 WHERE BillCode = ?").arg(table), {code}));
}

void TstFinanceWalkthrough::aMonthOfMoney()
{
    // All dates come from today, so the test holds on any run day.
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    // Forty-five days back is always in an earlier month, and 31 to 60 days old.
    const QDate openingDay = today.addDays(-45);
    // The set has a single account, so no WHERE is needed.
    const QString bankMoneySql = QStringLiteral("SELECT BankMoney FROM ZlBank");

    // --- 1. The customer's opening balance: 500 owed from before, entered on the receivables' opening page.
    QString openingCode;
    {
        // The edit window opens modally from page->AddRecord, so its handler, with a nested one
        // for the customer picker, is armed before that call. The number is read as soon as the
        // window opens.
        Open<TfrmYsMoney> page(dm());
        page.show();
        whenModal<TfrmEditInitMoney>([&](TfrmEditInitMoney *e) {
            openingCode = e->edtCode->text();
            e->dDate->setDate(openingDay);
            whenModal<TfrmSelectCustom>([](TfrmSelectCustom *picker) {
                selectRow(picker->grid(), QStringLiteral("CusCode"), Customer);
                picker->btnSelect->click();
            });
            e->SpeedButton1->click();
            // The picked partner shows as code, ")" and name.
            QCOMPARE(e->edtUnit->text(), QStringLiteral("P01)甲公司"));
            e->edtMan->setText(QStringLiteral("张三"));
            e->edtMoney->setText(QStringLiteral("500"));
            clickSave(e);
        });
        page->AddRecord();
        // Exactly one message, the notice that the save succeeded and entry can go on.
        QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("保存成功，可继续录入下笔记录。")});
        QVERIFY(openingCode.startsWith(QStringLiteral("YS.")));
        QCOMPARE(column(page->grid(), "BillCode"), QStringList{openingCode});
        QCOMPARE(Money::fromVariant(page->grid()->currentValue("BillMoney")), Money(500));
    }

    // --- 2. Goods bought from the supplier: 20 pieces at 50.
    Editor jh = newBill(BillKind::CKJH);
    // The factory must hand back the purchase editor for CKJH.
    QVERIFY(qobject_cast<TfrmCKJHBill *>(jh.get()));
    pickPartner(jh.get(), Supplier);
    // Focus returns to the editor after the modal picker closes, so scan's key clicks reach edtSn.
    jh->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(jh.get()));
    scan(jh.get(), RedM);
    // Column 7 is the quantity: 20 at 50 makes 1000.00.
    type(jh.get(), 0, 7, QStringLiteral("20"));
    QCOMPARE(jh->edtMoney->text(), QStringLiteral("1000.00"));
    const QString jhCode = saveAndAudit(jh.get());
    // The audit question, then the confirmation after answering yes.
    QCOMPARE(m_dialogs->texts(), (QStringList{BillEditorMessages::AskAudit, BillEditorMessages::AuditedAfterAsk}));
    QVERIFY(BillStore::isAudited(dm(), BillKind::CKJH, jhCode));

    // --- 3. Two sales and one return to the customer, at the customer's 0.9: 900, 450 and 180.
    struct Sold
    {
        QString code, discount, money;
        QStringList messages;
    };
    // Each sale scans one item and sets its quantity. The discount is read from column 9 before
    // saving and the total from edtMoney. At 100 and 0.9 that gives 10 → 900, 5 → 450 and 2 → 180.
    auto sell = [&](BillKind kind, int pieces) {
        Editor w = newBill(kind);
        pickPartner(w.get(), Customer);
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qFatal("editor not active again");
        scan(w.get(), RedM);
        type(w.get(), 0, 7, QString::number(pieces));
        // The code stays empty until the save assigns it.
        Sold sold{{}, cell(w.get(), 0, 9), w->edtMoney->text(), {}};
        sold.code = saveAndAudit(w.get());
        sold.messages = m_dialogs->texts();
        return sold;
    };
    const QStringList audited{BillEditorMessages::AskAudit, BillEditorMessages::AuditedAfterAsk};
    const Sold first = sell(BillKind::SXCH, 10);
    const Sold second = sell(BillKind::SXCH, 5);
    const Sold returned = sell(BillKind::SXTH, 2);
    // All three bills must carry the 0.9 discount and go through the same two audit messages.
    for (const Sold &sold : {first, second, returned}) {
        QCOMPARE(sold.discount, QStringLiteral("0.9"));
        QCOMPARE(sold.messages, audited);
    }
    QCOMPARE(first.money, QStringLiteral("900.00"));
    QCOMPARE(second.money, QStringLiteral("450.00"));
    QCOMPARE(returned.money, QStringLiteral("180.00"));
    const QString sale1 = first.code, sale2 = second.code, back = returned.code;
    // The return is stored as a positive 180, like the sales.
    QCOMPARE(Money::fromVariant(dm().scalar("SELECT BillMoney FROM SXCH WHERE BillCode = ?", {sale1})), Money(900));
    QCOMPARE(Money::fromVariant(dm().scalar("SELECT BillMoney FROM SXCH WHERE BillCode = ?", {sale2})), Money(450));
    QCOMPARE(Money::fromVariant(dm().scalar("SELECT BillMoney FROM SXTH WHERE BillCode = ?", {back})), Money(180));

    // --- 4. The customer pays 800: the opening balance in full and 300 of the first sale.
    Editor sk = newBill(BillKind::SXSK);
    QVERIFY(qobject_cast<TfrmSXSKBill *>(sk.get()));
    pickPartner(sk.get(), Customer);
    pickItems(sk.get(), {openingCode, sale1});
    // Rows are looked up by code because the picker does not fix their order.
    const int openingRow = rowOf(sk.get(), openingCode);
    const int sale1Row = rowOf(sk.get(), sale1);
    QVERIFY(openingRow >= 0 && sale1Row >= 0);
    // Column 8, the amount received, starts at each item's full open amount, 500 and 900; column 5
    // is the sale's amount. Together they make 1400.00.
    QCOMPARE(cell(sk.get(), openingRow, 8), QStringLiteral("500.00"));
    QCOMPARE(cell(sk.get(), sale1Row, 5), QStringLiteral("900.00"));
    QCOMPARE(cell(sk.get(), sale1Row, 8), QStringLiteral("900.00"));
    QCOMPARE(sk->edtMoney->text(), QStringLiteral("1400.00"));
    // Lowering the sale's line to 300 brings the total to 500 + 300 = 800.
    type(sk.get(), sale1Row, 8, QStringLiteral("300"));
    QCOMPARE(sk->edtMoney->text(), QStringLiteral("800.00"));
    // cbbBank belongs to the money-bill editor, hence the cast; choose must find the account.
    QVERIFY(static_cast<TfrmMoneyBillInput *>(sk.get())->cbbBank->choose(m_bank));
    const QString skCode = saveAndAudit(sk.get());
    QCOMPARE(m_dialogs->texts(), (QStringList{BillEditorMessages::AskAudit, BillEditorMessages::AuditedAfterAsk}));
    // The audit raises each settled item's GetedMoney by its line and leaves sale2 at 0. BankMoney
    // goes from nothing to 800.
    QCOMPARE(geted("ZlInitMoney", openingCode), Money(500));
    QCOMPARE(geted("SXCH", sale1), Money(300));
    QCOMPARE(geted("SXCH", sale2), Money(0));
    QCOMPARE(Money::fromVariant(dm().scalar(bankMoneySql)), Money(800));

    // --- 5. The statement: what is open of each item, and its state. The period reaches back to the opening balance.
    Open<TfrmYsGetCount> statement(dm());
    statement.show();
    // The period starts on openingDay, so the 45-day-old opening balance is counted.
    statement->dDate1->setDate(openingDay);
    statement->dDate2->setDate(today);
    statement->btnCount->click();
    // Open amounts: return −180, opening balance 500 − 500 = 0 (settled), sale1 900 − 300 = 600,
    // sale2 450. They sum to 870, and received amounts to 500 + 300 = 800.
    QStringList open{back + QStringLiteral(": -180 未结算"), openingCode + QStringLiteral(": 0 已结算"),
        sale1 + QStringLiteral(": 600 未结算"), sale2 + QStringLiteral(": 450 未结算")};
    open.sort();
    QCOMPARE(statementRows(statement->grid()), open);
    QCOMPARE(statement->grid()->listModel()->sum("NoGetMoney"), Money(870));
    QCOMPARE(statement->grid()->listModel()->sum("GetedMoney"), Money(800));
    // With the state filter on, settled keeps only the opening balance, and unsettled keeps the
    // other three, still 870.
    statement->btnState->setChecked(true);
    statement->cbbState->setCurrentText(QStringLiteral("统计已结算"));
    statement->btnCount->click();
    QCOMPARE(column(statement->grid(), "BillCode"), QStringList{openingCode});
    statement->cbbState->setCurrentText(QStringLiteral("统计未结算"));
    statement->btnCount->click();
    QCOMPARE(statement->grid()->rowCount(), 3);
    QCOMPARE(statement->grid()->listModel()->sum("NoGetMoney"), Money(870));
    // Turning the filter off and counting again restores every row before the screenshot.
    statement->btnState->setChecked(false);
    statement->btnCount->click();
    screenshot(statement.get(), QStringLiteral("walk-statement"));

    // The aging on today: all that is open is this month's; the settled opening balance ages no more.
    statement->pgMain->setCurrentIndex(1);
    QCOMPARE(column(statement->DBGridAging, "UnitCode"), QStringList{Customer});
    LtGrid *aging = statement->DBGridAging;
    QCOMPARE(Money::fromVariant(aging->value(0, "Days30")), Money(870));
    QCOMPARE(Money::fromVariant(aging->value(0, "Days60")), Money(0));
    QCOMPARE(Money::fromVariant(aging->value(0, "Days90")), Money(0));
    QCOMPARE(Money::fromVariant(aging->value(0, "DaysOver")), Money(0));
    QCOMPARE(aging->listModel()->sum("NoGetMoney"), Money(870));
    screenshot(statement.get(), QStringLiteral("walk-aging"));
    statement->pgMain->setCurrentIndex(0);

    // --- 6. The ledger over the same period: 1,670 due, 800 settled, 870 open.
    {
        // Due is 500 + 900 + 450 − 180 = 1670; 800 is settled and 1670 − 800 = 870 is open.
        Open<TfrmYsSum> ledger(dm());
        ledger.show();
        ledger->dDate1->setDate(openingDay);
        ledger->dDate2->setDate(today);
        ledger->btnCount->click();
        QCOMPARE(column(ledger->grid(), "UnitCode"), QStringList{Customer});
        QCOMPARE(Money::fromVariant(ledger->grid()->value(0, "YMoney")), Money(1670));
        QCOMPARE(Money::fromVariant(ledger->grid()->value(0, "GetedMoney")), Money(800));
        QCOMPARE(Money::fromVariant(ledger->grid()->value(0, "NoGetMoney")), Money(870));
        screenshot(ledger.get(), QStringLiteral("walk-ledger"));
    }

    // --- 7. The customer's month statement as PDF: 500 owed at the start, 870 at the end.
    statement->dDate1->setDate(monthStart);
    statement->dDate2->setDate(today);
    statement->btnUnit->setChecked(true);
    statement->cbbUnit->setValue(QStringLiteral("P01)甲公司"));
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("statement.pdf"));
    m_dialogs->clear();
    {
        // A handler presses OK on the report window. The presenter's written flag and error tell
        // whether the PDF came out.
        PdfPresenter presenter(pdf);
        whenModal<TfrmReport>([](TfrmReport *report) { report->btnOKClick(); });
        statement->btnUnitStatement->click();
        QVERIFY2(presenter.written, qPrintable(presenter.error));
    }
    // Printing must raise no dialog at all; any texts are shown on failure.
    QVERIFY2(m_dialogs->texts().isEmpty(), qPrintable(m_dialogs->texts().join('|')));
    // Without pdftotext the test fails rather than skips.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext (poppler-utils) is not installed");
    QProcess pdftotext;
    // -layout keeps each printed row on one text line, and "-" sends the text to standard output.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(60000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // A regex's `.` does not cross newlines, so each pattern must match within one printed line.
    const auto line = [&text](const QString &pattern) {
        return text.contains(QRegularExpression(pattern, QRegularExpression::MultilineOption));
    };
    QVERIFY2(line(QStringLiteral("期初余额.*500\\.00")), qPrintable(text));
    QVERIFY2(!text.contains(openingCode), qPrintable(text));
    // Documents before receipts on a day, by number among themselves; each with the balance after it.
    QList<std::pair<QString, int>> documents{{sale1, 900}, {sale2, 450}, {back, -180}};
    std::sort(documents.begin(), documents.end());
    int balance = 500;
    for (const auto &[code, due] : documents) {
        balance += due;
        QVERIFY2(line(QStringLiteral("%1.*%2\\.00.*%3\\.00")
                          .arg(QRegularExpression::escape(code), QString::number(due),
                              QString::number(balance))),
            qPrintable(code + " in: " + text));
    }
    QCOMPARE(balance, 1670);
    // The receipt's line shows 800 received, leaving 1670 − 800 = 870.
    QVERIFY2(line(QStringLiteral("%1.*800\\.00.*870\\.00").arg(QRegularExpression::escape(skCode))), qPrintable(text));
    QVERIFY2(line(QStringLiteral("期末余额.*870\\.00")), qPrintable(text));
    // On the same day the receipt prints after the last document.
    QVERIFY2(text.indexOf(documents.last().first) < text.indexOf(skCode), qPrintable(text));

    // --- 8. The supplier is paid 600 of the 1,000.
    Editor fk = newBill(BillKind::JHFK);
    QVERIFY(qobject_cast<TfrmJHFKBill *>(fk.get()));
    pickPartner(fk.get(), Supplier);
    pickItems(fk.get(), {jhCode});
    QCOMPARE(cell(fk.get(), 0, 1), jhCode);
    QCOMPARE(cell(fk.get(), 0, 8), QStringLiteral("1000.00"));
    type(fk.get(), 0, 8, QStringLiteral("600"));
    QCOMPARE(fk->edtMoney->text(), QStringLiteral("600.00"));
    QVERIFY(static_cast<TfrmMoneyBillInput *>(fk.get())->cbbBank->choose(m_bank));
    const QString fkCode = saveAndAudit(fk.get());
    QCOMPARE(m_dialogs->texts(), (QStringList{BillEditorMessages::AskAudit, BillEditorMessages::AuditedAfterAsk}));
    QCOMPARE(geted("CKJH", jhCode), Money(600));
    QCOMPARE(Money::fromVariant(dm().scalar(bankMoneySql)), Money(200));

    // --- 9. An income of 300 and an expense of 120.
    const QList<std::tuple<BillKind, QString, QString>> fees{
        {BillKind::SRDJ, QStringLiteral("利息"), QStringLiteral("300")},
        {BillKind::ZCDJ, QStringLiteral("房租"), QStringLiteral("120")},
    };
    QStringList feeCodes;
    for (const auto &[kind, fee, amount] : fees) {
        Editor w = newBill(kind);
        pickFee(w.get(), fee);
        // Column 1 of the fee line holds the picked class name.
        QCOMPARE(cell(w.get(), 0, 1), fee);
        type(w.get(), 0, 2, amount);
        QCOMPARE(w->edtMoney->text(), amount + QStringLiteral(".00"));
        QVERIFY(static_cast<TfrmMoneyBillInput *>(w.get())->cbbBank->choose(m_bank));
        const QString code = saveAndAudit(w.get());
        QCOMPARE(m_dialogs->texts(), (QStringList{BillEditorMessages::AskAudit, BillEditorMessages::AuditedAfterAsk}));
        QVERIFY(BillStore::isAudited(dm(), kind, code));
        feeCodes << code;
    }
    QCOMPARE(Money::fromVariant(dm().scalar(bankMoneySql)), Money(380)); // 800 - 600 + 300 - 120

    // The month's movements of the account, each with its sign.
    {
        // Receipts and income count positive, payments and expenses negative: 800 − 600 + 300 −
        // 120 = 380.
        Open<TfrmBankDetail> movements(dm());
        movements.show();
        QStringList got;
        for (int r = 0; r < movements->grid()->rowCount(); ++r)
            got << movements->grid()->value(r, "BillCode").toString().trimmed() + QLatin1Char(' ')
                    + Money::fromVariant(movements->grid()->value(r, "MoveMoney")).toString();
        got.sort();
        QStringList want{skCode + QStringLiteral(" 800"), fkCode + QStringLiteral(" -600"),
            feeCodes[0] + QStringLiteral(" 300"), feeCodes[1] + QStringLiteral(" -120")};
        want.sort();
        QCOMPARE(got, want);
        QCOMPARE(movements->grid()->listModel()->sum("MoveMoney"), Money(380));
    }

    // --- 10. The account's balance: 2,000 at the start and 380 of movements.
    Open<TfrmViewBankMoney> balances(dm());
    balances.show();
    QCOMPARE(column(balances->grid(), "BankName"), QStringList{QStringLiteral("工行")});
    QCOMPARE(Money::fromVariant(balances->grid()->value(0, "BankInitMoney")), Money(2000));
    QCOMPARE(Money::fromVariant(balances->grid()->value(0, "BankMoney")), Money(380));
    QCOMPARE(Money::fromVariant(balances->grid()->value(0, "BMoney")), Money(2380));
    QCOMPARE(balances->grid()->listModel()->sum("BMoney"), Money(2380));
    screenshot(balances.get(), QStringLiteral("walk-balances"));
}

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TstFinanceWalkthrough)
#include "tst_financewalkthrough.moc"
