/*
 * Exercises the spreadsheet import window for partners, goods and employees the way a user would.
 * A workbook is opened through open(), which also picks the first class; then the column and
 * choice combos are adjusted, btnYesClick is pressed, and the outcome is read from the recorder's
 * last dialog text and from row counts. A callback set with setProblemReview sees the import plan
 * before any write and decides whether the good rows are stored. Other tests cover refusals for
 * missing choices, a truncated workbook and a busy connection, a column mapping remembered by a
 * later window, and the partner list page starting the import. init gives each backend row a fresh
 * account with one partner, one goods and one employee class.
 */
#include "ltgrid.h"
#include "recordingdialogs.h"
#include "sheetimport.h"
#include "testdb.h"
#include "tfrmexcelimport.h"
#include "tfrmimportproblems.h"
#include "tfrmzlcustom.h"
#include "windowtests.h"

#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using SheetImport::Target;

namespace {

QString sheetFile(const QString &name)
{
    // The folder comes from the LTSALE_SHEETS_DIR build macro by literal concatenation, so the
    // macro must expand to a string literal.
    return QStringLiteral(LTSALE_SHEETS_DIR "/") + name;
}

} // namespace

// The import windows driven as a user would: open a workbook, see the sheet, map,
// choose, import; the problem list before anything is written.
class TstImportWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void partnersFromEveryFormat_data();
    void partnersFromEveryFormat();
    void requiredChoicesAskInOrder();
    void problemsListedBeforeWriting();
    void goodsVariantsWithMissingColours();
    void employeesWithTheirJoiningDate();
    void damagedWorkbookWritesNothing();
    void mappingRememberedForTheNextImport();
    void busyConnectionRefused();
    void listPageImportsAndRefreshes();

private:
    Tdm &dm() { return m_set->dm(); }
    // The table name is pasted into the SQL as it stands.
    int count(const QString &table) { return dm().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }
    // Opens the file and picks the first class; false when the workbook did not open.
    bool open(TfrmExcelImport &w, const QString &file);
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

void TstImportWindows::init()
{
    // The previous recorder is destroyed before the next is created.
    m_dialogs.reset();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    // One class per target, so open() has an entry to pick.
    dm().exec(QStringLiteral("INSERT INTO ZlCustomClass (ParentID, ClassName) VALUES (0, '批发客户')"));
    dm().exec(QStringLiteral("INSERT INTO ZlSpClass (ParentID, ClassName) VALUES (0, '男装')"));
    dm().exec(QStringLiteral("INSERT INTO ZlEmployeeClass (ParentID, ClassName) VALUES (0, '门店')"));
}

void TstImportWindows::cleanup()
{
    m_set.reset();
}

bool TstImportWindows::open(TfrmExcelImport &w, const QString &file)
{
    // On failure the window has already shown its message through the recorder.
    if (!w.openWorkbook(file))
        return false;
    // The class combo is found through the target's classChoice; when there is none, or it is
    // empty, no class is picked.
    QComboBox *cls = w.combo(w.info().classChoice.control);
    if (cls && cls->count() > 0)
        cls->setCurrentIndex(0);
    return true;
}

void TstImportWindows::partnersFromEveryFormat_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("sheets");
    // The xls, xlsx and ods workbooks hold two sheets, the CSV one; each gives three partners.
    QTest::newRow("xls") << "partners.xls" << 2;
    QTest::newRow("xlsx") << "partners.xlsx" << 2;
    QTest::newRow("ods") << "partners.ods" << 2;
    QTest::newRow("csv") << "partners.csv" << 1;
}

void TstImportWindows::partnersFromEveryFormat()
{
    QFETCH(QString, file);
    QFETCH(int, sheets);
    TfrmExcelImport w(dm(), Target::Partners);
    // The object name and title depend on the target chosen in the constructor.
    QCOMPARE(w.objectName(), QStringLiteral("TfrmExcelToCustom"));
    QCOMPARE(w.windowTitle(), QStringLiteral("往来单位EXCEL文件导入"));
    QVERIFY2(open(w, sheetFile(file)), qPrintable(m_dialogs->texts().join('\n')));
    // The sheet combo lists one entry per sheet of the workbook.
    QCOMPARE(w.cbbSheet->count(), sheets);
    QCOMPARE(w.DBGrid->model()->rowCount(), 3);
    // Headings named as the fields are mapped at once.
    QCOMPARE(w.combo("cbbCode")->currentText(), QStringLiteral("单位编码"));
    QCOMPARE(w.combo("cbbJK")->currentText(), QStringLiteral("参考折扣"));
    QCOMPARE(w.combo("cbbState")->currentText(), QStringLiteral("启用"));
    w.btnYesClick();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("导入往来单位资料成功。"));
    // A successful import accepts the dialog.
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.storedCount(), 3);
    QCOMPARE(dm().scalar("SELECT CusName FROM ZlCustom WHERE CusCode = 'K10001'").toString(),
             QStringLiteral("杭州甲服饰"));
    // CusPrice is filled from the 参考折扣 column.
    QCOMPARE(dm().scalar("SELECT CusPrice FROM ZlCustom WHERE CusCode = 'K10003'").toDouble(), 0.85);
    QCOMPARE(dm().scalar("SELECT CusState FROM ZlCustom WHERE CusCode = 'K10002'").toString(), QStringLiteral("启用"));

    // The same sheet again: every code is stored already, nothing more is written.
    TfrmExcelImport again(dm(), Target::Partners);
    bool reviewed = false;
    again.setProblemReview([&](const SheetImport::Plan &plan) {
        reviewed = true;
        // True only while the plan still has records; with every code already stored the list is
        // empty, so the review declines and the window is not accepted.
        return !plan.records.isEmpty();
    });
    QVERIFY(open(again, sheetFile(file)));
    again.btnYesClick();
    // The review is consulted even when nothing new would be written.
    QVERIFY(reviewed);
    QCOMPARE(count("ZlCustom"), 3);
    QVERIFY(again.result() != int(QDialog::Accepted));
}

void TstImportWindows::requiredChoicesAskInOrder()
{
    TfrmExcelImport w(dm(), Target::Partners);
    // With no workbook open, the first refusal is about the missing sheet.
    w.btnYesClick();
    QCOMPARE(m_dialogs->lastText(), ImportMessages::NoSheet);
    // openWorkbook is called directly rather than through open(), so no class is chosen and the
    // third refusal can be reached.
    QVERIFY(w.openWorkbook(sheetFile("partners.xlsx")));
    // Index 0 counts as no column, so the code column is asked for next.
    w.combo("cbbCode")->setCurrentIndex(0);
    w.btnYesClick();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("请选择单位编码对应的EXCEL列。"));
    w.combo("cbbCode")->setCurrentText(QStringLiteral("单位编码"));
    w.btnYesClick();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("请选择往来单位类别，如果没有单位类别请在基础资料中新增。"));
    QCOMPARE(count("ZlCustom"), 0);
}

void TstImportWindows::problemsListedBeforeWriting()
{
    // A partner sheet whose second row has no name and whose third repeats the first code.
    SheetImport::Plan seen;
    TfrmExcelImport w(dm(), Target::Partners);
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.csv");
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Sheet row 1 holds the headings; row 2 is valid, row 3 lacks a name, and row 4 repeats K20001
    // and gives 九折 as its discount.
    f.write("单位编码,单位名称,参考折扣\nK20001,甲,0.9\nK20002,,1\nK20001,丙,九折\n");
    f.close();
    QVERIFY(open(w, bad));
    int asked = 0;
    w.setProblemReview([&](const SheetImport::Plan &plan) {
        ++asked;
        seen = plan;
        return false;
    });
    w.btnYesClick();
    // The review runs exactly once for the one click.
    QCOMPARE(asked, 1);
    QCOMPARE(count("ZlCustom"), 0);
    QVERIFY(w.result() != int(QDialog::Accepted));
    QList<int> rows;
    for (const SheetImport::Problem &p : seen.problems)
        rows << p.sheetRow;
    QVERIFY(rows.contains(3));
    QVERIFY(rows.contains(4));

    // The problem list shows them all and exports them.
    TfrmImportProblems problems(seen, m_set->settings().appPath);
    QCOMPARE(problems.gridProblems->model()->rowCount(), int(seen.problems.size()));
    // Three data rows were checked: the heading row is not counted.
    QVERIFY(problems.lblSummary->text().contains(QStringLiteral("共检查3行数据")));
    problems.show();
    screenshot(&problems, "import-problems");
    QVERIFY(problems.exportTo(dir.filePath("problems.xlsx")));
    QVERIFY(QFile::exists(dir.filePath("problems.xlsx")));

    // Importing the good rows only stores the first.
    w.setProblemReview([](const SheetImport::Plan &) { return true; });
    w.btnYesClick();
    // Rows 3 and 4 are dropped, so only K20001 from row 2 is stored.
    QCOMPARE(count("ZlCustom"), 1);
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

void TstImportWindows::goodsVariantsWithMissingColours()
{
    TfrmExcelImport w(dm(), Target::Goods);
    QCOMPARE(w.objectName(), QStringLiteral("TfrmExcelToSp"));
    QVERIFY(open(w, sheetFile("goods.xlsx")));
    // Headings named like the fields are mapped when the workbook opens.
    QCOMPARE(w.combo("cbbSpColor")->currentText(), QStringLiteral("商品颜色"));
    QCOMPARE(w.combo("cbbSpSize")->currentText(), QStringLiteral("商品尺码"));
    // Variants without a barcode in the sheet get one under this rule.
    w.combo("cbbSpSnKj")->setCurrentText(Goods::ruleText(Goods::BarcodeRule::StyleColorSize));
    // No colour or size is in the catalogues yet: the user is asked to add them.
    m_dialogs->answers << true;
    w.btnYesClick();
    // The question put to the user named 红色.
    QVERIFY2(m_dialogs->texts().join('\n').contains(QStringLiteral("红色")), qPrintable(m_dialogs->texts().join('\n')));
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("导入商品资料成功。"));
    QCOMPARE(count("ZlSpInfo"), 2);
    // Two styles with five variants between them, three of them LT2401's.
    QCOMPARE(count("ZlSpInfo_2"), 5);
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'LT2401'").toInt(), 3);
    // A barcode given in the sheet is stored as it is.
    QCOMPARE(dm().scalar("SELECT SpSn FROM ZlSpInfo_2 WHERE SpCode = 'LT2402' AND SpSize = 'M'").toString(),
             QStringLiteral("6901234567908"));
    // A variant without one in the sheet still ends up with a barcode.
    QVERIFY(!dm().scalar("SELECT SpSn FROM ZlSpInfo_2 WHERE SpCode = 'LT2401' AND SpColor = '红色' AND SpSize = 'L'")
                 .toString()
                 .isEmpty());
    // The colours added after the yes answer are now in the catalogue.
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM ZlSpColor WHERE SpColor IN ('红色', '黑色', '驼色')").toInt(), 3);
}

void TstImportWindows::employeesWithTheirJoiningDate()
{
    TfrmExcelImport w(dm(), Target::Employees);
    QCOMPARE(w.objectName(), QStringLiteral("TfrmExceltoEmp"));
    // The sex choice has a default before any workbook is opened.
    QCOMPARE(w.combo("cbbSex")->currentText(), QStringLiteral("男性"));
    QVERIFY(open(w, sheetFile("employees.xls")));
    QCOMPARE(w.combo("cbbDate")->currentText(), QStringLiteral("入职日期"));
    // The choice set here is what E1002 is stored with.
    w.combo("cbbSex")->setCurrentText(QStringLiteral("女性"));
    w.btnYesClick();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("导入职员信息成功。"));
    // Only the day part of the stored joining date is compared.
    QCOMPARE(dm().scalar("SELECT EmpInDate FROM ZlEmployee WHERE EmpCode = 'E1001'").toDateTime().date(),
             QDate(2024, 3, 1));
    QCOMPARE(dm().scalar("SELECT EmpSex FROM ZlEmployee WHERE EmpCode = 'E1002'").toString(), QStringLiteral("女性"));
}

void TstImportWindows::damagedWorkbookWritesNothing()
{
    QTemporaryDir dir;
    QFile source(sheetFile("partners.xlsx"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const QString cut = dir.filePath("cut.xlsx");
    QFile f(cut);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Only the first half of the xlsx bytes is written, so the archive is cut off and cannot be
    // opened.
    f.write(bytes.left(bytes.size() / 2));
    f.close();
    TfrmExcelImport w(dm(), Target::Partners);
    QVERIFY(!w.openWorkbook(cut));
    // Compared by prefix, because the message goes on with details of the failure.
    QVERIFY(m_dialogs->lastText().startsWith(ImportMessages::OpenFailed));
    // After the failed open there is no sheet, so the refusal is the same as in an empty window.
    w.btnYesClick();
    QCOMPARE(m_dialogs->lastText(), ImportMessages::NoSheet);
    QCOMPARE(count("ZlCustom"), 0);
}

void TstImportWindows::mappingRememberedForTheNextImport()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("own.csv");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Headings 编号, 客户 and 电话 match no field name, so nothing is mapped on opening.
    f.write("编号,客户,电话\nK30001,甲店,0571-1\n");
    f.close();
    {
        TfrmExcelImport w(dm(), Target::Partners);
        QVERIFY(open(w, file));
        QCOMPARE(w.combo("cbbCode")->currentText(), QString());
        w.combo("cbbCode")->setCurrentText(QStringLiteral("编号"));
        w.combo("cbbName")->setCurrentText(QStringLiteral("客户"));
        w.combo("cbbPhone")->setCurrentText(QStringLiteral("电话"));
        w.btnYesClick();
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("导入往来单位资料成功。"));
    }
    TfrmExcelImport next(dm(), Target::Partners);
    QVERIFY(open(next, file));
    QCOMPARE(next.combo("cbbCode")->currentText(), QStringLiteral("编号"));
    QCOMPARE(next.combo("cbbPhone")->currentText(), QStringLiteral("电话"));
}

void TstImportWindows::busyConnectionRefused()
{
    TfrmExcelImport w(dm(), Target::Partners);
    QVERIFY(open(w, sheetFile("partners.csv")));
    {
        // A transaction left open on the same connection while the button is pressed makes the
        // import refuse with Busy; the transaction ends with the block.
        Transaction t(dm().db(), dm().dialect());
        w.btnYesClick();
    }
    QCOMPARE(m_dialogs->lastText(), ImportMessages::Busy);
    QCOMPARE(count("ZlCustom"), 0);
}

void TstImportWindows::listPageImportsAndRefreshes()
{
    TfrmZlCustom page(dm());
    page.resize(1000, 520);
    page.show();
    // Waits until the page is on screen before the button is used.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // On this page btnPrint opens the import window, as the queued handler shows.
    QVERIFY(page.btnPrint->isEnabled());
    // Queued before the click because the import window opens modally.
    whenModal<TfrmExcelImport>([&](TfrmExcelImport *w) {
        QVERIFY(open(*w, sheetFile("partners.ods")));
        screenshot(w, "import-partners");
        w->btnYesClick();
    });
    page.btnPrint->click();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("导入往来单位资料成功。"));
    // The list is refreshed with the three imported partners.
    QCOMPARE(page.grid()->rowCount(), 3);
}

QTEST_MAIN(TstImportWindows)
#include "tst_importwindows.moc"
