/*
 * Checks, on an SQLite set, the behaviour shared by the page bases. It covers which tool buttons
 * and menu items each kind of page shows, and how hidden or disabled buttons gate menu items and
 * double-clicks. It also covers sorting by title, saving and restoring grid layouts, the
 * column-setting dialog, navigation, keyboard focus moves and the busy window. init seeds twelve
 * sizes before each test for SizePage to list, and some tests insert their own customers. Pages
 * are opened through Open<>, shown and worked through named children, while RecordingDialogs
 * collects the messages raised.
 */
#include "fieldcombobox.h"
#include "gridlayout.h"
#include "listtestpages.h"
#include "pagetesthelpers.h"
#include "sql.h"
#include "testdb.h"
#include "tfrmbase.h"
#include "tfrmprocess.h"
#include "tfrmsetcol.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

// Behaviour of the bases that does not depend on the backend.
class TstPageBehaviour : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_set.reset(); }

    void toolbarsAndMenus();
    void hiddenAndDisabledButtons();
    void titleClickOnComputedColumns();
    void layoutRoundTrip();
    void layoutNotSavedWithoutList();
    void closeFreesThePage();
    void columnChooser();
    void navigation();
    void autoFitColumns();
    void enterMovesOn();
    void searchBarKeys();
    void chooseFieldFirst();
    void busyWindow();

private:
    std::unique_ptr<TestAccountSet> m_set;
};

void TstPageBehaviour::init()
{
    // Seeds sizes 01 to 12, named 尺码1 to 尺码12. The navigation tests count on these twelve rows.
    m_set = std::make_unique<TestAccountSet>(DbKind::Sqlite);
    for (int i = 1; i <= 12; ++i)
        m_set->dm().exec("INSERT INTO ZlSize (SizeCode, SizeName) VALUES (?, ?)",
            { QString("%1").arg(i, 2, 10, QChar('0')), QString("尺码%1").arg(i) });
}

void TstPageBehaviour::toolbarsAndMenus()
{
    RecordingDialogs dialogs;
    Open<SizePage> master(m_set->dm());
    Open<SalesPage> documents(m_set->dm(), Today);
    Open<DailySalesPage> report(m_set->dm());
    // For each page: the buttons that must be visible and those that must be hidden.
    struct Expect
    {
        QWidget *page;
        QStringList shown;
        QStringList hidden;
    };
    const QList<Expect> pages = {
        { master.get(), { "btnAdd", "btnMod", "btnDel", "btnRefresh", "btnExcel", "btnClose", "btnSet" },
            { "btnView", "btnPrint", "btnFirst", "btnUp", "btnNext", "btnLast" } },
        { documents.get(),
            { "btnAdd", "btnMod", "btnDel", "btnView", "btnRefresh", "btnExcel", "btnPrint", "btnSh", "btnNoSh",
                "btnClose", "btnSet" },
            { "btnFirst", "btnUp", "btnNext", "btnLast", "ToolButton1" } },
        { report.get(), { "btnView", "btnRefresh", "btnExcel", "btnPrint", "btnClose", "btnSet" }, {} },
    };
    for (const Expect &e : pages) {
        for (const QString &b : e.shown)
            QVERIFY2(!e.page->findChild<QWidget *>(b)->isHidden(), qPrintable(b));
        for (const QString &b : e.hidden)
            QVERIFY2(e.page->findChild<QWidget *>(b)->isHidden(), qPrintable(b));
    }
    // Captions carry padding spaces, and document pages say 开单 where master pages say 新增.
    QCOMPARE(child<QToolButton>(master.get(), "btnAdd")->text(), QStringLiteral("      新增      "));
    QCOMPARE(child<QToolButton>(documents.get(), "btnAdd")->text(), QStringLiteral("      开单      "));
    QCOMPARE(child<QToolButton>(master.get(), "btnExcel")->toolTip(),
        QStringLiteral("把当前数据列表中的所有记录导出到EXCEL文件"));
    QCOMPARE(child<QToolButton>(documents.get(), "btnNoSh")->toolTip(), QStringLiteral("出帐(去审)当前记录"));
    QVERIFY(!child<QToolButton>(master.get(), "btnPrint")->isEnabled());
    master.show();
    report.show();
    // Sizes are measured after show, once layout has placed the buttons. Each kind of page has its
    // own width.
    QCOMPARE(child<QToolButton>(master.get(), "btnMod")->size(), QSize(67, 44));
    QCOMPARE(child<QToolButton>(report.get(), "btnClose")->size(), QSize(73, 44));
    // Padded captions are shown whole: the button grows instead of cutting them.
    for (QToolButton *b :
        { child<QToolButton>(master.get(), "btnAdd"), child<QToolButton>(report.get(), "btnRefresh") })
        QVERIFY(b->width() >= b->sizeHint().width() && b->height() == 44);

    // Renders a menu as objectName plus text for each action and - for each separator, so order
    // and separators are compared as well.
    auto captions = [](QMenu *menu) {
        QStringList out;
        for (QAction *a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + " " + a->text());
        return out;
    };
    QCOMPARE(captions(master->popupMenu()),
        (QStringList { "N1 新增记录", "N2 修改记录", "N3 删除记当", "N4 查看记录", "N5 刷新记录", "-",
            "N6 导出EXCEL文件", "N7 打印报表", "-", "N8 定位到首笔记录", "N9 定位到上笔记录", "N10 定位到下笔记录",
            "N11 定位到尾笔记录", "-", "N12 关闭当前窗口" }));
    // The print item is listed on the master page but hidden.
    QVERIFY(!master->menuItem("N7")->isVisible());
    QCOMPARE(master->menuItem("N3")->shortcut(), QKeySequence("Ctrl+D"));
    // Document pages number their items differently: N6, N9, N14 and N17 do not appear.
    QCOMPARE(captions(documents->popupMenu()),
        (QStringList { "N1 新增单据", "N2 修改单据", "N3 删除单据", "N4 查看单据", "N5 刷新单据", "-",
            "N7 导出EXCEL文件", "N8 打印报表", "-", "N10 定位到首笔单据", "N11 定位到上笔单据", "N12 定位到下笔单据",
            "N13 定位到尾笔单据", "-", "N15 审核当前单据", "N16 去审当前单据", "-", "N18 关闭当前窗口" }));
    QCOMPARE(documents->menuItem("N15")->shortcut(), QKeySequence("Ctrl+S"));
    // The report page has no popup menu at all.
    QVERIFY(!report->popupMenu());

    // The left panels.
    QCOMPARE(child<QListWidget>(documents.get(), "lsbYear")->count(), 5);
    QCOMPARE(child<QListWidget>(documents.get(), "lsbMonth")->item(14)->text(), QStringLiteral("下半年"));
    QCOMPARE(child<QCheckBox>(documents.get(), "cbxLike")->text(), QStringLiteral("确精查询"));
    QCOMPARE(child<QPushButton>(documents.get(), "btnSearch")->text(), QStringLiteral("查询(&S)"));
    QCOMPARE(child<QGroupBox>(documents.get(), "RadioGroup1")->title(), QStringLiteral("选项"));
    QCOMPARE(child<QPushButton>(report.get(), "btnCount")->text(), QStringLiteral("生成报表"));
    QCOMPARE(child<QLabel>(report.get(), "Label2")->text(), QStringLiteral("结束日期 "));
    QVERIFY(documents->findChild<LtGrid *>("DBGridDetail"));
    QVERIFY(dialogs.messages.isEmpty());
}

void TstPageBehaviour::hiddenAndDisabledButtons()
{
    RecordingDialogs dialogs;
    Open<SizePage> master(m_set->dm());
    master.show();
    LtGrid *grid = gridOf(master.get());
    // "查看" is hidden on master-data pages: its menu item does nothing.
    master->menuItem("N4")->trigger();
    QCOMPARE(master->views, 0);
    // Once the button is shown, the same item reaches the page's view handler.
    child<QToolButton>(master.get(), "btnView")->show();
    master->menuItem("N4")->trigger();
    QCOMPARE(master->views, 1);
    // A double-click edits, unless "修改" is disabled (rights) or hidden.
    emit grid->rowDoubleClicked(0);
    QCOMPARE(master->edits, 1);
    // Disabling 修改 blocks both the double-click and the N2 item, so edits stay at 1.
    child<QToolButton>(master.get(), "btnMod")->setEnabled(false);
    emit grid->rowDoubleClicked(0);
    master->menuItem("N2")->trigger();
    QCOMPARE(master->edits, 1);
    child<QToolButton>(master.get(), "btnMod")->setEnabled(true);
    child<QToolButton>(master.get(), "btnMod")->hide();
    emit grid->rowDoubleClicked(0);
    QCOMPARE(master->edits, 1);
    // A real double-click on a row reaches the page.
    child<QToolButton>(master.get(), "btnMod")->show();
    // A real click and then a double-click at the centre of row 2's first cell, sent through the
    // viewport.
    const QRect cell = grid->view()->visualRect(grid->listModel()->index(2, 0));
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(master->edits, 2);

    Open<SalesPage> documents(m_set->dm(), Today);
    documents.show();
    LtGrid *main = gridOf(documents.get());
    // Document pages only ask whether the button is enabled.
    child<QToolButton>(documents.get(), "btnView")->hide();
    emit main->rowDoubleClicked(0);
    documents->menuItem("N4")->trigger();
    // With btnView hidden, the double-click and N4 each still view once.
    QCOMPARE(documents->views, 2);
    child<QToolButton>(documents.get(), "btnView")->setEnabled(false);
    emit main->rowDoubleClicked(0);
    documents->menuItem("N4")->trigger();
    QCOMPARE(documents->views, 2);
    // Auditing through N15 works only while btnSh is enabled.
    child<QToolButton>(documents.get(), "btnSh")->setEnabled(false);
    documents->menuItem("N15")->trigger();
    QCOMPARE(documents->audits, 0);
    child<QToolButton>(documents.get(), "btnSh")->setEnabled(true);
    documents->menuItem("N15")->trigger();
    QCOMPARE(documents->audits, 1);
    QVERIFY(dialogs.messages.isEmpty());
}

void TstPageBehaviour::titleClickOnComputedColumns()
{
    // Whatever a document page declares, 本单应收 and 未收金额 never sort.
    RecordingDialogs dialogs;
    Open<SalesPage> page(m_set->dm(), Today);
    LtGrid *grid = gridOf(page.get());
    // Exactly the columns YMoney and NoPay are flagged as calculated.
    for (const GridColumn &c : grid->declaredColumns())
        QCOMPARE(c.calculated, c.field == QLatin1String("YMoney") || c.field == QLatin1String("NoPay"));
    page.show();
    // The page's own order is marked; a click on a computed column leaves it so.
    QHeaderView *h = grid->view()->horizontalHeader();
    QCOMPARE(h->sortIndicatorSection(), columnOf(grid, "单据编号"));
    // titleClick returns false when it refuses to sort.
    QVERIFY(!grid->titleClick(columnOf(grid, "未收金额")));
    QVERIFY(h->isSortIndicatorShown());
    QCOMPARE(h->sortIndicatorSection(), columnOf(grid, "单据编号"));
    QCOMPARE(h->sortIndicatorOrder(), Qt::AscendingOrder);
    // Already in that order, the first click turns it round.
    QVERIFY(grid->titleClick(columnOf(grid, "单据编号")));
    QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
    // The model's order becomes BillCode with the flag set, alongside the descending marker.
    QCOMPARE(grid->listModel()->order(), (ListOrder { "BillCode", true }));
}

void TstPageBehaviour::layoutRoundTrip()
{
    RecordingDialogs dialogs;
    // The layout file is keyed by the app folder and the page name frmSize, and a fresh set has
    // none.
    const QString file = GridLayoutFile::fileName(m_set->settings().appPath, "frmSize");
    QVERIFY(!QFileInfo::exists(file));
    {
        Open<SizePage> page(m_set->dm());
        page.show();
        LtGrid *grid = gridOf(page.get());
        // Without a saved layout every column is 100 wide, whatever the page declared.
        for (int c = 0; c < grid->columnCount(); ++c)
            QCOMPARE(grid->view()->columnWidth(c), 100);
        QHeaderView *h = grid->view()->horizontalHeader();
        // Puts logical column 1, the name, before column 0, widens it to 210 and hides the code
        // column.
        h->moveSection(1, 0);
        h->resizeSection(1, 210);
        grid->setColumnVisible(0, false);
        // Closing saves the layout. The page goes away later, hence the waiting check.
        child<QToolButton>(page.get(), "btnClose")->click();
        QTRY_VERIFY(!page.alive());
    }
    QVERIFY(QFileInfo::exists(file));
    // The layout is saved in visual order, with field, width and visibility for each column.
    QCOMPARE(GridLayoutFile::load(m_set->settings().appPath, "frmSize"),
        (QList<GridColumnLayout> { { "SizeName", 210, true }, { "SizeCode", 100, false } }));
    {
        Open<SizePage> page(m_set->dm());
        page.show();
        LtGrid *grid = gridOf(page.get());
        // Reopened, the page shows the name before the code, the name at 210 wide, and the code
        // hidden.
        QCOMPARE(grid->visualOrder(), (QList<int> { 1, 0 }));
        QCOMPARE(grid->view()->columnWidth(1), 210);
        QVERIFY(!grid->isColumnVisible(0));
        // Shown again, a hidden column comes back at its own width.
        grid->setColumnVisible(0, true);
        QCOMPARE(grid->view()->columnWidth(0), 100);
    }
}

void TstPageBehaviour::layoutNotSavedWithoutList()
{
    RecordingDialogs dialogs;
    {
        // Never shown: the list never opened, so there is nothing to save.
        Open<SizePage> page(m_set->dm());
        page->close();
    }
    QVERIFY(!QFileInfo::exists(GridLayoutFile::fileName(m_set->settings().appPath, "frmSize")));
    {
        // A list that failed to open neither restores nor saves, and the page still closes.
        Sql::run(m_set->dm().db(), "DROP TABLE ZlSize");
        Open<SizePage> page(m_set->dm());
        page.show();
        // Opening on the dropped table raises a single 错误提示 message.
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().caption, QStringLiteral("错误提示"));
        page->close();
        QTRY_VERIFY(!page.alive());
    }
    QVERIFY(!QFileInfo::exists(GridLayoutFile::fileName(m_set->settings().appPath, "frmSize")));
}

void TstPageBehaviour::closeFreesThePage()
{
    RecordingDialogs dialogs;
    Open<SalesPage> page(m_set->dm(), Today);
    page.show();
    QWidget *closed = nullptr;
    // pageClosed carries the page being closed.
    QObject::connect(page.get(), &TfrmBaseManager::pageClosed, [&](QWidget *p) { closed = p; });
    QWidget *const was = page.get();
    page->menuItem("N18")->trigger();
    QCOMPARE(closed, was);
    QTRY_VERIFY(!page.alive());
    // Closing through N18 also writes the frmSXCH layout file.
    QVERIFY(QFileInfo::exists(GridLayoutFile::fileName(m_set->settings().appPath, "frmSXCH")));
}

void TstPageBehaviour::columnChooser()
{
    RecordingDialogs dialogs;
    Open<SalesPage> page(m_set->dm(), Today);
    page.show();
    LtGrid *grid = gridOf(page.get());
    QHeaderView *h = grid->view()->horizontalHeader();
    // 备注 is moved to the front and 审核 hidden before loading, to see the dialog follow both visual
    // order and visibility.
    h->moveSection(h->visualIndex(columnOf(grid, "备注")), 0);
    grid->setColumnVisible(columnOf(grid, "审核"), false);

    TfrmSetCol dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("表格列设置"));
    dialog.load(grid);
    QTreeWidget *list = dialog.lView;
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("是否显示"));
    QCOMPARE(list->topLevelItemCount(), grid->columnCount());
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("备注"));
    // 审核 appears at row 10 with its box unchecked, so the rows follow the on-screen order.
    QCOMPARE(list->topLevelItem(10)->text(1), QStringLiteral("审核"));
    QCOMPARE(list->topLevelItem(10)->checkState(0), Qt::Unchecked);
    QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Checked);

    list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    list->topLevelItem(10)->setCheckState(0, Qt::Checked);
    // Answering no to the confirmation leaves the grid as it was.
    dialogs.answers = { false };
    dialog.btnSaveClick();
    QCOMPARE(texts(dialogs), QStringList { "系统询问|确定要设置当前的列参数吗？" });
    QVERIFY(grid->isColumnVisible(columnOf(grid, "备注")));
    dialogs.clear();
    dialogs.answers = { true };
    // Answering yes applies the boxes: 备注 is hidden and 审核 shown, followed by a success note.
    dialog.btnSaveClick();
    QCOMPARE(texts(dialogs), (QStringList { "系统询问|确定要设置当前的列参数吗？", "友情提示|设置成功。" }));
    QVERIFY(!grid->isColumnVisible(columnOf(grid, "备注")));
    QVERIFY(grid->isColumnVisible(columnOf(grid, "审核")));

    // "设置" opens the dialog modally on the page's grid.
    int rows = -1;
    // btnSet opens the dialog modally, so its click returns only after the dialog closes. A timer
    // firing every 10 ms looks for that shown dialog, not the local one, records its row count and
    // cancels it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *shown = qobject_cast<TfrmSetCol *>(w);
            if (shown && shown->isVisible() && shown != &dialog) {
                rows = shown->lView->topLevelItemCount();
                screenshot(shown, "setcol");
                shown->btnCancel->click();
            }
        }
    });
    closer.start(10);
    child<QToolButton>(page.get(), "btnSet")->click();
    closer.stop();
    QCOMPARE(rows, grid->columnCount());
}

void TstPageBehaviour::navigation()
{
    RecordingDialogs dialogs;
    Open<SizePage> page(m_set->dm());
    page.show();
    LtGrid *grid = gridOf(page.get());
    // The navigation buttons are hidden on this page, so they are shown before clicking.
    for (const char *b : { "btnFirst", "btnUp", "btnNext", "btnLast" })
        child<QToolButton>(page.get(), b)->show();
    auto press = [&](const char *b) {
        child<QToolButton>(page.get(), b)->click();
        return grid->currentRow();
    };
    QCOMPARE(grid->currentRow(), 0);
    // Moves stop at the ends: up from row 0 stays at 0, and next from row 11 stays at 11.
    QCOMPARE(press("btnUp"), 0);
    QCOMPARE(press("btnNext"), 1);
    QCOMPARE(press("btnLast"), 11);
    QCOMPARE(press("btnNext"), 11);
    QCOMPARE(press("btnUp"), 10);
    QCOMPARE(press("btnFirst"), 0);
    // On this page's menu, N11 moves to the last row.
    page->menuItem("N11")->trigger();
    QCOMPARE(grid->currentRow(), 11);

    // On an empty list nothing moves and nothing is said.
    m_set->dm().exec("DELETE FROM ZlSize");
    child<QToolButton>(page.get(), "btnRefresh")->click();
    QVERIFY(grid->isEmpty());
    for (const char *b : { "btnFirst", "btnUp", "btnNext", "btnLast" })
        QCOMPARE(press(b), -1);
    QVERIFY(dialogs.messages.isEmpty());
    // The empty list says so, and the export refuses.
    child<QToolButton>(page.get(), "btnExcel")->click();
    QCOMPARE(texts(dialogs), QStringList { "系统警告|没有数据可导出。" });
}

void TstPageBehaviour::autoFitColumns()
{
    m_set->dm().exec(
        "UPDATE ZlSize SET SizeName = ? WHERE SizeCode = '12'", { QStringLiteral("特大号加长加宽款式尺码") });
    RecordingDialogs dialogs;
    Open<SizePage> page(m_set->dm());
    page.show();
    LtGrid *grid = gridOf(page.get());
    grid->AutoFitGridColumns();
    // "尺码编号" (8 + 5) against the longest name (22 + 5), both in the same unit.
    const int code = grid->view()->columnWidth(0);
    const int name = grid->view()->columnWidth(1);
    // Comparing cross products checks the 13:27 ratio without knowing how many pixels the unit is.
    QVERIFY2(name * 13 == code * 27, qPrintable(QString("%1 %2").arg(code).arg(name)));
    // The long name pushes its column past the default width of 100.
    QVERIFY(name > 100);
}

void TstPageBehaviour::enterMovesOn()
{
    RecordingDialogs dialogs;
    Open<SalesPage> page(m_set->dm(), Today);
    page.show();
    QApplication::setActiveWindow(page.get());
    auto *exact = child<QCheckBox>(page.get(), "cbxLike");
    auto *key = child<QLineEdit>(page.get(), "edtKey");
    key->setFocus();
    // Return in the key box moves focus on to cbxLike.
    QTest::keyClick(key, Qt::Key_Return);
    QCOMPARE(page->focusWidget(), static_cast<QWidget *>(exact));
    // Keypad Enter on the check box moves on to btnSearch without toggling it.
    QTest::keyClick(exact, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(page->focusWidget(), static_cast<QWidget *>(child<QPushButton>(page.get(), "btnSearch")));
    QVERIFY(!exact->isChecked());

    // Dialogs move on the same way.
    TfrmBaseDialog dialog;
    auto *a = new QLineEdit(&dialog);
    auto *b = new QLineEdit(&dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget *>(b));
    // Return moves focus and neither accepts nor closes the dialog.
    QVERIFY(dialog.isVisible());
}

void TstPageBehaviour::searchBarKeys()
{
    m_set->dm().exec("INSERT INTO ZlCustom (CusCode, CusName) VALUES ('K1', '甲'), ('K2', '乙')");
    RecordingDialogs dialogs;
    Open<CustomPage> page(m_set->dm());
    page.show();
    QApplication::setActiveWindow(page.get());
    auto *field = child<FieldComboBox>(page.get(), "cbbField");
    auto *key = child<QLineEdit>(page.get(), "edtKey");
    field->showPopup();
    field->hidePopup();
    // This page offers three search fields.
    QCOMPARE(field->count(), 3);
    QVERIFY(field->chooseCaption("客户名称"));
    // Typed letters do not pick another field; Enter moves to the search box.
    field->setFocus();
    // 录 begins another caption and K is a letter, yet neither switches the chosen field.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QStringLiteral("录"), Qt::NoModifier);
    QTest::keyClick(field, Qt::Key_K);
    QCOMPARE(field->currentText(), QStringLiteral("客户名称"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(page->focusWidget(), static_cast<QWidget *>(key));
    // Enter in the search box searches and stays there.
    key->setText("乙");
    // Return in the key box runs the search, and focus stays put.
    QTest::keyClick(key, Qt::Key_Return);
    QCOMPARE(column(gridOf(page.get()), "CusCode"), QStringList { "K2" });
    QCOMPARE(page->focusWidget(), static_cast<QWidget *>(key));
    // Refilling on each drop-down does not pile items up.
    field->showPopup();
    field->hidePopup();
    QCOMPARE(field->count(), 3);
    QCOMPARE(field->currentText(), QStringLiteral("客户名称"));
    QVERIFY(dialogs.messages.isEmpty());
}

void TstPageBehaviour::chooseFieldFirst()
{
    RecordingDialogs dialogs;
    Open<CustomPage> master(m_set->dm());
    master.show();
    child<QLineEdit>(master.get(), "edtKey")->setText("x");
    // A search with no field chosen asks for one as an info message and drops the field list open.
    child<QPushButton>(master.get(), "btnSearch")->click();
    QCOMPARE(texts(dialogs), QStringList { "友情提示|请选择查询字段。" });
    QCOMPARE(dialogs.messages.first().kind, UserDialogs::Kind::Info);
    auto *field = child<FieldComboBox>(master.get(), "cbbField");
    QVERIFY(field->view()->isVisible()); // dropped down for the choice
    QCOMPARE(field->count(), 3);
    field->hidePopup();

    dialogs.clear();
    Open<SalesPage> documents(m_set->dm(), Today);
    documents.show();
    // Document pages do the same, even with an empty key.
    child<QPushButton>(documents.get(), "btnSearch")->click();
    QCOMPARE(texts(dialogs), QStringList { "友情提示|请选择查询字段。" });
    child<FieldComboBox>(documents.get(), "cbbField")->hidePopup();
}

void TstPageBehaviour::busyWindow()
{
    TfrmProcess w;
    QCOMPARE(w.windowTitle(), QStringLiteral("下载数据"));
    QCOMPARE(w.size(), QSize(477, 67));
    QCOMPARE(w.Label1->text(), QStringLiteral("正在获取数据...请稍后！"));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    {
        // Scopes nest. While any scope is open there is a wait cursor and exactly one visible
        // frmProcess, and both go only when the outermost scope ends.
        BusyScope outer;
        {
            BusyScope inner;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            const QWidgetList windows = QApplication::topLevelWidgets();
            QCOMPARE(std::count_if(windows.begin(), windows.end(),
                         [](QWidget *t) { return t->objectName() == QLatin1String("frmProcess") && t->isVisible(); }),
                1);
        }
        QVERIFY(BusyScope::active());
    }
    QVERIFY(!BusyScope::active());
    QVERIFY(!QApplication::overrideCursor());
    // Gone also when the work fails.
    try {
        BusyScope busy;
        throw LtError("x");
    } catch (const LtError &) { }
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TstPageBehaviour)
#include "tst_pagebehaviour.moc"
