/*
 * Exercises the customer/supplier and employee features end to end on each backend row added by
 * initTestCase_data. Each test gets a fresh TestAccountSet and RecordingDialogs from init, with
 * three customer classes and one employee class seeded, and cleanup drops both again. A test
 * queues answers or input-box replies on m_dialogs first, then registers a whenModal callback,
 * then opens the editor or page. The callback runs while the modal editor is up, and afterwards
 * the test checks the rows through dm() and the recorded dialog texts and captions. addPartner and
 * addEmployee store seed rows through Partners::insert without any editor.
 */
#include "appsettings.h"
#include "pinyincodes.h"
#include "classtreeview.h"
#include "fieldcombobox.h"
#include "inifile.h"
#include "lterror.h"
#include "ltgrid.h"
#include "pageregistry.h"
#include "partners.h"
#include "recordeditors.h"
#include "pagetesthelpers.h"
#include "recordingdialogs.h"
#include "testdb.h"
#include "tfrmcataloguepage.h"
#include "tfrmclassselect.h"
#include "tfrmeditcustom.h"
#include "tfrmeditemployee.h"
#include "tfrmzlcustom.h"
#include "tfrmzlemployee.h"
#include "windowtests.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using PageTest::clickSave;
using PageTest::column;
using PageTest::selectRow;

namespace {

// The codes of the list's rows, in the order shown.
QStringList codesOf(const LtGrid *grid, const QString &field)
{
    // Walks the rows in grid order, so callers check both the order and the count; a grid with no
    // rows gives an empty list.
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->value(r, field).toString();
    return out;
}

} // namespace

// Customers/suppliers and employees: rules, editors and list pages on both backends.
class TstPartners : public QObject
{
    Q_OBJECT
private slots:
    // Global data from this function makes every test below run once per backend row.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    // Each _data function supplies the rows that the test of the same name reads with QFETCH.
    void automaticCodes_data();
    void automaticCodes();
    void typedDuplicates_data();
    void typedDuplicates();
    void partnerChecksInOrder();
    void employeeChecksInOrder();
    void classPicker();
    void longNameStores();
    void editAndView();
    void partnerCodeChange_data();
    void partnerCodeChange();
    void codeChangeRollsBack();
    void employeeCodeChange();
    void deleteRules_data();
    void deleteRules();
    void defaultEmployee();
    void searches_data();
    void searches();
    void classTreeAndPinyinBatch();
    void pagesRegistered_data();
    void pagesRegistered();
    void addFromElsewhere_data();
    void addFromElsewhere();

private:
    // dm() and settings() go through m_set, so they may only be used between init and cleanup,
    // which resets it.
    Tdm &dm() { return m_set->dm(); }
    AppSettings &settings() { return m_set->settings(); }
    // Converts the query's scalar result with toInt, so a null result counts as 0.
    int count(const QString &sql, const QVariantList &values = {}) { return dm().scalar(sql, values).toInt(); }
    // Looks up the new class's MainID by its name, so class names must be distinct within a table.
    int addClass(const QString &table, int parent, const QString &name);
    void addPartner(const QString &code, const QString &name, int classId = 0);
    void addEmployee(const QString &code, const QString &name, const QDate &joined = {}, int classId = 0);

    // Owns the test database for one test; init makes a new one, so no rows carry over between
    // tests.
    std::unique_ptr<TestAccountSet> m_set;
    // Records every message the code under test shows and answers questions and input boxes from
    // the queues that tests fill beforehand.
    std::unique_ptr<RecordingDialogs> m_dialogs;
    // Ids from the customer class table; m_beijing is a child of m_wholesale, which
    // classTreeAndPinyinBatch uses to check that classes nest.
    int m_wholesale = 0, m_beijing = 0, m_retail = 0; // ZlCustomClass
    int m_shop = 0; // ZlEmployeeClass
};

void TstPartners::init()
{
    // Each test gets a new account set, so codes and class ids start from scratch every time.
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
    // The operator name set here is the one later expected in the OperMan column of saved records.
    CurrentUser() = { QStringLiteral("u1"), QStringLiteral("张三") };
    // The wholesale class is added first so that its id can be the parent of the Beijing class.
    m_wholesale = addClass("ZlCustomClass", 0, "批发客户");
    m_beijing = addClass("ZlCustomClass", m_wholesale, "北京");
    m_retail = addClass("ZlCustomClass", 0, "零售客户");
    // Employee classes live in their own table, which is why the employee class picker shows only
    // this class.
    m_shop = addClass("ZlEmployeeClass", 0, "门店");
}

void TstPartners::cleanup()
{
    // Released in the reverse order of creation in init.
    m_dialogs.reset();
    m_set.reset();
    // Clears the current user so the next test starts without one until its own init sets it.
    CurrentUser() = {};
}

int TstPartners::addClass(const QString &table, int parent, const QString &name)
{
    // The table name goes in through arg because a bound parameter can only carry values, not
    // identifiers; every caller passes a fixed table name.
    dm().exec(QStringLiteral("INSERT INTO %1 (ParentID, ClassName) VALUES (?, ?)").arg(table), { parent, name });
    // Reads the id back by class name, so a repeated name would return whichever row the scalar
    // query finds first.
    return dm().scalar(QStringLiteral("SELECT MainID FROM %1 WHERE ClassName = ?").arg(table), { name }).toInt();
}

void TstPartners::addPartner(const QString &code, const QString &name, int classId)
{
    // The IMCode comes from PinyinCodes::of(name), the same way the editors fill it, so pinyin
    // searches on seeded rows behave like searches on typed ones.
    Partners::insert(dm(), Partners::customer(),
        { { "CusName", name }, { "IMCode", PinyinCodes::of(name) }, { "ClassID", classId }, { "CusState", "启用" } },
        false, code);
}

void TstPartners::addEmployee(const QString &code, const QString &name, const QDate &joined, int classId)
{
    // An invalid joined date stands for no joining date; searches passes real dates to test
    // searching by day.
    Partners::insert(dm(), Partners::employee(),
        { { "EmpName", name }, { "IMCode", PinyinCodes::of(name) }, { "ClassID", classId }, { "EmpState", "在职" },
            { "EmpInDate", joined } },
        false, code);
}

// Each row types a code that does not have the form prefix plus five digits, so it must not move
// the automatic numbering.
void TstPartners::automaticCodes_data()
{
    QTest::addColumn<bool>("employee");
    QTest::addColumn<QString>("typed");
    QTest::newRow("partner, other prefix") << false << "X9";
    QTest::newRow("partner, prefix but not five digits") << false << "K12A";
    QTest::newRow("employee, prefix but too long") << true << "E000001";
}

// Numbered codes go K00001, K00002 whatever was typed by hand in between; the number
// is taken again at the save, so a number another station took meanwhile never clashes.
void TstPartners::automaticCodes()
{
    QFETCH(bool, employee);
    QFETCH(QString, typed);
    // Automatic codes are K plus five digits for partners and E plus five digits for employees.
    const QString prefix = employee ? "E" : "K";
    const PartnerTable &table = employee ? Partners::employee() : Partners::customer();
    // Taken as a reference so the assignments below turn automatic numbering on and off between
    // the three editors.
    int &flag = employee ? settings().autoEmpCode : settings().autoCusCode;
    // Builds a new editor for each phase, so each phase starts from the state that the current
    // setting gives.
    const auto editor = [&]() -> std::unique_ptr<TfrmPartnerInput> {
        if (employee)
            return std::make_unique<TfrmEditEmployee>(dm());
        return std::make_unique<TfrmEditCustom>(dm());
    };
    // Name and class are the only fields a save needs besides the code. The same class text is
    // used for both kinds of record.
    const auto fill = [this](TfrmPartnerInput *e, const QString &name) {
        e->edtName->setText(name);
        e->edtClass->setText(ClassTree::classText(m_wholesale, "批发客户"));
    };

    // First phase: numbering is on and the table is empty, so the first code shown is 00001 and
    // the box is locked.
    flag = 1;
    auto first = editor();
    // The callback must be registered before AddRecord, which opens the modal editor that the
    // callback then drives.
    whenModal<TfrmPartnerInput>([&](TfrmPartnerInput *e) {
        QVERIFY(!e->edtCode->isEnabled());
        QCOMPARE(e->edtCode->text(), prefix + "00001");
        QCOMPARE(e->focusWidget(), e->edtName);
        fill(e, "第一");
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，可继续录入下笔记录。"));
        // Re-armed with the next number, still locked, the name box active again.
        QCOMPARE(e->edtCode->text(), prefix + "00002");
        QVERIFY(!e->edtCode->isEnabled());
        QVERIFY(e->edtName->text().isEmpty());
        QCOMPARE(e->focusWidget(), e->edtName);
    });
    first->AddRecord();

    // Second phase: numbering is off, the box is editable and blank, and the code is typed with
    // spaces around it; the expected list shows it stored trimmed.
    flag = 0;
    auto second = editor();
    whenModal<TfrmPartnerInput>([&](TfrmPartnerInput *e) {
        QVERIFY(e->edtCode->isEnabled());
        QVERIFY(e->edtCode->text().isEmpty());
        e->edtCode->setText(" " + typed + " ");
        fill(e, "手工");
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，可继续录入下笔记录。"));
        // After a manual save the code box is cleared for the next record, not filled with a
        // number.
        QVERIFY(e->edtCode->text().isEmpty());
    });
    second->AddRecord();

    // Third phase: the hand-typed code did not advance the count, so 00002 is shown. Once another
    // row takes 00002, the save draws a new number and stores 00003, and the re-armed box then
    // shows 00004.
    flag = 1;
    auto third = editor();
    whenModal<TfrmPartnerInput>([&](TfrmPartnerInput *e) {
        QCOMPARE(e->edtCode->text(), prefix + "00002");
        // Another station stores the number shown before this one saves.
        dm().exec(
            QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table.table, table.codeField, table.nameField),
            { prefix + "00002", "别处" });
        fill(e, "第三");
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，可继续录入下笔记录。"));
        QCOMPARE(e->edtCode->text(), prefix + "00004");
    });
    third->AddRecord();
    // storedCodes holds only what this editor saved, not the row inserted behind its back.
    QCOMPARE(third->storedCodes(), QStringList { prefix + "00003" });

    QStringList stored;
    // Rows are read unordered in effect: both lists are sorted before comparing, so the database's
    // ordering does not matter.
    QSqlQuery q = dm().exec(
        QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %2").arg(table.codeField, table.nameField, table.table));
    while (q.next())
        stored << q.value(0).toString() + "=" + q.value(1).toString();
    stored.sort();
    QStringList expected { prefix + "00001=第一", typed + "=手工", prefix + "00002=别处", prefix + "00003=第三" };
    expected.sort();
    QCOMPARE(stored, expected);
    // Every message in all three phases must be an Info message; any warning or question fails the
    // test.
    for (const auto &m : m_dialogs->messages)
        QVERIFY2(m.kind == UserDialogs::Kind::Info, qPrintable(m.text));
}

void TstPartners::typedDuplicates_data()
{
    QTest::addColumn<bool>("employee");
    QTest::addColumn<QString>("message");
    // The duplicate message differs between partners and employees and is the same whether the
    // editor or the database finds the clash.
    QTest::newRow("partner") << false << "系统已存在相同的客户,供应商编码，请重新录入。";
    QTest::newRow("employee") << true << "系统已存在相同的工号。";
}

void TstPartners::typedDuplicates()
{
    QFETCH(bool, employee);
    QFETCH(QString, message);
    // Both numbering flags are off so the code box can be typed into for either kind.
    settings().autoCusCode = settings().autoEmpCode = 0;
    // Seeds the clashing code A1 that the editor then tries to reuse.
    employee ? addEmployee("A1", "甲") : addPartner("A1", "甲");
    std::unique_ptr<TfrmPartnerInput> editor;
    if (employee)
        editor = std::make_unique<TfrmEditEmployee>(dm());
    else
        editor = std::make_unique<TfrmEditCustom>(dm());
    whenModal<TfrmPartnerInput>([&](TfrmPartnerInput *e) {
        // The spaces show that the clash is found on the trimmed code, while the selection
        // afterwards covers the whole text as typed.
        e->edtCode->setText(" A1 ");
        e->edtName->setText("乙");
        // The employee class is used for both kinds, which passes the class check because only a
        // class text is needed.
        e->edtClass->setText(ClassTree::classText(m_shop, "门店"));
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), message);
        QCOMPARE(m_dialogs->messages.last().caption, QStringLiteral("系统警告"));
        // On a refusal, focus returns to the code box with its text selected and the other fields
        // untouched, so the user can retype at once.
        QCOMPARE(e->focusWidget(), e->edtCode);
        QCOMPARE(e->edtCode->selectedText(), QStringLiteral(" A1 "));
        QCOMPARE(e->edtName->text(), QStringLiteral("乙"));
    });
    editor->AddRecord();
    // Only the seeded row exists, so the refused save stored nothing.
    QCOMPARE(count(employee ? "SELECT COUNT(*) FROM ZlEmployee" : "SELECT COUNT(*) FROM ZlCustom"), 1);

    // The same clash found by the database at the save reads the same.
    try {
        employee ? addEmployee("A1", "丙") : addPartner("A1", "丙");
        QFAIL("stored a duplicate code");
    } catch (const DuplicateError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TstPartners::partnerChecksInOrder()
{
    // Numbering is off so the first check met is the empty-code check rather than a filled number.
    settings().autoCusCode = 0;
    addPartner("A1", "甲");
    TfrmEditCustom editor(dm());
    whenModal<TfrmEditCustom>([&](TfrmEditCustom *e) {
        QCOMPARE(e->cbbState->currentText(), QStringLiteral("启用"));
        QVERIFY(e->edtBank->isHidden() && e->edtAcc->isHidden() && e->edtTax->isHidden());
        // Clicks save and expects a warning with this text and focus on the field at fault. The
        // calls below follow the editor's check order, and each fix lets the next check be
        // reached.
        const auto refused = [&](const char *message, QWidget *focus) {
            clickSave(e);
            QCOMPARE(m_dialogs->lastText(), QString::fromUtf8(message));
            QCOMPARE(m_dialogs->messages.last().caption, QStringLiteral("系统警告"));
            QCOMPARE(e->focusWidget(), focus);
        };
        refused("客户,供应商编码不能为空。", e->edtCode);
        e->edtCode->setText("A1");
        refused("客户,供应商名称不能为空。", e->edtName);
        e->edtName->setText("甲乙商贸");
        // The pinyin initials are filled while the name is typed, before any save.
        QCOMPARE(e->edtIMCode->text(), QStringLiteral("JYSM"));
        // Index -1 leaves the state combo with no selection, which is what the state check
        // refuses.
        e->cbbState->setCurrentIndex(-1);
        refused("客户状态不能为空。", e->cbbState);
        e->cbbState->hidePopup();
        // Index 1 is the stopped state, stored as 停用 below, which is why the save asks the stop
        // question later.
        e->cbbState->setCurrentIndex(1);
        refused("所属分类不能为空,可以点击分类框右边的小按钮选择或新增分类。", e->edtClass);
        e->edtClass->setText(ClassTree::classText(m_beijing, "北京"));
        // A lone dot is not a number, so the discount check refuses it before the duplicate lookup
        // is reached.
        e->edtJK->setText(".");
        refused("商品折扣必须是数字，“.”不是有效的数字，请重新输入。", e->edtJK);
        e->edtJK->clear();
        // A blank discount becomes 1 before the code is looked up.
        refused("系统已存在相同的客户,供应商编码，请重新录入。", e->edtCode);
        QCOMPARE(e->edtJK->text(), QStringLiteral("1"));
        e->edtCode->setText("A2");
        // The stop question is answered No: nothing is stored, the editor stays open and keeps the
        // typed code.
        m_dialogs->answers = { false };
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(),
            QStringLiteral("是否要停用该客户,供应商信息？停用后在业务单据中将不能使用本信息，继续吗？"));
        QCOMPARE(m_dialogs->messages.last().caption, QStringLiteral("系统询问"));
        QCOMPARE(count("SELECT COUNT(*) FROM ZlCustom"), 1);
        QVERIFY(e->isVisible());
        QCOMPARE(e->edtCode->text(), QStringLiteral("A2"));
        // The next save answers Yes, which goes past the stop question and stores the record.
        m_dialogs->answers = { true };
        // The spaces around the contact name are trimmed before storing, as the CusMan column
        // checked below shows.
        e->edtMan->setText(" 李四 ");
        e->edtRemark->setText("老客户");
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，可继续录入下笔记录。"));
        // The next record starts over: state back to "启用", class emptied.
        QCOMPARE(e->cbbState->currentText(), QStringLiteral("启用"));
        QVERIFY(e->edtClass->text().isEmpty());
    });
    editor.AddRecord();

    // Reads back every column the editor fills, including those it hides, to check what a new
    // record stores.
    QSqlQuery q
        = dm().exec("SELECT CusName, IMCode, ClassID, CusState, CusPrice, YsMoney, YfMoney, OperMan, CusMan, "
                    "CusNote, CusBank, CusAccNo, CusTaxNo, InputDate, LastModDate FROM ZlCustom WHERE CusCode = ?",
            { "A2" });
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("甲乙商贸"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("JYSM"));
    QCOMPARE(q.value(2).toInt(), m_beijing);
    QCOMPARE(q.value(3).toString(), QStringLiteral("停用"));
    // The blank discount that the editor turned into 1 is stored as price 1.
    QCOMPARE(Money::fromVariant(q.value(4)), Money(1));
    QCOMPARE(Money::fromVariant(q.value(5)), Money());
    // Both money columns are stored as zero, not left null.
    QVERIFY(!q.value(5).isNull() && !q.value(6).isNull());
    QCOMPARE(q.value(7).toString(), QStringLiteral("张三"));
    QCOMPARE(q.value(8).toString(), QStringLiteral("李四"));
    QCOMPARE(q.value(9).toString(), QStringLiteral("老客户"));
    // Bank, account and tax boxes are hidden in this editor; toString gives an empty string for
    // null as well, so either null or an empty value passes.
    for (int i : { 10, 11, 12 })
        QCOMPARE(q.value(i).toString(), QString());
    // A new record gets a valid input time equal to its last-change time.
    QVERIFY(Sql::toDateTime(q.value(13)).isValid());
    QCOMPARE(Sql::toDateTime(q.value(13)), Sql::toDateTime(q.value(14)));
}

void TstPartners::employeeChecksInOrder()
{
    settings().autoEmpCode = 0;
    addEmployee("A1", "甲");
    TfrmEditEmployee editor(dm());
    whenModal<TfrmEditEmployee>([&](TfrmEditEmployee *e) {
        // A new employee starts as 男性 and 在职 and joins today, unless the user changes it.
        QCOMPARE(e->cbbSex->currentText(), QStringLiteral("男性"));
        QCOMPARE(e->cbbState->currentText(), QStringLiteral("在职"));
        QCOMPARE(e->dDate->date(), QDate::currentDate());
        const auto refused = [&](const char *message, QWidget *focus) {
            clickSave(e);
            QCOMPARE(m_dialogs->lastText(), QString::fromUtf8(message));
            QCOMPARE(m_dialogs->messages.last().caption, QStringLiteral("系统警告"));
            QCOMPARE(e->focusWidget(), focus);
        };
        refused("工号不能为空。", e->edtCode);
        e->edtCode->setText("A1");
        refused("姓名不能为空。", e->edtName);
        e->edtName->setText("王小明");
        QCOMPARE(e->edtIMCode->text(), QStringLiteral("WXM"));
        // Both combos are cleared together to show the order of checks: sex first, then class,
        // then state, which differs from the partner editor's order.
        e->cbbSex->setCurrentIndex(-1);
        e->cbbState->setCurrentIndex(-1);
        refused("请选择性别。", e->cbbSex);
        // Sex index 1 and state index 1 are stored as 女性 and 离职, as the query below checks.
        e->cbbSex->setCurrentIndex(1);
        refused("请选择所属分类。", e->edtClass);
        e->edtClass->setText(ClassTree::classText(m_shop, "门店"));
        refused("请选择职员状态。", e->cbbState);
        e->cbbState->setCurrentIndex(1);
        refused("系统已存在相同的工号。", e->edtCode);
        e->edtCode->setText("A2");
        // The joining date has no time of day and reads back as midnight.
        e->dDate->setDate(QDate(2023, 5, 1));
        e->mmNote->setPlainText("兼职");
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，可继续录入下笔记录。"));
        // After the save the next record starts over with the default sex and an empty note.
        QCOMPARE(e->cbbSex->currentText(), QStringLiteral("男性"));
        QVERIFY(e->mmNote->toPlainText().isEmpty());
    });
    editor.AddRecord();
    QSqlQuery q = dm().exec("SELECT EmpName, IMCode, EmpSex, EmpState, EmpInDate, EmpNote, ClassID, OperMan FROM "
                            "ZlEmployee WHERE EmpCode = ?",
        { "A2" });
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("王小明"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("WXM"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("女性"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("离职"));
    QCOMPARE(Sql::toDateTime(q.value(4)), QDateTime(QDate(2023, 5, 1), QTime(0, 0)));
    QCOMPARE(q.value(5).toString(), QStringLiteral("兼职"));
    QCOMPARE(q.value(6).toInt(), m_shop);
    QCOMPARE(q.value(7).toString(), QStringLiteral("张三"));
}

void TstPartners::classPicker()
{
    // Settings are left at their defaults; only the picker's contents and its result matter here.
    TfrmEditEmployee editor(dm());
    QString picked;
    whenModal<TfrmEditEmployee>([&](TfrmEditEmployee *e) {
        // The picker shows the employees' classes; its choice lands in the class box.
        whenModal<TfrmClassSelect>([](TfrmClassSelect *picker) {
            // The tree's first top-level item has one child, the employee class, so no customer
            // class is offered.
            QCOMPARE(picker->tree()->topLevelItem(0)->childCount(), 1);
            QCOMPARE(picker->tree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("门店"));
            picker->tree()->setCurrentItem(picker->tree()->topLevelItem(0)->child(0));
            picker->choose();
        });
        e->edtClassRightButtonClick();
        picked = e->edtClass->text();
        // Cancelling keeps what was chosen.
        whenModal<TfrmClassSelect>([](TfrmClassSelect *picker) { picker->cancel(); });
        e->edtClassRightButtonClick();
        QCOMPARE(e->edtClass->text(), picked);
    });
    editor.AddRecord();
    // The class box holds the same text that ClassTree::classText builds from the id and name.
    QCOMPARE(picked, ClassTree::classText(m_shop, "门店"));
}

// The initials of a long name are cut to what the IMCode column holds, so the
// server stores the record as well.
void TstPartners::longNameStores()
{
    // Eight repeats of a four-character name give 32 characters and 32 initials; the IMCode box
    // expects only 20, which is five BJFZ.
    const QString name = QString(QStringLiteral("北京服装")).repeated(8);
    TfrmEditCustom editor(dm());
    whenModal<TfrmEditCustom>([&](TfrmEditCustom *e) {
        e->edtName->setText(name);
        QCOMPARE(e->edtIMCode->text(), QStringLiteral("BJFZ").repeated(5));
        e->edtClass->setText(ClassTree::classText(m_retail, "零售客户"));
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，可继续录入下笔记录。"));
    });
    editor.AddRecord();
    // The stored code K00001 was not typed, so automatic partner numbering is on in fresh
    // settings.
    QCOMPARE(dm().scalar("SELECT CusName FROM ZlCustom WHERE CusCode = ?", { "K00001" }).toString(), name);
}

void TstPartners::editAndView()
{
    addPartner("K00001", "甲");
    addPartner("K00002", "乙", m_retail);
    const QDateTime entered(QDate(2020, 1, 2), QTime(3, 4, 5));
    // Sets columns that the edit does not touch, so the test can check that they survive the save;
    // the fax is stored with spaces to check that the editor shows it trimmed.
    dm().exec("UPDATE ZlCustom SET CusPrice = ?, YsMoney = ?, InputDate = ?, CusFax = ? WHERE CusCode = ?",
        { Money::fromString("0.85").toSql(), Money::fromString("12.5").toSql(), entered, " 010-1 ", "K00002" });

    TfrmZlCustom page(dm());
    page.resize(1000, 520);
    // The page is shown and exposed before selecting a row, so the grid has a current row for
    // EditRecord to open.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    selectRow(page.grid(), "CusCode", "K00002");
    whenModal<TfrmEditCustom>([&](TfrmEditCustom *e) {
        // In edit mode the code is locked, the code-change button btn1 is shown and focus starts
        // on the name.
        QCOMPARE(e->windowTitle(), QStringLiteral("修改记录"));
        QVERIFY(!e->edtCode->isEnabled());
        QVERIFY(e->btn1->isVisible());
        QCOMPARE(e->focusWidget(), e->edtName);
        QCOMPARE(e->edtCode->text(), QStringLiteral("K00002"));
        QCOMPARE(e->edtJK->text(), QStringLiteral("0.85"));
        QCOMPARE(e->edtFax->text(), QStringLiteral("010-1"));
        QCOMPARE(e->edtClass->text(), ClassTree::classText(m_retail, "零售客户"));
        QCOMPARE(e->edtIMCode->text(), QStringLiteral("Y"));
        screenshot(e, "partner-editor");
        e->edtName->setText("乙方");
        clickSave(e);
        // Saving an edit closes the editor, unlike adding, which re-arms for another record.
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，即将关闭该窗口。"));
    });
    page.EditRecord();
    QSqlQuery q = dm().exec(
        "SELECT CusName, IMCode, YsMoney, InputDate, LastModDate FROM ZlCustom WHERE CusCode = ?", { "K00002" });
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("乙方"));
    // Renaming 乙 to 乙方 recomputes IMCode from Y to YF.
    QCOMPARE(q.value(1).toString(), QStringLiteral("YF"));
    QCOMPARE(Money::fromVariant(q.value(2)), Money::fromString("12.5"));
    // The input time stays as it was, while the last-change time moves past it.
    QCOMPARE(Sql::toDateTime(q.value(3)), entered);
    QVERIFY(Sql::toDateTime(q.value(4)) > entered);
    // The grid is refreshed and stays on the edited row.
    QCOMPARE(page.grid()->currentValue("CusName").toString(), QStringLiteral("乙方"));
    QCOMPARE(count("SELECT COUNT(*) FROM ZlCustom"), 2);

    whenModal<TfrmEditCustom>([](TfrmEditCustom *e) {
        QCOMPARE(e->windowTitle(), QStringLiteral("查看记录"));
        QCOMPARE(e->edtName->text(), QStringLiteral("乙方"));
        QStringList usable;
        // findChildren also returns unnamed internal widgets; the name filter leaves only the
        // form's own named controls, and btnClose must be the only enabled one.
        for (QWidget *w : e->findChildren<QWidget *>()) {
            if (w->isEnabled() && !w->objectName().isEmpty())
                usable << w->objectName();
        }
        QCOMPARE(usable, QStringList { QStringLiteral("btnClose") });
        QVERIFY(e->btn1->isHidden());
    });
    page.ViewRecord();
    screenshot(&page, "partner-page");
}

void TstPartners::partnerCodeChange_data()
{
    QTest::addColumn<QVariant>("input"); // the input box's answer; invalid: cancelled
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("renamed");
    // The answer " N1 " is trimmed, so the partner and its documents end up under N1.
    QTest::newRow("renamed") << QVariant(" N1 ") << true << "编码更新成功，将关闭该窗口。" << true;
    // No input is queued for this row, so the prompt is cancelled and nothing further is asked.
    QTest::newRow("cancelled") << QVariant() << true << "" << false;
    QTest::newRow("blank") << QVariant("  ") << true << "" << false;
    // K2 is already stored, so the rename is refused before the confirmation question.
    QTest::newRow("taken") << QVariant("K2") << true << "系统已存在该编码，请输入另一个。" << false;
    // A valid new code, but the confirmation is answered No, so nothing changes.
    QTest::newRow("declined") << QVariant("N1") << false << "" << false;
}

// A new partner code follows into every document, payment, receipt and opening balance.
void TstPartners::partnerCodeChange()
{
    QFETCH(QVariant, input);
    QFETCH(bool, confirm);
    QFETCH(QString, message);
    QFETCH(bool, renamed);
    addPartner("K1", "甲");
    addPartner("K2", "乙");
    // Each of these tables refers to a partner through UnitCode, and a rename must carry all of
    // them.
    const QStringList tables { "CKJH", "CKTH", "SXCH", "SXTH", "JHFK", "SXSK", "ZlInitMoney", "SXPOS" };
    for (const QString &t : tables) {
        // B1 rows point at K1 and B2 rows at K2, so the checks below can show that only the
        // renamed partner's rows move.
        dm().exec(QStringLiteral("INSERT INTO %1 (BillCode, UnitCode) VALUES (?, ?)").arg(t), { "B1", "K1" });
        dm().exec(QStringLiteral("INSERT INTO %1 (BillCode, UnitCode) VALUES (?, ?)").arg(t), { "B2", "K2" });
    }
    if (input.isValid())
        m_dialogs->inputs = { input.toString() };
    m_dialogs->answers = { confirm };

    TfrmEditCustom editor(dm());
    bool open = true;
    whenModal<TfrmEditCustom>([&](TfrmEditCustom *e) {
        // An unsaved name edit, made to check that the rename stores only the code.
        e->edtName->setText("未保存的名称");
        QTest::mouseClick(e->btn1, Qt::LeftButton);
        // The editor closes only after a successful rename and stays open in every other case.
        open = e->isVisible();
        if (open)
            QCOMPARE(e->edtCode->text(), QStringLiteral("K1"));
        else
            QCOMPARE(e->edtCode->text(), QStringLiteral("N1"));
    });
    editor.EditRecord("K1");

    QCOMPARE(m_dialogs->messages.first().caption, QStringLiteral("编码修改"));
    QCOMPARE(m_dialogs->messages.first().text, QStringLiteral("请输入一个新的编码"));
    // Drops the input prompt. The confirmation question appears only when the answer is non-blank
    // and not the taken code K2; for example, the declined row shows the question and then nothing
    // more.
    QStringList texts = m_dialogs->texts().mid(1);
    if (input.isValid() && !input.toString().trimmed().isEmpty() && input.toString() != "K2") {
        QCOMPARE(texts.value(0),
            QStringLiteral("将对所有与该资料相关的信息更新，如果使用的是网络版，请其它客户端停止软件的操作\n"
                           "点击“是” 开始执行更新,点击”否“ 取消操作。"));
        texts.removeFirst();
    }
    QCOMPARE(texts, message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(open, !renamed);
    const QString now = renamed ? "N1" : "K1";
    // B2 rows always keep K2 because they belong to the other partner.
    for (const QString &t : tables) {
        QCOMPARE(
            dm().scalar(QStringLiteral("SELECT UnitCode FROM %1 WHERE BillCode = ?").arg(t), { "B1" }).toString(), now);
        QCOMPARE(dm().scalar(QStringLiteral("SELECT UnitCode FROM %1 WHERE BillCode = ?").arg(t), { "B2" }).toString(),
            QStringLiteral("K2"));
    }
    QCOMPARE(count("SELECT COUNT(*) FROM ZlCustom WHERE CusCode = ?", { now }), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM ZlCustom"), 2);
    // Edits made before the rename are not saved by it.
    QCOMPARE(dm().scalar("SELECT CusName FROM ZlCustom WHERE CusCode = ?", { now }).toString(), QStringLiteral("甲"));
    QCOMPARE(editor.storedCodes(), renamed ? QStringList { "N1" } : QStringList());
}

// A failure part-way leaves every table as it was, whether the editor or another
// station caused it.
void TstPartners::codeChangeRollsBack()
{
    addPartner("K1", "甲");
    addPartner("K2", "乙");
    // SXPOS is seeded too, but unchanged leaves it out because the second part renames that table;
    // it is checked on its own after each part.
    for (const char *t : { "CKJH", "SXCH", "JHFK", "SXSK", "ZlInitMoney", "SXPOS" })
        dm().exec(QStringLiteral("INSERT INTO %1 (BillCode, UnitCode) VALUES (?, ?)").arg(t), { "B1", "K1" });
    const auto unchanged = [this] {
        for (const char *t : { "CKJH", "SXCH", "JHFK", "SXSK", "ZlInitMoney" })
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UnitCode = ?").arg(t), { "K1" }), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM ZlCustom WHERE CusCode = ?", { "K1" }), 1);
    };

    // Another station took the new code after the check: the last statement fails.
    try {
        // Calls Partners::changeCode directly, without the editor's check, so the clash surfaces
        // only when the partner row itself is updated, after the document tables.
        Partners::changeCode(dm(), Partners::customer(), "K1", "K2");
        QFAIL("renamed onto a stored code");
    } catch (const DbError &e) {
        QVERIFY(e.isUniqueViolation());
    }
    // The document updates made before the failed statement are rolled back, so every table still
    // refers to K1.
    unchanged();
    QCOMPARE(count("SELECT COUNT(*) FROM SXPOS WHERE UnitCode = ?", { "K1" }), 1);

    // The POS bills cannot be updated: the editor reports it and stays open.
    Sql::run(dm().db(), "ALTER TABLE SXPOS RENAME TO SXPOS_OFF");
    m_dialogs->inputs = { QString("N1") };
    m_dialogs->answers = { true };
    TfrmEditCustom editor(dm());
    whenModal<TfrmEditCustom>([&](TfrmEditCustom *e) {
        // The queued answers supply the new code N1 and confirm the question, so the failure comes
        // from the database, not from a refusal.
        e->btn1Click();
        QVERIFY(e->isVisible());
        QCOMPARE(e->edtCode->text(), QStringLiteral("K1"));
    });
    editor.EditRecord("K1");
    // The failure is shown as a message starting with 错误： under the caption 友情提示, and the editor
    // stays on K1.
    QVERIFY(m_dialogs->lastText().startsWith(QStringLiteral("错误：")));
    QCOMPARE(m_dialogs->messages.last().caption, QStringLiteral("友情提示"));
    unchanged();
    // The POS rows, now in the renamed table, still refer to K1.
    QCOMPARE(count("SELECT COUNT(*) FROM SXPOS_OFF WHERE UnitCode = ?", { "K1" }), 1);
}

// Documents name the employee, not the code: only the employee's row changes, unasked.
void TstPartners::employeeCodeChange()
{
    addEmployee("E00001", "王五");
    addEmployee("E00002", "赵六");
    // The purchase document names the employee in JhMan rather than by code, so a code change must
    // leave it alone.
    dm().exec("INSERT INTO CKJH (BillCode, JhMan) VALUES (?, ?)", { "B1", "王五" });
    // The first answer hits an existing code, and the second is accepted; no confirmation answer
    // is queued because none is asked.
    m_dialogs->inputs = { QString("E00002"), QString("W5") };
    TfrmEditEmployee editor(dm());
    bool open = true;
    whenModal<TfrmEditEmployee>([&](TfrmEditEmployee *e) {
        e->btn1Click();
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("系统已存在该编码，请输入另一个。"));
        e->btn1Click();
        open = e->isVisible();
    });
    editor.EditRecord("E00001");
    QVERIFY(!open);
    // The full message sequence shows no confirmation question between the accepted input and the
    // success message.
    QCOMPARE(m_dialogs->texts(),
        (QStringList { "请输入一个新的编码", "系统已存在该编码，请输入另一个。", "请输入一个新的编码",
            "更新成功。将关闭该窗口。" }));
    QCOMPARE(
        dm().scalar("SELECT EmpCode FROM ZlEmployee WHERE EmpName = ?", { "王五" }).toString(), QStringLiteral("W5"));
    QCOMPARE(dm().scalar("SELECT JhMan FROM CKJH WHERE BillCode = ?", { "B1" }).toString(), QStringLiteral("王五"));
}

void TstPartners::deleteRules_data()
{
    QTest::addColumn<bool>("employee");
    // The reference insert binds ? to K1 for partners or 王五 for employees, the record that gets
    // selected for deletion.
    QTest::addColumn<QString>("reference"); // ? is the partner's code or the employee's name
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("texts");
    const QString inUse = QStringLiteral("该客户,供应商已经开始使用，不能删除，如不使用请修改为停用状态。");
    const QString ask = QStringLiteral("是否真的要删除当前选中的客户,供应商信息。");
    // With no references the question is asked, and the answer decides whether the row is deleted.
    QTest::newRow("partner unused") << false << QString() << true << QStringList { ask };
    QTest::newRow("partner, answered No") << false << QString() << false << QStringList { ask };
    // A reference from any of these six tables blocks the deletion with a warning, and no question
    // is asked.
    for (const char *t : { "CKJH", "CKTH", "SXCH", "JHFK", "SXSK", "SXPOS" })
        QTest::newRow(qPrintable(QStringLiteral("partner on %1").arg(t)))
            << false << QStringLiteral("INSERT INTO %1 (BillCode, UnitCode) VALUES ('B1', ?)").arg(t) << true
            << QStringList { inUse };
    // SXTH blocks too, but with its own wording of the warning.
    QTest::newRow("partner on SXTH") << false << "INSERT INTO SXTH (BillCode, UnitCode) VALUES ('B1', ?)" << true
                                     << QStringList { "该客户,供应商使用，不能删除，如不使用请修改为停用状态。" };
    // An opening balance alone does not block: the question is asked and a Yes deletes the
    // partner.
    QTest::newRow("partner with an opening balance only")
        << false << "INSERT INTO ZlInitMoney (BillCode, UnitCode) VALUES ('Q1', ?)" << true << QStringList { ask };

    const QString empInUse = QStringLiteral("该职员资料已经开始使用，不能删除，如不使用请修改为离职状态。");
    const QString empAsk = QStringLiteral("是否真的要删除该职员资料。");
    QTest::newRow("employee unused") << true << QString() << true << QStringList { empAsk };
    // Each document table names the employee in its own handler column, and a reference from any
    // of them blocks deletion.
    const QList<QPair<const char *, const char *>> handlers { { "CKJH", "JhMan" }, { "CKTH", "ThMan" },
        { "SXCH", "SXMan" }, { "SXTH", "SXMan" }, { "JHFK", "FKMan" }, { "SXSK", "SKMan" }, { "SXPOS", "SXMan" } };
    for (const auto &[t, c] : handlers)
        QTest::newRow(qPrintable(QStringLiteral("employee on %1").arg(t)))
            << true << QStringLiteral("INSERT INTO %1 (BillCode, %2) VALUES ('B1', ?)").arg(t, c) << true
            << QStringList { empInUse };
    // References from stock documents do not block deleting an employee; the question is asked as
    // for an unused employee.
    const QList<QPair<const char *, const char *>> stock { { "SPRK", "RKMan" }, { "SPCK", "CKMan" },
        { "KCPD", "PDMan" }, { "CKDB", "DBMan" } };
    for (const auto &[t, c] : stock)
        QTest::newRow(qPrintable(QStringLiteral("employee on stock document %1").arg(t)))
            << true << QStringLiteral("INSERT INTO %1 (BillCode, %2) VALUES ('B1', ?)").arg(t, c) << true
            << QStringList { empAsk };
}

void TstPartners::deleteRules()
{
    QFETCH(bool, employee);
    QFETCH(QString, reference);
    QFETCH(bool, confirm);
    QFETCH(QStringList, texts);
    employee ? addEmployee("E1", "王五") : addPartner("K1", "甲");
    // A second record is added so that a deletion leaves exactly one row, which the counts below
    // tell apart from no deletion.
    employee ? addEmployee("E2", "王五六") : addPartner("K2", "乙");
    if (!reference.isEmpty())
        dm().exec(reference, { employee ? "王五" : "K1" });
    std::unique_ptr<TfrmPartnerPage> page;
    if (employee)
        page = std::make_unique<TfrmZlEmployee>(dm());
    else
        page = std::make_unique<TfrmZlCustom>(dm());
    // FormCreate loads the list, so the grid has rows to select before the delete button is
    // clicked.
    page->FormCreate();
    const QString field = employee ? "EmpCode" : "CusCode";
    selectRow(page->grid(), field, employee ? "E1" : "K1");
    m_dialogs->answers = { confirm };
    QTest::mouseClick(page->button("btnDel"), Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), texts);
    // A question comes under 系统询问, a refusal under 系统警告, so the caption follows from the first
    // message's opening word.
    QCOMPARE(m_dialogs->messages.last().caption,
        texts.first().startsWith(QStringLiteral("是否")) ? QStringLiteral("系统询问") : QStringLiteral("系统警告"));
    // A row goes only when the question was asked and answered Yes; a warning never deletes.
    const bool deleted = confirm && texts.first().startsWith(QStringLiteral("是否"));
    const QString table = employee ? "ZlEmployee" : "ZlCustom";
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), deleted ? 1 : 2);
    // The grid is reloaded after a deletion, so it shows the same count as the table.
    QCOMPARE(codesOf(page->grid(), field).size(), deleted ? 1 : 2);
}

// Ticking "设为默认经手人" makes new documents propose the employee at once;
// unticking never takes the default away.
void TstPartners::defaultEmployee()
{
    // Kept to show that the default really changes; the check below fails if 王五 was already the
    // default.
    const QString before = settings().defaultEmp;
    TfrmEditEmployee editor(dm());
    whenModal<TfrmEditEmployee>([&](TfrmEditEmployee *e) {
        // The name is typed with spaces, and the default is stored trimmed as 王五.
        e->edtName->setText(" 王五 ");
        e->edtClass->setText(ClassTree::classText(m_shop, "门店"));
        e->btnDefault->setChecked(true);
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，可继续录入下笔记录。"));
        // The box is unticked for the next record, so the second employee saved here does not
        // become the default.
        QVERIFY(!e->btnDefault->isChecked());
        e->edtName->setText("赵六");
        e->edtClass->setText(ClassTree::classText(m_shop, "门店"));
        clickSave(e);
    });
    editor.AddRecord();
    QVERIFY(before != QStringLiteral("王五"));
    QCOMPARE(settings().defaultEmp, QStringLiteral("王五"));
    // The default is written to the SysSet section of the settings file and is seen by dm() at
    // once.
    QCOMPARE(IniFile(settings().sysSetPath()).readString("SysSet", "DefaultEmp"), QStringLiteral("王五"));
    QCOMPARE(dm().GetDefaultEmp(), QStringLiteral("王五"));

    // The box shows who is the default; unticking it and saving changes nothing.
    TfrmEditEmployee first(dm());
    // Editing the default employee shows the box ticked; unticking it and saving leaves the
    // default as it was.
    whenModal<TfrmEditEmployee>([](TfrmEditEmployee *e) {
        QVERIFY(e->btnDefault->isChecked());
        e->btnDefault->setChecked(false);
        clickSave(e);
    });
    // The two saves above were numbered E00001 and E00002, so automatic employee numbering is on
    // in fresh settings.
    first.EditRecord("E00001");
    QCOMPARE(settings().defaultEmp, QStringLiteral("王五"));

    TfrmEditEmployee second(dm());
    // Ticking the box while editing another employee makes that employee the default and updates
    // the file as well.
    whenModal<TfrmEditEmployee>([](TfrmEditEmployee *e) {
        QVERIFY(!e->btnDefault->isChecked());
        e->btnDefault->setChecked(true);
        clickSave(e);
    });
    second.EditRecord("E00002");
    QCOMPARE(settings().defaultEmp, QStringLiteral("赵六"));
    QCOMPARE(IniFile(settings().sysSetPath()).readString("SysSet", "DefaultEmp"), QStringLiteral("赵六"));
}

void TstPartners::searches_data()
{
    QTest::addColumn<bool>("employee");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("message");
    // The full list is what the page shows when the search is refused.
    const QStringList all { "E1", "E2", "E3" };
    // E3's joining time is moved to 18:30 below, so a search by day must match the whole day, not
    // only midnight.
    QTest::newRow("joined on a day") << true << "入职日期"
                                     << "2023-05-01" << false << QStringList { "E1", "E3" } << "";
    // 30 February is not a date, so the search is refused with a message and the list stays
    // unfiltered.
    QTest::newRow("joined, not a date") << true << "入职日期"
                                        << "2023-02-30" << false << all << "日期非法，请重新输入。格式如：2011-01-01";
    // Lower-case ww finds both employees whose initials are WW, 王五 and 王伟, but not 李四.
    QTest::newRow("pinyin") << true << "拼音码"
                            << "ww" << false << QStringList { "E1", "E2" } << "";
    QTest::newRow("name, exact") << true << "姓名"
                                 << "王五" << true << QStringList { "E1" } << "";
    // The percent sign is matched literally: 100%棉 is found, 100棉 is not.
    QTest::newRow("percent sign typed") << false << "客户,供应商名称"
                                        << "100%" << false << QStringList { "K1" } << "";
    // The underscore is matched literally: a_b is found, axb is not.
    QTest::newRow("underscore typed") << false << "客户,供应商名称"
                                      << "a_b" << false << QStringList { "K3" } << "";
    // A single quote in the search text finds O'Neil.
    QTest::newRow("quote typed") << false << "客户,供应商名称"
                                 << "O'Neil" << false << QStringList { "K4" } << "";
}

void TstPartners::searches()
{
    QFETCH(bool, employee);
    QFETCH(QString, caption);
    QFETCH(QString, value);
    QFETCH(bool, exact);
    QFETCH(QStringList, codes);
    QFETCH(QString, message);
    addEmployee("E1", "王五", QDate(2023, 5, 1));
    addEmployee("E2", "王伟", QDate(2023, 5, 2));
    addEmployee("E3", "李四", QDate(2023, 5, 1));
    // Gives E3 a time of day on the searched date.
    dm().exec(
        "UPDATE ZlEmployee SET EmpInDate = ? WHERE EmpCode = ?", { QDateTime(QDate(2023, 5, 1), QTime(18, 30)), "E3" });
    addPartner("K1", "100%棉");
    addPartner("K2", "100棉");
    addPartner("K3", "a_b");
    addPartner("K4", "O'Neil");
    addPartner("K5", "axb");

    std::unique_ptr<TfrmPartnerPage> page;
    if (employee)
        page = std::make_unique<TfrmZlEmployee>(dm());
    else
        page = std::make_unique<TfrmZlCustom>(dm());
    page->FormCreate();
    // The field list is cleared and refilled so the captions chosen below come from
    // FillQueryField.
    page->cbbField->clearFields();
    page->FillQueryField();
    // chooseCaption reports whether the caption exists, so a misspelt caption fails here instead
    // of searching the wrong field.
    QVERIFY(page->cbbField->chooseCaption(caption));
    page->edtKey->setText(value);
    // The exact column drives cbxLike; only the exact name row ticks it.
    page->cbxLike->setChecked(exact);
    QTest::mouseClick(page->btnSearch, Qt::LeftButton);
    // Only the invalid-date row expects a message; every other search must show nothing.
    QCOMPARE(m_dialogs->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(codesOf(page->grid(), employee ? "EmpCode" : "CusCode"), codes);
}

void TstPartners::classTreeAndPinyinBatch()
{
    addPartner("K1", "甲", m_wholesale);
    addPartner("K2", "乙", m_beijing);
    addPartner("K3", "丙", m_retail);
    // Every IMCode is set to X first so that the pinyin batch's reach shows in which rows lose it.
    dm().exec("UPDATE ZlCustom SET IMCode = ?", { "X" });
    TfrmZlCustom page(dm());
    page.FormCreate();
    QTreeWidget *tree = page.tvClass;
    // The root item 所有类别 is current after FormCreate and lists every partner.
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("所有类别"));
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
    QCOMPARE(codesOf(page.grid(), "CusCode"), (QStringList { "K1", "K2", "K3" }));

    // A class lists its own partners and those of the classes below it.
    QVERIFY(ClassTreeView::select(tree, m_wholesale));
    QCOMPARE(codesOf(page.grid(), "CusCode"), (QStringList { "K1", "K2" }));
    QVERIFY(ClassTreeView::select(tree, m_beijing));
    QCOMPARE(codesOf(page.grid(), "CusCode"), QStringList { "K2" });

    // The pinyin batch works on the list shown.
    QTest::mouseClick(page.BitBtn1, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), QStringList { "生成拼音简码成功。" });
    QCOMPARE(m_dialogs->messages.last().caption, QStringLiteral("友情提示"));
    // 乙 regenerates to Y.
    QCOMPARE(dm().scalar("SELECT IMCode FROM ZlCustom WHERE CusCode = ?", { "K2" }).toString(), QStringLiteral("Y"));
    QCOMPARE(count("SELECT COUNT(*) FROM ZlCustom WHERE IMCode = ?", { "X" }), 2);

    // A class without partners: nothing to do.
    const int empty = addClass("ZlCustomClass", m_retail, "空类");
    // After menu action N16 the tree holds the class just added, since selecting it succeeds
    // below, and the root is current again with all three partners listed.
    page.PopupMenu1->findChild<QAction *>("N16")->trigger();
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
    QCOMPARE(codesOf(page.grid(), "CusCode").size(), 3);
    QVERIFY(ClassTreeView::select(tree, empty));
    QCOMPARE(page.grid()->rowCount(), 0);
    m_dialogs->clear();
    // With an empty list the batch only warns and changes nothing.
    page.BitBtn1Click();
    QCOMPARE(m_dialogs->texts(), QStringList { "当前没有客户，供应商记录。" });
    QCOMPARE(m_dialogs->messages.last().caption, QStringLiteral("系统警告"));

    // Id 0 selects the root, so the batch covers every partner and no X is left; the grid ends on
    // its first row.
    QVERIFY(ClassTreeView::select(tree, 0));
    page.BitBtn1Click();
    QCOMPARE(count("SELECT COUNT(*) FROM ZlCustom WHERE IMCode = ?", { "X" }), 0);
    QCOMPARE(page.grid()->currentRow(), 0);
}

void TstPartners::pagesRegistered_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<QString>("emptyPinyin");
    QTest::newRow("partners") << "mmCustom"
                              << "frmZlCustom"
                              << "客户,供应商资料管理"
                              << "当前没有客户,供应商记录。"
                              << "当前没有客户，供应商记录。";
    QTest::newRow("employees") << "mmEmp"
                               << "frmZlEmployee"
                               << "公司职员信息管理"
                               << "当前没有职员记录。"
                               << "当前没有职员记录。";
}

void TstPartners::pagesRegistered()
{
    QFETCH(QString, menu);
    QFETCH(QString, formName);
    QFETCH(QString, caption);
    QFETCH(QString, empty);
    QFETCH(QString, emptyPinyin);
    // Page creation reads the global ::dm, so it is pointed at this test's data module for the
    // call and restored straight after.
    Tdm *saved = ::dm;
    ::dm = &m_set->dm();
    registerMasterDataPages();
    // The page is created without a parent and owned by widget, which deletes it when the test
    // ends.
    std::unique_ptr<QWidget> widget(PageRegistry::create(menu, nullptr));
    ::dm = saved;
    auto *page = qobject_cast<TfrmPartnerPage *>(widget.get());
    QVERIFY(page);
    QCOMPARE(page->objectName(), formName);
    QCOMPARE(page->windowTitle(), caption);
    QCOMPARE(page->rightsKey(), menu);
    page->resize(1000, 520);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    // On these pages the print button is relabelled 导入 and stays visible and enabled.
    QCOMPARE(page->btnPrint->text(), QStringLiteral("导入"));
    QVERIFY(page->btnPrint->isVisible());
    QVERIFY(page->btnPrint->isEnabled());
    QVERIFY(page->BitBtn1->isVisible());
    // With an empty list, edit, view and delete each warn with the same text; the pinyin batch
    // warns with its own text, which differs from the others only in its comma for partners.
    page->EditRecord();
    page->ViewRecord();
    page->DelRecord();
    page->BitBtn1Click();
    QCOMPARE(m_dialogs->texts(), (QStringList { empty, empty, empty, emptyPinyin }));
    for (const auto &m : m_dialogs->messages)
        QCOMPARE(m.caption, QStringLiteral("系统警告"));
    screenshot(page, menu == "mmEmp" ? "employee-page-empty" : "partner-page-empty");
}

void TstPartners::addFromElsewhere_data()
{
    QTest::addColumn<bool>("employee");
    QTest::addColumn<bool>("save");
    QTest::newRow("partner stored") << false << true;
    QTest::newRow("partner, closed unsaved") << false << false;
    QTest::newRow("employee stored") << true << true;
    QTest::newRow("employee, closed unsaved") << true << false;
}

void TstPartners::addFromElsewhere()
{
    QFETCH(bool, employee);
    QFETCH(bool, save);
    // The editor must open in add mode. For the unsaved rows the callback returns without saving,
    // and the call below must then report false.
    whenModal<TfrmPartnerInput>([&](TfrmPartnerInput *e) {
        QCOMPARE(e->mode(), TOpType::otAdd);
        if (!save)
            return;
        e->edtName->setText("新来的");
        // classText is given the class id with a placeholder name; the save goes through, so a
        // name that does not match does not block it.
        e->edtClass->setText(ClassTree::classText(employee ? m_shop : m_retail, "x"));
        clickSave(e);
        if (employee)
            screenshot(e, "employee-editor");
    });
    // Both entry points open the editor without a parent and return whether a record was stored.
    const bool stored = employee ? RecordEditors::addEmployee(dm(), nullptr) : RecordEditors::addPartner(dm(), nullptr);
    QCOMPARE(stored, save);
    // The table count agrees with the returned flag: one row after a save, none when closed
    // unsaved.
    QCOMPARE(count(employee ? "SELECT COUNT(*) FROM ZlEmployee" : "SELECT COUNT(*) FROM ZlCustom"), save ? 1 : 0);
}

QTEST_MAIN(TstPartners)
#include "tst_partners.moc"
