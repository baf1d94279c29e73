/*
 * Checks that the class tree beside the goods, partner and employee lists drives which records the
 * grid shows, for each row of treeFollowsTheOperator_data. Each row seeds two top-level classes
 * and three coded records, opens the page and clicks tree nodes with the mouse, comparing the
 * sorted codes the grid lists. It then adds a subclass through TfrmClassSelect and expects the
 * open tree to gain it while keeping its selection. Finally it stores a class directly in the
 * database, which must appear only after the refresh button.
 */
#include "classtreeview.h"
#include "ltgrid.h"
#include "listmodel.h"
#include "recordingdialogs.h"
#include "testdb.h"
#include "tfrmbasebaseinfoleftmanager.h"
#include "tfrmclassselect.h"
#include "tfrmzlcustom.h"
#include "tfrmzlemployee.h"
#include "tfrmzlsp.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Walks every node depth-first and returns the first whose column 0 text matches, or nullptr when
// none does.
QTreeWidgetItem *itemOf(QTreeWidget *tree, const QString &text)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text)
            return *it;
    return nullptr;
}

// A click of the mouse on the node, as the operator makes it.
void clickOn(QTreeWidget *tree, QTreeWidgetItem *item)
{
    const QRect rect = tree->visualItemRect(item);
    // QVERIFY only returns from this helper; the failure is still recorded against the running
    // test.
    QVERIFY(rect.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
}

QStringList listed(LtGrid *grid, const QString &field)
{
    // The whole model is fetched before rowCount is read, then each code is trimmed and the list
    // sorted so comparisons ignore grid order.
    grid->listModel()->fetchAll();
    QStringList codes;
    for (int r = 0; r < grid->rowCount(); ++r)
        codes << grid->value(r, field).toString().trimmed();
    codes.sort();
    return codes;
}

} // namespace

// The class trees beside the goods, partner and employee lists.
class TstClassTreePages : public QObject
{
    Q_OBJECT
private slots:
    // Rows added here are global data, so every test function runs once for each of them.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup() { m_set.reset(); }

    void treeFollowsTheOperator_data();
    void treeFollowsTheOperator();

private:
    std::unique_ptr<TestAccountSet> m_set;
};

void TstClassTreePages::init()
{
    // Each data row gets a new account set, which cleanup destroys.
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
}

void TstClassTreePages::treeFollowsTheOperator_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("classTable");
    QTest::addColumn<QString>("insert"); // code, name, class
    QTest::addColumn<QString>("codeField");
    QTest::newRow("goods") << "goods" << "ZlSpClass" << "INSERT INTO ZlSpInfo (SpCode, SpName, ClassID) VALUES (?, ?, ?)"
                           << "SpCode";
    QTest::newRow("partners") << "partners" << "ZlCustomClass"
                              << "INSERT INTO ZlCustom (CusCode, CusName, ClassID) VALUES (?, ?, ?)" << "CusCode";
    QTest::newRow("employees") << "employees" << "ZlEmployeeClass"
                               << "INSERT INTO ZlEmployee (EmpCode, EmpName, ClassID) VALUES (?, ?, ?)" << "EmpCode";
}

void TstClassTreePages::treeFollowsTheOperator()
{
    QFETCH(QString, page);
    QFETCH(QString, classTable);
    QFETCH(QString, insert);
    QFETCH(QString, codeField);
    Tdm &dm = m_set->dm();
    // The id of the class just added is taken as the largest MainID in the table after the insert.
    const auto addClass = [&](int parent, const QString &name) {
        dm.exec(QString("INSERT INTO %1 (ParentID, ClassName) VALUES (?, ?)").arg(classTable), { parent, name });
        return dm.scalar(QString("SELECT MAX(MainID) FROM %1").arg(classTable)).toInt();
    };
    const int a = addClass(0, "甲类");
    const int b = addClass(0, "乙类");
    // C1 is filed under the first class, C2 and C3 under the second.
    dm.exec(insert, { "C1", "一号", a });
    dm.exec(insert, { "C2", "二号", b });
    dm.exec(insert, { "C3", "三号", b });

    RecordingDialogs dialogs;
    std::unique_ptr<TfrmBaseBaseInfoLeftManager> list;
    if (page == "goods")
        list = std::make_unique<TfrmZlSp>(dm);
    else if (page == "partners")
        list = std::make_unique<TfrmZlCustom>(dm);
    else
        list = std::make_unique<TfrmZlEmployee>(dm);
    // Closing must not delete the page, since the unique_ptr owns and deletes it.
    list->setAttribute(Qt::WA_DeleteOnClose, false);
    list->resize(1000, 600);
    list->show();
    // Clicks need real item geometry, so the window must be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    QTreeWidget *tree = list->tvClass;
    QCOMPARE(listed(list->grid(), codeField), (QStringList { "C1", "C2", "C3" }));

    // A mouse click on a class lists that class at once, and another click the next.
    clickOn(tree, itemOf(tree, "乙类"));
    QCOMPARE(listed(list->grid(), codeField), (QStringList { "C2", "C3" }));
    clickOn(tree, itemOf(tree, "甲类"));
    QCOMPARE(listed(list->grid(), codeField), QStringList { "C1" });
    // The first top-level node lists all three records again.
    clickOn(tree, tree->topLevelItem(0));
    QCOMPARE(listed(list->grid(), codeField), (QStringList { "C1", "C2", "C3" }));

    // A class added in the class picker of an editor shows in the open page's tree,
    // and the class shown stays selected.
    clickOn(tree, itemOf(tree, "甲类"));
    {
        // The picker lives in its own scope and is destroyed before the page is checked.
        TfrmClassSelect picker(dm);
        picker.prepare(classTable);
        QVERIFY(ClassTreeView::select(picker.tree(), a));
        // The name is queued in dialogs before the click; the new class is expected under exactly
        // this name.
        dialogs.inputs << QStringLiteral("甲类下级");
        picker.findChild<QPushButton *>("BitBtn2")->click();
    }
    QVERIFY(itemOf(tree, "甲类下级"));
    QCOMPARE(tree->currentItem(), itemOf(tree, "甲类"));
    QCOMPARE(listed(list->grid(), codeField), QStringList { "C1" });

    // "刷新" reads the tree again too: a class stored elsewhere appears.
    addClass(0, "丙类");
    // A class stored directly is not yet in the tree.
    QVERIFY(!itemOf(tree, "丙类"));
    list->button("btnRefresh")->click();
    QVERIFY(itemOf(tree, "丙类"));
    QCOMPARE(listed(list->grid(), codeField), (QStringList { "C1", "C2", "C3" }));
    clickOn(tree, itemOf(tree, "丙类"));
    // The new class has no records, so the grid is empty.
    QCOMPARE(listed(list->grid(), codeField), QStringList());
    // No dialog with the error title may have been shown during the row.
    QVERIFY(!dialogs.texts().contains(QStringLiteral("错误")));
}

QTEST_MAIN(TstClassTreePages)
#include "tst_classtreepages.moc"
