/*
 * Exercises the pickers against a small seeded shop database on each backend: first the condition
 * and query builders without windows (class, keyword, variants and prices, goods lookup, open
 * bills), then the picker windows driven through their widgets. init opens a fresh TestAccountSet
 * and a RecordingDialogs before every test function and seeds classes, goods, variants, partners,
 * employees, bills and openings; cleanup destroys them, so changes one test makes (updates, a
 * dropped table) never reach the next. Messages the pickers raise are read back from the recorder
 * (last text, kind) rather than shown. codesOf runs a Condition over a kind's base select and
 * returns the sorted key codes, so expected sets compare without depending on SQL row order.
 */
#include "classtreeview.h"
#include "fieldcombobox.h"
#include "listmodel.h"
#include "ltgrid.h"
#include "pickers.h"
#include "pagetesthelpers.h"
#include "recordingdialogs.h"
#include "testdb.h"
#include "windowtests.h"
#include "tfrmmutilinput.h"
#include "tfrmposselectsp.h"
#include "tfrmselectbill.h"
#include "tfrmselectcustom.h"
#include "tfrmselectemp.h"
#include "tfrmselectfee.h"
#include "tfrmselectsp.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

using Pickers::Kind;

// Registering both enums lets them be used as QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Pickers::GoodsLookup)

using PageTest::clickSave;
using PageTest::column;
using PageTest::selectRow;

namespace {

// Takes the list by value and returns the sorted copy; QString ordering is by UTF-16 code units,
// so for example "50%OFF" sorts before "A001" and "X_1" before "XA1".
QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// Maps the field name to its model column through the grid's list model, then asks the grid
// whether that column is visible; used to check which price column a picker shows.
bool columnShown(LtGrid *grid, const QString &field)
{
    return grid->isColumnVisible(grid->listModel()->columnOf(field));
}

// Sends Return to the widget; the pickers treat it as a search in the keyword box and as a choice
// in a grid.
void pressEnter(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

// Closes whatever modal window opens next (an editor opened by "增加"), if any does.
void closeNextModal()
{
    // The zero-delay timer fires from the event loop that the modal editor's exec runs, so it must
    // be armed before the click that opens the editor, since that click does not return until the
    // editor closes; if no modal widget is active when it fires, it does nothing.
    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
}

} // namespace

// The pickers' rules and windows on both backends, over a small shop: classes with
// subclasses, goods in and out of use, variants, partners, employees and bills.
class TstPickers : public QObject
{
    Q_OBJECT
private slots:
    // Global data rows: every test function below runs once for each backend row.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    // Rules without windows.
    void classConditions_data();
    void classConditions();
    void keywordConditions_data();
    void keywordConditions();
    void keywordRefusals();
    void variantsAndPrices();
    void goodsLookup_data();
    void goodsLookup();
    void openBills();

    // Windows.
    void listPickerTreeAndSearch();
    void listPickerChoices();
    void addReloadsEverything();
    void multiVariant();
    void multiVariantPriceColumns_data();
    void multiVariantPriceColumns();
    void billPicker();
    void feePicker();
    void posChooser_data();
    void posChooser();

private:
    // Valid only between init and cleanup, while m_set exists.
    Tdm &dm() { return m_set->dm(); }
    void exec(const QString &sql, const QVariantList &values = {}) { dm().exec(sql, values); }
    // Returns the new class's MainID and remembers it by name for classId.
    int addClass(const QString &table, const QString &name, int parent);
    void addGoods(const QString &code, const QString &name, const QString &state, int classId);
    void addVariant(const QString &code, const QString &color, const QString &size, const QString &sn, int sh);
    void addBill(const QString &table, const QString &code, const QString &unit, const QDateTime &date, bool audited,
        double money, double off, double paid);
    void addOpening(const QString &code, int type, bool audited, double money, double paid);
    void seed();
    QStringList codesOf(Kind kind, const Condition &c);
    // QHash::value gives 0 for an unknown name, the same id seed uses for goods, partners and
    // employees without a class and that classConditions passes for the root.
    int classId(const QString &name) const { return m_classes.value(name); }

    // Owns the test database for one test function; recreated in init and dropped in cleanup.
    std::unique_ptr<TestAccountSet> m_set;
    // Records the pickers' messages so tests can read lastText and the message kind.
    std::unique_ptr<RecordingDialogs> m_dialogs;
    // Class name to MainID for the current database; ids are only meaningful for the set seeded in
    // the same init.
    QHash<QString, int> m_classes;
};

void TstPickers::init()
{
    // A new set per test keeps each function independent of what earlier ones inserted, updated or
    // dropped.
    m_set = std::make_unique<TestAccountSet>();
    // Checked before the recorder is made and before seed touches the database.
    LT_REQUIRE_BACKEND(m_set->ok());
    m_dialogs = std::make_unique<RecordingDialogs>();
    seed();
}

void TstPickers::cleanup()
{
    // Released in the reverse order of creation, then the id map is cleared because the next init
    // seeds a new database with its own ids.
    m_dialogs.reset();
    m_set.reset();
    m_classes.clear();
}

int TstPickers::addClass(const QString &table, const QString &name, int parent)
{
    // The new id is read back by ClassName, which relies on names being unique within each class
    // table; seed keeps them unique.
    exec(QStringLiteral("INSERT INTO %1 (ParentID, ClassName) VALUES (?, ?)").arg(table), { parent, name });
    const int id
        = dm().scalar(QStringLiteral("SELECT MainID FROM %1 WHERE ClassName = ?").arg(table), { name }).toInt();
    m_classes.insert(name, id);
    return id;
}

void TstPickers::addGoods(const QString &code, const QString &name, const QString &state, int classId)
{
    // Every goods row gets the same unit, brand and prices (50.5 purchase, 80 outgoing, 99.9
    // retail) and an SpSN of code + "-SN"; goodsLookup checks these values on the first row it
    // finds.
    exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpSN, SpName, SpKg, SpPinPai, ClassID, SpDw, SpPrice, "
                        "SpOutPrice, SpPosPrice, SpState, JZ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { code, code + QStringLiteral("-SN"), name, QStringLiteral("标准"), QStringLiteral("雅戈"), classId,
            QStringLiteral("件"), 50.5, 80, 99.9, state, QStringLiteral("春季") });
}

void TstPickers::addVariant(const QString &code, const QString &color, const QString &size, const QString &sn, int sh)
{
    // MyCode is code + colour + size, so A001, 红, L gives "A001红L" as variantsAndPrices expects;
    // every variant gets SpHi 100 and SpLow 5, and only SH varies.
    exec(QStringLiteral("INSERT INTO ZlSpInfo_2 (SpCode, MyCode, SpColor, SpSize, SpSn, SpHi, SpLow, SH) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        { code, code + color + size, color, size, sn, 100, 5, sh });
}

void TstPickers::addBill(const QString &table, const QString &code, const QString &unit, const QDateTime &date,
    bool audited, double money, double off, double paid)
{
    // The handler column differs by table: tables starting with "SX" (SXCH, SXTH) use SXMan, CKJH
    // uses JhMan and anything else, here CKTH, uses ThMan.
    const QString man = table.startsWith(QLatin1String("SX")) ? QStringLiteral("SXMan")
        : table == QLatin1String("CKJH")                      ? QStringLiteral("JhMan")
                                                              : QStringLiteral("ThMan");
    // money, off and paid go to BillMoney, NotGetMoney and GetedMoney; TheUnit is unit + "公司", so
    // P01 gives "P01公司" as openBills expects.
    exec(QStringLiteral("INSERT INTO %1 (BillCode, dDate, %2, UnitCode, TheUnit, BillMoney, NotGetMoney, GetedMoney, "
                        "IsSH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
             .arg(table, man),
        { code, date, QStringLiteral("张三"), unit, unit + QStringLiteral("公司"), money, off, paid, audited });
}

void TstPickers::addOpening(const QString &code, int type, bool audited, double money, double paid)
{
    // Openings all belong to P01, are dated 2024-01-01 with handler 李四 and set no NotGetMoney;
    // openBills expects type 1 under "OUT" and type 2 under "IN".
    exec(QStringLiteral("INSERT INTO ZlInitMoney (BillCode, BillType, dDate, InMan, UnitCode, TheUnit, BillMoney, "
                        "GetedMoney, IsSH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { code, type, QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QStringLiteral("李四"), QStringLiteral("P01"),
            QStringLiteral("甲公司"), money, paid, audited });
}

// Classes are added before the rows that point at them, since addClass returns the ids those rows
// need.
void TstPickers::seed()
{
    // Goods: 男装 > 衬衫, 女装.
    const int men = addClass(QStringLiteral("ZlSpClass"), QStringLiteral("男装"), 0);
    // 衬衫 sits under 男装, so a condition on 男装 also reaches A001 through its subclass.
    const int shirts = addClass(QStringLiteral("ZlSpClass"), QStringLiteral("衬衫"), men);
    const int women = addClass(QStringLiteral("ZlSpClass"), QStringLiteral("女装"), 0);
    addGoods(QStringLiteral("A001"), QStringLiteral("条纹衬衫"), QStringLiteral("启用"), shirts);
    // A002 is the one goods row in state 停用: the class conditions still show it, the keyword
    // searches never do.
    addGoods(QStringLiteral("A002"), QStringLiteral("男式夹克"), QStringLiteral("停用"), men);
    addGoods(QStringLiteral("B001"), QStringLiteral("连衣裙"), QStringLiteral("启用"), women);
    // The apostrophe checks quoting in keyword and lookup searches; class 0 puts the row at the
    // root with no class.
    addGoods(QStringLiteral("C003"), QStringLiteral("O'Neil衬衫"), QStringLiteral("启用"), 0);
    // Codes that a LIKE wildcard would confuse.
    addGoods(QStringLiteral("50%OFF"), QStringLiteral("特价"), QStringLiteral("启用"), 0);
    addGoods(QStringLiteral("50XOFF"), QStringLiteral("特价二"), QStringLiteral("启用"), 0);
    addGoods(QStringLiteral("X_1"), QStringLiteral("下划线"), QStringLiteral("启用"), 0);
    addGoods(QStringLiteral("XA1"), QStringLiteral("无下划线"), QStringLiteral("启用"), 0);
    // The SN is stored with spaces around it; variantsAndPrices and multiVariant expect it back as
    // "690001".
    addVariant(QStringLiteral("A001"), QStringLiteral("红"), QStringLiteral("M"), QStringLiteral(" 690001 "), 1);
    addVariant(QStringLiteral("A001"), QStringLiteral("红"), QStringLiteral("L"), QStringLiteral("690002"), 2);
    addVariant(QStringLiteral("A001"), QStringLiteral("蓝"), QStringLiteral("M"), QStringLiteral("690003"), 3);
    addVariant(QStringLiteral("B001"), QStringLiteral("白"), QStringLiteral("S"), QStringLiteral("790001"), 1);
    // Barcode "5%0" against "5X0" is the same wildcard check for the barcode lookup.
    addVariant(QStringLiteral("50%OFF"), QStringLiteral("黑"), QStringLiteral("F"), QStringLiteral("5%0"), 1);
    addVariant(QStringLiteral("50XOFF"), QStringLiteral("黑"), QStringLiteral("F"), QStringLiteral("5X0"), 1);

    // Partners: 客户 > 批发.
    const int customers = addClass(QStringLiteral("ZlCustomClass"), QStringLiteral("客户"), 0);
    const int wholesale = addClass(QStringLiteral("ZlCustomClass"), QStringLiteral("批发"), customers);
    const auto partner
        = [&](const QString &code, const QString &name, const QString &state, int cls, const QString &phone) {
              exec(QStringLiteral("INSERT INTO ZlCustom (CusCode, CusName, CusMan, CusPhone, CusState, ClassID) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                  { code, name, QStringLiteral("王五"), phone, state, cls });
          };
    // P02 is the out-of-use partner, P03 carries an apostrophe in its name and P04 has no class.
    partner(QStringLiteral("P01"), QStringLiteral("甲公司"), QStringLiteral("启用"), wholesale,
        QStringLiteral("13800001111"));
    partner(QStringLiteral("P02"), QStringLiteral("乙公司"), QStringLiteral("停用"), wholesale,
        QStringLiteral("13800002222"));
    partner(QStringLiteral("P03"), QStringLiteral("丙'商店"), QStringLiteral("启用"), customers,
        QStringLiteral("020-1234"));
    partner(QStringLiteral("P04"), QStringLiteral("丁厂"), QStringLiteral("启用"), 0, QStringLiteral("021-1"));

    // Employees: 门店 > 店员.
    const int shop = addClass(QStringLiteral("ZlEmployeeClass"), QStringLiteral("门店"), 0);
    const int clerks = addClass(QStringLiteral("ZlEmployeeClass"), QStringLiteral("店员"), shop);
    const auto employee = [&](const QString &code, const QString &name, const QString &state, int cls) {
        exec(QStringLiteral(
                 "INSERT INTO ZlEmployee (EmpCode, EmpName, EmpSex, EmpState, ClassID) VALUES (?, ?, ?, ?, ?)"),
            { code, name, QStringLiteral("男"), state, cls });
    };
    // The padded name is expected back trimmed, as "张三", when E01 is chosen in listPickerChoices.
    employee(QStringLiteral("E01"), QStringLiteral(" 张三 "), QStringLiteral("在职"), clerks);
    // E02 has left (离职), so it is missing from every employee list and search.
    employee(QStringLiteral("E02"), QStringLiteral("李四"), QStringLiteral("离职"), clerks);
    employee(QStringLiteral("E03"), QStringLiteral("王五"), QStringLiteral("在职"), shop);
    employee(QStringLiteral("E04"), QStringLiteral("赵六"), QStringLiteral("在职"), 0);

    // Bills of P01 in March 2024, and the ones that must stay out of the picker.
    const QDateTime march(QDate(2024, 3, 10), QTime(9, 0));
    // SX-open: 100 billed, 10 off and 50 paid, so 90 is due and 40 still open.
    addBill(QStringLiteral("SXCH"), QStringLiteral("SX-open"), QStringLiteral("P01"), march, true, 100, 10, 50);
    // The evening of the last day of March, inside a March range only if the end date covers the
    // whole day.
    addBill(QStringLiteral("SXCH"), QStringLiteral("SX-lastday"), QStringLiteral("P01"),
        QDateTime(QDate(2024, 3, 31), QTime(18, 30)), true, 60, 0, 0);
    // One minute before March, outside the March range.
    addBill(QStringLiteral("SXCH"), QStringLiteral("SX-february"), QStringLiteral("P01"),
        QDateTime(QDate(2024, 2, 29), QTime(23, 59)), true, 70, 0, 0);
    // 100.1 - 0.1 - 100 leaves a float remainder rather than exactly zero; the picker is expected
    // to treat this bill as settled.
    addBill(QStringLiteral("SXCH"), QStringLiteral("SX-settled"), QStringLiteral("P01"), march, true, 100.1, 0.1, 100);
    // Unaudited and other-partner bills must never be listed for P01.
    addBill(QStringLiteral("SXCH"), QStringLiteral("SX-unaudited"), QStringLiteral("P01"), march, false, 100, 0, 0);
    addBill(QStringLiteral("SXCH"), QStringLiteral("SX-other"), QStringLiteral("P02"), march, true, 100, 0, 0);
    // A sales return, listed under "OUT" with its amounts negated: -30 billed, -5 paid, -25 open.
    addBill(QStringLiteral("SXTH"), QStringLiteral("ST-return"), QStringLiteral("P01"), march, true, 30, 0, 5);
    // Purchase and purchase-return bills, listed under "IN" only.
    addBill(QStringLiteral("CKJH"), QStringLiteral("JH-open"), QStringLiteral("P01"), march, true, 200, 0, 0);
    addBill(QStringLiteral("CKTH"), QStringLiteral("TH-return"), QStringLiteral("P01"), march, true, 20, 0, 0);
    // YS-open leaves 200 - 50 = 150 open; YS-settled has nothing left and is not listed; YF-open
    // is type 2 and appears under "IN".
    addOpening(QStringLiteral("YS-open"), 1, true, 200, 50);
    addOpening(QStringLiteral("YS-settled"), 1, true, 80, 80);
    addOpening(QStringLiteral("YF-open"), 2, true, 90, 0);
}

QStringList TstPickers::codesOf(Kind kind, const Condition &c)
{
    // The key column to return for each kind; codesOf is only called with these three kinds.
    static const QHash<Kind, QString> key { { Kind::Goods, QStringLiteral("SpCode") },
        { Kind::Partner, QStringLiteral("CusCode") }, { Kind::Employee, QStringLiteral("EmpCode") } };
    // The kind's base select with c as the condition and the other members left empty.
    const ListQuery q { Pickers::baseSelect(kind), {}, c, {} };
    // Selects only the key column and binds the condition's values, so the first column of each
    // row is the code.
    QSqlQuery rows = dm().exec(ListSql::rows(q, { key[kind] }), q.values());
    QStringList out;
    while (rows.next())
        out << rows.value(0).toString();
    return sorted(out);
}

void TstPickers::classConditions_data()
{
    // Each row names the kind, a class by name (empty for the root) and the codes expected under
    // it.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QStringList>("codes");

    // Goods show every state; partners and employees only those in use, at the root too.
    QTest::newRow("goods root") << Kind::Goods << ""
                                << QStringList { "50%OFF", "50XOFF", "A001", "A002", "B001", "C003", "X_1", "XA1" };
    // A parent class takes its subclasses' rows too: A001 comes from 衬衫 and A002 from 男装 itself.
    QTest::newRow("goods parent takes its subclass") << Kind::Goods << "男装" << QStringList { "A001", "A002" };
    QTest::newRow("goods subclass") << Kind::Goods << "衬衫" << QStringList { "A001" };
    // At the root the out-of-use partner P02 is left out, while class-less P04 is kept.
    QTest::newRow("partners root") << Kind::Partner << "" << QStringList { "P01", "P03", "P04" };
    QTest::newRow("partners parent") << Kind::Partner << "客户" << QStringList { "P01", "P03" };
    QTest::newRow("partners subclass") << Kind::Partner << "批发" << QStringList { "P01" };
    QTest::newRow("employees root") << Kind::Employee << "" << QStringList { "E01", "E03", "E04" };
    QTest::newRow("employees parent") << Kind::Employee << "门店" << QStringList { "E01", "E03" };
    QTest::newRow("employees subclass") << Kind::Employee << "店员" << QStringList { "E01" };
}

void TstPickers::classConditions()
{
    QFETCH(Kind, kind);
    QFETCH(QString, node);
    QFETCH(QStringList, codes);
    // An empty node is passed as class id 0, the root.
    QCOMPARE(codesOf(kind, Pickers::classCondition(dm(), kind, node.isEmpty() ? 0 : classId(node))), sorted(codes));
}

void TstPickers::keywordConditions_data()
{
    QTest::addColumn<Kind>("kind");
    // The caption selects the field to search, as shown in the picker's field box.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("codes");

    // The keyword is trimmed before use; " A00 " matches A001 and A002 by code, but only A001 is
    // in use.
    QTest::newRow("goods in use only") << Kind::Goods << "款号款式"
                                       << " A00 " << QStringList { "A001" };
    QTest::newRow("quote") << Kind::Goods << "商品名称"
                           << "O'Neil" << QStringList { "C003" };
    // "50%" must match 50%OFF alone; a wildcard % would also take 50XOFF.
    QTest::newRow("percent is literal") << Kind::Goods << "款号款式"
                                        << "50%" << QStringList { "50%OFF" };
    QTest::newRow("underscore is literal") << Kind::Goods << "款号款式"
                                           << "X_" << QStringList { "X_1" };
    // Every goods row has unit 件, but A002 is out of use, leaving seven codes.
    QTest::newRow("goods unit") << Kind::Goods << "单位"
                                << "件" << QStringList { "50%OFF", "50XOFF", "A001", "B001", "C003", "X_1", "XA1" };
    // Both 甲公司 and 乙公司 contain 公司, but 乙公司 (P02) is out of use.
    QTest::newRow("partner name") << Kind::Partner << "往来单位名称"
                                  << "公司" << QStringList { "P01" };
    QTest::newRow("partner quote") << Kind::Partner << "往来单位名称"
                                   << "丙'" << QStringList { "P03" };
    // Both P01 and P02 have phones starting with 138; again P02 is dropped as out of use.
    QTest::newRow("partner phone") << Kind::Partner << "联系电话"
                                   << "138" << QStringList { "P01" };
    QTest::newRow("employee name") << Kind::Employee << "姓名"
                                   << "张三" << QStringList { "E01" };
    // The name matches E02, who has left, so the result is empty.
    QTest::newRow("employee left") << Kind::Employee << "姓名"
                                   << "李四" << QStringList {};
    // All four employees are 男; E02 is dropped as having left.
    QTest::newRow("employee sex") << Kind::Employee << "性别"
                                  << "男" << QStringList { "E01", "E03", "E04" };
}

void TstPickers::keywordConditions()
{
    QFETCH(Kind, kind);
    QFETCH(QString, caption);
    QFETCH(QString, keyword);
    QFETCH(QStringList, codes);
    const SearchCondition c = Pickers::keywordCondition(dm().dialect(), kind, caption, keyword);
    QVERIFY2(c.ok(), qPrintable(c.error));
    // The keyword must reach the query as a bound value: its trimmed text never appears in the
    // generated SQL.
    QVERIFY(!c.condition.sql.contains(keyword.trimmed()));
    QCOMPARE(codesOf(kind, c.condition), sorted(codes));
}

void TstPickers::keywordRefusals()
{
    const Dialect &d = dm().dialect();
    // An empty caption names no field, so the builder refuses with the field message before
    // looking at the keyword.
    SearchCondition c = Pickers::keywordCondition(d, Kind::Goods, QString(), QStringLiteral("A"));
    QCOMPARE(c.error, QStringLiteral("请选择一个查询字段。"));
    // Only the listed fields: a caption from elsewhere is no field.
    c = Pickers::keywordCondition(d, Kind::Partner, QStringLiteral("款号款式"), QStringLiteral("A"));
    QCOMPARE(c.error, QStringLiteral("请选择一个查询字段。"));
    // A keyword of spaces trims to nothing and is refused with its own message under the warning
    // title.
    c = Pickers::keywordCondition(d, Kind::Employee, QStringLiteral("姓名"), QStringLiteral("   "));
    QCOMPARE(c.error, QStringLiteral("请输入查询关键字。"));
    QCOMPARE(c.errorTitle, QStringLiteral("系统警告"));
}

void TstPickers::variantsAndPrices()
{
    // A001's three variants are expected in SH order 1, 2, 3, which is also the order they were
    // inserted.
    const QList<Pickers::Variant> v = Pickers::variantsOf(dm(), QStringLiteral("A001"));
    QCOMPARE(v.size(), 3);
    // The stored " 690001 " comes back trimmed.
    QCOMPARE(v[0].spSn, QStringLiteral("690001"));
    QCOMPARE(v[0].spColor + v[0].spSize, QStringLiteral("红M"));
    QCOMPARE(v[2].spColor + v[2].spSize, QStringLiteral("蓝M"));
    QCOMPARE(v[1].myCode, QStringLiteral("A001红L"));
    QCOMPARE(v[1].spHi, 100.0);
    QCOMPARE(v[1].spLow, 5.0);
    // A style with no variant rows gives an empty list.
    QVERIFY(Pickers::variantsOf(dm(), QStringLiteral("A002")).isEmpty());

    // Sales and outgoing bill types price at SpOutPrice, purchase and receipt types at SpPrice,
    // and PD and DB have no price field (an empty string).
    QCOMPARE(Pickers::priceFieldFor("SX"), QStringLiteral("SpOutPrice"));
    QCOMPARE(Pickers::priceFieldFor("CK"), QStringLiteral("SpOutPrice"));
    QCOMPARE(Pickers::priceFieldFor("JH"), QStringLiteral("SpPrice"));
    QCOMPARE(Pickers::priceFieldFor("RK"), QStringLiteral("SpPrice"));
    QCOMPARE(Pickers::priceFieldFor("PD"), QString());
    QCOMPARE(Pickers::priceFieldFor("DB"), QString());
}

void TstPickers::goodsLookup_data()
{
    QTest::addColumn<Pickers::GoodsLookup>("mode");
    QTest::addColumn<QString>("text");
    // Each expected row is "code/colour/size"; a style with no variants has empty colour and size,
    // as in "A002//".
    QTest::addColumn<QStringList>("rows"); // code/colour/size

    using L = Pickers::GoodsLookup;
    // A barcode fragment matches every SN containing it, one row per variant, here all three of
    // A001 in SH order.
    QTest::newRow("barcode part") << L::Barcode << "6900" << QStringList { "A001/红/M", "A001/红/L", "A001/蓝/M" };
    QTest::newRow("barcode exact") << L::Barcode << "790001" << QStringList { "B001/白/S" };
    QTest::newRow("barcode percent literal") << L::Barcode << "5%" << QStringList { "50%OFF/黑/F" };
    // Barcode mode searches SNs only, so a style code matches nothing.
    QTest::newRow("barcode ignores codes") << L::Barcode << "A001" << QStringList {};
    // Pos mode finds A002 by code even though it is out of use, and returns one row without colour
    // or size because it has no variants.
    QTest::newRow("pos by code, no variants") << L::Pos << "A002" << QStringList { "A002//" };
    // By name the match expands into one row per variant: B001 has only 白/S.
    QTest::newRow("pos by name") << L::Pos << "连衣" << QStringList { "B001/白/S" };
    QTest::newRow("pos quote") << L::Pos << "O'Neil" << QStringList { "C003//" };
    QTest::newRow("pos underscore literal") << L::Pos << "X_" << QStringList { "X_1//" };
}

void TstPickers::goodsLookup()
{
    QFETCH(Pickers::GoodsLookup, mode);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QStringList got;
    const QList<Pickers::GoodsRow> found = Pickers::findGoods(dm(), text, mode);
    for (const Pickers::GoodsRow &r : found)
        got << r.spCode + '/' + r.spColor + '/' + r.spSize;
    QCOMPARE(got, rows);
    // All goods share units, brand and prices, so checking the first row found is enough.
    if (!found.isEmpty()) {
        const Pickers::GoodsRow &r = found.first();
        QCOMPARE(r.spDw, QStringLiteral("件"));
        QCOMPARE(r.spPrice, Money::fromString("50.5"));
        QCOMPARE(r.spOutPrice, Money(80));
        QCOMPARE(r.spPosPrice, Money::fromString("99.9"));
        QCOMPARE(r.spPinPai, QStringLiteral("雅戈"));
    }
}

void TstPickers::openBills()
{
    // Collected into a QMap keyed by bill code so keys() comes out sorted and rows can be fetched
    // by code.
    const auto listed = [&](const QString &type, const std::optional<std::pair<QDate, QDate>> &days = std::nullopt) {
        QMap<QString, Pickers::OpenBill> out;
        for (const Pickers::OpenBill &b : Pickers::openBills(dm(), type, QStringLiteral("P01"), days))
            out.insert(b.billCode, b);
        return out;
    };

    // Audited and not settled only; a float remainder (100.1 - 0.1 vs 100) counts as settled.
    const auto out = listed(QStringLiteral("OUT"));
    QCOMPARE(out.keys(), (QStringList { "ST-return", "SX-february", "SX-lastday", "SX-open", "YS-open" }));
    const Pickers::OpenBill &sx = out["SX-open"];
    QCOMPARE(sx.billMoney, Money(100));
    QCOMPARE(sx.notGetMoney, Money(10));
    // due = billMoney - notGetMoney = 100 - 10 = 90, and open = due - geted = 90 - 50 = 40.
    QCOMPARE(sx.due, Money(90));
    QCOMPARE(sx.geted, Money(50));
    QCOMPARE(sx.open, Money(40));
    QCOMPARE(sx.man, QStringLiteral("张三"));
    QCOMPARE(sx.theUnit, QStringLiteral("P01公司"));
    QCOMPARE(sx.dDate, QDate(2024, 3, 10));
    const Pickers::OpenBill &st = out["ST-return"];
    // Returns are negated throughout: due -30, geted -5, open -30 - (-5) = -25.
    QCOMPARE(st.billMoney, Money(-30));
    QCOMPARE(st.due, Money(-30));
    QCOMPARE(st.geted, Money(-5));
    QCOMPARE(st.open, Money(-25));
    const Pickers::OpenBill &ys = out["YS-open"];
    // Openings have no NotGetMoney, so due is the whole 200 and open 200 - 50 = 150.
    QCOMPARE(ys.due, Money(200));
    QCOMPARE(ys.notGetMoney, Money(0));
    QCOMPARE(ys.open, Money(150));
    QCOMPARE(ys.man, QStringLiteral("李四"));

    // "IN" lists the purchase, purchase return and type 2 opening; the return is again negative,
    // -20.
    QCOMPARE(listed(QStringLiteral("IN")).keys(), (QStringList { "JH-open", "TH-return", "YF-open" }));
    QCOMPARE(listed(QStringLiteral("IN"))["TH-return"].open, Money(-20));

    // Whole days: the evening of the last day is in, the evening before the first is out.
    const auto march = listed(QStringLiteral("OUT"), std::make_pair(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    QCOMPARE(march.keys(), (QStringList { "ST-return", "SX-lastday", "SX-open" }));

    // The partner is a bound value, never part of the text.
    QVERIFY(Pickers::openBills(dm(), QStringLiteral("OUT"), QStringLiteral("P01' OR '1'='1")).isEmpty());
    // An unknown bill type lists nothing rather than failing.
    QVERIFY(Pickers::openBills(dm(), QStringLiteral("XX"), QStringLiteral("P01")).isEmpty());

    const Pickers::OpenBillQuery q
        = Pickers::openBillsQuery(dm().dialect(), QStringLiteral("OUT"), QStringLiteral("P01"));
    // Every column name the picker expects appears as an " AS " alias in the generated SQL.
    for (const QString &alias : Pickers::openBillColumns())
        QVERIFY2(q.sql.contains(QStringLiteral(" AS ") + alias), qPrintable(alias));

    // Empty amounts count as 0: nothing settled yet, so the whole bill is open.
    dm().exec("UPDATE SXCH SET GetedMoney = NULL, NotGetMoney = NULL WHERE BillCode = 'SX-open'");
    dm().exec("UPDATE ZlInitMoney SET GetedMoney = NULL WHERE BillCode = 'YS-open'");
    const auto unsettled = listed(QStringLiteral("OUT"));
    QCOMPARE(unsettled.keys(), out.keys());
    QCOMPARE(unsettled["SX-open"].geted, Money(0));
    QCOMPARE(unsettled["SX-open"].notGetMoney, Money(0));
    QCOMPARE(unsettled["SX-open"].due, Money(100));
    QCOMPARE(unsettled["SX-open"].open, Money(100));
    QCOMPARE(unsettled["YS-open"].open, Money(200));
}

void TstPickers::listPickerTreeAndSearch()
{
    TfrmSelectSp goods(dm());
    goods.show();
    // With no class chosen all eight goods are shown, A002 included; only the count is checked
    // here.
    QCOMPARE(sorted(column(goods.grid(), "SpCode")).size(), 8);
    // Choosing 男装 in the tree reloads the grid with that class and its subclass.
    QVERIFY(ClassTreeView::select(goods.trvClass, classId("男装")));
    QCOMPARE(sorted(column(goods.grid(), "SpCode")), (QStringList { "A001", "A002" }));

    // Search messages: no field, then no keyword (the list stays as it was).
    goods.edtKey->setText(QStringLiteral("A"));
    // Find with a keyword but no field chosen raises the field message as a warning.
    goods.btnFind->click();
    goods.cbbField->hidePopup();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("请选择一个查询字段。"));
    QCOMPARE(m_dialogs->messages.last().kind, UserDialogs::Kind::Warning);
    QVERIFY(goods.cbbField->chooseCaption(QStringLiteral("款号款式")));
    // A keyword of spaces raises the keyword message and leaves the 男装 rows unchanged.
    goods.edtKey->setText(QStringLiteral("  "));
    goods.btnFind->click();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("请输入查询关键字。"));
    QCOMPARE(sorted(column(goods.grid(), "SpCode")), (QStringList { "A001", "A002" }));

    // Enter in the keyword box searches the whole table, in-use goods only.
    m_dialogs->clear();
    // A search replaces the class filter: "0" over the whole table finds every in-use code
    // containing 0, which leaves out A002 (out of use) and X_1 and XA1 (no 0).
    goods.edtKey->setText(QStringLiteral("0"));
    pressEnter(goods.edtKey);
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(sorted(column(goods.grid(), "SpCode")), (QStringList { "50%OFF", "50XOFF", "A001", "B001", "C003" }));
    // After the search the keyword is left selected in the box, ready to be typed over.
    QCOMPARE(goods.edtKey->selectedText(), QStringLiteral("0"));

    // A title click sorts by that column, the next one the other way.
    const int codeColumn = goods.grid()->listModel()->columnOf("SpCode");
    // The first title click sorts by code ascending, the second descending, which puts C003 first.
    goods.grid()->titleClick(codeColumn);
    goods.grid()->titleClick(codeColumn);
    QCOMPARE(column(goods.grid(), "SpCode").first(), QStringLiteral("C003"));

    TfrmSelectCustom partners(dm());
    partners.show();
    // Partners open with the in-use ones only, so P02 is missing.
    QCOMPARE(sorted(column(partners.grid(), "CusCode")), (QStringList { "P01", "P03", "P04" }));
    QVERIFY(ClassTreeView::select(partners.trvClass, classId("批发")));
    QCOMPARE(column(partners.grid(), "CusCode"), QStringList { "P01" });

    TfrmSelectEmp employees(dm());
    employees.show();
    QVERIFY(ClassTreeView::select(employees.trvClass, classId("门店")));
    QCOMPARE(sorted(column(employees.grid(), "EmpCode")), (QStringList { "E01", "E03" }));
    QVERIFY(employees.cbbField->chooseCaption(QStringLiteral("姓名")));
    employees.edtKey->setText(QStringLiteral("李"));
    employees.btnFind->click();
    // 李 only matches 李四, who has left, so the grid ends empty.
    QVERIFY(employees.grid()->isEmpty());
}

void TstPickers::listPickerChoices()
{
    {
        TfrmSelectCustom w(dm());
        w.show();
        selectRow(w.grid(), "CusCode", "P03");
        w.btnSelect->click();
        // The partner choice comes back as code, ")" and name, with the dialog accepted.
        QCOMPARE(w.GetCusCode(), QStringLiteral("P03)丙'商店"));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Going back afterwards forgets the choice.
        w.show();
        w.btnOut->click();
        QCOMPARE(w.GetCusCode(), QString());
    }
    {
        TfrmSelectEmp w(dm());
        w.show();
        selectRow(w.grid(), "EmpCode", "E01");
        // Enter in the grid chooses; the employee picker returns the trimmed name rather than the
        // code.
        pressEnter(w.grid()->view());
        QCOMPARE(w.GetEmpCode(), QStringLiteral("张三"));
        // The back button only closes: the earlier choice stays.
        w.show();
        w.btnOut->click();
        QCOMPARE(w.GetEmpCode(), QStringLiteral("张三"));
    }
    {
        TfrmSelectSp w(dm());
        w.show();
        selectRow(w.grid(), "SpCode", "B001");
        // The grid's double-click signal is emitted directly with the current row to choose B001.
        emit w.grid()->rowDoubleClicked(w.grid()->currentRow());
        QCOMPARE(w.GetSpCode(), QStringLiteral("B001"));
    }

    // An empty list has nothing to choose.
    struct Empty
    {
        std::function<TfrmSelectBase *()> make;
        QString keywordCaption;
        QString message;
    };
    const QList<Empty> empties {
        { [&] { return new TfrmSelectSp(dm()); }, QStringLiteral("商品名称"), QStringLiteral("没有商品信息。") },
        { [&] { return new TfrmSelectCustom(dm()); }, QStringLiteral("往来单位名称"),
            QStringLiteral("没有往来单位信息。") },
        { [&] { return new TfrmSelectEmp(dm()); }, QStringLiteral("姓名"), QStringLiteral("没有经手人信息。") },
    };
    for (const Empty &e : empties) {
        // Held through the shared base, whose field box, keyword box and buttons every case
        // drives; the unique_ptr deletes each window before the next.
        std::unique_ptr<TfrmSelectBase> w(e.make());
        w->show();
        QVERIFY(w->cbbField->chooseCaption(e.keywordCaption));
        w->edtKey->setText(QStringLiteral("不存在"));
        // Searching for text no row has empties the list; choosing then only raises the message
        // and the window stays visible.
        w->btnFind->click();
        w->btnSelect->click();
        QCOMPARE(m_dialogs->lastText(), e.message);
        QVERIFY(w->isVisible());
    }
}

void TstPickers::addReloadsEverything()
{
    // After "增加" the list shows the whole table, out-of-use partners too.
    TfrmSelectCustom w(dm());
    w.show();
    QVERIFY(ClassTreeView::select(w.trvClass, classId("批发")));
    // Armed before the click, because "增加" opens an editor modally and the click would not return
    // otherwise.
    closeNextModal();
    w.btnAdd->click();
    // Even with 批发 chosen in the tree, the list comes back as the whole table, P02 included.
    QCOMPARE(sorted(column(w.grid(), "CusCode")), (QStringList { "P01", "P02", "P03", "P04" }));
}

void TstPickers::multiVariant()
{
    TfrmMutilInput w(dm());
    // BillType is set before showing, since it decides the price column and the price chosen.
    w.BillType = QStringLiteral("SX");
    w.show();
    QAbstractItemModel *variants = w.variantModel();
    // Column 0 holds the tick and column 8 the quantity; an empty qty only ticks the row.
    const auto tick = [&](int row, const QString &qty = {}) {
        QVERIFY(variants->setData(variants->index(row, 0), Qt::Checked, Qt::CheckStateRole));
        if (!qty.isEmpty())
            QVERIFY(variants->setData(variants->index(row, 8), qty, Qt::EditRole));
    };
    // Counts the rows whose tick is checked.
    const auto ticks = [&] {
        int n = 0;
        for (int r = 0; r < variants->rowCount(); ++r)
            n += variants->data(variants->index(r, 0), Qt::CheckStateRole).toInt() == Qt::Checked;
        return n;
    };

    // Only the tick and the quantity can be changed.
    selectRow(w.grid(), "SpCode", "A001");
    // Choosing a style in the upper grid loads its three variants into the lower table.
    QCOMPARE(w.variantsStyle(), QStringLiteral("A001"));
    QCOMPARE(variants->rowCount(), 3);
    QVERIFY(variants->flags(variants->index(0, 0)) & Qt::ItemIsUserCheckable);
    QVERIFY(variants->flags(variants->index(0, 8)) & Qt::ItemIsEditable);
    for (int c = 1; c < 8; ++c)
        QVERIFY(!(variants->flags(variants->index(0, c)) & Qt::ItemIsEditable));
    // A variant's quantity starts at 1.
    QCOMPARE(variants->data(variants->index(0, 8), Qt::DisplayRole).toString(), QStringLiteral("1"));
    // A non-numeric quantity is refused by the model itself.
    QVERIFY(!variants->setData(variants->index(0, 8), QStringLiteral("abc"), Qt::EditRole));
    // Typed in the grid, a malformed quantity is refused with the message and the cell keeps its value.
    QTableView *lower = nullptr;
    // The lower table is found as the view over the variant model.
    for (QTableView *v : w.findChildren<QTableView *>())
        if (v->model() == variants)
            lower = v;
    QVERIFY(lower);
    QStyleOptionViewItem option;
    // Building the editor by hand and committing it through the delegate follows the path typing
    // in the cell takes; "1.2.3" is refused with the message and the cell keeps 1.
    std::unique_ptr<QWidget> typed(lower->itemDelegateForIndex(variants->index(0, 8))
                                       ->createEditor(lower->viewport(), option, variants->index(0, 8)));
    qobject_cast<QLineEdit *>(typed.get())->setText(QStringLiteral("1.2.3"));
    lower->itemDelegateForIndex(variants->index(0, 8))->setModelData(typed.get(), variants, variants->index(0, 8));
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("录入数量必须是数字，“1.2.3”不是有效的数字，请重新输入。"));
    QCOMPARE(variants->data(variants->index(0, 8), Qt::DisplayRole).toString(), QStringLiteral("1"));

    tick(0, "3");
    screenshot(&w, "picker-multivariant");

    // Ticks belong to one style: choosing another style drops them.
    tick(0);
    tick(2, QStringLiteral("5"));
    QCOMPARE(ticks(), 2);
    // Moving to B001 clears the ticks, and going back to A001 finds them gone and the quantity of
    // row 2 reset to 1.
    selectRow(w.grid(), "SpCode", "B001");
    QCOMPARE(variants->rowCount(), 1);
    QCOMPARE(ticks(), 0);
    selectRow(w.grid(), "SpCode", "A001");
    QCOMPARE(ticks(), 0);
    QCOMPARE(variants->data(variants->index(2, 8), Qt::DisplayRole).toString(), QStringLiteral("1"));

    // Nothing ticked, or a style without variants: refused.
    w.btnSelect->click();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("请在下面的表格中勾选商品并输入数量后再选入。"));
    selectRow(w.grid(), "SpCode", "A002");
    // A002 has no variants, so there is nothing to tick and the same refusal follows; the window
    // stays open with no choice.
    QCOMPARE(variants->rowCount(), 0);
    w.btnSelect->click();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("请在下面的表格中勾选商品并输入数量后再选入。"));
    QVERIFY(w.isVisible());
    QCOMPARE(w.GetSpCode(), QString());

    // A reload (class, search) reloads the variants too.
    selectRow(w.grid(), "SpCode", "A001");
    tick(1);
    // Choosing a class reloads the goods; A001 is still in 衬衫 and stays the shown style, but its
    // variants are reloaded and the tick on row 1 is gone.
    QVERIFY(ClassTreeView::select(w.trvClass, classId("衬衫")));
    QCOMPARE(w.variantsStyle(), QStringLiteral("A001"));
    QCOMPARE(ticks(), 0);

    // A fractional quantity such as 2.5 is accepted.
    tick(0, QStringLiteral("2.5"));
    tick(2, QStringLiteral("3"));
    w.btnSelect->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.GetSpCode(), QStringLiteral("A001"));
    QCOMPARE(w.chosenGoods().spName, QStringLiteral("条纹衬衫"));
    QCOMPARE(w.chosenGoods().spOutPrice, Money(80));
    // The chosen goods carries no SN; SNs come with each chosen variant.
    QCOMPARE(w.chosenGoods().spSn, QString());
    // Chosen variants come back in row order with their colours, trimmed SNs and quantities.
    const QList<Pickers::ChosenVariant> &chosen = w.chosenVariants();
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen[0].spColor + chosen[0].spSize, QStringLiteral("红M"));
    QCOMPARE(chosen[0].spSn, QStringLiteral("690001"));
    QCOMPARE(chosen[0].spQty, Money::fromString("2.5"));
    QCOMPARE(chosen[1].spColor + chosen[1].spSize, QStringLiteral("蓝M"));
    QCOMPARE(chosen[1].spQty, Money(3));

    // "返回" forgets the choice.
    w.show();
    w.btnOut->click();
    QCOMPARE(w.GetSpCode(), QString());

    // An empty goods list.
    TfrmMutilInput empty(dm());
    empty.show();
    QVERIFY(empty.cbbField->chooseCaption(QStringLiteral("商品名称")));
    empty.edtKey->setText(QStringLiteral("不存在"));
    empty.btnFind->click();
    QCOMPARE(empty.variantModel()->rowCount(), 0);
    empty.btnSelect->click();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("没有商品信息。"));
}

void TstPickers::multiVariantPriceColumns_data()
{
    QTest::addColumn<QString>("billType");
    QTest::addColumn<QString>("shown");
    QTest::newRow("SX") << "SX"
                        << "SpOutPrice";
    QTest::newRow("CK") << "CK"
                        << "SpOutPrice";
    QTest::newRow("JH") << "JH"
                        << "SpPrice";
    QTest::newRow("RK") << "RK"
                        << "SpPrice";
    QTest::newRow("PD") << "PD"
                        << "";
    QTest::newRow("DB") << "DB"
                        << "";
}

void TstPickers::multiVariantPriceColumns()
{
    QFETCH(QString, billType);
    QFETCH(QString, shown);
    TfrmMutilInput w(dm());
    w.BillType = billType;
    w.show();
    // Exactly one price column is visible for SX, CK, JH and RK (the one priceFieldFor gives), and
    // none for PD and DB.
    for (const QString &price :
        { QStringLiteral("SpPrice"), QStringLiteral("SpOutPrice"), QStringLiteral("SpPosPrice") })
        QCOMPARE(columnShown(w.grid(), price), price == shown);
}

void TstPickers::billPicker()
{
    TfrmSelectBill w(dm());
    // The date range starts on day 1 of a month and ends on that month's last day, and stays
    // disabled until 过滤 is ticked.
    QCOMPARE(w.dDate1->date().day(), 1);
    QCOMPARE(w.dDate2->date(), w.dDate1->date().addMonths(1).addDays(-1));
    QVERIFY(!w.dDate1->isEnabled());
    w.FType = QStringLiteral("OUT");
    w.FCode = QStringLiteral("P01");
    w.show();
    // Without the date filter P01 has five open "OUT" bills, the same set openBills found.
    QCOMPARE(w.DBGrid->model()->rowCount(), 5);
    // Column 9 holds the open amount.
    QCOMPARE(w.DBGrid->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("未结金额"));

    // The date filter: only while "过滤" is ticked.
    w.btnCheck->setChecked(true);
    QVERIFY(w.dDate1->isEnabled() && w.dDate2->isEnabled());
    w.dDate1->setDate(QDate(2024, 3, 1));
    w.dDate2->setDate(QDate(2024, 3, 31));
    w.btnSearch->click();
    // With the filter on, March leaves three bills: SX-open, SX-lastday and ST-return.
    QCOMPARE(w.DBGrid->model()->rowCount(), 3);

    // Title click on 未结金额: the return (negative) first, then the other way.
    QHeaderView *h = w.DBGrid->horizontalHeader();
    // The header signal is emitted directly: ascending on the open amount puts the return's -25
    // first, descending puts SX-lastday's 60 ahead of SX-open's 40.
    emit h->sectionClicked(9);
    QCOMPARE(w.DBGrid->model()->index(0, 0).data().toString(), QStringLiteral("ST-return"));
    emit h->sectionClicked(9);
    QCOMPARE(w.DBGrid->model()->index(0, 0).data().toString(), QStringLiteral("SX-lastday"));
    // Amounts are shown with two decimals.
    QCOMPARE(w.DBGrid->model()->index(0, 9).data().toString(), QStringLiteral("60.00"));

    // Several rows selected come back with their amounts, returns negative.
    QItemSelectionModel *sel = w.DBGrid->selectionModel();
    const auto rowOf = [&](const QString &code) {
        for (int r = 0; r < w.DBGrid->model()->rowCount(); ++r) {
            if (w.DBGrid->model()->index(r, 0).data().toString() == code)
                return r;
        }
        return -1;
    };
    // Whole rows are added to the selection; under the descending sort SX-open sits above
    // ST-return, the order selectedBills is expected to give.
    sel->select(w.DBGrid->model()->index(rowOf("SX-open"), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(
        w.DBGrid->model()->index(rowOf("ST-return"), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.btnSelect->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.selectedBills().size(), 2);
    QCOMPARE(w.selectedBills()[0].billCode, QStringLiteral("SX-open"));
    QCOMPARE(w.selectedBills()[0].open, Money(40));
    QCOMPARE(w.selectedBills()[1].billCode, QStringLiteral("ST-return"));
    QCOMPARE(w.selectedBills()[1].open, Money(-25));

    // A partner without open bills.
    TfrmSelectBill none(dm());
    none.FType = QStringLiteral("OUT");
    none.FCode = QStringLiteral("P04");
    none.show();
    none.btnSelect->click();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("当前没有业务单据信息。"));
    QCOMPARE(m_dialogs->messages.last().kind, UserDialogs::Kind::Info);
    QVERIFY(none.isVisible());

    // Column order and widths come back the next time the picker opens.
    QHeaderView *nh = none.DBGrid->horizontalHeader();
    // Column 10 is widened to 210 and moved to the front; after reject, a new picker for P01 shows
    // the same order and width.
    nh->resizeSection(10, 210);
    nh->moveSection(nh->visualIndex(10), 0);
    none.reject();
    TfrmSelectBill again(dm());
    again.FType = QStringLiteral("OUT");
    again.FCode = QStringLiteral("P01");
    again.show();
    QCOMPARE(again.DBGrid->horizontalHeader()->logicalIndex(0), 10);
    QCOMPARE(again.DBGrid->columnWidth(10), 210);
}

void TstPickers::feePicker()
{
    {
        // The seed adds no fee items, so choosing from the empty list asks for items to be added
        // first.
        TfrmSelectFee w(dm());
        w.show();
        w.btnSelect->click();
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("当前没有费用项目，请在基础资料中新增。"));
        QVERIFY(w.isVisible());
    }
    // One fee name padded with spaces and one of spaces alone.
    exec(QStringLiteral("INSERT INTO ZlFeeClass (FeeName) VALUES (?)"), { QStringLiteral(" 房租 ") });
    exec(QStringLiteral("INSERT INTO ZlFeeClass (FeeName) VALUES (?)"), { QStringLiteral("  ") });
    TfrmSelectFee w(dm());
    w.show();
    const auto rowOf = [&](const QString &name) {
        for (int r = 0; r < w.DBGrid->model()->rowCount(); ++r) {
            if (w.DBGrid->model()->index(r, 0).data().toString() == name)
                return r;
        }
        return -1;
    };
    QCOMPARE(w.DBGrid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("费用项目名称"));
    // Choosing the blank name is refused as invalid and no fee name is kept.
    w.DBGrid->setCurrentIndex(w.DBGrid->model()->index(rowOf("  "), 0));
    w.btnSelect->click();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("费用项目名称非法。"));
    QCOMPARE(w.GetFeeName(), QString());
    w.DBGrid->setCurrentIndex(w.DBGrid->model()->index(rowOf(" 房租 "), 0));
    // Enter on the padded name accepts and returns it trimmed.
    pressEnter(w.DBGrid);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.GetFeeName(), QStringLiteral("房租"));

    // With the fee table dropped, loading fails: the message starts with its own line, then a
    // newline and the error text, as an error message; init gives the next test a new database.
    Sql::run(dm().db(), QStringLiteral("DROP TABLE ZlFeeClass"));
    TfrmSelectFee broken(dm());
    broken.show();
    QVERIFY(m_dialogs->lastText().startsWith(QStringLiteral("获取费用项目失败。\n")));
    QCOMPARE(m_dialogs->messages.last().kind, UserDialogs::Kind::Error);
}

void TstPickers::posChooser_data()
{
    // iPrice 1, 2 and 3 pick purchase, outgoing and retail price.
    QTest::addColumn<int>("iPrice");
    QTest::addColumn<QString>("shown");
    QTest::newRow("purchase") << 1 << "SpPrice";
    QTest::newRow("outgoing") << 2 << "SpOutPrice";
    QTest::newRow("retail") << 3 << "SpPosPrice";
}

void TstPickers::posChooser()
{
    QFETCH(int, iPrice);
    QFETCH(QString, shown);
    // The name matches 条纹衬衫, with three variants, and O'Neil衬衫, with none, so four rows.
    const QString text = QStringLiteral("衬衫"); // A001's three variants and C003 by name
    // The lookup query is built first and handed to the window, which only shows its rows.
    TfrmPosSelectSp w(dm(), Pickers::goodsLookup(dm().dialect(), text, Pickers::GoodsLookup::Pos));
    w.iPrice = iPrice;
    w.show();
    QCOMPARE(w.DBGridEh1->rowCount(), 4);
    for (const QString &price :
        { QStringLiteral("SpPrice"), QStringLiteral("SpOutPrice"), QStringLiteral("SpPosPrice") })
        QCOMPARE(columnShown(w.DBGridEh1, price), price == shown);

    // Nothing counts as chosen until a row is accepted.
    QVERIFY(!w.IsSelect());
    // The row with SN 690002 is A001 in 红/L.
    for (int r = 0; r < w.DBGridEh1->rowCount(); ++r) {
        if (w.DBGridEh1->value(r, "SpSn").toString() == QLatin1String("690002"))
            w.DBGridEh1->setCurrentRow(r);
    }
    pressEnter(w.DBGridEh1->view());
    QVERIFY(w.IsSelect());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.chosenGoods().spCode, QStringLiteral("A001"));
    QCOMPARE(w.chosenGoods().spColor + w.chosenGoods().spSize, QStringLiteral("红L"));
    QCOMPARE(w.chosenGoods().spPosPrice, Money::fromString("99.9"));
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstPickers)
#include "tst_pickers.moc"
