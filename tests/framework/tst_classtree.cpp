/*
 * Qt Test suite for class trees, the class picker and the single-name list dialogs, run once per
 * database backend. init builds a fresh TestAccountSet and cleanup drops it, so each test starts
 * from its own account set. Most tests call the ClassTree routines directly with a chosen selected
 * node. RecordingDialogs scripts the user: queued inputs answer text prompts, queued answers
 * answer yes/no questions, and the shown messages are recorded for comparison. The results are
 * then read back through dm().scalar. Later tests drive whole widgets by clicking named buttons,
 * and menuNames checks that every page and list hangs on a menu name present in funModuleCatalog.
 */
#include "classtree.h"
#include "classtreeview.h"
#include "funmodulecatalog.h"
#include "pageregistry.h"
#include "recordingdialogs.h"
#include "singlelist.h"
#include "testdb.h"
#include "tfrmbaseinfoclass.h"
#include "tfrmclassselect.h"
#include "tfrmgroup.h"

#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

// Class trees, the class picker and the name-list dialog, on both backends.
class TstClassTree : public QObject
{
    Q_OBJECT
private slots:
    // Global data rows make every test function below run once per backend row.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup() { m_set.reset(); }

    void refusals_data();
    void refusals();
    void addAtTheRightLevel();
    void renameRules();
    void deleteRules_data();
    void deleteRules();
    void descendantFilter();
    void treeFromTable();
    void menuNames();
    void managerPage();
    void picker();
    void groupDialog_data();
    void groupDialog();
    void groupLiteralText();

private:
    Tdm &dm() { return m_set->dm(); }
    int addClass(const QString &table, int parent, const QString &name);
    std::unique_ptr<TestAccountSet> m_set;
};

void TstClassTree::init()
{
    m_set = std::make_unique<TestAccountSet>();
    // Checked before any test body touches dm().
    LT_REQUIRE_BACKEND(m_set->ok());
}

// Returns the id of the row just inserted by reading MAX(MainID), which holds only while new rows
// get the highest MainID in the table.
int TstClassTree::addClass(const QString &table, int parent, const QString &name)
{
    dm().exec(QString("INSERT INTO %1 (ParentID, ClassName) VALUES (?, ?)").arg(table), { parent, name });
    return dm().scalar(QString("SELECT MAX(MainID) FROM %1").arg(table)).toInt();
}

namespace {

// Data rows store the operation as an int, and routine() maps it back to the matching ClassTree
// function. All four share one signature taking an optional node, so a row can pass nullopt to
// mean nothing is selected.
enum class Op { Sibling, Child, Rename, Delete };
using Routine = bool (*)(Tdm &, const ClassTable &, const std::optional<ClassNode> &);

Routine routine(Op op)
{
    switch (op) {
    case Op::Sibling:
        return &ClassTree::addSibling;
    case Op::Child:
        return &ClassTree::addChild;
    case Op::Rename:
        return &ClassTree::rename;
    case Op::Delete:
        return &ClassTree::remove;
    }
    // Reached only for a value outside the four enumerators.
    return nullptr;
}

// Stands for the tree's top item: MainID 0 and ParentID 0. 0 is also the ParentID that
// addAtTheRightLevel expects a top-level class to get.
const ClassNode Root { 0, 0, {} };

} // namespace

void TstClassTree::refusals_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("rootSelected");
    QTest::addColumn<QString>("message");
    // Each row gives an operation, whether the root (rather than nothing) is selected, and the one
    // information message expected.
    QTest::newRow("sibling, nothing") << int(Op::Sibling) << false << "请选中一个同级的分类。";
    QTest::newRow("sibling of root") << int(Op::Sibling) << true << "当前选中的已是项级分类。。。请新增下级分类";
    QTest::newRow("child, nothing") << int(Op::Child) << false << "请选中一个分类。";
    QTest::newRow("rename, nothing") << int(Op::Rename) << false << "请选择一个要修改的分类";
    QTest::newRow("rename root") << int(Op::Rename) << true << "顶级分类，不能修改。。。";
    QTest::newRow("delete, nothing") << int(Op::Delete) << false << "请选中一个待删除的分类。";
    QTest::newRow("delete root") << int(Op::Delete) << true << "顶级分类不能删除。";
}

// Refusals come before any question and change nothing.
void TstClassTree::refusals()
{
    QFETCH(int, op);
    QFETCH(bool, rootSelected);
    QFETCH(QString, message);
    // One existing class lets the final count prove that nothing was added or removed (1 before, 1
    // after).
    addClass("ZlSpClass", 0, "男装");
    RecordingDialogs dialogs;
    // An input is queued that no refusal should consume; inputs.size() still being 1 at the end
    // proves no prompt was shown.
    dialogs.inputs << QString("不该用到");
    const std::optional<ClassNode> selected = rootSelected ? std::optional(Root) : std::nullopt;
    QVERIFY(!routine(Op(op))(dm(), ClassTree::table("ZlSpClass"), selected));
    QCOMPARE(dialogs.texts(), QStringList { message });
    QCOMPARE(dialogs.messages.first().caption, Captions::Info);
    QCOMPARE(dialogs.inputs.size(), 1);
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM ZlSpClass").toInt(), 1);
}

void TstClassTree::addAtTheRightLevel()
{
    const ClassTable &t = ClassTree::table("ZlSpClass");
    RecordingDialogs dialogs;
    // A child of the root is a top-level class.
    dialogs.inputs << QString("  男装  ");
    QVERIFY(ClassTree::addChild(dm(), t, Root));
    QCOMPARE(dialogs.texts(), (QStringList { "请输入该级别下不同名称的分类：", "保存成功。" }));
    QCOMPARE(dialogs.messages.first().caption, QString("增加分类"));
    const int men = dm().scalar("SELECT MainID FROM ZlSpClass WHERE ClassName = ?", { "男装" }).toInt();
    QCOMPARE(dm().scalar("SELECT ParentID FROM ZlSpClass WHERE MainID = ?", { men }).toInt(), 0);

    // addSibling of 衬衫, whose parent is 男装, must place 裤子 under 男装 too.
    const int shirts = addClass("ZlSpClass", men, "衬衫");
    dialogs.inputs << QString("裤子");
    QVERIFY(ClassTree::addSibling(dm(), t, ClassNode { shirts, men, "衬衫" }));
    QCOMPARE(dm().scalar("SELECT ParentID FROM ZlSpClass WHERE ClassName = ?", { "裤子" }).toInt(), men);

    // A blank or cancelled answer stops without a word; names may repeat.
    dialogs.clear();
    // Three scripted answers: a blank answer returns false and a cancel (nullopt) returns false,
    // each with only the prompt shown. The third answer adds 裤子 again under 男装, so two rows end up
    // with that name and parent.
    dialogs.inputs << QString("   ") << std::nullopt << QString("裤子");
    QVERIFY(!ClassTree::addChild(dm(), t, ClassNode { men, 0, "男装" }));
    QVERIFY(!ClassTree::addChild(dm(), t, ClassNode { men, 0, "男装" }));
    QCOMPARE(dialogs.texts(), QStringList(2, "请输入该级别下不同名称的分类："));
    QVERIFY(ClassTree::addChild(dm(), t, ClassNode { men, 0, "男装" }));
    QCOMPARE(
        dm().scalar("SELECT COUNT(*) FROM ZlSpClass WHERE ClassName = ? AND ParentID = ?", { "裤子", men }).toInt(), 2);
}

void TstClassTree::renameRules()
{
    const ClassTable &t = ClassTree::table("ZlCustomClass");
    const int id = addClass("ZlCustomClass", 0, "批发客户");
    const ClassNode node { id, 0, "批发客户" };
    RecordingDialogs dialogs;
    // A blank name, the unchanged name and a cancel each return false with only the prompt shown,
    // and the stored name is left as it was.
    dialogs.inputs << QString("  ") << QString("批发客户") << std::nullopt;
    QVERIFY(!ClassTree::rename(dm(), t, node));
    QVERIFY(!ClassTree::rename(dm(), t, node));
    QVERIFY(!ClassTree::rename(dm(), t, node));
    QCOMPARE(dialogs.texts(), QStringList(3, "请输入分类名称："));
    QCOMPARE(dialogs.messages.first().caption, QString("分类修改"));
    QCOMPARE(dm().scalar("SELECT ClassName FROM ZlCustomClass WHERE MainID = ?", { id }).toString(), "批发客户");

    // Quotes, a semicolon and a SQL comment marker must round-trip unchanged into ClassName.
    const QString quoted = "O'Neil \"大\"客户; --";
    dialogs.inputs << quoted;
    QVERIFY(ClassTree::rename(dm(), t, node));
    QCOMPARE(dialogs.lastText(), QString("修改成功"));
    QCOMPARE(dm().scalar("SELECT ClassName FROM ZlCustomClass WHERE MainID = ?", { id }).toString(), quoted);
}

void TstClassTree::deleteRules_data()
{
    QTest::addColumn<QString>("classTable");
    QTest::addColumn<QString>("recordInsert");
    // Each row pairs a class table with an insert of one record whose ClassID is bound to the
    // class that should count as in use.
    QTest::newRow("goods") << "ZlSpClass"
                           << "INSERT INTO ZlSpInfo (SpCode, SpName, ClassID) VALUES ('A1', '衬衫', ?)";
    QTest::newRow("partners") << "ZlCustomClass"
                              << "INSERT INTO ZlCustom (CusCode, CusName, ClassID) VALUES ('K1', '甲', ?)";
    QTest::newRow("employees") << "ZlEmployeeClass"
                               << "INSERT INTO ZlEmployee (EmpCode, EmpName, ClassID) VALUES ('E1', '张三', ?)";
}

void TstClassTree::deleteRules()
{
    QFETCH(QString, classTable);
    QFETCH(QString, recordInsert);
    const ClassTable &t = ClassTree::table(classTable);
    const int parent = addClass(classTable, 0, "上级");
    const int used = addClass(classTable, parent, "有资料");
    const int unused = addClass(classTable, parent, "空类");
    dm().exec(recordInsert, { used });
    RecordingDialogs dialogs;

    // Three checks in order: a class with children is refused, a class referenced by a record is
    // refused, and the empty leaf is deleted with no question asked, leaving 3 − 1 = 2 rows.
    QVERIFY(!ClassTree::remove(dm(), t, ClassNode { parent, 0, "上级" }));
    QVERIFY(!ClassTree::remove(dm(), t, ClassNode { used, parent, "有资料" }));
    QVERIFY(ClassTree::remove(dm(), t, ClassNode { unused, parent, "空类" }));
    QCOMPARE(dialogs.texts(),
        (QStringList { "该类别下有子类，请删除子类再删除该类别。", "该类别已经被相关的资料表引用，请删除相关的资料。",
            "删除成功。" }));
    QCOMPARE(dm().scalar(QString("SELECT COUNT(*) FROM %1").arg(classTable)).toInt(), 2);
}

void TstClassTree::descendantFilter()
{
    // 男装 > 上衣 > 衬衫, and 女装 beside it; one goods item in each.
    const int men = addClass("ZlSpClass", 0, "男装");
    // Item i goes to classes[i]: A0 in 男装, A1 in 女装, A2 in 上衣, A3 in 衬衫.
    const int women = addClass("ZlSpClass", 0, "女装");
    const int tops = addClass("ZlSpClass", men, "上衣");
    const int shirts = addClass("ZlSpClass", tops, "衬衫");
    const QList<int> classes { men, women, tops, shirts };
    for (int i = 0; i < classes.size(); ++i)
        dm().exec("INSERT INTO ZlSpInfo (SpCode, SpName, ClassID) VALUES (?, ?, ?)",
            { QString("A%1").arg(i), QString("货%1").arg(i), classes[i] });
    // The condition's clause is appended straight after the table name, so it must bring its own
    // leading space and WHERE, or be empty, as it is for class 0, which matches everything.
    const auto codes = [this](int classId) {
        const Condition c = ClassTree::filter(dm(), ClassTree::table("ZlSpClass"), classId);
        QSqlQuery q = dm().exec("SELECT SpCode FROM ZlSpInfo" + c.whereClause() + " ORDER BY SpCode", c.values);
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    // A class matches its own items and those of every class below it: 男装 covers 男装, 上衣 and 衬衫, so
    // A0, A2 and A3.
    QCOMPARE(codes(men), (QStringList { "A0", "A2", "A3" }));
    QCOMPARE(codes(tops), (QStringList { "A2", "A3" }));
    QCOMPARE(codes(shirts), QStringList { "A3" });
    QCOMPARE(codes(women), QStringList { "A1" });
    QCOMPARE(codes(0), (QStringList { "A0", "A1", "A2", "A3" }));
    // The class itself comes first, then its descendants down the chain.
    QCOMPARE(ClassTree::descendants(ClassTree::load(dm(), ClassTree::table("ZlSpClass")), men),
        (QList<int> { men, tops, shirts }));
}

void TstClassTree::treeFromTable()
{
    const int men = addClass("ZlEmployeeClass", 0, "门店");
    addClass("ZlEmployeeClass", men, "收银");
    addClass("ZlEmployeeClass", 0, "仓库");
    // build places one synthetic 所有类别 item at the top, with classes under it in insert order.
    QTreeWidget tree;
    ClassTreeView::build(dm(), ClassTree::table("ZlEmployeeClass"), &tree);
    QCOMPARE(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    QCOMPARE(root->text(0), QString("所有类别"));
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(root->child(0)->text(0), QString("门店"));
    QCOMPARE(root->child(0)->child(0)->text(0), QString("收银"));
    QCOMPARE(root->child(1)->text(0), QString("仓库"));
    // With nothing picked by the test, selected() reports the root item.
    QVERIFY(ClassTreeView::selected(&tree)->isRoot());
    // men + 1 is 收银, because it was inserted directly after 门店.
    QVERIFY(ClassTreeView::select(&tree, men + 1));
    const ClassNode node = *ClassTreeView::selected(&tree);
    QCOMPARE(node.parentId, men);
    QCOMPARE(node.name, QString("收银"));
    tree.clearSelection();
    // Once the selection is cleared, selected() returns an empty optional.
    QVERIFY(!ClassTreeView::selected(&tree));
}

// The pages and dialogs hang on menu items that really exist.
void TstClassTree::menuNames()
{
    QStringList catalogue;
    // Collects the English menu names that every registered page and list must use.
    for (const FunModuleRow &row : funModuleCatalog())
        catalogue << QString::fromLatin1(row.enName);
    registerClassPages(dm());
    const QList<std::pair<QString, QString>> pages { { "mmSpClass", "商品资料分类管理" },
        { "mmCustomClass", "客户,供应商分类管理" }, { "mmEmpClass", "职员分类管理" } };
    for (const auto &[menu, caption] : pages) {
        QVERIFY2(catalogue.contains(menu), qPrintable(menu));
        // Each page is created from the registry under its menu name and carries the expected
        // caption; its entry is removed after the check.
        std::unique_ptr<QWidget> page(PageRegistry::create(menu, nullptr));
        QVERIFY(page);
        QCOMPARE(page->windowTitle(), caption);
        PageRegistry::remove(menu);
    }
    // Types 2 to 6 each have a list whose menu name is catalogued, and byMenu must return the same
    // object; type 7 has none.
    for (int type = 2; type <= 6; ++type) {
        const SingleList *list = SingleList::byType(type);
        QVERIFY(list);
        QVERIFY2(catalogue.contains(list->menuName), qPrintable(list->menuName));
        QCOMPARE(SingleList::byMenu(list->menuName), list);
    }
    QVERIFY(!SingleList::byType(7));
}

void TstClassTree::managerPage()
{
    TfrmZlSpInfoClass page(dm());
    page.show();
    QCOMPARE(page.windowTitle(), QString("商品资料分类管理"));
    // The navigation, view, export and print buttons are hidden on this page.
    for (const char *hidden : { "btnView", "btnExcel", "btnPrint", "btnFirst", "btnUp", "btnNext", "btnLast" })
        QVERIFY2(page.button(hidden)->isHidden(), hidden);
    RecordingDialogs dialogs;
    // Root selected: "新建下级" makes a top-level class, "新建同级" refuses.
    dialogs.inputs << QString("童装");
    // The root is selected at start, so 新建下级 adds 童装 as a top-level class under 所有类别.
    page.button("btnAddSub")->click();
    QCOMPARE(page.tree()->topLevelItem(0)->childCount(), 1);
    QCOMPARE(page.tree()->topLevelItem(0)->child(0)->text(0), QString("童装"));
    page.button("btnAdd")->click();
    QCOMPARE(dialogs.lastText(), QString("当前选中的已是项级分类。。。请新增下级分类"));

    // Delete asks first; No keeps the class, Yes through the popup removes it.
    const int id = dm().scalar("SELECT MainID FROM ZlSpClass").toInt();
    QVERIFY(ClassTreeView::select(page.tree(), id));
    dialogs.clear();
    // Unlike ClassTree::remove, the page asks first; answering No shows only the question and
    // keeps the class.
    dialogs.answers << false;
    page.button("btnDel")->click();
    QCOMPARE(dialogs.texts(), QStringList { "是否真的要删除该类别？" });
    dialogs.answers << true;
    // The popup entry N4 runs the same delete, and this time Yes lets it remove the class.
    page.popupItem("N4")->trigger();
    QCOMPARE(dialogs.lastText(), QString("删除成功。"));
    QCOMPARE(page.tree()->topLevelItem(0)->childCount(), 0);
}

void TstClassTree::picker()
{
    const int men = addClass("ZlSpClass", 0, "男装");
    const int shirts = addClass("ZlSpClass", men, "衬衫");
    RecordingDialogs dialogs;
    TfrmClassSelect picker(dm());
    picker.prepare("ZlSpClass");
    QCOMPARE(picker.windowTitle(), QString("类别选择"));
    // Choosing with the root selected is refused and leaves the result empty.
    picker.choose();
    QCOMPARE(dialogs.lastText(), QString("顶级分类不能选择。"));
    QCOMPARE(picker.GetClass(), QString());

    QVERIFY(ClassTreeView::select(picker.tree(), shirts));
    picker.choose();
    // The result has the form "<MainID>)<name>", and classIdOf reads the id back out of it.
    QCOMPARE(picker.GetClass(), QString("%1)衬衫").arg(shirts));
    QCOMPARE(ClassTree::classIdOf(picker.GetClass()), shirts);

    // Its own edit buttons rebuild its tree.
    dialogs.inputs << QString("T恤");
    // With 衬衫 selected, BitBtn1 adds T恤 beside it, so 男装 in the rebuilt tree has two children.
    picker.findChild<QPushButton *>("BitBtn1")->click();
    QCOMPARE(picker.tree()->topLevelItem(0)->child(0)->childCount(), 2);
    // btnNo clears the chosen class.
    picker.findChild<QPushButton *>("btnNo")->click();
    QCOMPARE(picker.GetClass(), QString());
}

void TstClassTree::groupDialog_data()
{
    QTest::addColumn<QString>("menuName");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("addPrompt");
    QTest::newRow("brands") << "mmPinPai"
                            << "ZlSpPinPai"
                            << "商品品牌管理"
                            << "新增商品品牌";
    QTest::newRow("units") << "mmDW"
                           << "ZlDW"
                           << "计量单位管理"
                           << "新增计量单位";
}

void TstClassTree::groupDialog()
{
    QFETCH(QString, menuName);
    QFETCH(QString, table);
    QFETCH(QString, caption);
    QFETCH(QString, addPrompt);
    const SingleList *list = SingleList::byMenu(menuName);
    QVERIFY(list);
    // Compared below, so rows that already exist in the table don't affect the check.
    const int before = dm().scalar("SELECT COUNT(*) FROM " + table).toInt();
    RecordingDialogs dialogs;
    TfrmGroup dialog(dm());
    dialog.prepare(list->type);
    QCOMPARE(dialog.windowTitle(), caption);

    // " 甲 " is trimmed and stored as 甲; the second 甲 is then refused as a duplicate, so the table
    // grows by exactly one row.
    dialogs.inputs << QString(" 甲 ") << QString("甲");
    dialog.btnAddClick();
    QCOMPARE(dialog.currentName(), QString("甲"));
    dialog.btnAddClick();
    QCOMPARE(dialogs.texts(), (QStringList { addPrompt, addPrompt, "系统已存在相同的名称，请重新输入。" }));
    QCOMPARE(dialogs.messages.first().caption, QString("新增记录"));
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM " + table).toInt(), before + 1);

    // Renaming onto another name is refused as well.
    dialogs.inputs << QString("乙");
    dialog.btnAddClick();
    QCOMPARE(dialog.currentName(), QString("乙"));
    dialogs.clear();
    // Renaming the current row 乙 to the existing 甲 is refused; the next rename, to 丙, replaces 乙.
    dialogs.inputs << QString("甲");
    dialog.btnModClick();
    QCOMPARE(dialogs.lastText(), QString("系统已存在相同的名称，请重新输入。"));
    QCOMPARE(dialogs.messages.first().caption, QString("修改记录"));
    dialogs.inputs << QString("丙");
    dialog.btnModClick();
    QVERIFY(list->names(dm()).contains("丙"));
    QVERIFY(!list->names(dm()).contains("乙"));

    dialogs.clear();
    // The first delete answers No and keeps 丙; the second answers Yes and removes it, so only 甲
    // remains of the added rows.
    dialogs.answers << false << true;
    dialog.btnDelClick();
    QVERIFY(list->names(dm()).contains("丙"));
    dialog.btnDelClick();
    QCOMPARE(dialogs.texts(), (QStringList { "确定要删除吗？", "确定要删除吗？" }));
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM " + table).toInt(), before + 1);

    // After the delete, the last grid row holds 甲, and BitBtn1 returns its name in FClassName.
    dialog.grid()->selectRow(dialog.grid()->rowCount() - 1);
    dialog.findChild<QPushButton *>("BitBtn1")->click();
    QCOMPARE(dialog.FClassName, QString("甲"));
}

void TstClassTree::groupLiteralText()
{
    const SingleList *seasons = SingleList::byMenu("mmJZ");
    RecordingDialogs dialogs;
    // The name mixes quotes with %, _ and a backslash. The second add of the same text must be
    // refused as a duplicate, and exactly one row must match it by plain equality.
    const QString odd = "春'夏\" %_\\";
    dialogs.inputs << odd << odd;
    QVERIFY(seasons->add(dm()));
    QVERIFY(!seasons->add(dm()));
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM ZlJZ WHERE JZ = ?", { odd }).toInt(), 1);
    QVERIFY(seasons->names(dm()).contains(odd));
}

QTEST_MAIN(TstClassTree)
#include "tst_classtree.moc"
