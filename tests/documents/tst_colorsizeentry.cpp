/*
 * Drives the colour × size entry dialog with the keyboard and checks what ColorSizeEntry::choose
 * hands back. init seeds five colours, six sizes and style T100 with every colour–size variant
 * except 黑 S and 白 3XL, plus 12 pieces of 红 M in warehouse 1. Each test either runs the modal
 * dialog through whenModal, whose callback acts while choose waits, or shows a TfrmColorSizeEntry
 * directly. The grid has a row per colour and a column per size, with a totals row and column at
 * the end; missing variants are cells the cursor passes over.
 */
#include "bill.h"
#include "colorsizeentrydialog.h"
#include "recordingdialogs.h"
#include "testdb.h"
#include "windowtests.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

// The colour × size entry window driven by the keyboard, as an order clerk uses it.
class TstColorSizeEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void typedQuantitiesBecomeLines();
    void tabPassesOverMissingCells();
    void refusals_data();
    void refusals();
    void opensOnTheLinesStyle();

private:
    Tdm &dm() { return m_set->dm(); }
    // A purchase receipt on warehouse 1, whose stock the entry reports.
    Bill purchase() const
    {
        Bill b(BillKind::CKJH);
        b.header.ckId = 1;
        return b;
    }

    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

namespace {

const QStringList Colors { "红", "黑", "白", "蓝", "灰" };
const QStringList Sizes { "S", "M", "L", "XL", "2XL", "3XL" };

void type(const QString &keys)
{
    // Each character goes as its own key click to the target keyboard() returns, so every
    // keystroke passes through the dialog's key handling.
    for (const QChar ch : keys)
        QTest::keyClicks(keyboard(), QString(ch));
}

void press(Qt::Key key)
{
    QTest::keyClick(keyboard(), key);
}

QPair<int, int> at(TfrmColorSizeEntry *w)
{
    return { w->grdEntry->currentRow(), w->grdEntry->currentColumn() };
}

} // namespace

void TstColorSizeEntry::init()
{
    m_set = std::make_unique<TestAccountSet>();
    if (!m_set->ok())
        QSKIP("backend not available");
    m_dialogs = std::make_unique<RecordingDialogs>();
    for (int i = 0; i < Colors.size(); ++i)
        dm().exec("INSERT INTO ZlSpColor (ColorCode, SpColor) VALUES (?, ?)", { QString::number(i + 1), Colors[i] });
    for (int i = 0; i < Sizes.size(); ++i)
        dm().exec("INSERT INTO ZlSize (SizeCode, SizeName) VALUES (?, ?)", { QString::number(i + 1), Sizes[i] });
    dm().exec("INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpPrice, SpOutPrice) "
              "VALUES ('T100', '修身T恤', '纯棉', '件', 35, 69)");
    // Every pair but 黑 S and 白 3XL.
    int sh = 0;
    for (const QString &c : Colors) {
        for (const QString &s : Sizes) {
            if ((c == "黑" && s == "S") || (c == "白" && s == "3XL"))
                continue;
            // SH numbers the 28 variants from 1 to 28 in colour-then-size order.
            dm().exec("INSERT INTO ZlSpInfo_2 (SpCode, SpColor, SpSize, SpSn, SH) VALUES ('T100', ?, ?, ?, ?)",
                { c, s, "T100" + c + s, ++sh });
        }
    }
    // Only 红 M holds stock: 12 pieces in warehouse 1.
    dm().exec("INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty, SpMoney) "
              "VALUES (1, 'T100', '红', 'M', 12, 35, 420)");
}

void TstColorSizeEntry::cleanup()
{
    m_dialogs.reset();
    m_set.reset();
}

void TstColorSizeEntry::typedQuantitiesBecomeLines()
{
    bool checked = false;
    whenModal<TfrmColorSizeEntry>([&](TfrmColorSizeEntry *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("颜色尺码录入"));
        w->edtSpCode->setFocus();
        type("T100");
        press(Qt::Key_Return);
        QCOMPARE(w->grdEntry->rowCount(), 6);    // five colours and the totals
        QCOMPARE(w->grdEntry->columnCount(), 7); // six sizes and the totals
        QCOMPARE(w->grdEntry->verticalHeaderItem(0)->text(), QStringLiteral("红"));
        QCOMPARE(w->grdEntry->horizontalHeaderItem(5)->text(), QStringLiteral("3XL"));
        // Row 0 is 红 and column 1 is M, so this is the 12 seeded in init.
        QCOMPARE(w->entry().stock(0, 1), Money(12));
        QCOMPARE(at(w), qMakePair(0, 0));

        type("3");         // 红 S
        press(Qt::Key_Tab);
        type("12");        // 红 M
        press(Qt::Key_Return);
        // Enter, like Tab, moves right: from 红 M to 红 L.
        QCOMPARE(at(w), qMakePair(0, 2));
        type("-2");        // the sign is refused: 红 L gets 2
        press(Qt::Key_Down);
        type("5");         // 黑 L
        press(Qt::Key_Return);
        // Row totals sit in column 6, so 红 is 3 + 12 + 2 = 17. The totals row is row 5, and its L
        // column holds 2 + 5 = 7. The overall total is 3 + 12 + 2 + 5 = 22.
        QCOMPARE(w->grdEntry->item(0, 6)->text(), QStringLiteral("17"));
        QCOMPARE(w->grdEntry->item(6 - 1, 2)->text(), QStringLiteral("7"));
        QCOMPARE(w->lblTotal->text(), QStringLiteral("合计数量：22"));

        screenshot(w, "colorsizeentry");
        // The last cell: Enter returns.
        w->grdEntry->setCurrentCell(4, 5);
        type("1");
        press(Qt::Key_Return);
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
        checked = true;
    });
    Bill bill = purchase();
    const QList<PickedGoods> picked = ColorSizeEntry::choose(dm(), bill, nullptr);
    QVERIFY(checked);
    QStringList keys;
    for (const PickedGoods &p : picked)
        keys << p.spColor + p.spSize + "×" + p.spQty.toString();
    // Picks come out row by row, then size by size, with the 灰 3XL quantity that closed the dialog
    // last.
    QCOMPARE(keys, QStringList({ "红S×3", "红M×12", "红L×2", "黑L×5", "灰3XL×1" }));

    QVERIFY(bill.fillPicked(picked, 0));
    QCOMPARE(bill.storedLines().size(), 5);
    QCOMPARE(bill.lines[1].spCode, QStringLiteral("T100"));
    QCOMPARE(bill.lines[1].spName, QStringLiteral("修身T恤"));
    QCOMPARE(bill.lines[1].spSize, QStringLiteral("M"));
    QCOMPARE(bill.lines[1].spPrice, Money(35));
    QCOMPARE(bill.lines[1].spMoney, Money(420));
    QCOMPARE(bill.header.billQty, Money(23));
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TstColorSizeEntry::tabPassesOverMissingCells()
{
    TfrmColorSizeEntry w(dm(), purchase());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.loadStyle("T100"));
    w.focusFirstCell();
    // From the last size of 红, Tab passes the totals and the missing 黑 S.
    w.grdEntry->setCurrentCell(0, 5);
    press(Qt::Key_Tab);
    // From 红 3XL, column 6 is the totals and 黑 S is missing, so the next cell is row 1, column 1.
    QCOMPARE(at(&w), qMakePair(1, 1));
    // Enter does the same.
    w.grdEntry->setCurrentCell(2, 4);
    press(Qt::Key_Return);
    // From 白 2XL, the missing 白 3XL and the totals are skipped to 蓝 S; the dialog stays open since
    // that is not the last cell.
    QCOMPARE(at(&w), qMakePair(3, 0));
    QVERIFY(w.isVisible());
    // A missing cell never takes a quantity, even set from outside the keyboard.
    w.grdEntry->item(1, 0)->setText("4");
    QCOMPARE(w.entry().quantity(1, 0), Money());
    QCOMPARE(w.grdEntry->item(1, 0)->text(), QString());
}

void TstColorSizeEntry::refusals_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("onBill");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown style") << "NOPE" << false << BillMessages::NotFound;
    QTest::newRow("nothing entered") << "T100" << false << "请在表格中录入商品数量。";
    QTest::newRow("already a line") << "T100" << true << BillMessages::Duplicate;
}

void TstColorSizeEntry::refusals()
{
    QFETCH(QString, code);
    QFETCH(bool, onBill);
    QFETCH(QString, message);
    Bill bill = purchase();
    if (onBill) {
        bill.lines[0].spCode = "T100";
        bill.lines[0].spName = "修身T恤";
        bill.lines[0].spColor = "红";
        bill.lines[0].spSize = "S";
    }
    whenModal<TfrmColorSizeEntry>([&](TfrmColorSizeEntry *w) {
        w->edtSpCode->setFocus();
        type(code);
        press(Qt::Key_Return);
        if (onBill) {
            type("2");
            press(Qt::Key_Return);
        }
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
        QVERIFY2(m_dialogs->texts().contains(message), qPrintable(m_dialogs->texts().join("|")));
        QVERIFY(w->isVisible()); // still open to put it right
        QTest::mouseClick(w->btnCancel, Qt::LeftButton);
    });
    // Cancelling after a refusal makes choose return no picks.
    QVERIFY(ColorSizeEntry::choose(dm(), bill, nullptr).isEmpty());
}

void TstColorSizeEntry::opensOnTheLinesStyle()
{
    whenModal<TfrmColorSizeEntry>([&](TfrmColorSizeEntry *w) {
        QCOMPARE(w->edtSpCode->text(), QStringLiteral("T100"));
        QVERIFY(w->lblSpName->text().contains(QStringLiteral("修身T恤")));
        QCOMPARE(w->lblCk->text(), QStringLiteral("库存仓库：总仓"));
        QCOMPARE(at(w), qMakePair(0, 0));
        type("7");
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
    });
    // Passing T100 opens the dialog on that style with the cursor on its first cell; the 7 typed
    // there counts even though OK is clicked without Enter.
    const QList<PickedGoods> picked = ColorSizeEntry::choose(dm(), purchase(), nullptr, "T100");
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked[0].spQty, Money(7));
}

QTEST_MAIN(TstColorSizeEntry)
#include "tst_colorsizeentry.moc"
