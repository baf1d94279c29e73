// A new shop's first day, through the real windows on a fresh account set: buy a
// style's 5 colours × 6 sizes through the colour × size entry, sell part of it by
// scanning, take two pieces back, look at the list pages, and print the sales bill.
#include "billeditors.h"
#include "billgrid.h"
#include "billstore.h"
#include "catalogueorder.h"
#include "colorsizeentrydialog.h"
#include "common.h"
#include "pagetesthelpers.h"
#include "pdfpresenter.h"
#include "reportexport.h"
#include "reportprinting.h"
#include "reporttemplates.h"
#include "testdb.h"
#include "tfrmbasebillinput.h"
#include "tfrmbilllist.h"
#include "tfrmpricedbills.h"
#include "tfrmreport.h"
#include "tfrmselectcustom.h"
#include "tfrmselectemp.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// A colour's position here gives its barcode digit and its row in the colour × size entry, and
// bought() uses its index.
const QStringList Colors { "红", "黑", "白", "蓝", "灰" };
// Entered in this order; the shop then moves M up to its place.
const QStringList EnteredSizes { "S", "L", "M", "XL", "2XL", "3XL" };
// The size order after M is moved up. Barcodes, entry columns and bill lines all follow this
// order, not the order in which the sizes were entered.
const QStringList ShopSizes { "S", "M", "L", "XL", "2XL", "3XL" };

const QString Style = QStringLiteral("LT2601");
const Money InPrice(35);
// 15 pieces at 82.3 make the sales total 1234.50, and two at 82.30 make the return 164.60.
const Money OutPrice = Money::fromString(QStringLiteral("82.3"));
// Matches the CusPrice of supplier S01 inserted in init, which the purchase lines show as their
// discount.
const Money SupplierDiscount = Money::fromString(QStringLiteral("0.9"));

QString barcode(const QString &color, const QString &size)
{
    // Appends the 1-based colour position and shop-size position to a fixed prefix. init stores
    // the same code on each variant, so scanning the code finds that colour and size.
    return QStringLiteral("69260%1%2").arg(Colors.indexOf(color) + 1).arg(ShopSizes.indexOf(size) + 1);
}

// What the receipt buys of each variant: 2 to 11 pieces.
int bought(int color, int size) { return 2 + color + size; }

} // namespace

// One long test that goes through the real editors, pickers, list pages and printing in order.
// Each step relies on the stock and bills the earlier steps left behind, and the test runs once
// for each global data row.
class TstWalkthrough : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void firstDayOfAShop();

private:
    Tdm &dm() { return m_set->dm(); }
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    // The warehouse id read back in init; it is -1 until then.
    int m_ck = -1;
};

void TstWalkthrough::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    // The grids must never write through an editor they already closed.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^QAbstractItemView::")));
    m_dialogs = std::make_unique<RecordingDialogs>();
    // The display name set here is what an audit stores as the auditor, which is checked after the
    // purchase audit.
    CurrentUser() = { QStringLiteral("admin"), QStringLiteral("管理员") };
    AppSettings &s = m_set->settings();
    // With 0, saving asks before auditing; step 4 sets it to 1 for the return.
    s.saveAndSh = 0;
    s.savedPopPrint = 0;
    // With no default warehouse or employee, newBill fills both through the warehouse box and the
    // picker.
    s.defaultCK.clear();
    s.defaultEmp.clear();
    ReportTemplates::installMissing(s);

    for (int i = 0; i < Colors.size(); ++i)
        dm().exec("INSERT INTO ZlSpColor (ColorCode, SpColor) VALUES (?, ?)", { QString::number(i + 1), Colors[i] });
    // Inserted in the entered order, so M comes after L until the test moves it.
    for (int i = 0; i < EnteredSizes.size(); ++i)
        dm().exec("INSERT INTO ZlSize (SizeCode, SizeName) VALUES (?, ?)", { QString::number(i + 1), EnteredSizes[i] });
    dm().exec("INSERT INTO ZlSpInfo (SpCode, SpSN, SpName, SpKg, SpPinPai, ClassID, SpDw, SpPrice, SpOutPrice, "
              "SpPosPrice, SpState) VALUES (?, ?, '修身T恤', '纯棉', '翎拓', 0, '件', ?, ?, 88, '启用')",
        { Style, Style, InPrice.toSql(), OutPrice.toSql() });
    // SH numbers the 30 variants from 1 to 30, colour by colour, in shop-size order.
    int sh = 0;
    for (const QString &c : Colors)
        for (const QString &z : ShopSizes)
            dm().exec("INSERT INTO ZlSpInfo_2 (SpCode, MyCode, SpColor, SpSize, SpSn, SpHi, SpLow, SH) "
                      "VALUES (?, ?, ?, ?, ?, 0, 0, ?)",
                { Style, Style + c + z, c, z, barcode(c, z), ++sh });
    // CusPrice 0.9 is the discount that the purchase from S01 carries on each line.
    dm().exec("INSERT INTO ZlCustom (CusCode, CusName, CusMan, CusPhone, CusAddr, CusState, ClassID, CusPrice) "
              "VALUES ('S01', '广州白马服装城', '陈经理', '020-1234', '解放南路1号', '启用', 0, 0.9)");
    // C01 has no CusPrice, so the sales lines for it show a discount of 1.
    dm().exec("INSERT INTO ZlCustom (CusCode, CusName, CusMan, CusPhone, CusAddr, CusState, ClassID) "
              "VALUES ('C01', '杭州四季青', '王五', '0571-5678', '凯旋路2号', '启用', 0)");
    dm().exec("INSERT INTO ZlEmployee (EmpCode, EmpName, EmpState, ClassID) VALUES ('E01', '张三', '在职', 0)");
    dm().exec("INSERT INTO ZlCKInfo (CKName, CKMan) VALUES ('门市仓', '李四')");
    m_ck = dm().scalar("SELECT ID FROM ZlCKInfo WHERE CKName = '门市仓'").toInt();
}

void TstWalkthrough::cleanup()
{
    m_dialogs.reset();
    m_set.reset();
    // Clearing the current user keeps it from carrying into the next test.
    CurrentUser() = {};
}

void TstWalkthrough::firstDayOfAShop()
{
    using Editor = std::unique_ptr<TfrmBaseBillInput>;

    // The sizes page puts M before L; every list of sizes follows.
    const QVariant m = dm().scalar("SELECT iID FROM ZlSize WHERE SizeName = 'M'");
    // Moves M up one place, ahead of L, after which the stored size order equals ShopSizes.
    QVERIFY(CatalogueOrder::move(dm(), CatalogueOrder::sizes(), m, -1));
    QCOMPARE(CatalogueOrder::names(dm(), CatalogueOrder::sizes()), ShopSizes);

    // A new bill with its header chosen through the pickers and the warehouse box.
    auto newBill = [&](BillKind kind, const QString &partner) {
        Editor w(BillEditors::create(dm(), kind, nullptr));
        // This uses qFatal because QVERIFY returns nothing on failure and so cannot be used in a
        // lambda that returns the editor.
        if (!w->AddRecord())
            qFatal("no new bill");
        w->show();
        if (!QTest::qWaitForWindowActive(w.get()))
            qFatal("editor not active");
        whenModal<TfrmSelectEmp>([](TfrmSelectEmp *picker) {
            selectRow(picker->grid(), QStringLiteral("EmpName"), QStringLiteral("张三"));
            picker->btnSelect->click();
        });
        w->btnSelectEmp->click();
        whenModal<TfrmSelectCustom>([partner](TfrmSelectCustom *picker) {
            selectRow(picker->grid(), QStringLiteral("CusCode"), partner);
            picker->btnSelect->click();
        });
        w->btnSelectCustom->click();
        w->cbbInStock->refill();
        // Warehouse entries read as the id, ')' and the name.
        w->cbbInStock->setCurrentIndex(w->cbbInStock->findText(QStringLiteral("%1)门市仓").arg(m_ck)));
        // Offscreen, nothing gives the keyboard back to the editor when a picker closes.
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qFatal("editor not active again");
        return w;
    };
    // A missing item reads as an empty string, so a row past the last line compares empty.
    auto cell = [](TfrmBaseBillInput *w, int row, int column) {
        QTableWidgetItem *item = w->strGrid->item(row, column);
        return item ? item->text() : QString();
    };
    // Types the barcode key by key and ends it with Return.
    auto scan = [](TfrmBaseBillInput *w, const QString &code) {
        QTest::keyClicks(w->edtSn, code);
        QTest::keyClick(w->edtSn, Qt::Key_Return);
    };
    // Reloads a stored bill from the database, using qFatal for the same reason as newBill.
    auto stored = [&](BillKind kind, const QString &code) {
        const std::optional<Bill> b = BillStore::load(dm(), kind, code);
        if (!b)
            qFatal("bill %s not stored", qPrintable(code));
        return *b;
    };

    // --- 1. Purchase receipt: 5 colours × 6 sizes through the colour × size entry.
    Editor jh = newBill(BillKind::CKJH, QStringLiteral("S01"));
    QVERIFY(qobject_cast<TfrmCKJHBill *>(jh.get()));
    QCOMPARE(jh->edtEmp->text(), QStringLiteral("张三"));
    QCOMPARE(jh->edtCustomName->text(), QStringLiteral("S01)广州白马服装城"));
    QCOMPARE(jh->warehouseId(), m_ck);
    // The entry opens from the grid, so the grid takes focus at the first line's code column
    // before F7 is pressed.
    jh->strGrid->setFocus();
    jh->strGrid->setCurrentCell(0, 1);
    bool entered = false;
    whenModal<TfrmColorSizeEntry>([&](TfrmColorSizeEntry *e) {
        QCOMPARE(e->lblCk->text(), QStringLiteral("库存仓库：门市仓"));
        e->edtSpCode->setFocus();
        // Typing the style code and pressing Return fills the entry with the style's sizes as
        // columns and its colours as rows.
        QTest::keyClicks(keyboard(), Style);
        QTest::keyClick(keyboard(), Qt::Key_Return);
        QStringList sizes;
        for (int c = 0; c < ShopSizes.size(); ++c)
            sizes << e->grdEntry->horizontalHeaderItem(c)->text();
        QCOMPARE(sizes, ShopSizes);
        for (int c = 0; c < Colors.size(); ++c) {
            QCOMPARE(e->grdEntry->verticalHeaderItem(c)->text(), Colors[c]);
            for (int z = 0; z < ShopSizes.size(); ++z) {
                // The cursor must already be on the cell about to be typed: it moves left to
                // right, then down to the next colour.
                QCOMPARE(qMakePair(e->grdEntry->currentRow(), e->grdEntry->currentColumn()), qMakePair(c, z));
                const bool last = c == Colors.size() - 1 && z == ShopSizes.size() - 1;
                // The total before the last cell is 195 − bought(4, 5) = 195 − 11 = 184.
                if (last) // every cell but this one counted
                    QCOMPARE(e->lblTotal->text(), QStringLiteral("合计数量：%1").arg(195 - bought(c, z)));
                for (const QChar ch : QString::number(bought(c, z)))
                    QTest::keyClicks(keyboard(), QString(ch));
                // Tab moves on to the next cell; Return on the last cell closes the dialog as
                // Accepted.
                QTest::keyClick(keyboard(), last ? Qt::Key_Return : Qt::Key_Tab);
            }
        }
        QTRY_VERIFY(!e->isVisible());
        QCOMPARE(e->result(), int(QDialog::Accepted));
        entered = true;
    });
    QTest::keyClick(jh->strGrid, Qt::Key_F7);
    QVERIFY(entered);
    // One line per cell in the shop's order, at the supplier's discount.
    for (int c = 0; c < Colors.size(); ++c) {
        for (int z = 0; z < ShopSizes.size(); ++z) {
            // Lines follow the grid colour by colour; for example, 蓝 (3) XL (3) is row 3 × 6 + 3 =
            // 21. Columns 1, 3, 4, 7, 8 and 9 hold the code, colour, size, quantity, price and
            // discount.
            const int row = c * ShopSizes.size() + z;
            QCOMPARE(cell(jh.get(), row, 1), Style);
            QCOMPARE(cell(jh.get(), row, 3), Colors[c]);
            QCOMPARE(cell(jh.get(), row, 4), ShopSizes[z]);
            QCOMPARE(cell(jh.get(), row, 7), QString::number(bought(c, z)) + ".00");
            QCOMPARE(cell(jh.get(), row, 8), QStringLiteral("35.00"));
            QCOMPARE(cell(jh.get(), row, 9), QStringLiteral("0.9"));
        }
    }
    // There are exactly 30 lines, one per cell.
    QVERIFY(cell(jh.get(), 30, 1).isEmpty());
    // The quantities 2 + c + z sum to 195 (60 from the 2s, 60 from the colour indexes and 75 from
    // the size indexes), taken at 35 × 0.9.
    const Money jhMoney = Money(195) * InPrice * SupplierDiscount; // 6142.50
    QCOMPARE(jh->edtQty->text(), QStringLiteral("195.00"));
    QCOMPARE(jh->edtMoney->text(), jhMoney.format(m_set->settings().moneySet));
    // Taking 42.5 off 6142.50 leaves 6100.00 to pay.
    jh->edtYhMoney->setText(QStringLiteral("42.5"));
    QCOMPARE(jh->edtGetPay->text(), QStringLiteral("6100.00"));

    // One No is queued. Across the save and the audit button, only the audit question and the
    // success message are recorded, and the bill is stored unaudited in between.
    m_dialogs->answers = { false };
    QTest::mouseClick(jh->btnSave, Qt::LeftButton);
    const QString jhCode = jh->edtCode->text();
    QVERIFY(BillStore::exists(dm(), BillKind::CKJH, jhCode));
    QVERIFY(!BillStore::isAudited(dm(), BillKind::CKJH, jhCode));
    QTest::mouseClick(jh->btnSh, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), (QStringList { BillEditorMessages::AskAudit, BillEditorMessages::AuditOk }));
    QVERIFY(BillStore::isAudited(dm(), BillKind::CKJH, jhCode));
    {
        const Bill b = stored(BillKind::CKJH, jhCode);
        QCOMPARE(b.header.billMoney, jhMoney);
        QCOMPARE(b.header.billQty, Money(195));
        // The amount taken off is stored as notGetMoney.
        QCOMPARE(b.header.notGetMoney, Money::fromString("42.5"));
        QCOMPARE(b.header.ckId, m_ck);
        QCOMPARE(b.header.unitCode, QStringLiteral("S01"));
        QCOMPARE(b.header.man, QStringLiteral("张三"));
        QCOMPARE(b.header.shMan, QStringLiteral("管理员"));
        QCOMPARE(b.storedLines().size(), 30);
    }

    // --- 2. Sales issue: a customer's 15 pieces scanned at the counter.
    m_dialogs->clear();
    // 15 scans of five variants, with the repeats spread out.
    const QList<QPair<QString, QString>> scans {
        { "红", "M" }, { "黑", "L" }, { "红", "M" }, { "白", "S" }, { "蓝", "XL" }, { "蓝", "XL" }, { "红", "M" },
        { "黑", "L" }, { "灰", "3XL" }, { "灰", "3XL" }, { "灰", "3XL" }, { "灰", "3XL" }, { "灰", "3XL" },
        { "蓝", "XL" }, { "蓝", "XL" },
    };
    QMap<QString, int> sold; // colour + size → pieces
    Editor xs = newBill(BillKind::SXCH, QStringLiteral("C01"));
    QVERIFY(qobject_cast<TfrmSXCHBill *>(xs.get()));
    for (const auto &[c, z] : scans) {
        scan(xs.get(), barcode(c, z));
        ++sold[c + z];
    }
    // There is one line per variant, in order of first scan, and each repeat adds to its line: 红M
    // 3, 黑L 2, 白S 1, 蓝XL 4, 灰3XL 5.
    const QStringList order { "红M", "黑L", "白S", "蓝XL", "灰3XL" };
    for (int row = 0; row < order.size(); ++row) {
        QCOMPARE(cell(xs.get(), row, 3) + cell(xs.get(), row, 4), order[row]);
        QCOMPARE(cell(xs.get(), row, 7), QString::number(sold[order[row]]) + ".00");
        QCOMPARE(cell(xs.get(), row, 8), QStringLiteral("82.30"));
        QCOMPARE(cell(xs.get(), row, 9), QStringLiteral("1")); // the customer has no discount of their own
    }
    QVERIFY(cell(xs.get(), order.size(), 1).isEmpty());
    const Money xsMoney = Money(15) * OutPrice;
    QCOMPARE(xsMoney, Money::fromString("1234.5"));
    QCOMPARE(xs->edtQty->text(), QStringLiteral("15.00"));
    QCOMPARE(xs->edtMoney->text(), QStringLiteral("1234.50"));
    // The current line's stock in the warehouse shows beside the totals (红 M before this sale).
    xs->strGrid->setCurrentCell(1, 7);
    xs->strGrid->setCurrentCell(0, 7);
    QCOMPARE(xs->lbStock->text(), QStringLiteral("当前库存：%1.00").arg(bought(0, 1)));

    // With saveAndSh at 0 the save asks, and Yes audits the bill.
    m_dialogs->answers = { true };
    QTest::mouseClick(xs->btnSave, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), (QStringList { BillEditorMessages::AskAudit, BillEditorMessages::AuditedAfterAsk }));
    const QString xsCode = xs->edtCode->text();
    QVERIFY(BillStore::isAudited(dm(), BillKind::SXCH, xsCode));
    QCOMPARE(stored(BillKind::SXCH, xsCode).header.billMoney, xsMoney);

    // --- 3. The sales bill printed to PDF through the print service, capital figures and all.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("sales.pdf"));
    {
        // The report dialog's OK is pressed by its handler. The presenter holds whether the PDF
        // was written and any error, and printing must record no messages.
        PdfPresenter presenter(pdf);
        whenModal<TfrmReport>([](TfrmReport *report) { report->btnOKClick(); });
        m_dialogs->clear();
        QTest::mouseClick(xs->btnPrint, Qt::LeftButton);
        QVERIFY2(presenter.written, qPrintable(presenter.error));
        QVERIFY2(m_dialogs->texts().isEmpty(), qPrintable(m_dialogs->texts().join('|')));
    }
    // A missing pdftotext fails the test instead of skipping it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext (poppler-utils) is not installed");
    QProcess pdftotext;
    // -layout keeps the page's line layout, and '-' sends the text to standard output.
    pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    QVERIFY(pdftotext.waitForFinished(60000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // 1234.50 written by hand, digit by digit with its place.
    QVERIFY2(text.contains(QStringLiteral("金额合计（大写）：壹仟贰佰叁拾肆元伍角零分")), qPrintable(text));
    // SmallToBig yields the same text directly from the amount.
    QCOMPARE(SmallToBig(xsMoney), QStringLiteral("壹仟贰佰叁拾肆元伍角零分"));
    QVERIFY2(text.contains(xsCode), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("杭州四季青")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("1234.50")), qPrintable(text));

    // --- 4. Sales return: two pieces come back.
    m_dialogs->clear();
    // With saveAndSh at 1 the save audits without asking and shows a single message.
    m_set->settings().saveAndSh = 1;
    Editor th = newBill(BillKind::SXTH, QStringLiteral("C01"));
    QVERIFY(qobject_cast<TfrmSXTHBill *>(th.get()));
    scan(th.get(), barcode("红", "M"));
    scan(th.get(), barcode("灰", "3XL"));
    QMap<QString, int> returned { { "红M", 1 }, { "灰3XL", 1 } };
    // Two scans of different variants, one piece each: 2 × 82.30.
    QCOMPARE(th->edtQty->text(), QStringLiteral("2.00"));
    QCOMPARE(th->edtMoney->text(), QStringLiteral("164.60"));
    QTest::mouseClick(th->btnSave, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), QStringList { BillEditorMessages::SavedAndAudited });
    const QString thCode = th->edtCode->text();
    QVERIFY(BillStore::isAudited(dm(), BillKind::SXTH, thCode));

    // --- 5. Stock rows and moving-average cost of every variant touched.
    const Money cost = InPrice * SupplierDiscount; // 31.50: the discounted amount enters the cost base
    for (int c = 0; c < Colors.size(); ++c) {
        for (int z = 0; z < ShopSizes.size(); ++z) {
            const QString key = Colors[c] + ShopSizes[z];
            QSqlQuery q = dm().exec("SELECT SpCount, SpCosQty, SpMoney FROM StockInfo WHERE StockID = ? AND SpCode = ? "
                                    "AND SpColor = ? AND SpSize = ?",
                { m_ck, Style, Colors[c], ShopSizes[z] });
            QVERIFY2(q.next(), qPrintable(key));
            const Money count = Money::fromVariant(q.value(0));
            const Money cosQty = Money::fromVariant(q.value(1));
            const Money money = Money::fromVariant(q.value(2));
            // For example, 红 M is 3 bought − 3 sold + 1 returned = 1, and 灰 3XL is 11 − 5 + 1 = 7.
            QCOMPARE(count, Money(bought(c, z) - sold.value(key) + returned.value(key)));
            // The cost quantity counts only what was bought; the sale and the return leave it
            // unchanged.
            QCOMPARE(cosQty, Money(bought(c, z)));
            // For example, 灰 3XL is 11 × 31.50 = 346.50, so money over cost quantity stays at
            // 31.50.
            QCOMPARE(money, Money(bought(c, z)) * cost);
            QCOMPARE(money / cosQty, cost);
        }
    }
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM StockInfo").toInt(), 30);
    // 195 bought − 15 sold + 2 returned = 182 pieces.
    QCOMPARE(Money::fromVariant(dm().scalar("SELECT SUM(SpCount) FROM StockInfo")), Money(195 - 15 + 2));

    // --- 6. The list pages show the bills with their sums.
    struct Listed
    {
        BillKind kind;
        QString code;
        Money money;
        Money due;
    };
    const QList<Listed> listed {
        { BillKind::CKJH, jhCode, jhMoney, Money(6100) },
        { BillKind::SXCH, xsCode, xsMoney, xsMoney },
        { BillKind::SXTH, thCode, Money::fromString("164.6"), Money::fromString("164.6") },
    };
    for (const Listed &l : listed) {
        // Each kind's list holds only the one bill made above; it must be audited and the footer
        // of sums visible.
        Open<TfrmBillList> page(dm(), l.kind);
        page.show();
        LtGrid *grid = gridOf(page.get());
        QCOMPARE(column(grid, "BillCode"), QStringList { l.code });
        QVERIFY(Sql::toBool(grid->value(0, "IsSH")));
        QVERIFY(grid->footerVisible());
        QCOMPARE(grid->listModel()->sum("BillMoney"), l.money);
        QCOMPARE(grid->listModel()->sum("YMoney"), l.due);
        LtGrid *lines = child<LtGrid>(page.get(), "DBGridDetail");
        // The detail grid fills in after the page shows, so QTRY_COMPARE polls until it holds 30,
        // 5 or 2 lines.
        QTRY_COMPARE(lines->rowCount(), l.kind == BillKind::CKJH ? 30 : l.kind == BillKind::SXCH ? 5 : 2);
    }

    // Money received against the sales bill and paid against the purchase (test data):
    // un-audit is refused with the kind's message, and nothing moves.
    dm().exec("INSERT INTO SXSK_2 (BillCode, SH, BusBillCode) VALUES (?, 1, ?)", { QStringLiteral("SK.1"), xsCode });
    dm().exec("INSERT INTO JHFK_2 (BillCode, SH, BusBillCode) VALUES (?, 1, ?)", { QStringLiteral("FK.1"), jhCode });
    const QList<std::pair<Listed, QString>> settled {
        { listed[1], QStringLiteral("单据去审失败，已有收款记录，不能去审。") },
        { listed[0], QStringLiteral("单据去审失败，已发生付款记录，此单据不能去审。") },
    };
    for (const auto &[bill, message] : settled) {
        m_dialogs->clear();
        Open<TfrmBillList> page(dm(), bill.kind);
        page.show();
        // The list page's un-audit button must be refused with the kind's message, leaving the
        // bill audited.
        QTest::mouseClick(child<QToolButton>(page.get(), "btnNoSh"), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(), QStringList { message });
        QVERIFY(BillStore::isAudited(dm(), bill.kind, bill.code));
    }
    // Stock is still 182 after the refused un-audits.
    QCOMPARE(Money::fromVariant(dm().scalar("SELECT SUM(SpCount) FROM StockInfo")), Money(195 - 15 + 2));
}

QTEST_MAIN(TstWalkthrough)
#include "tst_walkthrough.moc"
