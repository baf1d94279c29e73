/*
 * Runs the SheetImport flow for partners, employees and goods, as each test here drives it.
 * propose and remember build and store a column mapping, and firstMissing checks the window's
 * required picks. check turns a SheetTable into a Plan of records and problems without writing,
 * and write stores the plan's records. The local Sheet builder makes tables whose rows are
 * numbered from 2, the numbers that problems report. Every test runs once per backend row. init
 * builds a fresh account set holding partner class 7, employee class 4, goods class 2, two colours
 * and two sizes, and cleanup drops it.
 */
#include "goods.h"
#include "inifile.h"
#include "lterror.h"
#include "partners.h"
#include "pinyincodes.h"
#include "sheetimport.h"
#include "sql.h"
#include "testdb.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace SheetImport;

namespace {

// A worksheet as the reader hands it over: headings, then rows numbered from 2.
class Sheet
{
public:
    // Only the headings are set here; rows come later through row().
    explicit Sheet(const QStringList &headings) { m_t.columns = headings; }
    Sheet &row(QVariantList cells)
    {
        // Pads a short row with null cells, or cuts a long one, so each row has one cell per
        // heading. With seven headings, a three-cell row gains four null cells, and
        // failedWriteStoresNothing relies on the cut.
        cells.resize(m_t.columns.size());
        m_t.rows << cells;
        // Row numbers start at 2 because the heading line counts as row 1. The first row() call
        // gives 1 + 1 = 2 and the eighth gives 9, the numbers the expected problem lists use.
        m_t.rowNumbers << int(m_t.rows.size()) + 1;
        // Returning the builder lets the tests chain row() calls straight after the constructor.
        return *this;
    }
    // The implicit conversion lets a Sheet go wherever check, propose or byLabels expect a
    // SheetTable.
    operator const SheetTable &() const { return m_t; }

private:
    SheetTable m_t;
};

// A null QVariant stands for a blank cell, unlike a cell holding " ", which some tests use to show
// whitespace-only text.
const QVariant empty;

// Every heading mapped by its label, as propose() does for a sheet laid out like the template.
Mapping byLabels(Target t, const SheetTable &sheet)
{
    // An empty remembered mapping leaves the headings' labels as the only thing that decides.
    return propose(t, sheet.columns, {});
}

// Sex and barcode rule default to empty and None, so partner and goods tests pass only the class
// id and state.
Choices choices(
    int classId, const QString &state, const QString &sex = {}, Goods::BarcodeRule rule = Goods::BarcodeRule::None)
{
    Choices c;
    c.classId = classId;
    c.state = state;
    c.sex = sex;
    c.rule = rule;
    return c;
}

// "行:字段:问题" of each problem, in the plan's order.
QStringList problemsOf(const Plan &plan)
{
    QStringList out;
    for (const Problem &p : plan.problems)
        out << QStringLiteral("%1:%2:%3").arg(p.sheetRow).arg(p.field, p.message);
    return out;
}

// Collects the given column of each record in plan order; a record lacking the column adds an
// empty string through value().
QStringList codesOf(const Plan &plan, const QString &column)
{
    QStringList out;
    for (const Record &r : plan.records)
        out << r.values.value(column).toString();
    return out;
}

} // namespace

// Bringing partners, employees and goods in from a worksheet: the mapping, the check
// of every row, and the write of the good rows, on both backends.
class TstSheetImport : public QObject
{
    Q_OBJECT
private slots:
    // Each test function then runs once for every backend row, and init decides per row whether it
    // needs a database.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void firstMissingInWindowOrder_data();
    void firstMissingInWindowOrder();
    void proposeAndRemember();

    void partnersLandInTheirColumns();
    void discountCells_data();
    void discountCells();
    void employeesLandInTheirColumns();
    void employeeDates_data();
    void employeeDates();
    void partnerProblemsListedAtOnce();
    void emptyFirstColumnSkipsPersonsNotGoods();
    void goodsVariantsFromRows();
    void missingColourAddedOnRequest();
    void goodsProblemsListedAtOnce();
    void failedWriteStoresNothing_data();
    void failedWriteStoresNothing();
    void automaticCodesAfterOddCodes();

private:
    // Valid only after init has made m_set; the two database-free tests must not call it.
    Tdm &dm() { return m_set->dm(); }
    int count(const QString &sql, const QVariantList &values = {}) { return dm().scalar(sql, values).toInt(); }
    QVariant value(const QString &sql, const QVariantList &values) { return dm().scalar(sql, values); }
    bool needsDatabase() const;

    // Rebuilt in init and reset in cleanup, so no test sees rows written by another.
    std::unique_ptr<TestAccountSet> m_set;
    // Set to the MainIDs that init inserts; the tests mostly pass the same literals 7, 4 and 2
    // directly.
    int m_wholesale = 0, m_shop = 0, m_menswear = 0;
    // A fixed time handed to write, so the stored InputDate, LastModDate and default dates can be
    // compared exactly.
    const QDateTime m_now { QDate(2025, 5, 6), QTime(10, 11, 12) };
};

// Decides by the current function's name, so renaming either database-free test means editing this
// list, or init will build an account set for it.
bool TstSheetImport::needsDatabase() const
{
    const QByteArray f(QTest::currentTestFunction());
    return f != "firstMissingInWindowOrder" && f != "proposeAndRemember";
}

void TstSheetImport::init()
{
    // Tests without a database run only on the SQLite row and are skipped on the others, so they
    // count once rather than once per backend.
    if (!needsDatabase()) {
        if (TestDb::currentBackend() != DbKind::Sqlite)
            QSKIP("no database needed");
        return;
    }
    m_set = std::make_unique<TestAccountSet>();
    // The account set must be usable before any fixture row is inserted.
    LT_REQUIRE_BACKEND(m_set->ok());
    // Fixed MainIDs let the tests name the classes as 7, 4 and 2; classItems later renders this
    // one as "7)批发客户".
    dm().exec("INSERT INTO ZlCustomClass (MainID, ParentID, ClassName) VALUES (7, 0, '批发客户')");
    dm().exec("INSERT INTO ZlEmployeeClass (MainID, ParentID, ClassName) VALUES (4, 0, '门店')");
    dm().exec("INSERT INTO ZlSpClass (MainID, ParentID, ClassName) VALUES (2, 0, '男装')");
    m_wholesale = 7;
    m_shop = 4;
    m_menswear = 2;
    // Codes 001 and 002 get SortNo 1 and 2 through toInt. missingColourAddedOnRequest expects the
    // next colour code to be 003, at the same three-digit width.
    const QList<QPair<QString, QString>> colors { { "001", "红色" }, { "002", "黄色" } };
    for (const auto &[code, name] : colors)
        dm().exec("INSERT INTO ZlSpColor (ColorCode, SpColor, SortNo) VALUES (?, ?, ?)", { code, name, code.toInt() });
    // Size codes differ from size names, so goods rows can name a size either way, as "M" and "M码"
    // both do in goodsVariantsFromRows.
    const QList<QPair<QString, QString>> sizes { { "S", "S码" }, { "M", "M码" } };
    for (const auto &[code, name] : sizes)
        dm().exec("INSERT INTO ZlSize (SizeCode, SizeName) VALUES (?, ?)", { code, name });
}

void TstSheetImport::cleanup()
{
    // Destroying the set after each test also ends the connection that dm() returned.
    m_set.reset();
}

// --- without a database ------------------------------------------------------------

void TstSheetImport::firstMissingInWindowOrder_data()
{
    // The control column is empty when nothing is missing, and message is then empty too.
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("mapped");
    QTest::addColumn<int>("classId");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("message");

    // Targets travel through the data table as int and are cast back with Target(target) in the
    // test.
    const int p = int(Target::Partners), g = int(Target::Goods), e = int(Target::Employees);
    const QStringList cus { "CusCode", "CusName" }, sp { "SpCode", "SpName" }, emp { "EmpCode", "EmpName" };
    // Each row leaves out at least one item, and the one reported shows the order. Partners check
    // code, name, class, state; goods the same; employees check name, then sex, class and state.
    QTest::newRow("partner: nothing") << p << QStringList() << 0 << ""
                                      << ""
                                      << "cbbCode"
                                      << "请选择单位编码对应的EXCEL列。";
    // Mapping CusMan does not stand in for CusName; only the missing name is reported.
    QTest::newRow("partner: name before class") << p << QStringList { "CusCode", "CusMan" } << 7 << "启用"
                                                << ""
                                                << "cbbName"
                                                << "请选择单位名称对应的EXCEL列。";
    QTest::newRow("partner: class before state") << p << cus << 0 << ""
                                                 << ""
                                                 << "cbbClass"
                                                 << "请选择往来单位类别，如果没有单位类别请在基础资料中新增。";
    QTest::newRow("partner: state") << p << cus << 7 << ""
                                    << ""
                                    << "cbbState"
                                    << "请选择往来单位的使用状态。";
    // A state taken from the employee list still counts as missing for partners, so the state must
    // come from this target's own list.
    QTest::newRow("partner: state of another target") << p << cus << 7 << "在职"
                                                      << ""
                                                      << "cbbState"
                                                      << "请选择往来单位的使用状态。";
    QTest::newRow("partner: complete") << p << cus << 7 << "停用"
                                       << ""
                                       << ""
                                       << "";
    QTest::newRow("goods: code") << g << QStringList { "SpName" } << 2 << "启用"
                                 << ""
                                 << "cbbSpCode"
                                 << "请选择商品编码对应的EXCEL列。";
    QTest::newRow("goods: name") << g << QStringList { "SpCode", "SpColor" } << 2 << "启用"
                                 << ""
                                 << "cbbSpName"
                                 << "请选择商品名称对应的EXCEL列。";
    QTest::newRow("goods: class") << g << sp << 0 << "启用"
                                  << ""
                                  << "cbbSpClass"
                                  << "请选择商品类别，如果没有商品类别请在商品资料中新增。";
    QTest::newRow("goods: state") << g << sp << 2 << ""
                                  << ""
                                  << "cbbSpState"
                                  << "请选择商品的使用状态。";
    QTest::newRow("goods: complete") << g << sp << 2 << "启用"
                                     << ""
                                     << ""
                                     << "";
    QTest::newRow("employee: name") << e << QStringList { "EmpCode" } << 4 << "在职"
                                    << "男性"
                                    << "cbbName"
                                    << "请选择姓名对应的EXCEL列。";
    QTest::newRow("employee: sex before class") << e << emp << 0 << ""
                                                << ""
                                                << "cbbSex"
                                                << "请选择性别对应的EXCEL列。";
    QTest::newRow("employee: class before state") << e << emp << 0 << ""
                                                  << "未知"
                                                  << "cbbClass"
                                                  << "请选择职员类别，如果没有职员类别请在类别资料中新增。";
    QTest::newRow("employee: state") << e << emp << 4 << "启用"
                                     << "女性"
                                     << "cbbState"
                                     << "请选择职员的在职状态。";
    QTest::newRow("employee: complete") << e << emp << 4 << "离职"
                                        << "女性"
                                        << ""
                                        << "";
}

void TstSheetImport::firstMissingInWindowOrder()
{
    QFETCH(int, target);
    QFETCH(QStringList, mapped);
    QFETCH(int, classId);
    QFETCH(QString, state);
    QFETCH(QString, sex);
    Mapping m;
    for (const QString &column : mapped)
        m.insert(column, QStringLiteral("列") + column);
    const Missing missing = firstMissing(Target(target), m, choices(classId, state, sex));
    QTEST(missing.control, "control");
    QTEST(missing.message, "message");
    // none() must agree with an empty control name in every row.
    QCOMPARE(missing.none(), missing.control.isEmpty());
}

void TstSheetImport::proposeAndRemember()
{
    // The lower-case "cusman" still ends up mapped to CusMan, and "电话" and "备注" are handled by the
    // remembered entries below.
    const QStringList headings { "单位编码", "客户名称", "cusman", "电话", "备注" };
    // A remembered heading wins over the label; one the sheet lacks is dropped.
    const Mapping last { { "CusName", "客户名称" }, { "CusPhone", "旧电话" }, { "CusNote", "客户名称" } };
    // CusName keeps its remembered heading. CusPhone's remembered "旧电话" is missing from the sheet,
    // so it is dropped and not filled from "电话". CusNote keeps the heading it shares with CusName,
    // so two fields may map to one heading.
    const Mapping m = propose(Target::Partners, headings, last);
    const Mapping expected { { "CusCode", "单位编码" }, { "CusName", "客户名称" }, { "CusMan", "cusman" },
        { "CusNote", "客户名称" } };
    QCOMPARE(m, expected);

    // The temporary directory and the ini file inside it are removed when dir leaves scope at the
    // end of the test.
    QTemporaryDir dir;
    const QString path = dir.filePath("SysSet.ini");
    {
        // Scoped so this IniFile is gone before the file is read back from path through a new
        // object.
        IniFile ini(path);
        remember(ini, Target::Partners, m);
        remember(ini, Target::Goods, { { "SpCode", "款号" } });
        QVERIFY(ini.save());
    }
    IniFile ini(path);
    // Entries are stored under section ExcelImport as "Target.Field" keys holding the heading.
    QCOMPARE(ini.readString("ExcelImport", "Partners.CusCode"), QStringLiteral("单位编码"));
    QCOMPARE(remembered(ini, Target::Partners), m);
    QCOMPARE(remembered(ini, Target::Goods), (Mapping { { "SpCode", "款号" } }));
    // A target never remembered reads back as an empty mapping.
    QVERIFY(remembered(ini, Target::Employees).isEmpty());

    // A later import forgets the columns it left unmapped and keeps other targets.
    remember(ini, Target::Partners, { { "CusCode", "编号" } });
    // Saved and reopened from disk so the check below sees what was written, not what is held in
    // memory.
    QVERIFY(ini.save());
    IniFile again(path);
    QCOMPARE(remembered(again, Target::Partners), (Mapping { { "CusCode", "编号" } }));
    QCOMPARE(remembered(again, Target::Goods), (Mapping { { "SpCode", "款号" } }));
    // The headings the sheet has decide: the remembered one is gone, so the label is taken.
    QCOMPARE(propose(Target::Partners, headings, remembered(again, Target::Partners)).value("CusCode"),
        QStringLiteral("单位编码"));
}

// --- partners and employees ----------------------------------------------------------

void TstSheetImport::partnersLandInTheirColumns()
{
    // classItems formats entries as "id)name", and classIdOf reads the id back from such an entry.
    QCOMPARE(classItems(dm(), Target::Partners), QStringList { "7)批发客户" });
    QCOMPARE(classIdOf("7)批发客户"), 7);

    // The first row mixes a numeric code with padded text cells; the second fills only code and
    // name.
    const Sheet sheet = Sheet({ "单位编码", "单位名称", "联系人", "参考折扣", "联系电话", "开户行", "备注" })
                            .row({ 1001.0, " 华联商厦 ", " 李四 ", 0.85, " 010-1234 ", " 工行 ", " 老客户 " })
                            .row({ "K00002", "百货", empty, empty, empty, empty, empty });
    // check only plans; the count of zero stored customers below shows nothing is written yet.
    const Plan plan = check(dm(), Target::Partners, sheet, byLabels(Target::Partners, sheet), choices(7, "启用"));
    QVERIFY2(plan.clean(), qPrintable(problemsOf(plan).join('\n')));
    QCOMPARE(plan.rows, 2);
    // The numeric cell 1001.0 becomes the code "1001", with no decimal part.
    QCOMPARE(codesOf(plan, "CusCode"), (QStringList { "1001", "K00002" }));
    QCOMPARE(count("SELECT COUNT(*) FROM ZlCustom"), 0);
    // write returns the number of records stored, here one per sheet row.
    QCOMPARE(write(dm(), plan, "张三", m_now), 2);

    QSqlQuery q = dm().exec("SELECT CusName, CusMan, CusPrice, CusPhone, CusBank, CusNote, CusEmail, CusAddr, YsMoney, "
                            "YfMoney, ClassID, CusState, OperMan, InputDate, LastModDate, IMCode "
                            "FROM ZlCustom WHERE CusCode = ?",
        { "1001" });
    QVERIFY(q.next());
    // Name, bank and note are trimmed, while contact person and phone keep their spaces.
    QCOMPARE(q.value(0).toString(), QStringLiteral("华联商厦"));
    QCOMPARE(q.value(1).toString(), QStringLiteral(" 李四 "));
    QCOMPARE(Money::fromVariant(q.value(2)), Money::fromString("0.85"));
    QCOMPARE(q.value(3).toString(), QStringLiteral(" 010-1234 "));
    QCOMPARE(q.value(4).toString(), QStringLiteral("工行"));
    QCOMPARE(q.value(5).toString(), QStringLiteral("老客户"));
    // Unmapped text columns get an empty string rather than NULL, and the money columns YsMoney
    // and YfMoney are not NULL either.
    QCOMPARE(q.value(6).toString(), QString(""));
    QVERIFY(!q.value(6).isNull());
    QCOMPARE(q.value(7).toString(), QString(""));
    QCOMPARE(Money::fromVariant(q.value(8)), Money());
    QVERIFY(!q.value(8).isNull() && !q.value(9).isNull());
    QCOMPARE(q.value(10).toInt(), 7);
    QCOMPARE(q.value(11).toString(), QStringLiteral("启用"));
    QCOMPARE(q.value(12).toString(), QStringLiteral("张三"));
    // Both InputDate and LastModDate take the time passed to write, and IMCode comes from
    // PinyinCodes for the trimmed name.
    QCOMPARE(Sql::toDateTime(q.value(13)), m_now);
    QCOMPARE(Sql::toDateTime(q.value(14)), m_now);
    QCOMPARE(q.value(15).toString(), PinyinCodes::of("华联商厦"));
    QVERIFY(!q.value(15).toString().isEmpty());
    // A discount column with a blank cell leaves the column to the table.
    QVERIFY(value("SELECT CusPrice FROM ZlCustom WHERE CusCode = ?", { "K00002" }).isNull());

    // A sheet without a discount column gives the full price.
    const Sheet bare = Sheet({ "单位编码", "单位名称" }).row({ "K00003", "超市" });
    // A partner plan accepts the other state as well, and this sheet maps no discount column.
    const Plan plain = check(dm(), Target::Partners, bare, byLabels(Target::Partners, bare), choices(7, "停用"));
    QVERIFY(plain.clean());
    write(dm(), plain, "张三", m_now);
    // With no discount column the stored CusPrice is 1, while a blank cell in a mapped column left
    // it NULL above.
    QCOMPARE(Money::fromVariant(value("SELECT CusPrice FROM ZlCustom WHERE CusCode = ?", { "K00003" })), Money(1));
}

void TstSheetImport::discountCells_data()
{
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<QString>("stored"); // empty: a problem
    // Accepted forms: a number, padded text, thousands separators and full-width digits. A unit
    // suffix, letters, a comma out of thousands position, a boolean and a date are each refused.
    QTest::newRow("number") << QVariant(0.85) << "0.85";
    QTest::newRow("text") << QVariant(" 0.9 ") << "0.9";
    QTest::newRow("thousands") << QVariant("1,234.5") << "1234.5";
    QTest::newRow("full-width") << QVariant("０．９５") << "0.95";
    QTest::newRow("with unit") << QVariant("12元") << "";
    QTest::newRow("letters") << QVariant("abc") << "";
    QTest::newRow("misplaced comma") << QVariant("1,2") << "";
    // A boolean cell is refused although QVariant could convert it to a number.
    QTest::newRow("yes/no") << QVariant(true) << "";
    QTest::newRow("date") << QVariant(QDate(2024, 3, 1)) << "";
}

void TstSheetImport::discountCells()
{
    QFETCH(QVariant, cell);
    QFETCH(QString, stored);
    const Sheet sheet = Sheet({ "单位编码", "单位名称", "参考折扣" }).row({ "K1", "甲", cell });
    const Plan plan = check(dm(), Target::Partners, sheet, byLabels(Target::Partners, sheet), choices(7, "启用"));
    // A refused cell gives exactly one problem at row 2, drops the only record and counts one bad
    // row.
    if (stored.isEmpty()) {
        QCOMPARE(plan.problems.size(), 1);
        const Problem &p = plan.problems.first();
        QCOMPARE(p.sheetRow, 2);
        QCOMPARE(p.field, QStringLiteral("参考折扣"));
        // The message quotes the problem's own value, so the test does not fix how the cell is
        // rendered as text.
        QCOMPARE(p.message, QStringLiteral("“参考折扣”不是数字：%1").arg(p.value));
        QVERIFY(plan.records.isEmpty());
        QCOMPARE(plan.badRows, 1);
    } else {
        QVERIFY2(plan.clean(), qPrintable(problemsOf(plan).join('\n')));
        write(dm(), plan, "张三", m_now);
        QCOMPARE(Money::fromVariant(value("SELECT CusPrice FROM ZlCustom WHERE CusCode = ?", { "K1" })),
            Money::fromString(stored));
    }
}

void TstSheetImport::employeesLandInTheirColumns()
{
    // A numeric code 7.0 and a real date cell in the first row; the second row fills only code and
    // name.
    const Sheet sheet = Sheet({ "工号", "姓名", "联系电话", "联系地址", "入职日期", "备注" })
                            .row({ 7.0, " 王五 ", " 138 ", " 北京 ", QDate(2024, 3, 1), " 店长 " })
                            .row({ "E00002", "赵六", empty, empty, empty, empty });
    const Plan plan
        = check(dm(), Target::Employees, sheet, byLabels(Target::Employees, sheet), choices(4, "在职", "女性"));
    QVERIFY2(plan.clean(), qPrintable(problemsOf(plan).join('\n')));
    QCOMPARE(write(dm(), plan, "张三", m_now), 2);

    QSqlQuery q = dm().exec("SELECT EmpName, EmpPhone, EmpAddr, EmpNote, EmpInDate, EmpSex, EmpState, ClassID, "
                            "OperMan, InputDate, IMCode, IfDefault FROM ZlEmployee WHERE EmpCode = ?",
        { "7" });
    QVERIFY(q.next());
    // Only the name is trimmed for employees; phone, address and note keep their spaces.
    QCOMPARE(q.value(0).toString(), QStringLiteral("王五"));
    QCOMPARE(q.value(1).toString(), QStringLiteral(" 138 "));
    QCOMPARE(q.value(2).toString(), QStringLiteral(" 北京 "));
    QCOMPARE(q.value(3).toString(), QStringLiteral(" 店长 "));
    // A date cell is stored at midnight of that day.
    QCOMPARE(Sql::toDateTime(q.value(4)), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    QCOMPARE(q.value(5).toString(), QStringLiteral("女性"));
    QCOMPARE(q.value(6).toString(), QStringLiteral("在职"));
    QCOMPARE(q.value(7).toInt(), 4);
    QCOMPARE(q.value(8).toString(), QStringLiteral("张三"));
    QCOMPARE(Sql::toDateTime(q.value(9)), m_now);
    QCOMPARE(q.value(10).toString(), PinyinCodes::of("王五"));
    // IfDefault is left NULL by the import.
    QVERIFY(q.value(11).isNull());
    // A blank date cell, like a sheet without the column, takes the import's time.
    QCOMPARE(Sql::toDateTime(value("SELECT EmpInDate FROM ZlEmployee WHERE EmpCode = ?", { "E00002" })), m_now);

    const Sheet bare = Sheet({ "工号", "姓名" }).row({ "E00003", "钱七" });
    const Plan plain
        = check(dm(), Target::Employees, bare, byLabels(Target::Employees, bare), choices(4, "离职", "未知"));
    write(dm(), plain, "张三", m_now);
    QSqlQuery b
        = dm().exec("SELECT EmpInDate, EmpPhone, EmpAddr, EmpNote FROM ZlEmployee WHERE EmpCode = ?", { "E00003" });
    QVERIFY(b.next());
    QCOMPARE(Sql::toDateTime(b.value(0)), m_now);
    // Columns 1 to 3 are absent from the sheet and are stored as empty strings, not NULL.
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(!b.value(i).isNull());
        QCOMPARE(b.value(i).toString(), QString());
    }
}

void TstSheetImport::employeeDates_data()
{
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<QDate>("stored"); // invalid: a problem
    const QDate d(2024, 3, 1);
    // Date and date-time cells, dashes, slashes without zero padding, padded Chinese form and text
    // with a time all give the same day.
    QTest::newRow("date cell") << QVariant(d) << d;
    QTest::newRow("date-time cell") << QVariant(QDateTime(d, QTime(9, 30))) << d;
    QTest::newRow("dashes") << QVariant("2024-03-01") << d;
    QTest::newRow("slashes") << QVariant("2024/3/1") << d;
    QTest::newRow("chinese") << QVariant(" 2024年3月1日 ") << d;
    QTest::newRow("with time") << QVariant("2024-03-01 08:00:00") << d;
    // An impossible day, mixed separators, words and a plain number are refused; a numeric cell is
    // not read as a date serial.
    QTest::newRow("no such day") << QVariant("2024-02-30") << QDate();
    QTest::newRow("mixed separators") << QVariant("2024-3/1") << QDate();
    QTest::newRow("words") << QVariant("去年春天") << QDate();
    QTest::newRow("serial number") << QVariant(45352.0) << QDate();
}

void TstSheetImport::employeeDates()
{
    QFETCH(QVariant, cell);
    QFETCH(QDate, stored);
    const Sheet sheet = Sheet({ "工号", "姓名", "入职日期" }).row({ "E1", "甲", cell });
    const Plan plan
        = check(dm(), Target::Employees, sheet, byLabels(Target::Employees, sheet), choices(4, "在职", "男性"));
    if (!stored.isValid()) {
        // Exactly one problem at row 2, with the message quoting the plan's recorded value.
        QCOMPARE(problemsOf(plan),
            QStringList { QStringLiteral("2:入职日期:“入职日期”不是日期：%1").arg(plan.problems.value(0).value) });
        QVERIFY(plan.records.isEmpty());
        return;
    }
    QVERIFY2(plan.clean(), qPrintable(problemsOf(plan).join('\n')));
    write(dm(), plan, "张三", m_now);
    // Only the date part is compared, since a date-time cell's time is not part of the
    // expectation.
    QCOMPARE(Sql::toDateTime(value("SELECT EmpInDate FROM ZlEmployee WHERE EmpCode = ?", { "E1" })).date(), stored);
}

void TstSheetImport::partnerProblemsListedAtOnce()
{
    // A stored customer with code K00001, so the padded " K00001 " in row 4 clashes with it after
    // trimming.
    Partners::insert(dm(), Partners::customer(), { { "CusName", "旧客户" } }, false, "K00001");
    // 51 characters, one more than the 50-character limit that row 6 trips.
    const QString longCode = QString(51, QLatin1Char('X'));
    const Sheet sheet = Sheet({ "单位编码", "单位名称", "参考折扣" })
                            .row({ "K1", "甲", 0.9 }) // row 2
                            .row({ "K1", "乙", empty }) // row 3: twice in the sheet
                            .row({ " K00001 ", "丙", empty }) // row 4: stored
                            .row({ "K5", "丁", "12元" }) // row 5
                            .row({ longCode, "戊", empty }) // row 6
                            .row({ "K7", " ", empty }) // row 7
                            .row({ "K8", "己", "abc" }) // row 8
                            .row({ "K9", "庚", empty }); // row 9
    Mapping m = byLabels(Target::Partners, sheet);
    // Maps CusMan to a heading the sheet lacks; this gives a row-0 problem, yet the rows are still
    // checked one by one.
    m.insert("CusMan", "联系人");
    const Plan plan = check(dm(), Target::Partners, sheet, m, choices(7, "启用"));
    // Row 3 cites row 2, the first use of K1, which stays good. Row 4's code is trimmed before the
    // lookup, and a single space counts as an empty name. That leaves rows 2 and 9 good out of 8,
    // so badRows is 6.
    const QStringList expected {
        "0:联系人:EXCEL文件中没有“联系人”列，请重新选择对应的EXCEL列。",
        "3:单位编码:单位编码“K1”在表中重复（第2行）",
        "4:单位编码:单位编码“K00001”已存在",
        "5:参考折扣:“参考折扣”不是数字：12元",
        "6:单位编码:内容超过50个字",
        "7:单位名称:EXCEL文件中的单位名称字段为空，不能导入。请填好EXCEL列。",
        "8:参考折扣:“参考折扣”不是数字：abc",
    };
    QCOMPARE(problemsOf(plan), expected);
    // The problem keeps the whole cell content, not a shortened form.
    QCOMPARE(plan.problems.at(4).value, longCode);
    QCOMPARE(plan.rows, 8);
    QCOMPARE(plan.badRows, 6);
    QCOMPARE(codesOf(plan, "CusCode"), (QStringList { "K1", "K9" }));
    // Only the customer inserted at the start is stored; check wrote nothing.
    QCOMPARE(count("SELECT COUNT(*) FROM ZlCustom"), 1);

    // problemTable turns problems into a four-column sheet in plan order. A row-0 problem gets an
    // empty row-number cell, and row numbers become text.
    const SheetTable table = problemTable(plan);
    QCOMPARE(table.columns, (QStringList { "行号", "字段", "内容", "问题" }));
    QCOMPARE(table.rows.size(), expected.size());
    QCOMPARE(table.rows.first().first().toString(), QString());
    QCOMPARE(table.rows.at(1), (QVariantList { "3", "单位编码", "K1", "单位编码“K1”在表中重复（第2行）" }));

    // A plan with problems still writes its good records, K1 and K9. K1 takes row 2's name, since
    // the duplicate row 3 was refused.
    QCOMPARE(write(dm(), plan, "张三", m_now), 2);
    QCOMPARE(count("SELECT COUNT(*) FROM ZlCustom WHERE CusCode IN ('K1', 'K9')"), 2);
    QCOMPARE(value("SELECT CusName FROM ZlCustom WHERE CusCode = 'K1'", {}).toString(), QStringLiteral("甲"));

    // A class deleted meanwhile: the sheet as a whole is refused, no record is made.
    const Sheet another = Sheet({ "单位编码", "单位名称" }).row({ "K20", "辛" });
    // Class 99 does not exist, so the plan gets one row-0 problem and no records, though the row
    // itself is fine.
    const Plan orphan
        = check(dm(), Target::Partners, another, byLabels(Target::Partners, another), choices(99, "启用"));
    QCOMPARE(problemsOf(orphan), QStringList { "0:所属类别:所选的类别已不存在，请重新选择。" });
    QVERIFY(orphan.records.isEmpty());
}

void TstSheetImport::emptyFirstColumnSkipsPersonsNotGoods()
{
    // The first sheet column decides, whatever it is mapped to.
    const Sheet partners = Sheet({ "联系人", "单位编码", "单位名称" })
                               .row({ "甲", "K1", "一" })
                               .row({ empty, "K2", "二" })
                               .row({ " ", empty, empty })
                               .row({ "乙", "K4", "四" });
    const Plan p = check(dm(), Target::Partners, partners, byLabels(Target::Partners, partners), choices(7, "启用"));
    QVERIFY(p.clean());
    QCOMPARE(p.rows, 2);
    QCOMPARE(codesOf(p, "CusCode"), (QStringList { "K1", "K4" }));

    // The same skip holds for employees: the second row, with a blank code, is not counted.
    const Sheet employees = Sheet({ "工号", "姓名" }).row({ "E1", "一" }).row({ empty, "二" });
    const Plan e
        = check(dm(), Target::Employees, employees, byLabels(Target::Employees, employees), choices(4, "在职", "男性"));
    QVERIFY(e.clean());
    QCOMPARE(e.rows, 1);

    // Goods rows are never skipped this way. The blank row 3 is counted, reported once per empty
    // required field and counted as bad.
    const Sheet goods
        = Sheet({ "商品编码", "商品名称" }).row({ "A1", "衬衫" }).row({ empty, empty }).row({ "A3", "裤子" });
    const Plan g = check(dm(), Target::Goods, goods, byLabels(Target::Goods, goods), choices(2, "启用"));
    QCOMPARE(g.rows, 3);
    QCOMPARE(problemsOf(g),
        (QStringList { "3:商品编码:EXCEL文件中的商品编码字段为空，不能导入。请填好EXCEL列。",
            "3:商品名称:EXCEL文件中的商品名称字段为空，不能导入。请填好EXCEL列。" }));
    QCOMPARE(g.badRows, 1);
    QCOMPARE(codesOf(g, "SpCode"), (QStringList { "A1", "A3" }));
}

// --- goods -------------------------------------------------------------------------

void TstSheetImport::goodsVariantsFromRows()
{
    // Rows 2 to 5 share code A001 and become one style with four variants. Row 3 names its size by
    // code "M", row 4 its colour by code "002", and only row 4 brings its own barcode. Row 6 is a
    // plain style with a numeric code.
    const Sheet sheet
        = Sheet({ "商品编码", "商品条码", "商品名称", "商品颜色", "商品尺码", "计量单位", "商品品牌", "预设进价",
                    "预设售价", "备注", "商品规格" })
              .row({ "A001", empty, "衬衫", "红色", "S码", " 件 ", " 七匹狼 ", 50.0, "99.5", " 新款 ", " 薄 " })
              .row({ "A001", empty, "衬衫二", "红色", "M", empty, empty, empty, empty, empty, empty })
              .row({ "A001", "6900000000012", "衬衫", "002", "S码", empty, empty, empty, empty, empty, empty })
              .row({ "A001", empty, "衬衫", "黄色", "M码", empty, empty, empty, empty, empty, empty })
              .row({ 2002.0, " B2SN ", "裤子", empty, empty, "条", empty, empty, empty, empty, empty });
    // StyleColorSize builds a variant barcode as style code + colour code + size code, so A001
    // with 001 and S gives A001001S.
    const Plan plan = check(dm(), Target::Goods, sheet, byLabels(Target::Goods, sheet),
        choices(2, "启用", {}, Goods::BarcodeRule::StyleColorSize));
    QVERIFY2(plan.clean(), qPrintable(problemsOf(plan).join('\n')));
    QCOMPARE(codesOf(plan, "SpCode"), (QStringList { "A001", "2002" }));
    QCOMPARE(plan.records.first().variants.size(), 4);
    // Two styles are stored: A001 with its variants and 2002 without.
    QCOMPARE(write(dm(), plan, "张三", m_now), 2);

    QSqlQuery s = dm().exec("SELECT SpName, SpSN, SpDw, SpPinPai, SpNote, SpKg, SpPrice, SpOutPrice, ClassID, SpState, "
                            "SpSnKj, IMCode, OperMan, InputDate FROM ZlSpInfo WHERE SpCode = ?",
        { "A001" });
    QVERIFY(s.next());
    QCOMPARE(s.value(0).toString(), QStringLiteral("衬衫"));
    // A style with variants gets an empty, non-NULL barcode, while later rows' differing names,
    // such as "衬衫二", leave the first row's name.
    QCOMPARE(s.value(1).toString(), QString());
    QVERIFY(!s.value(1).isNull());
    // Unit, brand and spec keep their spaces, while the note is trimmed.
    QCOMPARE(s.value(2).toString(), QStringLiteral(" 件 "));
    QCOMPARE(s.value(3).toString(), QStringLiteral(" 七匹狼 "));
    QCOMPARE(s.value(4).toString(), QStringLiteral("新款"));
    QCOMPARE(s.value(5).toString(), QStringLiteral(" 薄 "));
    // A numeric cell and a text cell are both read as prices.
    QCOMPARE(Money::fromVariant(s.value(6)), Money(50));
    QCOMPARE(Money::fromVariant(s.value(7)), Money::fromString("99.5"));
    QCOMPARE(s.value(8).toInt(), 2);
    QCOMPARE(s.value(9).toString(), QStringLiteral("启用"));
    // SpSnKj holds the text naming the chosen barcode rule.
    QCOMPARE(s.value(10).toString(), QStringLiteral("款号款式+颜色+尺码"));
    QCOMPARE(s.value(11).toString(), PinyinCodes::of("衬衫"));
    QCOMPARE(s.value(12).toString(), QStringLiteral("张三"));
    QCOMPARE(Sql::toDateTime(s.value(13)), m_now);

    QStringList variants;
    // SH numbers the variants 1 to 4 in sheet order; MyCode is colour code + size code, such as
    // 001S.
    QSqlQuery v = dm().exec("SELECT SH, SpColor, SpSize, MyCode, SpSn, ColorCode, SizeCode FROM ZlSpInfo_2 "
                            "WHERE SpCode = ? ORDER BY SH",
        { "A001" });
    while (v.next()) {
        QStringList cells;
        for (int i = 0; i < 7; ++i)
            cells << v.value(i).toString();
        variants << cells.join('|');
    }
    // Barcodes by the rule, or the sheet's own; a colour named by its code.
    QCOMPARE(variants,
        (QStringList { "1|红色|S码|001S|A001001S|001|S", "2|红色|M码|001M|A001001M|001|M",
            "3|黄色|S码|002S|6900000000012|002|S", "4|黄色|M码|002M|A001002M|002|M" }));

    // A style without colour and size keeps its barcode on the style.
    QCOMPARE(value("SELECT SpSN FROM ZlSpInfo WHERE SpCode = ?", { "2002" }).toString(), QStringLiteral(" B2SN "));
    // A style whose price cells are blank reads back as Money().
    QCOMPARE(Money::fromVariant(value("SELECT SpPrice FROM ZlSpInfo WHERE SpCode = ?", { "2002" })), Money());
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = ?", { "2002" }), 0);

    // Stored barcodes and codes now stand in the way of the same sheet.
    const Plan again = check(dm(), Target::Goods, sheet, byLabels(Target::Goods, sheet),
        choices(2, "启用", {}, Goods::BarcodeRule::StyleColorSize));
    // Rerunning the same sheet fails every one of its five rows, since the codes and barcodes are
    // now stored.
    QCOMPARE(again.badRows, 5);
    QVERIFY(again.records.isEmpty());
    QVERIFY(problemsOf(again).contains("2:商品编码:商品编码“A001”已存在"));
}

void TstSheetImport::missingColourAddedOnRequest()
{
    // A size with numeric code 07 joins the fixture's S and M, so the next size code becomes 08 at
    // the same two-digit width.
    dm().exec("INSERT INTO ZlSize (SizeCode, SizeName) VALUES ('07', 'XL码')");
    const Sheet sheet = Sheet({ "商品编码", "商品名称", "商品颜色", "商品尺码" })
                            .row({ "C003", "外套", "紫色", "S码" })
                            .row({ "C003", "外套", "紫色", "3XL码" })
                            .row({ "C003", "外套", "红色", "3XL码" })
                            .row({ "D004", "风衣", "红色", "S码" });
    const Mapping m = byLabels(Target::Goods, sheet);
    const Choices c = choices(2, "启用", {}, Goods::BarcodeRule::StyleSizeColor);

    // Without the request, each missing colour and size is listed once, and every row using one is
    // refused. All C003 rows fail, dropping that style, while D004 survives.
    const Plan offered = check(dm(), Target::Goods, sheet, m, c);
    QCOMPARE(offered.missingColors, QStringList { "紫色" });
    QCOMPARE(offered.missingSizes, QStringList { "3XL码" });
    QCOMPARE(problemsOf(offered),
        (QStringList { "2:商品颜色:颜色“紫色”在颜色资料中不存在", "3:商品颜色:颜色“紫色”在颜色资料中不存在",
            "3:商品尺码:尺码“3XL码”在尺码资料中不存在", "4:商品尺码:尺码“3XL码”在尺码资料中不存在" }));
    QCOMPARE(codesOf(offered, "SpCode"), QStringList { "D004" });

    // The last argument asks for missing entries to be added. The plan is then clean and still
    // lists what will be added, but nothing is added before write.
    const Plan plan = check(dm(), Target::Goods, sheet, m, c, true);
    QVERIFY2(plan.clean(), qPrintable(problemsOf(plan).join('\n')));
    QCOMPARE(plan.missingColors, QStringList { "紫色" });
    QCOMPARE(plan.missingSizes, QStringList { "3XL码" });
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpColor"), 2);
    QCOMPARE(write(dm(), plan, "张三", m_now), 2);

    // The next number at the width of the catalogue's numeric codes; placed after the ordered entries.
    QSqlQuery color = dm().exec("SELECT ColorCode, SortNo FROM ZlSpColor WHERE SpColor = ?", { "紫色" });
    QVERIFY(color.next());
    // 003 follows 001 and 002, and a NULL SortNo puts the new colour after the ordered entries.
    QCOMPARE(color.value(0).toString(), QStringLiteral("003"));
    QVERIFY(color.value(1).isNull());
    QCOMPARE(value("SELECT SizeCode FROM ZlSize WHERE SizeName = ?", { "3XL码" }).toString(), QStringLiteral("08"));
    // StyleSizeColor orders the barcode as style + size code + colour code: C003 + 08 + 003 gives
    // C00308003.
    QCOMPARE(value("SELECT SpSn FROM ZlSpInfo_2 WHERE SpCode = ? AND SpColor = ? AND SpSize = ?",
                 { "C003", "紫色", "3XL码" })
                 .toString(),
        QStringLiteral("C00308003"));
    // C003 keeps all three of its variants once the missing entries exist.
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = ?", { "C003" }), 3);
}

void TstSheetImport::goodsProblemsListedAtOnce()
{
    // A stored style with one variant barcode, 690001, so row 9 shows that sheet barcodes are
    // checked against stored variant barcodes.
    Goods::Style stored;
    stored.code = "OLD";
    stored.name = "旧款";
    Goods::VariantRow old;
    old.color = "红色";
    old.colorCode = "001";
    old.size = "S码";
    old.sizeCode = "S";
    old.myCode = "001S";
    old.barcode = "690001";
    Goods::insert(dm(), stored, { old }, m_now);

    const Sheet sheet = Sheet({ "商品编码", "商品条码", "商品名称", "商品颜色", "商品尺码", "预设进价" })
                            .row({ "A1", empty, "甲", "红色", "S码", empty }) // row 2
                            .row({ "A1", empty, "甲", "红色", "S码", empty }) // row 3: same variant
                            .row({ "A1", empty, "甲", empty, empty, empty }) // row 4: style row among variants
                            .row({ "A1", empty, "甲", "黄色", empty, empty }) // row 5: colour without size
                            .row({ "B2", "X1", "乙", empty, empty, "abc" }) // row 6
                            .row({ "B3", "X1", "丙", empty, empty, empty }) // row 7
                            .row({ "B3", "X3", "丙", empty, empty, empty }) // row 8: style twice
                            .row({ "B4", "690001", "丁", empty, empty, empty }) // row 9: barcode stored
                            .row({ "OLD", empty, "旧", empty, empty, empty }) // row 10: code stored
                            .row({ "A1", "X1", "甲", "黄色", "M码", "12元" }); // row 11
    const Plan plan = check(dm(), Target::Goods, sheet, byLabels(Target::Goods, sheet), choices(2, "启用"));
    // Row 7's X1 does not clash with row 6, since row 6 was refused. Rows 2 and 7 stay good,
    // giving records A1 with one variant and B3, and 8 bad rows out of 10.
    const QStringList expected {
        "3:商品编码:商品编码“A1”颜色“红色”尺码“S码”在表中重复（第2行）",
        "4:商品编码:商品编码“A1”的各行须都填颜色尺码或都不填（第2行）",
        "5:商品尺码:该行有颜色而尺码为空，请填好尺码。",
        "6:预设进价:“预设进价”不是数字：abc",
        "8:商品编码:商品编码“B3”在表中重复（第7行）",
        "9:商品条码:商品条码“690001”已存在",
        "10:商品编码:商品编码“OLD”已存在",
        "11:预设进价:“预设进价”不是数字：12元",
    };
    QCOMPARE(problemsOf(plan), expected);
    QCOMPARE(plan.rows, 10);
    QCOMPARE(plan.badRows, 8);
    QCOMPARE(codesOf(plan, "SpCode"), (QStringList { "A1", "B3" }));
    QCOMPARE(plan.records.first().variants.size(), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo"), 1);

    // With row 6 good, its barcode clashes with row 7's.
    const Sheet twice
        = Sheet({ "商品编码", "商品条码", "商品名称" }).row({ "B2", " X1", "乙" }).row({ "B3", "X1 ", "丙" });
    // With both rows good, " X1" and "X1 " clash once trimmed, and row 3 is reported against row
    // 2.
    QCOMPARE(problemsOf(check(dm(), Target::Goods, twice, byLabels(Target::Goods, twice), choices(2, "启用"))),
        QStringList { "3:商品条码:商品条码“X1”在表中重复（第2行）" });

    // A barcode made by the rule must fit its column as well; the sheet's own is checked as it stands.
    const QString longCode = QString(47, QLatin1Char('L'));
    const Sheet longer = Sheet({ "商品编码", "商品条码", "商品名称", "商品颜色", "商品尺码" })
                             .row({ longCode, empty, "甲", "红色", "S码" })
                             .row({ longCode, "690002", "甲", "黄色", "S码" });
    const Plan made = check(dm(), Target::Goods, longer, byLabels(Target::Goods, longer),
        choices(2, "启用", {}, Goods::BarcodeRule::StyleColorSize));
    QCOMPARE(problemsOf(made), QStringList { "2:商品条码:内容超过50个字" });
    // The problem's value is the generated barcode, not the sheet's empty cell.
    QCOMPARE(made.problems.first().value, longCode + "001S");
    QCOMPARE(made.records.value(0).variants.size(), 1);
}

void TstSheetImport::failedWriteStoresNothing_data()
{
    QTest::addColumn<int>("target");
    QTest::newRow("partners") << int(Target::Partners);
    QTest::newRow("employees") << int(Target::Employees);
    QTest::newRow("goods") << int(Target::Goods);
}

void TstSheetImport::failedWriteStoresNothing()
{
    QFETCH(int, target);
    const Target t = Target(target);
    const TargetInfo &i = info(t);
    const QString codeColumn = i.fields.at(0).column;
    const QString nameLabel = t == Target::Goods ? "商品名称" : t == Target::Partners ? "单位名称" : "姓名";
    // Partners and employees get two headings, so Sheet::row cuts the colour and size cells from
    // their rows.
    QStringList headings { i.fields.at(0).label, nameLabel };
    if (t == Target::Goods)
        headings << "商品颜色"
                 << "商品尺码";
    const Sheet sheet = Sheet(headings)
                            .row({ "X1", "一", "紫色", "S码" })
                            .row({ "X2", "二", "红色", "S码" })
                            .row({ "X3", "三", "红色", "M码" });
    // Passing true lets the goods plan add the colour 紫色. The state is the first item of the
    // target's own list, and the sex only matters for employees.
    const Plan plan = check(dm(), t, sheet, byLabels(t, sheet),
        choices(t == Target::Goods      ? 2
                : t == Target::Partners ? 7
                                        : 4,
            i.stateChoice.items.first(), "男性"),
        true);
    QVERIFY2(plan.clean(), qPrintable(problemsOf(plan).join('\n')));
    // Three records: three partners, three employees or three single-variant styles.
    QCOMPARE(plan.records.size(), 3);

    // Another station stores the last code between the check and the write.
    if (t == Target::Goods) {
        Goods::Style s;
        s.code = "X3";
        s.name = "别人的";
        Goods::insert(dm(), s, {}, m_now);
    } else {
        Partners::insert(dm(), t == Target::Partners ? Partners::customer() : Partners::employee(),
            { { t == Target::Partners ? "CusName" : "EmpName", "别人的" } }, false, "X3");
    }
    // write throws LtError, and the earlier X1 and X2 records are not kept either.
    QVERIFY_THROWS_EXCEPTION(LtError, write(dm(), plan, "张三", m_now));
    // The table holds only the row stored by the other station.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(i.table)), 1);
    QCOMPARE(value(QStringLiteral("SELECT %1 FROM %2").arg(codeColumn, i.table), {}).toString(), QStringLiteral("X3"));
    if (t == Target::Goods) {
        // No variant was kept, and the colour added during the write is gone as well.
        QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2"), 0);
        // The colour the write was to add went back with the rest.
        QCOMPARE(count("SELECT COUNT(*) FROM ZlSpColor WHERE SpColor = '紫色'"), 0);
    }
    // The connection is usable afterwards.
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpClass"), 1);
}

void TstSheetImport::automaticCodesAfterOddCodes()
{
    // Codes that do not follow the automatic form: a non-numeric code, a short one, one with a
    // suffix, one numeric code and one in lower case.
    const Sheet sheet = Sheet({ "单位编码", "单位名称" })
                            .row({ "ABC", "一" })
                            .row({ "K1", "二" })
                            .row({ "K00009x", "三" })
                            .row({ "K00003", "四" })
                            .row({ "k00005", "五" });
    const Plan plan = check(dm(), Target::Partners, sheet, byLabels(Target::Partners, sheet), choices(7, "启用"));
    QVERIFY(plan.clean());
    write(dm(), plan, "张三", m_now);
    // Only K00003 is read as an automatic code, so the next is K00004; the lower-case k00005 does
    // not block the upper-case K00005 either.
    QCOMPARE(Partners::nextCode(dm(), Partners::customer()), QStringLiteral("K00004"));
    QCOMPARE(Partners::insert(dm(), Partners::customer(), { { "CusName", "六" } }, true), QStringLiteral("K00004"));
    QCOMPARE(Partners::insert(dm(), Partners::customer(), { { "CusName", "七" } }, true), QStringLiteral("K00005"));
    // Five imported customers plus the two numbered automatically.
    QCOMPARE(count("SELECT COUNT(*) FROM ZlCustom"), 7);
}

QTEST_GUILESS_MAIN(TstSheetImport)
#include "tst_sheetimport.moc"
