// A warehouse's week through the real windows on a fresh account set: goods come
// in by an other receipt, part of them moves to a second warehouse, the first
// warehouse is counted by scanning, and the stock is read in the stock view, as a
// colour × size table, recomputed and printed.
#include "billeditors.h"
#include "billfixtures.h"
#include "editorcells.h"
#include "billgrid.h"
#include "billstore.h"
#include "pagetesthelpers.h"
#include "pdfpresenter.h"
#include "reportexport.h"
#include "reportprinting.h"
#include "reporttemplates.h"
#include "stocktake.h"
#include "testdb.h"
#include "tfrmbasebillinput.h"
#include "tfrmreport.h"
#include "tfrmsizematrix.h"
#include "tfrmviewstock.h"
#include "tfrmwarehousebills.h"

#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace BillFixtures;
using namespace EditorCells;

namespace {

using Editor = std::unique_ptr<TfrmBaseBillInput>;

// Two goods: Style gets a full colour × size grid of variants in init, Trousers a single 蓝/M
// variant with its own barcode.
const QString Style = QStringLiteral("LT2602");
const QString Trousers = QStringLiteral("LT2603");
const QStringList Colors { "红", "黑" };
const QStringList Sizes { "S", "M", "L" };

QString barcode(const QString &color, const QString &size)
{
    // The code carries the 1-based positions of colour and size in Colors and Sizes, so 黑/M gives
    // 692622 and 红/S gives 692611; a colour or size not in the lists contributes 0.
    return QStringLiteral("6926%1%2").arg(Colors.indexOf(color) + 1).arg(Sizes.indexOf(size) + 1);
}
const QString TrousersBarcode = QStringLiteral("6927");

// Each repetition types the code into the scan field and presses Return, one scan each; the steps
// below expect repeated scans of one variant to add up on one line, as ten trousers scans show
// 10.00.
void scan(TfrmBaseBillInput *w, const QString &code, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        QTest::keyClicks(w->edtSn, code);
        QTest::keyClick(w->edtSn, Qt::Key_Return);
    }
}

// The row of the bill's grid holding a variant, or -1.
int rowOf(TfrmBaseBillInput *w, const QString &code, const QString &color, const QString &size)
{
    // Columns 1, 3 and 4 are read as goods code, colour and size; the first matching row wins.
    for (int row = 0; row < w->strGrid->rowCount(); ++row)
        if (cell(w, row, 1) == code && cell(w, row, 3) == color && cell(w, row, 4) == size)
            return row;
    return -1;
}

// Every stock row as text, to see that nothing changed.
QStringList stockTable(Tdm &dm)
{
    QStringList rows;
    // Sorted by warehouse, code, colour and size so that two snapshots of an unchanged table give
    // equal lists.
    QSqlQuery q = dm.exec("SELECT StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty, SpMoney FROM StockInfo "
                          "ORDER BY StockID, SpCode, SpColor, SpSize");
    // Count, cost quantity and money each pass through Money before being printed, so all three
    // are rendered the same way.
    while (q.next())
        rows << QStringLiteral("%1 %2 %3 %4: %5 / %6 / %7")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        Money::fromVariant(q.value(4)).toSql().toString(), Money::fromVariant(q.value(5)).toSql().toString(),
                        Money::fromVariant(q.value(6)).toSql().toString());
    return rows;
}

} // namespace

class TstStockWalkthrough : public QObject
{
    Q_OBJECT
private slots:
    // Each test slot runs once for every backend row TestDb adds, so the whole walkthrough repeats
    // per database backend.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void receiveMoveCountAndRead();

private:
    Tdm &dm() { return m_set->dm(); }
    Editor newBill(BillKind kind);
    // Created afresh in init and dropped in cleanup, so each backend's run starts from a new
    // account set.
    std::unique_ptr<TestAccountSet> m_set;
    // Records the messages shown and hands out queued yes/no answers; each step clears it before
    // checking which prompts appeared.
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

void TstStockWalkthrough::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
    CurrentUser() = { QStringLiteral("admin"), QStringLiteral("管理员") };
    AppSettings &s = m_set->settings();
    // The save steps below expect exactly the audit question and its confirmation, and no print
    // prompt, with these two settings at zero.
    s.saveAndSh = 0;
    s.savedPopPrint = 0;
    // New bills open on this warehouse, which the steps check as 1)总仓.
    s.defaultCK = QStringLiteral("总仓");
    s.defaultEmp = QStringLiteral("张三");
    // Step 6 prints the stock summary and needs the report templates in place.
    ReportTemplates::installMissing(s);

    int place = 0;
    // Braced arguments are evaluated left to right, so the code is read before the increment: S
    // gets code 0 and sort 1, M 1 and 2, L 2 and 3, which fixes the S, M, L column order of the
    // size table.
    for (const QString &z : Sizes)
        dm().exec("INSERT INTO ZlSize (SizeCode, SizeName, SortNo) VALUES (?, ?, ?)", { QString::number(place), z, ++place });
    // SpPrice 40 is the price the receipt lines start from, as the 40.00 check in step 1 shows.
    dm().exec("INSERT INTO ZlSpInfo (SpCode, SpSN, SpName, SpKg, SpPinPai, ClassID, SpDw, SpPrice, SpOutPrice, "
              "SpPosPrice, SpState) VALUES (?, ?, '风衣', '标准', '翎拓', 0, '件', 40, 98, 108, '启用')",
        { Style, Style });
    // The trousers come in at 60, giving the 10 × 60 part of the receipt total.
    dm().exec("INSERT INTO ZlSpInfo (SpCode, SpSN, SpName, SpKg, SpPinPai, ClassID, SpDw, SpPrice, SpOutPrice, "
              "SpPosPrice, SpState) VALUES (?, ?, '直筒裤', '标准', '翎拓', 0, '条', 60, 128, 138, '启用')",
        { Trousers, Trousers });
    int sh = 0;
    for (const QString &c : Colors)
        for (const QString &z : Sizes)
            dm().exec("INSERT INTO ZlSpInfo_2 (SpCode, MyCode, SpColor, SpSize, SpSn, SpHi, SpLow, SH) "
                      "VALUES (?, ?, ?, ?, ?, 0, 0, ?)",
                { Style, Style + c + z, c, z, barcode(c, z), ++sh });
    dm().exec("INSERT INTO ZlSpInfo_2 (SpCode, MyCode, SpColor, SpSize, SpSn, SpHi, SpLow, SH) "
              "VALUES (?, ?, '蓝', 'M', ?, 0, 0, 1)",
        { Trousers, Trousers + "蓝M", TrousersBarcode });
    dm().exec("INSERT INTO ZlEmployee (EmpCode, EmpName, EmpState, ClassID) VALUES ('E01', '张三', '在职', 0)");
    // The in-out type the receipt picks; its name is checked on the stored bill header.
    dm().exec("INSERT INTO ZlInOutType (ClassName) VALUES ('期初入库')");
    // A second warehouse, listed as 2)分仓 in the transfer's target box.
    dm().exec("INSERT INTO ZlCKInfo (CKName, CKMan) VALUES ('分仓', '李四')");
}

void TstStockWalkthrough::cleanup()
{
    // The dialog recorder goes first, then the account set; the current user is cleared so the
    // next run starts without one.
    m_dialogs.reset();
    m_set.reset();
    CurrentUser() = {};
}

Editor TstStockWalkthrough::newBill(BillKind kind)
{
    Editor w(BillEditors::create(dm(), kind, nullptr));
    // Every step needs a blank new bill, so failing to add one ends the run.
    if (!w->AddRecord())
        qFatal("no new bill");
    w->show();
    // Scans and clicks go to this window, so it must be active before any are sent.
    if (!QTest::qWaitForWindowActive(w.get()))
        qFatal("editor not active");
    return w;
}

void TstStockWalkthrough::receiveMoveCountAndRead()
{
    // One expected stock row: warehouse number, variant, then count, cost quantity and money as
    // whole numbers.
    struct Want
    {
        int ck;
        QString code, color, size;
        int count, cosQty, money;
    };
    // Returns an empty string when every row matches, else the first mismatch with the values
    // found; a row that does not exist counts as a mismatch.
    auto checkStock = [&](const QList<Want> &wants) {
        for (const Want &w : wants) {
            const Row r = stock(dm(), w.ck, w.code, w.color, w.size);
            const QString key = QStringLiteral("%1 %2 %3 %4").arg(w.ck).arg(w.code, w.color, w.size);
            if (!(r.exists && r.count == Money(w.count) && r.cosQty == Money(w.cosQty) && r.money == Money(w.money)))
                return key + QStringLiteral(": %1 / %2 / %3").arg(r.count.toSql().toString(), r.cosQty.toSql().toString(),
                                   r.money.toSql().toString());
        }
        return QString();
    };

    // --- 1. Other receipt into 总仓: the style at 40, the trousers at 60.
    const QMap<QString, int> received { { "红S", 4 }, { "红M", 6 }, { "红L", 5 }, { "黑S", 3 }, { "黑M", 8 }, { "黑L", 2 } };
    Editor rk = newBill(BillKind::SPRK);
    QVERIFY(qobject_cast<TfrmSPRKBill *>(rk.get()));
    QCOMPARE(rk->cbbInStock->currentText(), QStringLiteral("1)总仓"));
    QVERIFY(rk->cbbType->choose(QStringLiteral("期初入库")));
    // Each variant is scanned once, giving a 1.00 line at 40.00, then its quantity cell is
    // overwritten with the received amount.
    for (const QString &c : Colors)
        for (const QString &z : Sizes)
            scan(rk.get(), barcode(c, z));
    scan(rk.get(), TrousersBarcode, 10);
    for (const QString &c : Colors)
        for (const QString &z : Sizes) {
            const int row = rowOf(rk.get(), Style, c, z);
            QVERIFY2(row >= 0, qPrintable(c + z));
            QCOMPARE(cell(rk.get(), row, 7), QStringLiteral("1.00"));
            QCOMPARE(cell(rk.get(), row, 8), QStringLiteral("40.00"));
            rk->strGrid->item(row, 7)->setText(QString::number(received[c + z]));
        }
    QCOMPARE(cell(rk.get(), rowOf(rk.get(), Trousers, "蓝", "M"), 7), QStringLiteral("10.00"));
    // The totals follow the edited cells: the style quantities sum to 28, plus 10 trousers.
    QCOMPARE(rk->edtQty->text(), QStringLiteral("38.00"));
    QCOMPARE(rk->edtMoney->text(), QStringLiteral("1720.00")); // 28 × 40 + 10 × 60
    // The single answer says yes to the audit question, so saving also audits the bill.
    m_dialogs->answers = { true };
    QTest::mouseClick(rk->btnSave, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), (QStringList { BillEditorMessages::AskAudit, BillEditorMessages::AuditedAfterAsk }));
    const QString rkCode = rk->edtCode->text();
    QVERIFY(BillStore::isAudited(dm(), BillKind::SPRK, rkCode));
    QCOMPARE(BillStore::load(dm(), BillKind::SPRK, rkCode)->header.inOutType, QStringLiteral("期初入库"));
    {
        QList<Want> wants;
        // Money is quantity × 40, so 黑M holds 8 pieces worth 320.
        for (const QString &c : Colors)
            for (const QString &z : Sizes)
                wants << Want { 1, Style, c, z, received[c + z], received[c + z], received[c + z] * 40 };
        wants << Want { 1, Trousers, "蓝", "M", 10, 10, 600 };
        const QString wrong = checkStock(wants);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
    // Six style variants plus the trousers.
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM StockInfo").toInt(), 7);

    // --- 2. Transfer 总仓 → 分仓: 2 red M and 3 black M scanned.
    m_dialogs->clear();
    Editor db = newBill(BillKind::CKDB);
    auto *transfer = qobject_cast<TfrmCKDBBill *>(db.get());
    QVERIFY(transfer);
    QCOMPARE(transfer->cbbOutCK->currentText(), QStringLiteral("1)总仓"));
    // Picking the target also fills the remark from both warehouse names.
    QVERIFY(transfer->cbbInCK->choose(QStringLiteral("2)分仓")));
    QCOMPARE(db->edtRemark->text(), QStringLiteral("从总仓调货入分仓"));
    scan(db.get(), barcode("红", "M"), 2);
    scan(db.get(), barcode("黑", "M"), 3);
    // Repeated scans add up on rows 0 and 1, and row 2 stays empty, so no extra line was created.
    QCOMPARE(cell(db.get(), 0, 7), QStringLiteral("2.00"));
    QCOMPARE(cell(db.get(), 1, 7), QStringLiteral("3.00"));
    QVERIFY(cell(db.get(), 2, 1).isEmpty());
    m_dialogs->answers = { true };
    QTest::mouseClick(db->btnSave, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), (QStringList { BillEditorMessages::AskAudit, BillEditorMessages::AuditedAfterAsk }));
    const QString dbCode = db->edtCode->text();
    QVERIFY(BillStore::isAudited(dm(), BillKind::CKDB, dbCode));
    {
        // The sending side keeps its average cost; the receiving side takes it.
        const QString wrong = checkStock({
            { 1, Style, "红", "M", 4, 6, 240 },
            { 1, Style, "黑", "M", 5, 8, 320 },
            { 2, Style, "红", "M", 2, 2, 80 },
            { 2, Style, "黑", "M", 3, 3, 120 },
            { 1, Style, "红", "S", 4, 4, 160 },
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
    // Two new rows for the received variants in warehouse 2, on top of the seven.
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM StockInfo").toInt(), 9);

    // --- 3. Stock-take of 总仓: list what it holds, scan what is found on the shelves.
    m_dialogs->clear();
    Editor pd = newBill(BillKind::KCPD);
    auto *take = qobject_cast<TfrmKCPDBill *>(pd.get());
    QVERIFY(take);
    QCOMPARE(pd->cbbInStock->currentText(), QStringLiteral("1)总仓"));
    // Loading the warehouse's stock lists its seven lines without any prompt.
    take->mmLoadStock->trigger();
    QVERIFY2(m_dialogs->texts().isEmpty(), qPrintable(m_dialogs->texts().join('|')));
    // Counts filled rows from the top until the first empty code cell.
    const auto listed = [&] {
        int n = 0;
        while (!cell(pd.get(), n, 1).isEmpty())
            ++n;
        return n;
    };
    QCOMPARE(listed(), 7);
    const QMap<QString, int> onRecord { { "红S", 4 }, { "红M", 4 }, { "红L", 5 }, { "黑S", 3 }, { "黑M", 5 }, { "黑L", 2 } };
    const QMap<QString, int> found { { "红S", 4 }, { "红M", 3 }, { "红L", 5 }, { "黑S", 3 }, { "黑M", 5 } }; // 黑 L is gone
    // Colours are one character, so left(1) and mid(1) split a key like 红M into colour and size.
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        scan(pd.get(), barcode(it.key().left(1), it.key().mid(1)), it.value());
    scan(pd.get(), TrousersBarcode, 10);
    QCOMPARE(listed(), 7); // scanning found the listed lines, added none
    for (const QString &c : Colors)
        for (const QString &z : Sizes) {
            const int row = rowOf(pd.get(), Style, c, z);
            QVERIFY2(row >= 0, qPrintable(c + z));
            // Column 8 holds the book quantity, column 7 the counted one and column 9 their
            // difference, e.g. 红M 3 − 4 = -1.00; an uncounted line leaves column 7 empty.
            QCOMPARE(cell(pd.get(), row, 8), QStringLiteral("%1.00").arg(onRecord[c + z]));
            if (found.contains(c + z)) {
                QCOMPARE(cell(pd.get(), row, 7), QStringLiteral("%1.00").arg(found[c + z]));
                QCOMPARE(cell(pd.get(), row, 9), QStringLiteral("%1.00").arg(found[c + z] - onRecord[c + z]));
            } else {
                QVERIFY(cell(pd.get(), row, 7).isEmpty());
            }
        }
    // 黑 L was not found: counted as 0 when the counter agrees.
    m_dialogs->answers = { true, true };
    QTest::mouseClick(pd->btnSave, Qt::LeftButton);
    const int blackL = rowOf(pd.get(), Style, "黑", "L");
    // The zero-count question comes first, built from one uncounted line and the value on 黑L's
    // bill line.
    QCOMPARE(m_dialogs->texts(),
        (QStringList { StockTakeMessages::AskUncountedZero.arg(1).arg(pd->bill().lines.at(blackL).sh),
            BillEditorMessages::AskAudit, BillEditorMessages::AuditedAfterAsk }));
    QCOMPARE(cell(pd.get(), blackL, 7), QStringLiteral("0.00"));
    // 0 counted against 2 on record.
    QCOMPARE(cell(pd.get(), blackL, 9), QStringLiteral("-2.00"));
    const QString pdCode = pd->edtCode->text();
    QVERIFY(BillStore::isAudited(dm(), BillKind::KCPD, pdCode));
    {
        // The count sets the quantities; the cost base is left as it was.
        const QString wrong = checkStock({
            { 1, Style, "红", "M", 3, 6, 240 },
            { 1, Style, "黑", "L", 0, 2, 80 },
            { 1, Style, "红", "S", 4, 4, 160 },
            { 1, Style, "黑", "M", 5, 8, 320 },
            { 2, Style, "红", "M", 2, 2, 80 },
            { 1, Trousers, "蓝", "M", 10, 10, 600 },
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
    // 25 = 20 left in 总仓 (4 + 3 + 5 + 3 + 5 + 0) plus the 5 moved to 分仓.
    QCOMPARE(Money::fromVariant(dm().scalar("SELECT SUM(SpCount) FROM StockInfo WHERE SpCode = ?", { Style })), Money(25));

    // --- 4. The stock view: the style's rows, then its colour × size table.
    m_dialogs->clear();
    Open<TfrmViewStock> view(dm());
    view->show();
    QCOMPARE(column(view->grid(), "SpCode"), (QStringList { Style, Trousers }));
    selectRow(view->grid(), "SpCode", Style);
    QCOMPARE(Money::fromVariant(view->grid()->currentValue("SpCount")), Money(25));
    QCOMPARE(view->DBGrid2->rowCount(), 8); // six in 总仓, two in 分仓
    bool matrixRead = false;
    // The size table opens modally from the button, so this handler is set up before the click; it
    // reads the table, marks it read and closes it so the click returns.
    whenModal<TfrmSizeMatrix>([&](TfrmSizeMatrix *m) {
        const QStringList columns { "仓库名称", "颜色", "S", "M", "L", "合计" };
        QCOMPARE(m->sheet().columns, columns);
        QList<QStringList> shown;
        for (int r = 0; r < m->table()->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < m->table()->columnCount(); ++c) {
                const QTableWidgetItem *item = m->table()->item(r, c);
                const QString text = item ? item->text() : QString();
                // The first two columns are names; quantity cells are normalised through Money so
                // they compare with the plain numbers below, and empty cells stay empty.
                row << (c < 2 || text.isEmpty() ? text : Money::fromString(text).toSql().toString());
            }
            shown << row;
        }
        const QList<QStringList> expected {
            { "总仓", "红", "4", "3", "5", "12" },
            { "总仓", "黑", "3", "5", "", "8" }, // 黑 L counted out: an empty cell
            { "总仓", "合计", "7", "8", "5", "20" },
            { "分仓", "红", "", "2", "", "2" },
            { "分仓", "黑", "", "3", "", "3" },
            { "分仓", "合计", "", "5", "", "5" },
        };
        // Runs to the longer of the two lists, so a missing or extra row fails and is named.
        for (int r = 0; r < std::max(shown.size(), expected.size()); ++r)
            QVERIFY2(r < shown.size() && r < expected.size() && shown[r] == expected[r],
                qPrintable(QStringLiteral("row %1: %2").arg(r).arg(r < shown.size() ? shown[r].join(',') : QString())));
        matrixRead = true;
        m->btnClose->click();
    });
    QTest::mouseClick(view->btnSizeView, Qt::LeftButton);
    QVERIFY(matrixRead);
    QVERIFY2(m_dialogs->texts().isEmpty(), qPrintable(m_dialogs->texts().join('|')));

    // --- 5. 重算库存: the postings give exactly the stock table there is.
    const QStringList before = stockTable(dm());
    m_dialogs->answers = { true };
    QTest::mouseClick(view->btnReCountStock, Qt::LeftButton);
    // The question, answered yes, and the completion notice.
    QCOMPARE(m_dialogs->messages.size(), 2);
    QCOMPARE(m_dialogs->messages.first().caption, QStringLiteral("系统询问"));
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("计算完成，请点击本窗口的刷新按钮查看最新库存状态。"));
    QCOMPARE(stockTable(dm()), before);
    m_dialogs->clear();
    m_dialogs->answers = { true };
    // The cost recompute likewise leaves every row as it was, cost bases included.
    QTest::mouseClick(view->btnReCountCost, Qt::LeftButton);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("成本计算完成。请在本窗口中点击刷新按钮查看最新库存状态。"));
    QCOMPARE(stockTable(dm()), before);

    // --- 6. The stock summary printed to PDF from the print button's menu.
    m_dialogs->clear();
    // Refresh so the print reads the grid after the recomputes.
    view->RefreshRecord();
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("stock.pdf"));
    {
        // While this presenter exists, reports go to the PDF file; written and error tell how it
        // went.
        PdfPresenter presenter(pdf);
        bool chosen = false;
        // The print button's menu runs its own loop, so this zero timer fires inside it: it finds
        // the open menu, sets up the report dialog to be confirmed, and triggers the summary entry
        // after closing the menu; with no menu open it does nothing and chosen stays false.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            whenModal<TfrmReport>([](TfrmReport *report) { report->btnOKClick(); });
            for (QAction *a : menu->actions())
                if (a->text() == QStringLiteral("打印库存汇总报表")) {
                    chosen = true;
                    menu->close();
                    a->trigger();
                }
        });
        QTest::mouseClick(child<QToolButton>(view.get(), "btnPrint"), Qt::LeftButton);
        QVERIFY(chosen);
        QVERIFY2(presenter.written, qPrintable(presenter.error));
        QVERIFY2(m_dialogs->texts().isEmpty(), qPrintable(m_dialogs->texts().join('|')));
    }
    // The PDF is checked as text, so the tool must be present; its absence fails the run rather
    // than skipping it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext (poppler-utils) is not installed");
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    // Waits up to a minute for the conversion.
    QVERIFY(pdftotext.waitForFinished(60000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("库存报表汇总")), qPrintable(text));
    // Two styles, 25 and 10 pieces, 35 in all.
    const QRegularExpression styleLine(QStringLiteral("LT2602\\s+风衣.*25\\.00"));
    const QRegularExpression trousersLine(QStringLiteral("LT2603\\s+直筒裤.*10\\.00"));
    QVERIFY2(text.contains(styleLine), qPrintable(text));
    QVERIFY2(text.contains(trousersLine), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("35.00")), qPrintable(text));
    QVERIFY2(text.indexOf(Style) < text.indexOf(Trousers), qPrintable(text)); // in the grid's order
}

QTEST_MAIN(TstStockWalkthrough)
#include "tst_stockwalkthrough.moc"
