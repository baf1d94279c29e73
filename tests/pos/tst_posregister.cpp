/*
 * Drives the counter form TfrmPos through its keys, on a fresh account set with the PosFixtures
 * goods, a default employee and warehouse, and the report templates installed. Modal dialogs are
 * answered by whenModal handlers registered before the key that opens them. Messages are read from
 * RecordingDialogs, and ReceiptRecorder catches receipts so that none reaches a preview or
 * printer. The tests cover a full sale with suspend, recall and settle, the refusal messages, a
 * price change blocked by a control right, the receipt layout, and the customer display.
 */
#include "accessrights.h"
#include "posdialogs.h"
#include "posfixtures.h"
#include "posreceipt.h"
#include "recordingdialogs.h"
#include "reportpainter.h"
#include "reportprinting.h"
#include "reporttemplates.h"
#include "testdb.h"
#include "tfrmpos.h"
#include "tfrmposdisplay.h"
#include "tfrmreport.h"
#include "windowtests.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTableView>
#include <QTest>

using namespace PosFixtures;

namespace {

// Keeps what the receipt routine previews or prints.
class ReceiptRecorder : public ReportPresenter
{
public:
    // Registered as the presenter for its lifetime and removed on destruction, so each recorder is
    // scoped to the test that creates it.
    ReceiptRecorder() { setReportPresenter(this); }
    ~ReceiptRecorder() override { setReportPresenter(nullptr); }
    void preview(const ReportEngine &, const PreparedReport &report, const QList<ReportDataset> &, QWidget *) override
    {
        previewed << report.plainText();
    }
    void print(const PreparedReport &report) override { printed << report.plainText(); }
    QStringList previewed, printed;
};

} // namespace

class TstPosRegister : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void counterWalkthrough();
    void refusalsAndMessages();
    void priceChangeFollowsRight();
    void receiptText();
    void scannerAndCustomerDisplay();

private:
    void scan(TfrmPos &pos, const QString &text)
    {
        pos.edtSN->setText(text);
        QTest::keyClick(pos.edtSN, Qt::Key_Return);
    }
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

void TstPosRegister::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
    addGoods(m_set->dm());
    // Receipts need the template file; receiptText later deletes it to reach the missing-template
    // message.
    ReportTemplates::installMissing(m_set->settings());
    CurrentUser() = {QStringLiteral("admin"), QStringLiteral("管理员")};
    m_set->dm().exec("INSERT INTO ZlEmployee (EmpCode, EmpName) VALUES ('E1', '张三')");
    // The default employee must exist in ZlEmployee, and new tickets show this name.
    m_set->settings().defaultEmp = QStringLiteral("张三");
    m_set->settings().defaultCK = m_set->dm().scalar("SELECT CKName FROM ZlCKInfo WHERE ID = 1").toString();
}

void TstPosRegister::cleanup()
{
    // The control source is global, so it is cleared here; otherwise priceChangeFollowsRight's
    // block would reach later tests.
    AccessRights::setControlSource(nullptr);
    m_dialogs.reset();
    m_set.reset();
}

// Scan five items (one twice), change a price, suspend, recall, settle with change:
// the stock goes down and the receipt prints on reprint.
void TstPosRegister::counterWalkthrough()
{
    Tdm &dm = m_set->dm();
    ReceiptRecorder receipts;
    TfrmPos pos(dm);
    QVERIFY(pos.NewBill());
    pos.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pos));
    QCOMPARE(pos.edtMan->text(), QStringLiteral("张三"));
    QCOMPARE(pos.edtCustom->text(), PosTicket::WalkInName);
    QVERIFY(pos.edtCode->text().startsWith("POS"));

    // The repeated 红/M joins the first line, giving four lines due 200 + 100 + 12.5 + 999.99 =
    // 1312.49.
    for (const char *s : {"6900000000011", "6900000000028", "6900000000011", "袜子", "6900000000035-EXTRA-LONG-BARCODE-TEXT"})
        scan(pos, QString::fromUtf8(s));
    QCOMPARE(pos.ticket().lines.size(), 4);
    QCOMPARE(pos.ticket().lines.at(0).qty, Money(2));
    QCOMPARE(pos.edtYsMoney->text(), QStringLiteral("1312.49"));
    QVERIFY(pos.edtSN->text().isEmpty());

    // F6 on the socks: a new price of 10.
    pos.setCurrentRow(2);
    whenModal<TfrmPosModPrice>([](TfrmPosModPrice *d) {
        d->edtNewPrice->setText("10");
        // setText does not emit textEdited, so the signal is sent by hand to make the dialog work
        // out its figures.
        emit d->edtNewPrice->textEdited("10");
        QCOMPARE(d->edtJKPrice->text(), QStringLiteral("10.00"));
        d->confirm();
    });
    QTest::keyClick(pos.DBGRID, Qt::Key_F6);
    QCOMPARE(pos.ticket().lines.at(2).amount, Money(10));
    // F5 on the first line: 3 shirts.
    pos.setCurrentRow(0);
    whenModal<TfrmPosModQty>([](TfrmPosModQty *d) {
        d->edtNewQty->setText("3");
        d->confirm();
    });
    // Socks now cost 10, and three shirts cost 300: 300 + 100 + 10 + 999.99 = 1409.99 due.
    QTest::keyClick(pos.edtSN, Qt::Key_F5);
    QCOMPARE(pos.ticket().lines.at(0).amount, Money(300));
    const Money due = pos.ticket().total();
    QCOMPARE(due, Money::fromString("1409.99"));
    pos.resize(1366, 768);
    QTest::qWait(10);
    screenshot(&pos, "pos-register");

    // F1 suspends; the register starts a new sale.
    m_dialogs->answers = {true};
    QTest::keyClick(pos.edtSN, Qt::Key_F1);
    QVERIFY(pos.ticket().lines.isEmpty());
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM StockInfo").toInt(), 0);

    // F2 recalls it.
    whenModal<TfrmGetPosBill>([](TfrmGetPosBill *d) {
        QCOMPARE(d->DBGridEh1->rowCount(), 1);
        d->choose();
    });
    QTest::keyClick(pos.edtSN, Qt::Key_F2);
    QCOMPARE(pos.ticket().mode, PosTicket::Edit);
    QCOMPARE(pos.ticket().total(), due);
    const QString code = pos.ticket().billCode;

    // F7 is refused in edit mode.
    m_dialogs->clear();
    QTest::keyClick(pos.edtSN, Qt::Key_F7);
    // F7 is refused in edit mode, and all four lines stay.
    QCOMPARE(m_dialogs->lastText(), PosMessages::NoClearInEdit);
    QCOMPARE(pos.ticket().lines.size(), 4);

    m_dialogs->clear();
    // F10 with 1500 received: 90.01 change, the amount due stored as taken.
    whenModal<TfrmGetMoney>([](TfrmGetMoney *d) {
        d->edtSsMoney->setText("1500");
        emit d->edtSsMoney->textEdited("1500");
        QCOMPARE(d->edtZlMoney->text(), QStringLiteral("90.01"));
        d->confirm();
    });
    QTest::keyClick(pos.edtSN, Qt::Key_F10);
    QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->texts().join('|')));
    QCOMPARE(pos.ticket().mode, PosTicket::Add);
    QVERIFY(pos.lblChange->text().contains("90.01"));
    QVERIFY(PosStore::isSettled(dm, code));
    QCOMPARE(Money::fromVariant(dm.scalar("SELECT GetedMoney FROM SXPOS WHERE BillCode = ?", {code})), due);
    // Settling posts three 红/M and one sock; the sock has empty colour and size because style P
    // has no variants.
    QCOMPARE(stockOf(dm, "A", "红", "M"), Money(-3));
    QCOMPARE(stockOf(dm, "P", "", ""), Money(-1));
    // A recalled ticket prints no receipt; F8 on its number does.
    QVERIFY(receipts.previewed.isEmpty());
    pos.edtCode->setText(code);
    pos.EditRecord(code);
    QTest::keyClick(pos.edtSN, Qt::Key_F8);
    QCOMPARE(receipts.previewed.size(), 1);
    QVERIFY(receipts.previewed.first().contains(code));
    // The next scan clears the change.
    pos.NewBill();
    scan(pos, "6900000000011");
    QVERIFY(pos.lblChange->text().isEmpty());
    pos.hide();
}

void TstPosRegister::refusalsAndMessages()
{
    Tdm &dm = m_set->dm();
    TfrmPos pos(dm);
    pos.NewBill();
    pos.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pos));

    // With no lines, F5, Delete, F10 and F2 each refuse with their own message.
    QTest::keyClick(pos.edtSN, Qt::Key_F5);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("当前没有商品在销售。"));
    QTest::keyClick(pos.edtSN, Qt::Key_Delete);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("当前没有货品在销售。"));
    QTest::keyClick(pos.edtSN, Qt::Key_F10);
    QCOMPARE(m_dialogs->lastText(), PosMessages::NoLines);
    QTest::keyClick(pos.edtSN, Qt::Key_F2);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("没有挂起的单据。"));
    scan(pos, "不存在的商品");
    QCOMPARE(m_dialogs->lastText(), PosMessages::NotFound);

    // Several matches open the chooser; closing it adds nothing.
    whenModal<QDialog>([](QDialog *d) { QCOMPARE(d->objectName(), QStringLiteral("frmPosSelectSp")); });
    scan(pos, "衬衫");
    QVERIFY(pos.ticket().lines.isEmpty());

    scan(pos, "6900000000011");
    // The customer is fixed once the sale has lines.
    pos.chooseCustomer();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("当前顾客已经在销售，请结帐后再更换其它顾客。"));

    // Received 0: refused, nothing stored.
    whenModal<TfrmGetMoney>([](TfrmGetMoney *d) {
        // Non-numeric text counts as 0 received, so settling is refused and nothing is saved.
        d->edtSsMoney->setText("abc");
        d->confirm();
    });
    QTest::keyClick(pos.edtSN, Qt::Key_F10);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("本次结帐金额为0, 请您如实收取本单的金额。"));
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXPOS").toInt(), 0);

    // Received 50 of 100: 50 is stored.
    ReceiptRecorder receipts;
    whenModal<TfrmGetMoney>([](TfrmGetMoney *d) {
        // Receiving 50 of 100 is accepted, and 50 is stored.
        d->edtSsMoney->setText("50");
        d->confirm();
    });
    QTest::keyClick(pos.edtSN, Qt::Key_F10);
    QCOMPARE(Money::fromVariant(dm.scalar("SELECT GetedMoney FROM SXPOS")), Money(50));
    // A new sale prints its receipt (preview by default).
    QCOMPARE(receipts.previewed.size(), 1);

    // Leaving asks first.
    m_dialogs->answers = {false};
    pos.reject();
    QVERIFY(pos.isVisible());
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("确定退出翎拓服装进销存前台系统吗？"));
    m_dialogs->answers = {true};
    // The changed column width is saved on closing and restored in a new register.
    pos.DBGRID->setColumnWidth(1, 333);
    pos.reject();
    QVERIFY(!pos.isVisible());
    // The grid's layout comes back the next time.
    TfrmPos again(dm);
    again.NewBill();
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.DBGRID->columnWidth(1), 333);
    again.hide();
}

void TstPosRegister::priceChangeFollowsRight()
{
    Tdm &dm = m_set->dm();
    // Only btnmodprice is blocked, and only under the mmPos key, which is compared
    // case-insensitively.
    AccessRights::setControlSource([](Tdm &, const QString &menuKey) {
        return menuKey.compare("mmPos", Qt::CaseInsensitive) == 0 ? QStringList{"btnmodprice"} : QStringList{};
    });
    TfrmPos pos(dm);
    pos.NewBill();
    pos.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pos));
    scan(pos, "6900000000011");
    QTest::keyClick(pos.edtSN, Qt::Key_F6);
    QCOMPARE(m_dialogs->lastText(), AccessRights::controlRefusal());
    QCOMPARE(pos.ticket().lines.at(0).price, Money(100));
    pos.hide();
}

void TstPosRegister::receiptText()
{
    Tdm &dm = m_set->dm();
    m_set->settings().companyName = QStringLiteral("翎拓服装店");
    // 100 + 999.99 = 1099.99, settled with that total taken; no line is discounted, so no 原价
    // appears.
    PosTicket t = ticket(dm, {"6900000000011", "6900000000035-EXTRA-LONG-BARCODE-TEXT"});
    const QString code = PosStore::save(dm, t, true, t.total(), "admin");
    const PreparedReport r = PosReceipt::prepare(dm, code);
    const QString text = r.plainText();
    QVERIFY2(text.contains(code), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("翎拓服装店")));
    QVERIFY(text.contains(QStringLiteral("衬衫")));
    QVERIFY(text.contains(LongName.left(4)));
    QVERIFY(text.contains(QStringLiteral("1099.99")));
    QVERIFY(text.contains(QStringLiteral("谢谢惠顾，欢迎再次光临!")));
    QVERIFY(!text.contains(QStringLiteral("原价")));
    QCOMPARE(r.pages.size(), 1);
    QCOMPARE(r.pages.first().size.width(), 57.0);

    // At the counter: a discounted line shows its original price, 实收 and 找零 what was handed over;
    // a long name wraps and pushes its figures down instead of overlapping them.
    PosTicket d = ticket(dm, {"6900000000035-EXTRA-LONG-BARCODE-TEXT"});
    d.setPrice(0, Money::fromString("999.99"), Money::fromString("0.8"), Money::fromString("799.99"));
    const QString discounted = PosStore::save(dm, d, true, d.total(), "admin");
    // The wide layout with 1000 received shows 1000.00 taken and 1000 − 799.99 = 200.01 change.
    const PreparedReport counter = PosReceipt::prepare(dm, discounted, false, Money(1000));
    const QString shown = counter.plainText();
    QVERIFY2(shown.contains(QStringLiteral("原价 999.99")), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("折扣 0.8")));
    QVERIFY(shown.contains(QStringLiteral("实收：￥1000.00")));
    QVERIFY(shown.contains(QStringLiteral("找零：￥200.01")));
    QVERIFY(shown.contains(QStringLiteral("时间：")));
    // The item holding the start of the long name must end no lower than the top of the first
    // 799.99 item, within 0.01.
    double nameBottom = 0, amountTop = 0;
    for (const PreparedItem &item : counter.pages.first().items) {
        const QString line = item.lines.join(QString());
        if (line.contains(LongName.left(4)))
            nameBottom = item.rect.bottom();
        if (line == QStringLiteral("799.99") && amountTop == 0)
            amountTop = item.rect.top();
    }
    QVERIFY2(nameBottom > 0 && amountTop >= nameBottom - 0.01, qPrintable(QStringLiteral("%1 %2").arg(nameBottom).arg(amountTop)));

    if (qEnvironmentVariableIsSet("LTSALE_SCREENSHOTS"))
        ReportPainter::writeImages(counter, qEnvironmentVariable("LTSALE_SCREENSHOTS") + "/pos-receipt.png", "PNG", 200);

    // The narrow setting keeps everything within 48 mm of printable width.
    const PreparedReport narrow = PosReceipt::prepare(dm, discounted, true, Money(1000));
    // The page is the printable width plus 2 on each side, and every item must end within that
    // width.
    QCOMPARE(narrow.pages.first().size.width(), 2 + PosReceipt::NarrowWidth + 2);
    for (const PreparedItem &item : narrow.pages.first().items)
        QVERIFY(item.rect.right() <= 2 + PosReceipt::NarrowWidth + 0.01);

    // With IfPrint off, F8 does nothing visible; with IfPrview set it prints directly.
    ReceiptRecorder receipts;
    PosSettings s;
    s.ifPrint = false;
    // With ifPrint off, nothing is previewed, printed or shown.
    PosReceipt::print(dm, code, s, false);
    QVERIFY(receipts.previewed.isEmpty() && receipts.printed.isEmpty() && m_dialogs->messages.isEmpty());
    s.ifPrint = true;
    s.ifPrview = true;
    PosReceipt::print(dm, code, s, false);
    QCOMPARE(receipts.printed.size(), 1);
    // Without the template: the receipt message, nothing printed.
    QFile::remove(ReportTemplates::fileName(m_set->settings(), btPos));
    PosReceipt::print(dm, code, s, false);
    QCOMPARE(m_dialogs->lastText(), ReportMessages::NoReceiptTemplate);
    QCOMPARE(receipts.printed.size(), 1);
}

// A scanner typing while the grid has the focus still scans; the customer display
// follows the sale and shows the change.
void TstPosRegister::scannerAndCustomerDisplay()
{
    Tdm &dm = m_set->dm();
    // The display is switched on in the saved settings before the register is created.
    PosSettings s = PosSettings::load(m_set->settings().appPath);
    s.customerDisplay = true;
    QVERIFY(s.save(m_set->settings().appPath));
    ReceiptRecorder receipts;
    TfrmPos pos(dm);
    pos.NewBill();
    pos.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pos));
    QVERIFY(pos.customerDisplay() && pos.customerDisplay()->isVisible());
    QCOMPARE(pos.customerDisplay()->lblItem->text(), QStringLiteral("欢迎光临"));

    scan(pos, "6900000000011");
    pos.DBGRID->setFocus();
    // Keys typed while the grid has focus still scan: the 红/L line is added, and the scan field
    // stays empty.
    QTest::keyClicks(pos.DBGRID, "6900000000028");
    QTest::keyClick(pos.DBGRID, Qt::Key_Return);
    QCOMPARE(pos.ticket().lines.size(), 2);
    QVERIFY(pos.edtSN->text().isEmpty());
    QVERIFY(pos.customerDisplay()->lblItem->text().contains(QStringLiteral("衬衫 红 L")));
    QCOMPARE(pos.customerDisplay()->lblTotal->text(), QStringLiteral("合计 ￥200.00"));

    whenModal<TfrmGetMoney>([](TfrmGetMoney *d) {
        // 250 against 200 due leaves 50.00 change, which appears on both the display and the
        // receipt.
        d->edtSsMoney->setText("250");
        d->confirm();
    });
    QTest::keyClick(pos.edtSN, Qt::Key_F10);
    QCOMPARE(pos.customerDisplay()->lblChange->text(), QStringLiteral("找零 ￥50.00"));
    QVERIFY(receipts.previewed.first().contains(QStringLiteral("找零：￥50.00")));
    pos.hide();
}

QTEST_MAIN(TstPosRegister)
#include "tst_posregister.moc"
