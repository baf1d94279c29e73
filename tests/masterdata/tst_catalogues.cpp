/*
 * Drives the catalogue pages (colours, sizes, warehouses, fee classes, bank accounts) and their
 * editors against each backend. Records are stored through Catalogues::insert, and editors are
 * scripted through whenModal handlers that run once the modal editor opens. RecordingDialogs
 * captures every message box, so a test compares texts and captions and can pre-answer questions.
 * ProbeEditor replaces the check and store steps to follow the base editor's save sequence in
 * isolation. Some tests point the global ::dm at the test's account set while PageRegistry builds
 * a page, then restore it.
 */
#include "appsettings.h"
#include "catalogues.h"
#include "inifile.h"
#include "lterror.h"
#include "ltgrid.h"
#include "pageregistry.h"
#include "pagetesthelpers.h"
#include "recordingdialogs.h"
#include "testdb.h"
#include "tfrmcataloguepage.h"
#include "tfrmeditbank.h"
#include "tfrmeditckinfo.h"
#include "tfrmeditcodename.h"
#include "tfrmeditfeeclass.h"
#include "tfrmselectemp.h"
#include "tfrmsetcol.h"
#include "windowtests.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QValidator>

#include <functional>
#include <memory>

using PageTest::clickSave;
using PageTest::column;
using PageTest::selectRow;

namespace {

// Aborts the whole run with qFatal when the named box is missing, so a renamed widget fails loudly
// instead of dereferencing null.
QLineEdit *edit(QWidget *w, const char *name)
{
    auto *e = w->findChild<QLineEdit *>(QString::fromLatin1(name));
    if (!e)
        qFatal("no edit %s", name);
    return e;
}

// Picks the catalogue that add, editorOf and the table lookups in the tests work on.
enum Kind { Colour, Size, Warehouse, Fee, Bank };

// An editor whose check and store do what the test says, to follow the save sequence alone.
class ProbeEditor : public TfrmBaseBaseInfoInput
{
public:
    // checkOk is what CheckRecord returns and storeOk what a store returns. throws makes a store
    // raise LtError, whose text ends the expected failure messages. stores counts store attempts.
    // autoCode is the code NextAutoCode proposes after a new record is saved.
    bool checkOk = true, storeOk = true, throws = false;
    int stores = 0;
    QString autoCode;
    bool CheckRecord() override { return checkOk; }
    bool SaveAddRecord() override { return store(); }
    bool SaveEditRecord() override { return store(); }

protected:
    QString NextAutoCode() const override { return autoCode; }

private:
    bool store()
    {
        // Counted before the throw, so a throwing store still counts as one attempt.
        ++stores;
        if (throws)
            throw LtError(QStringLiteral("磁盘已满"));
        return storeOk;
    }
};

} // namespace

// Both registrations are needed for Kind and TOpType to serve as QTest data columns.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(TOpType)

// The catalogue pages and their editors on both backends.
class TstCatalogues : public QObject
{
    Q_OBJECT
private slots:
    // Adds one data row per backend, so each test below runs once for every backend.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void saveSequence_data();
    void saveSequence();
    void colourEditorWorkedExample();
    void duplicates_data();
    void duplicates();
    void uniqueViolationAtSave_data();
    void uniqueViolationAtSave();
    void defaultWarehouse();
    void warehouseEmployeePicker();
    void warehouseDelete_data();
    void warehouseDelete();
    void otherDeletes_data();
    void otherDeletes();
    void bankAmounts();
    void emptyListMessages_data();
    void emptyListMessages();
    void pagesRegistered();
    void listColumns();

private:
    Tdm &dm() { return m_set->dm(); }
    QVariant add(Kind kind, const QString &a, const QString &b = {});
    std::unique_ptr<TfrmCatalogueInput> editorOf(Kind kind);
    int count(const QString &sql, const QVariantList &values = {});

    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

void TstCatalogues::init()
{
    m_set = std::make_unique<TestAccountSet>();
    // The current user is set after the backend check, and defaultWarehouse expects this user's
    // name in OperMan. cleanup clears it so no other test inherits it.
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
    CurrentUser() = { QStringLiteral("u1"), QStringLiteral("张三") };
}

// The keeper and contact boxes take an employee from the picker; going back keeps the text.
void TstCatalogues::warehouseEmployeePicker()
{
    dm().exec("INSERT INTO ZlEmployee (EmpCode, EmpName, EmpState, ClassID) VALUES ('E00001', '王仓管', '在职', 0)");
    TfrmEditCKInfo editor(dm());
    editor.edtLinkMan->setText("李四");
    // The handler must be registered before trigger, because the picker opens modally inside it.
    whenModal<TfrmSelectEmp>([](TfrmSelectEmp *picker) {
        PageTest::selectRow(picker->grid(), "EmpName", "王仓管");
        picker->btnSelectClick();
    });
    editor.findChild<QAction *>("btnCKMan")->trigger();
    QCOMPARE(editor.edtCKMan->text(), QString("王仓管"));
    // Leaving the picker with the out button is expected to keep the contact text already typed.
    whenModal<TfrmSelectEmp>([](TfrmSelectEmp *picker) { picker->btnOutClick(); });
    editor.findChild<QAction *>("btnLinkMan")->trigger();
    QCOMPARE(editor.edtLinkMan->text(), QString("李四"));
}

void TstCatalogues::cleanup()
{
    // The dialog recorder is dropped before the account set, the reverse of init.
    m_dialogs.reset();
    m_set.reset();
    CurrentUser() = {};
}

int TstCatalogues::count(const QString &sql, const QVariantList &values)
{
    // The single value of the first row as an int; 0 when the value does not convert.
    return dm().scalar(sql, values).toInt();
}

// A record stored the way its editor stores it: `a` is the code or the name, `b` the name.
QVariant TstCatalogues::add(Kind kind, const QString &a, const QString &b)
{
    // Warehouse and fee records take only a, as their name; a bank takes a as the name and b as
    // the account number. The returned key is what EditRecord and the ID lookups use.
    switch (kind) {
    case Colour:
        return Catalogues::insert(dm(), Catalogues::color(), { { "ColorCode", a }, { "SpColor", b } });
    case Size:
        return Catalogues::insert(dm(), Catalogues::size(), { { "SizeCode", a }, { "SizeName", b } });
    case Warehouse:
        return Catalogues::insert(dm(), Catalogues::warehouse(),
            { { "CKName", a }, { "CKMan", QStringLiteral("李四") }, { "CKLinkMan", QStringLiteral("王五") } });
    case Fee:
        return Catalogues::insert(dm(), Catalogues::feeClass(), { { "FeeName", a } });
    case Bank:
        return Catalogues::insert(dm(), Catalogues::bank(), { { "BankName", a }, { "BankCode", b } });
    }
    return {};
}

std::unique_ptr<TfrmCatalogueInput> TstCatalogues::editorOf(Kind kind)
{
    // Each kind gets its real editor bound to this account set's dm().
    switch (kind) {
    case Colour:
        return std::make_unique<TfrmEditColor>(dm());
    case Size:
        return std::make_unique<TfrmEditSize>(dm());
    case Warehouse:
        return std::make_unique<TfrmEditCKInfo>(dm());
    case Fee:
        return std::make_unique<TfrmEditFeeClass>(dm());
    case Bank:
        return std::make_unique<TfrmEditBank>(dm());
    }
    return {};
}

void TstCatalogues::saveSequence_data()
{
    // Each row sets a mode and the probe's check and store outcomes, then gives the single message
    // expected (or none), its caption, the code box afterwards, and whether the editor closes.
    QTest::addColumn<TOpType>("mode");
    QTest::addColumn<bool>("checkOk");
    QTest::addColumn<bool>("storeOk");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("codeAfter");
    QTest::addColumn<bool>("closed");

    // The code box holds "X"; a new record saved re-arms with the proposed code "K00002".
    QTest::newRow("new saved") << TOpType::otAdd << true << true << false << "保存成功，可继续录入下笔记录。"
                               << "友情提示" << "K00002" << false;
    // A failed check stores nothing and shows nothing from the sequence itself, because the
    // probe's check reports nothing.
    QTest::newRow("new, check fails") << TOpType::otAdd << false << true << false << "" << "" << "X" << false;
    QTest::newRow("new, store refused") << TOpType::otAdd << true << false << false << "" << "" << "X" << false;
    QTest::newRow("new, store throws") << TOpType::otAdd << true << true << true << "保存失败，错误信息：磁盘已满"
                                       << "错误提示" << "X" << false;
    QTest::newRow("edit saved") << TOpType::otEdit << true << true << false << "保存成功，即将关闭该窗口。"
                                << "友情提示" << "X" << true;
    QTest::newRow("edit, store refused") << TOpType::otEdit << true << false << false << "" << "" << "X" << false;
    QTest::newRow("edit, store throws") << TOpType::otEdit << true << true << true << "修改失败，错误信息：磁盘已满"
                                        << "错误提示" << "X" << false;
    // View mode refuses the save before checking, so nothing is stored even though the check would
    // pass.
    QTest::newRow("view") << TOpType::otView << true << true << false << "保存失败，不是新增或修改状态。"
                          << "错误提示" << "X" << false;
}

void TstCatalogues::saveSequence()
{
    QFETCH(TOpType, mode);
    QFETCH(bool, checkOk);
    QFETCH(bool, storeOk);
    QFETCH(bool, throws);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    QFETCH(QString, codeAfter);
    QFETCH(bool, closed);

    ProbeEditor e;
    e.checkOk = checkOk;
    e.storeOk = storeOk;
    e.throws = throws;
    e.autoCode = QStringLiteral("K00002");
    // The key "1" only switches the mode; the probe's store never reads it.
    mode == TOpType::otAdd ? e.AddRecord() : mode == TOpType::otEdit ? e.EditRecord("1") : e.ViewRecord("1");
    e.show();
    // The code is set after the mode is opened, so codeAfter shows only what the save did to it.
    e.edtCode->setText(QStringLiteral("X"));
    e.btnSaveClick();
    // Example: "new, check fails" gives 0 stores and "view" gives 0, while every other row stores
    // once, including the throwing ones.
    QCOMPARE(e.stores, checkOk && mode != TOpType::otView ? 1 : 0);
    QCOMPARE(m_dialogs->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    if (!message.isEmpty())
        QCOMPARE(m_dialogs->messages.last().caption, caption);
    QCOMPARE(e.edtCode->text(), codeAfter);
    QCOMPARE(e.isVisible(), !closed);
    QCOMPARE(e.mode(), mode);
    // btnAdd is expected to stay disabled in every mode and outcome.
    QVERIFY(!e.btnAdd->isEnabled());
}

void TstCatalogues::colourEditorWorkedExample()
{
    TfrmZlColor page(dm());
    page.resize(900, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    LtGrid *grid = page.grid();
    // The colour table starts empty in a new account set.
    QCOMPARE(grid->rowCount(), 0);

    // New mode: the checks in order, a save that re-arms, then the duplicate tests.
    whenModal<TfrmBaseBaseInfoInput>([this](TfrmBaseBaseInfoInput *e) {
        QCOMPARE(e->windowTitle(), QStringLiteral("新增记录"));
        QCOMPARE(e->mode(), TOpType::otAdd);
        QVERIFY(!e->findChild<QPushButton *>("btnAdd")->isEnabled());
        QCOMPARE(e->focusWidget(), edit(e, "edtCode"));
        clickSave(e);
        QCOMPARE(m_dialogs->messages.last().caption, QStringLiteral("系统警告"));
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("颜色条码不能为空。"));
        // The padded " 01 " is expected to be trimmed: the later duplicate on "01" and the row
        // found by ColorCode "01" both depend on it.
        edit(e, "edtCode")->setText(QStringLiteral(" 01 "));
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("颜色名称不能为空。"));
        QCOMPARE(e->focusWidget(), edit(e, "edtName"));
        edit(e, "edtName")->setText(QStringLiteral("红色"));
        clickSave(e);
        QCOMPARE(m_dialogs->messages.last().caption, QStringLiteral("友情提示"));
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，可继续录入下笔记录。"));
        QVERIFY(e->isVisible());
        // A successful new save clears both boxes and puts focus back on the code, ready for the
        // next record.
        QVERIFY(edit(e, "edtCode")->text().isEmpty());
        QVERIFY(edit(e, "edtName")->text().isEmpty());
        QVERIFY(e->findChild<QPushButton *>("btnSave")->isEnabled());
        QCOMPARE(e->focusWidget(), edit(e, "edtCode"));

        edit(e, "edtCode")->setText(QStringLiteral("01"));
        edit(e, "edtName")->setText(QStringLiteral("蓝色"));
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("系统已存在相同的颜色条码，请重新输入"));
        QCOMPARE(e->focusWidget(), edit(e, "edtCode"));
        // On a duplicate code, the code is selected for retyping and the name already typed is
        // kept.
        QCOMPARE(edit(e, "edtCode")->selectedText(), QStringLiteral("01"));
        QCOMPARE(edit(e, "edtName")->text(), QStringLiteral("蓝色"));
        edit(e, "edtCode")->setText(QStringLiteral("02"));
        edit(e, "edtName")->setText(QStringLiteral("红色"));
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("系统已存在相同的颜色名称，请重新输入"));
        QCOMPARE(edit(e, "edtName")->selectedText(), QStringLiteral("红色"));
        edit(e, "edtName")->setText(QStringLiteral("蓝色"));
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，可继续录入下笔记录。"));
        // With LTSALE_SHOTS set, a third record is typed but not saved, only captured, so the
        // counts below still hold.
        if (qEnvironmentVariableIsSet("LTSALE_SHOTS")) {
            edit(e, "edtCode")->setText(QStringLiteral("03"));
            edit(e, "edtName")->setText(QStringLiteral("黑色"));
            e->grab().save(qEnvironmentVariable("LTSALE_SHOTS") + QStringLiteral("/md-editor.png"));
        }
    });
    QTest::mouseClick(page.button("btnAdd"), Qt::LeftButton);
    // Two rows exist: 01 with the first name and 02 with 蓝色, the one saved after both duplicate
    // refusals.
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpColor"), 2);
    QCOMPARE(dm().scalar("SELECT SpColor FROM ZlSpColor WHERE ColorCode = ?", { "01" }).toString(), QStringLiteral("红色"));
    QCOMPARE(grid->rowCount(), 2);

    // Edit mode: the code may change; a successful save closes the editor.
    selectRow(grid, "ColorCode", "01");
    bool closed = false;
    whenModal<TfrmBaseBaseInfoInput>([this, &closed](TfrmBaseBaseInfoInput *e) {
        QCOMPARE(e->windowTitle(), QStringLiteral("修改记录"));
        QVERIFY(edit(e, "edtCode")->isEnabled());
        QVERIFY(!e->findChild<QPushButton *>("btnAdd")->isEnabled());
        QCOMPARE(edit(e, "edtCode")->text(), QStringLiteral("01"));
        QCOMPARE(edit(e, "edtName")->text(), QStringLiteral("红色"));
        edit(e, "edtCode")->setText(QStringLiteral("11"));
        edit(e, "edtName")->setText(QStringLiteral("大红"));
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，即将关闭该窗口。"));
        closed = !e->isVisible();
    });
    // btnMod opens the editor on the grid's current row, the one selected just above.
    QTest::mouseClick(page.button("btnMod"), Qt::LeftButton);
    QVERIFY(closed);
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpColor WHERE ColorCode = ? AND SpColor = ?", { "11", "大红" }), 1);
    // The edit renamed the record in place; the count stays at two.
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpColor"), 2);
    QCOMPARE(grid->currentValue("SpColor").toString(), QStringLiteral("大红"));

    // View mode: the record shown, only the close button usable.
    selectRow(grid, "ColorCode", "02");
    whenModal<TfrmBaseBaseInfoInput>([](TfrmBaseBaseInfoInput *e) {
        QCOMPARE(e->windowTitle(), QStringLiteral("查看记录"));
        QCOMPARE(e->mode(), TOpType::otView);
        QCOMPARE(edit(e, "edtName")->text(), QStringLiteral("蓝色"));
        QStringList usable;
        for (QWidget *w : e->findChildren<QWidget *>()) {
            if (w->isEnabled())
                usable << w->objectName();
        }
        // Every child widget except btnClose is disabled, labels included.
        QCOMPARE(usable, QStringList { QStringLiteral("btnClose") });
        QVERIFY(!e->findChild<QLabel *>("edtNameLabel")->isEnabled());
        QTest::mouseClick(e->findChild<QPushButton *>("btnClose"), Qt::LeftButton);
        QVERIFY(!e->isVisible());
    });
    // View mode is opened by calling ViewRecord directly rather than through a button.
    page.ViewRecord();
    if (qEnvironmentVariableIsSet("LTSALE_SHOTS"))
        page.grab().save(qEnvironmentVariable("LTSALE_SHOTS") + QStringLiteral("/md-page.png"));
}

void TstCatalogues::duplicates_data()
{
    // editing selects the edit path on record A rather than a new record. field is the box that
    // receives value, and message is the last dialog text expected.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    // Records "A" (a1/甲) and "B" (b1/乙) exist; the editor holds a new record or A.
    QTest::newRow("colour code, new") << Colour << false << "edtCode" << "b1" << "系统已存在相同的颜色条码，请重新输入";
    QTest::newRow("colour name, new") << Colour << false << "edtName" << "乙" << "系统已存在相同的颜色名称，请重新输入";
    QTest::newRow("colour name, edit") << Colour << true << "edtName" << "乙" << "系统已存在相同的颜色名称，请重新输入";
    // In edit mode, a colour code equal to B's is expected to save.
    QTest::newRow("colour code, edit: not unique") << Colour << true << "edtCode" << "b1" << "保存成功，即将关闭该窗口。";
    QTest::newRow("colour unchanged, edit") << Colour << true << "edtName" << "甲" << "保存成功，即将关闭该窗口。";
    QTest::newRow("size code, new") << Size << false << "edtCode" << "b1" << "系统已存在相同的尺码条码。";
    QTest::newRow("size name, new") << Size << false << "edtName" << "乙" << "系统已存在相同的尺码名称。";
    // The padded name is expected to be trimmed before the comparison, so it clashes with B.
    QTest::newRow("size name, edit") << Size << true << "edtName" << " 乙 " << "系统已存在相同的尺码名称。";
    QTest::newRow("warehouse, new") << Warehouse << false << "edtCode" << "乙" << "系统已存在相同的仓库名称，请重新录入一个。";
    QTest::newRow("warehouse, edit") << Warehouse << true << "edtCode" << "乙" << "系统已存在相同的仓库名称，请重新录入一个。";
    QTest::newRow("warehouse unchanged, edit") << Warehouse << true << "edtCode" << "甲" << "保存成功，即将关闭该窗口。";
    QTest::newRow("fee, new") << Fee << false << "edtCode" << "乙" << "系统已存在相同的费用类别名称。";
    QTest::newRow("fee, edit") << Fee << true << "edtCode" << "乙" << "系统已存在相同的费用类别名称。";
    QTest::newRow("bank number, new") << Bank << false << "edtCode" << "b1" << "系统已存在了相同的银行帐户，请输入另外一个。";
    // A new bank account with an empty number is expected to save even though other accounts
    // exist.
    QTest::newRow("bank without number, new") << Bank << false << "edtCode" << "" << "保存成功，可继续录入下笔记录。";
}

void TstCatalogues::duplicates()
{
    QFETCH(Kind, kind);
    QFETCH(bool, editing);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);

    // Names and codes that do not matter to the row's field: the other field of a
    // code-and-name catalogue gets a fresh value.
    const bool named = kind == Warehouse || kind == Fee;
    // For code-and-name catalogues, A gets code a1 and name 甲. A bank gets name 甲 and number a1,
    // and warehouse and fee records get only the name.
    const QVariant a = named ? add(kind, "甲") : add(kind, kind == Bank ? "甲" : "a1", kind == Bank ? "a1" : "甲");
    // B is stored with an empty bank number and gets b1 just after, so bank numbers clash only
    // through that update.
    named ? add(kind, "乙") : add(kind, kind == Bank ? "乙" : "b1", kind == Bank ? "" : "乙");
    if (kind == Bank) // the second account with a number to clash with
        dm().exec("UPDATE ZlBank SET BankCode = ? WHERE BankName = ?", { "b1", "乙" });
    const QString table = kind == Colour ? "ZlSpColor"
        : kind == Size                   ? "ZlSize"
        : kind == Warehouse              ? "ZlCKInfo"
        : kind == Fee                    ? "ZlFeeClass"
                                         : "ZlBank";
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));

    std::unique_ptr<TfrmCatalogueInput> editor = editorOf(kind);
    whenModal<TfrmBaseBaseInfoInput>([&](TfrmBaseBaseInfoInput *e) {
        if (!editing) {
            // A new record fills every box the editor has with a value of its own, so only the
            // field under test can clash. findChild returns null for boxes an editor lacks.
            for (const char *name : { "edtCode", "edtName", "edtCKMan", "edtLinkMan" }) {
                if (auto *box = e->findChild<QLineEdit *>(QString::fromLatin1(name)))
                    box->setText(QStringLiteral("新") + QString::fromLatin1(name));
            }
        }
        // The qPrintable temporary lives until the end of this statement, long enough for edit.
        edit(e, qPrintable(field))->setText(value);
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), message);
    });
    // The handler above runs once this call opens the editor modally.
    editing ? editor->EditRecord(a.toString()) : editor->AddRecord();

    const bool saved = message.startsWith(QStringLiteral("保存成功"));
    // Only a successful new record adds a row; a successful edit keeps the count.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), before + (saved && !editing ? 1 : 0));
    if (!saved)
        QCOMPARE(m_dialogs->messages.last().caption, QStringLiteral("系统警告"));
}

void TstCatalogues::uniqueViolationAtSave_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("colour") << Colour << "系统已存在相同的颜色名称，请重新输入";
    QTest::newRow("size") << Size << "系统已存在相同的尺码名称。";
    QTest::newRow("warehouse") << Warehouse << "系统已存在相同的仓库名称，请重新录入一个。";
    QTest::newRow("fee") << Fee << "系统已存在相同的费用类别名称。";
}

// Another station stored the same name between the check and the save: the
// database refuses it and the editor reads the same as the check would.
void TstCatalogues::uniqueViolationAtSave()
{
    QFETCH(Kind, kind);
    QFETCH(QString, message);
    const QVariant a = add(kind, "x1", "甲");
    add(kind, "x2", "乙");
    const Catalogue &cat = kind == Colour ? Catalogues::color()
        : kind == Size                    ? Catalogues::size()
        : kind == Warehouse               ? Catalogues::warehouse()
                                          : Catalogues::feeClass();
    // The name field is taken as the last unique field of the catalogue.
    const QString nameField = cat.uniques.last().field;
    // Warehouse and fee records are named by add's first argument (x1, x2); colours and sizes are
    // named by the second (甲, 乙).
    const QString taken = kind == Warehouse || kind == Fee ? QStringLiteral("x2") : QStringLiteral("乙");
    try {
        Catalogues::update(dm(), cat, a, { { nameField, taken } });
        QFAIL("stored a duplicate name");
    } catch (const DuplicateError &e) {
        QCOMPARE(e.message(), message);
    }
    try {
        // For a colour or size, this insert clashes on 乙. A warehouse or fee record named x3 is
        // new and stores, so the insert of x2 after it is the one expected to raise.
        add(kind, "x3", "乙");
        if (kind == Warehouse || kind == Fee)
            add(kind, "x2");
        QFAIL("stored a duplicate name");
    } catch (const DuplicateError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TstCatalogues::defaultWarehouse()
{
    const QString before = m_set->settings().defaultCK;
    // New warehouse with "设为默认仓库": the setting in memory and in SysSet.ini at once.
    TfrmEditCKInfo editor(dm());
    whenModal<TfrmBaseBaseInfoInput>([this](TfrmBaseBaseInfoInput *e) {
        edit(e, "edtCode")->setText(QStringLiteral("二号仓"));
        edit(e, "edtCKMan")->setText(QStringLiteral("李四"));
        edit(e, "edtLinkMan")->setText(QStringLiteral("王五"));
        e->findChild<QCheckBox *>("btnDefault")->setChecked(true);
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，可继续录入下笔记录。"));
        // The next record starts without the tick.
        QVERIFY(!e->findChild<QCheckBox *>("btnDefault")->isChecked());
        edit(e, "edtCode")->setText(QStringLiteral("三号仓"));
        edit(e, "edtCKMan")->setText(QStringLiteral("李四"));
        edit(e, "edtLinkMan")->setText(QStringLiteral("王五"));
        clickSave(e);
    });
    editor.AddRecord();
    // Guards against a default that already had this name, which would let the checks below pass
    // without any change.
    QVERIFY(before != QStringLiteral("二号仓"));
    // The in-memory setting and SysSet.ini are both expected to hold the new default once the
    // editor has run.
    QCOMPARE(m_set->settings().defaultCK, QStringLiteral("二号仓"));
    QCOMPARE(IniFile(m_set->settings().sysSetPath()).readString("SysSet", "DefaultCK"), QStringLiteral("二号仓"));
    // GetDefaultCK is expected to return text ending in ')' followed by the warehouse name.
    QVERIFY(dm().GetDefaultCK().endsWith(QStringLiteral(")二号仓")));
    // The third warehouse's OperMan is the user set in init.
    QCOMPARE(dm().scalar("SELECT OperMan FROM ZlCKInfo WHERE CKName = ?", { "三号仓" }).toString(), QStringLiteral("张三"));

    // Loading ticks the box only on the default warehouse.
    const QVariant second = dm().scalar("SELECT ID FROM ZlCKInfo WHERE CKName = ?", { "二号仓" });
    const QVariant third = dm().scalar("SELECT ID FROM ZlCKInfo WHERE CKName = ?", { "三号仓" });
    bool ticked = false;
    TfrmEditCKInfo viewer(dm());
    // The handler only records the tick; nothing is saved.
    whenModal<TfrmBaseBaseInfoInput>([&ticked](TfrmBaseBaseInfoInput *e) { ticked = e->findChild<QCheckBox *>("btnDefault")->isChecked(); });
    viewer.ViewRecord(second.toString());
    QVERIFY(ticked);
    // Renaming the default warehouse and ticking another moves the default.
    TfrmEditCKInfo changer(dm());
    whenModal<TfrmBaseBaseInfoInput>([](TfrmBaseBaseInfoInput *e) {
        // The third warehouse is not the default, so it opens unticked; ticking it and renaming it
        // moves the default to the new name.
        QVERIFY(!e->findChild<QCheckBox *>("btnDefault")->isChecked());
        e->findChild<QCheckBox *>("btnDefault")->setChecked(true);
        edit(e, "edtCode")->setText(QStringLiteral("后仓"));
        clickSave(e);
    });
    changer.EditRecord(third.toString());
    QCOMPARE(m_set->settings().defaultCK, QStringLiteral("后仓"));
    QCOMPARE(IniFile(m_set->settings().sysSetPath()).readString("SysSet", "DefaultCK"), QStringLiteral("后仓"));
}

void TstCatalogues::warehouseDelete_data()
{
    QTest::addColumn<QString>("reference");
    // values is declared, but the rows below leave it empty and warehouseDelete never fetches it.
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("deleted");
    const QString inUse = QStringLiteral("该仓库已经开始在使用，不能删除，如不使用请修改为停用状态。");
    QTest::newRow("unused") << QString() << QVariantList {} << true;
    // Each bill table refers to the warehouse through CKid, and any such reference is expected to
    // block the delete.
    for (const char *t : { "CKJH", "CKTH", "SXCH", "SXTH", "SPRK", "SPCK", "KCPD", "SXPOS" })
        QTest::newRow(t) << QStringLiteral("INSERT INTO %1 (BillCode, CKid) VALUES ('B1', :id)").arg(t) << QVariantList {}
                         << false;
    QTest::newRow("transfer out") << "INSERT INTO CKDB (BillCode, OutCK, InCK) VALUES ('D1', :id, 0)" << QVariantList {}
                                  << false;
    QTest::newRow("transfer in") << "INSERT INTO CKDB (BillCode, OutCK, InCK) VALUES ('D1', 0, :id)" << QVariantList {}
                                 << false;
    // Stock left in the warehouse blocks the delete, but a zero count does not; such a row goes
    // with the warehouse.
    QTest::newRow("stock left") << "INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount) VALUES (:id, 'S1', "
                                   "'红', 'M', 3)"
                                << QVariantList {} << false;
    QTest::newRow("stock gone") << "INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount) VALUES (:id, 'S1', "
                                   "'红', 'M', 0)"
                                << QVariantList {} << true;
}

void TstCatalogues::warehouseDelete()
{
    QFETCH(QString, reference);
    QFETCH(bool, deleted);
    const QVariant id = add(Warehouse, "待删仓");
    if (!reference.isEmpty()) {
        QString sql = reference;
        // :id becomes a positional placeholder because dm().exec binds values by position.
        dm().exec(sql.replace(QStringLiteral(":id"), QStringLiteral("?")), { id });
    }
    TfrmZlCKInfo page(dm());
    page.resize(900, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    selectRow(page.grid(), "CKName", "待删仓");
    // Pre-answers the delete confirmation with yes.
    m_dialogs->answers = { true };
    QTest::mouseClick(page.button("btnDel"), Qt::LeftButton);
    QCOMPARE(count("SELECT COUNT(*) FROM ZlCKInfo WHERE ID = ?", { id }), deleted ? 0 : 1);
    if (deleted) {
        QCOMPARE(m_dialogs->texts(),
            (QStringList { QStringLiteral("是否真的要删除当前选中的仓库位置管理记录。"), QStringLiteral("删除成功。") }));
        QCOMPARE(count("SELECT COUNT(*) FROM StockInfo WHERE StockID = ?", { id }), 0);
        // The reloaded grid no longer lists the deleted warehouse.
        for (int r = 0; r < page.grid()->rowCount(); ++r)
            QVERIFY(page.grid()->value(r, "CKName").toString() != QStringLiteral("待删仓"));
    } else {
        QCOMPARE(m_dialogs->texts(),
            QStringList { QStringLiteral("该仓库已经开始在使用，不能删除，如不使用请修改为停用状态。") });
        QCOMPARE(m_dialogs->messages.last().caption, QStringLiteral("系统警告"));
    }
}

void TstCatalogues::otherDeletes_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QStringList>("texts");
    const QString bankInUse = QStringLiteral("该银行帐户已经开始在使用，不能删除，如不使用本帐户请修改为停止状态。");
    const QString bankAsk = QStringLiteral("是否真的要删除当前选中的银行帐户信息。");
    QTest::newRow("account unused") << Bank << QString() << QStringList { bankAsk, QStringLiteral("删除成功。") };
    for (const char *t : { "SRDJ", "ZCDJ", "JHFK", "SXSK" })
        QTest::newRow(t) << Bank << QStringLiteral("INSERT INTO %1 (BillCode, BankID) VALUES ('B1', ?)").arg(t)
                         << QStringList { bankInUse };
    // Goods variants keep their stored colour text; nothing refuses the delete.
    QTest::newRow("colour used by goods")
        << Colour << "INSERT INTO ZlSpInfo_2 (SpCode, SpColor, SpSize, ColorCode) VALUES ('S1', '待删', 'M', ?)"
        << QStringList { QStringLiteral("是否真的要删除当前选中的颜色。") };
    QTest::newRow("fee item") << Fee << QString()
                              << QStringList { QStringLiteral("是否真的要删除当前选中的费用项目类别。"),
                                     QStringLiteral("删除成功。") };
}

void TstCatalogues::otherDeletes()
{
    QFETCH(Kind, kind);
    QFETCH(QString, reference);
    QFETCH(QStringList, texts);
    // The fee record's name and the bank or colour record's first argument are given as they are
    // chosen here, matching the value that is selected in the grid.
    const QVariant id = add(kind, kind == Fee ? "待删" : "d1", "待删");
    if (!reference.isEmpty())
        dm().exec(reference, { kind == Colour ? QVariant("d1") : id });
    std::unique_ptr<TfrmCataloguePage> page;
    if (kind == Bank)
        page = std::make_unique<TfrmZlBank>(dm());
    else if (kind == Colour)
        page = std::make_unique<TfrmZlColor>(dm());
    else
        page = std::make_unique<TfrmZlFeeClass>(dm());
    page->FormCreate();
    // The test takes the second declared grid column as the one holding that chosen value.
    selectRow(page->grid(), page->grid()->declaredColumns().at(1).field, kind == Fee ? "待删" : "d1");
    m_dialogs->answers = { true };
    page->DelRecord();
    QCOMPARE(m_dialogs->texts(), texts);
    // A refusal is a single message that is not a question; every other case is expected to delete
    // the record.
    const bool refused = texts.size() == 1 && !texts.first().startsWith(QStringLiteral("是否"));
    const Catalogue &cat = kind == Bank ? Catalogues::bank() : kind == Colour ? Catalogues::color() : Catalogues::feeClass();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(cat.table, cat.key), { id }),
        refused ? 1 : 0);
    // After any outcome, the grid's rows match the table's rows.
    QCOMPARE(page->grid()->rowCount(), count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(cat.table)));
}

void TstCatalogues::bankAmounts()
{
    TfrmEditBank editor(dm());
    whenModal<TfrmBaseBaseInfoInput>([this](TfrmBaseBaseInfoInput *e) {
        const QValidator *v = edit(e, "edtInitMoney")->validator();
        QString text = QStringLiteral("12a");
        int pos = 0;
        // The key filter rejects letters and a minus sign, so the balance box accepts only
        // non-negative amounts.
        QCOMPARE(v->validate(text, pos), QValidator::Invalid);
        text = QStringLiteral("-5");
        QCOMPARE(v->validate(text, pos), QValidator::Invalid);
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("帐户名称不能为空。"));
        edit(e, "edtName")->setText(QStringLiteral("基本户"));
        edit(e, "edtCode")->setText(QStringLiteral("6222"));
        // A four-decimal amount is saved and compared below as an exact Money value.
        edit(e, "edtInitMoney")->setText(QStringLiteral("1234567.0001"));
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，可继续录入下笔记录。"));
        // A blank opening balance is stored as 0.
        edit(e, "edtName")->setText(QStringLiteral("现金"));
        // The name is changed and the balance left blank; the previous account's number box is not
        // retyped here.
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("保存成功，可继续录入下笔记录。"));
        // "." alone passes the key filter but is no amount.
        edit(e, "edtName")->setText(QStringLiteral("备用金"));
        edit(e, "edtInitMoney")->setText(QStringLiteral("."));
        clickSave(e);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("期初余额必须是数字，“.”不是有效的数字，请重新输入。"));
    });
    editor.AddRecord();
    QCOMPARE(Money::fromVariant(dm().scalar("SELECT BankInitMoney FROM ZlBank WHERE BankName = ?", { "基本户" })),
        Money::fromString("1234567.0001"));
    QCOMPARE(Money::fromVariant(dm().scalar("SELECT BankInitMoney FROM ZlBank WHERE BankName = ?", { "现金" })), Money());
    QCOMPARE(count("SELECT COUNT(*) FROM ZlBank WHERE BankName = ?", { "备用金" }), 0);
    // A new account's movements start at 0, never empty.
    QCOMPARE(count("SELECT COUNT(*) FROM ZlBank WHERE BankMoney IS NULL"), 0);
    QCOMPARE(Money::fromVariant(dm().scalar("SELECT BankMoney FROM ZlBank WHERE BankName = ?", { "基本户" })), Money());

    // Editing keeps the entry time and moves the last-modified time.
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 5));
    // Both times are set to an old value so that a later change to either is detectable.
    dm().exec("UPDATE ZlBank SET InputDate = ?, LastDate = ? WHERE BankName = ?", { old, old, "基本户" });
    const QVariant id = dm().scalar("SELECT iID FROM ZlBank WHERE BankName = ?", { "基本户" });
    TfrmEditBank changer(dm());
    whenModal<TfrmBaseBaseInfoInput>([](TfrmBaseBaseInfoInput *e) {
        QCOMPARE(edit(e, "edtInitMoney")->text(), QStringLiteral("1234567.0001"));
        // The account number cannot be changed in edit mode.
        QVERIFY(!edit(e, "edtCode")->isEnabled());
        edit(e, "edtInitMoney")->setText(QStringLiteral("0.5"));
        clickSave(e);
    });
    changer.EditRecord(id.toString());
    QSqlQuery q = dm().exec("SELECT InputDate, LastDate, BankInitMoney FROM ZlBank WHERE iID = ?", { id });
    QVERIFY(q.next());
    // The entry time is unchanged, while the last-modified time is later than the old value.
    QCOMPARE(Sql::toDateTime(q.value(0)), old);
    QVERIFY(Sql::toDateTime(q.value(1)) > old);
    QCOMPARE(Money::fromVariant(q.value(2)), Money::fromString("0.5"));
}

void TstCatalogues::emptyListMessages_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("del");
    QTest::newRow("colours") << "mmColor" << "ZlSpColor" << "当前没有颜色记录。" << "当前没有颜色记录。"
                             << "当前没有商品颜色信息。";
    QTest::newRow("sizes") << "mmSize" << "ZlSize" << "当前没有尺码记录。" << "当前没有尺码记录。" << "当前没有尺码记录。";
    QTest::newRow("warehouses") << "mmCkInfo" << "ZlCKInfo" << "当前没有仓库位置管理记录。"
                                << "当前没有仓库位置管理记录。" << "当前没有仓库位置管理记录。";
    QTest::newRow("fee items") << "mmFeeClass" << "ZlFeeClass" << "当前没有费用项目记录。" << "当前没有费用项目类别记录。"
                               << "当前没有费用项目类别记录。";
    QTest::newRow("accounts") << "mmBank" << "ZlBank" << "当前没有银行帐户信息。" << "当前没有银行帐户信息。"
                              << "当前没有银行帐户信息。";
}

void TstCatalogues::emptyListMessages()
{
    QFETCH(QString, menu);
    QFETCH(QString, table);
    QFETCH(QString, edit);
    QFETCH(QString, view);
    QFETCH(QString, del);
    // Emptying the table makes Edit, View and Del each report one message.
    dm().exec(QStringLiteral("DELETE FROM %1").arg(table));
    // PageRegistry::create is called with the global ::dm pointed at this test's account set, and
    // the old pointer is restored straight after.
    Tdm *saved = ::dm;
    ::dm = &m_set->dm();
    registerMasterDataPages();
    std::unique_ptr<QWidget> widget(PageRegistry::create(menu, nullptr));
    ::dm = saved;
    auto *page = qobject_cast<TfrmCataloguePage *>(widget.get());
    QVERIFY(page);
    page->FormCreate();
    page->EditRecord();
    page->ViewRecord();
    page->DelRecord();
    // One message per action, in the order Edit, View, Del, all under the warning caption.
    QCOMPARE(m_dialogs->texts(), (QStringList { edit, view, del }));
    for (const auto &m : m_dialogs->messages)
        QCOMPARE(m.caption, QStringLiteral("系统警告"));
}

void TstCatalogues::pagesRegistered()
{
    // Registration happens before any page is looked up by its menu name.
    registerMasterDataPages();
    const QList<QPair<QString, QString>> pages { { "mmColor", "颜色管理" }, { "mmSize", "商品尺码管理" },
        { "mmCkInfo", "仓库位置管理" }, { "mmFeeClass", "费用项目(名称)管理" }, { "mmBank", "银行帐户资料管理" },
        { "mmSpInfo", "商品资料管理" } };
    Tdm *saved = ::dm;
    ::dm = &m_set->dm();
    // Each menu name must be registered and must create a page whose title is the given caption.
    for (const auto &[menu, caption] : pages) {
        QVERIFY(PageRegistry::has(menu));
        std::unique_ptr<QWidget> page(PageRegistry::create(menu, nullptr));
        QCOMPARE(page->windowTitle(), caption);
    }
    ::dm = saved;
}

// A new shop's bank list: the dates read whole, and the column set-up offers the
// columns an operator may show, never the page's own key.
void TstCatalogues::listColumns()
{
    // A single account with a number, so the grid has exactly one row to measure.
    add(Bank, "工行", "6222000011112222");
    // The widest time of a day, as a page shows it.
    const QDateTime late(QDate(2026, 12, 13), QTime(23, 59, 59));
    dm().exec("UPDATE ZlBank SET InputDate = ?, LastDate = ?", { late, late });
    PageTest::Open<TfrmZlBank> page(dm());
    page.show();
    LtGrid *grid = PageTest::gridOf(page.get());
    QCOMPARE(grid->rowCount(), 1);
    QAbstractItemView *view = grid->view(); // sizeHintForColumn is public there
    for (const char *field : { "InputDate", "LastDate" }) {
        const int c = grid->listModel()->columnOf(field);
        QVERIFY(!grid->value(0, field).isNull());
        // The shown text of each date is expected to be 19 characters long, and the column must be
        // at least as wide as the view's size hint for it.
        QCOMPARE(grid->view()->model()->index(0, c).data().toString().size(), 19);
        QVERIFY2(grid->columnWidth(c) >= view->sizeHintForColumn(c),
            qPrintable(QString("%1: %2 < %3").arg(field).arg(grid->columnWidth(c)).arg(view->sizeHintForColumn(c))));
    }
    screenshot(page.get(), "banklist");

    TfrmSetCol dialog;
    dialog.load(grid);
    QStringList offered;
    for (int r = 0; r < dialog.lView->topLevelItemCount(); ++r)
        offered << dialog.lView->topLevelItem(r)->text(1);
    // The page's key column iID is never offered; every other grid column is offered.
    QVERIFY(!offered.contains("iID"));
    QCOMPARE(offered.size(), grid->columnCount() - 1);
    // A hidden column with a title of its own may be shown.
    const int balance = int(offered.indexOf("帐户余额"));
    QVERIFY(balance >= 0);
    QCOMPARE(dialog.lView->topLevelItem(balance)->checkState(0), Qt::Unchecked);
    dialog.lView->topLevelItem(balance)->setCheckState(0, Qt::Checked);
    // Pre-answers the question that btnSaveClick asks with yes; after the save, BankMoney shows
    // and iID stays hidden.
    m_dialogs->answers = { true };
    dialog.btnSaveClick();
    QVERIFY(grid->isColumnVisible(grid->listModel()->columnOf("BankMoney")));
    QVERIFY(!grid->isColumnVisible(grid->listModel()->columnOf("iID")));
    dialog.show();
    screenshot(&dialog, "setcol-bank");
}

QTEST_MAIN(TstCatalogues)
#include "tst_catalogues.moc"
