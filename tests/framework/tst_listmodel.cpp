/*
 * Runs Qt Test cases for exporting lists to xlsx spreadsheets and for the database-backed list
 * model that reads its rows in chunks. TstListExport needs no database. It writes files through
 * XlsxExport with lambda row sources and reads them back with XlsxSheet. It also drives
 * ExcelExport::run through RecordingDialogs, which holds queued file names and yes/no answers and
 * records each message shown. TstListModel runs every test once per backend row: init fills
 * ZlCustom with 1,000 rows from a fixed rule and cleanup drops the account set, so each test
 * starts from the same data. Many expected values are worked out from that rule instead of being
 * read back.
 */
#include "listexport.h"
#include "listmodel.h"
#include "recordingdialogs.h"
#include "sql.h"
#include "testdb.h"
#include "xlsxreader.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Spreadsheet writing and the export command's questions; no database.
class TstListExport : public QObject
{
    Q_OBJECT
private slots:
    void withExtension_data();
    void withExtension();
    void sheetName_data();
    void sheetName();
    void cellsEqualData();
    void neverOverwrites();
    void failureLeavesNothing();
    void permissionsFollowUmask_data();
    void permissionsFollowUmask();
    void suggestedName_data();
    void suggestedName();
    void exportFlow_data();
    void exportFlow();
    void autoFit();
};

// The list model on real rows, on both backends.
class TstListModel : public QObject
{
    Q_OBJECT
private slots:
    // Global test data: each test function of this class runs once for every backend row added
    // here.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    // Dropping the account set after each test means the next init builds its 1,000 rows again
    // from nothing.
    void cleanup() { m_set.reset(); }

    void fetchesEveryRow();
    void readsInChunks();
    void cursorTransactionEnds();
    void boundValues();
    void failedChunkIsReported();
    void sumsOverWholeFilter();
    void sumsOfNothing();
    void sortingRequeries();
    void display();
    void exportWritesEveryRow();
    void groupedQuery();

private:
    // Builds the customer list query; the filter passed in becomes the list's search condition and
    // defaults to none.
    ListQuery customers(const Condition &filter = {}) const;
    GridColumns customerColumns() const;
    // Created in init and reset in cleanup, so it lives for exactly one test run.
    std::unique_ptr<TestAccountSet> m_set;
};

namespace {

// Seven columns, one of each kind the writer formats differently; Amount and Qty are marked for
// sums, so the footer line carries values only in those two columns.
const GridColumns SampleColumns = {
    { "Name", "名称" },
    GridColumn("Amount", "金额", ColumnKind::Money).sum(),
    GridColumn("Qty", "数量", ColumnKind::Count).sum(),
    { "Day", "日期", ColumnKind::Date },
    { "Stamp", "录入时间", ColumnKind::DateTime },
    { "Done", "审核", ColumnKind::Bool },
    { "Lines", "行数", ColumnKind::Integer },
};

QStringList partFiles(const QString &dir)
{
    // Hidden files are matched too, so a leftover temporary part is found whether or not its name
    // starts with a dot.
    return QDir(dir).entryList({ QStringLiteral("*.part") }, QDir::Files | QDir::Hidden);
}

} // namespace

void TstListExport::withExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("bare") << "/x/销售"
                          << "/x/销售.xlsx";
    QTest::newRow("already") << "/x/a.xlsx"
                             << "/x/a.xlsx";
    QTest::newRow("upper case") << "/x/a.XLSX"
                                << "/x/a.XLSX";
    // Only a final .xlsx suffix, in any letter case, counts as the extension; an older extension
    // or .xlsx in the middle of the name still gets .xlsx appended.
    QTest::newRow("old extension") << "/x/a.xls"
                                   << "/x/a.xls.xlsx";
    QTest::newRow("inside the name") << "/x/a.xlsx.bak"
                                     << "/x/a.xlsx.bak.xlsx";
}

void TstListExport::withExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QCOMPARE(XlsxExport::withExtension(name), written);
}

void TstListExport::sheetName_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("caption") << "销售出货单"
                             << "销售出货单";
    QTest::newRow("forbidden characters") << "进/出[库]:*?\\"
                                          << "进出库";
    QTest::newRow("too long") << QString(40, QChar(0x8d27)) << QString(31, QChar(0x8d27));
    QTest::newRow("blank") << "  "
                           << "Sheet1";
    QTest::newRow("quotes at the ends") << "'报表'"
                                        << "报表";
}

void TstListExport::sheetName()
{
    QFETCH(QString, caption);
    QFETCH(QString, sheet);
    QCOMPARE(XlsxExport::sheetName(caption), sheet);
}

void TstListExport::cellsEqualData()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("list.xlsx");
    const QList<QVariantList> data = {
        { "中文<&>\"'", "12.3456", 3, QDate(2024, 2, 29), QDateTime(QDate(2024, 3, 1), QTime(13, 45, 30)), true, 7 },
        { "=1+1", "-0.0001", "2.5", "2024-12-31 00:00:00", "2025-01-02 08:00:00", 0, "0" },
        { "tab\tand\x01"
          "control",
            "123456789.1234", {}, {}, {}, "f", {} },
        { {}, {}, {}, {}, {}, {}, {} },
    };
    int next = 0;
    // Hands out one data row per call and returns false when none are left, which tells the writer
    // the rows have ended.
    const XlsxExport::RowSource rows = [&](QVariantList &row) {
        if (next >= data.size())
            return false;
        row = data[next++];
        return true;
    };
    // Footer sums are given by the caller and not added up by the writer, which is why they need
    // not match the rows above.
    QMap<QString, Money> footer { { "Amount", Money::fromString("123456801.5799") },
        { "Qty", Money::fromString("5.5") } };
    QString error;
    QVERIFY2(
        XlsxExport::write(file, "销售/出货", SampleColumns, DisplayMasks {}, rows, footer, &error), qPrintable(error));

    const XlsxSheet sheet(file);
    QVERIFY(sheet.ok());
    QCOMPARE(sheet.sheetNames(), QStringList { "销售出货" });
    // Sheet row 0 is the header line; data rows start at ref row 1, so data row n lands on
    // spreadsheet row n + 2.
    for (int c = 0; c < SampleColumns.size(); ++c)
        QCOMPARE(sheet.text(XlsxSheet::ref(0, c)), SampleColumns[c].caption);

    // Text stays text, even when it looks like a formula; control characters become spaces.
    QCOMPARE(sheet.text("A2"), QStringLiteral("中文<&>\"'"));
    // A cell typed "n" would be a number; "=1+1" must not be stored as one, nor turned into a
    // formula.
    QVERIFY(sheet.cell("A3").type != QLatin1String("n"));
    QCOMPARE(sheet.text("A3"), QStringLiteral("=1+1"));
    // Only the \x01 becomes a space; the tab is kept as it is.
    QCOMPARE(sheet.text("A4"), QStringLiteral("tab\tand control"));
    // Figures are numbers with the list's mask.
    QCOMPARE(sheet.cell("B2").type, QStringLiteral("n"));
    QCOMPARE(sheet.text("B2").toDouble(), 12.3456);
    // With an empty DisplayMasks the Money column gets the format 0.00 and the Integer column gets
    // 0, while the stored value keeps all four decimals.
    QCOMPARE(sheet.cell("B2").format, QStringLiteral("0.00"));
    QCOMPARE(sheet.text("B3").toDouble(), -0.0001);
    QCOMPARE(sheet.text("B4").toDouble(), 123456789.1234);
    // The string "2.5" in the Count column is still written as a number.
    QCOMPARE(sheet.text("C3").toDouble(), 2.5);
    QCOMPARE(sheet.text("G2").toDouble(), 7.0);
    QCOMPARE(sheet.cell("G2").format, QStringLiteral("0"));
    // Dates are dates: the day number with a date format.
    QCOMPARE(sheet.text("D2").toDouble(), XlsxSheet::serial(QDate(2024, 2, 29)));
    QCOMPARE(sheet.cell("D2").format, QStringLiteral("yyyy-mm-dd"));
    // A date given as text with a midnight time is stored the same way as a QDate: as a day
    // serial.
    QCOMPARE(sheet.text("D3").toDouble(), XlsxSheet::serial(QDate(2024, 12, 31)));
    // The time of day is added as a fraction of 86,400 seconds: 13:45:30 is 49,530 s, about 0.5733
    // of a day.
    QCOMPARE(sheet.text("E2").toDouble(), XlsxSheet::serial(QDate(2024, 3, 1)) + (13 * 3600 + 45 * 60 + 30) / 86400.0);
    QCOMPARE(sheet.cell("E2").format, QStringLiteral("yyyy-mm-dd hh:mm:ss"));
    // A bool is written as one of two fixed words; true gives the first, and 0, "f" and null all
    // give the second.
    QCOMPARE(sheet.text("F2"), QStringLiteral("是"));
    QCOMPARE(sheet.text("F3"), QStringLiteral("否"));
    QCOMPARE(sheet.text("F4"), QStringLiteral("否"));
    // Nulls leave the cell empty.
    for (int c = 0; c < SampleColumns.size(); ++c)
        QVERIFY2(!sheet.has(XlsxSheet::ref(4, c)), qPrintable(XlsxSheet::ref(4, c)));
    // Row 3 of the data leaves Qty null, so its cell C4 stays empty as well.
    QVERIFY(!sheet.has("C4"));
    // The footer line follows the rows.
    QCOMPARE(sheet.rowCount(), 6);
    QCOMPARE(sheet.text("A6"), QStringLiteral("合计"));
    QCOMPARE(sheet.text("B6").toDouble(), 123456801.5799);
    QCOMPARE(sheet.text("C6").toDouble(), 5.5);
    // Columns without a sum, such as the date in D, stay empty in the footer line.
    QVERIFY(!sheet.has("D6"));
    // After a successful write no temporary .part file is left beside the result.
    QVERIFY(partFiles(dir.path()).isEmpty());
}

void TstListExport::neverOverwrites()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("old.xlsx");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    bool asked = false;
    // Sets a flag when called, which shows whether the writer asked for any row before it gave up.
    const XlsxExport::RowSource rows = [&](QVariantList &) {
        asked = true;
        return false;
    };
    QString error;
    QVERIFY(!XlsxExport::write(file, "x", SampleColumns, {}, rows, {}, &error));
    QCOMPARE(error, ExcelExport::FileExists);
    // The existing file is found before any row is read, and its contents stay as they were.
    QVERIFY(!asked);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep"));
    QVERIFY(partFiles(dir.path()).isEmpty());
}

void TstListExport::failureLeavesNothing()
{
    QTemporaryDir dir;
    const XlsxExport::RowSource none = [](QVariantList &) { return false; };
    QString error;
    // The parent folder does not exist, so the write must fail without creating it.
    QVERIFY(!XlsxExport::write(dir.filePath("missing/list.xlsx"), "x", SampleColumns, {}, none, {}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));

    // A row that cannot be written (past Excel's last row is the same kind of failure)
    // leaves neither the file nor its temporary part.
    int n = 0;
    // Returns true for calls 1 through 1,048,576. With the header line that makes 1,048,577 rows,
    // one more than a sheet can hold.
    const XlsxExport::RowSource tooMany = [&](QVariantList &row) {
        row = { QStringLiteral("x") };
        return ++n <= 1048576;
    };
    QVERIFY(!XlsxExport::write(dir.filePath("big.xlsx"), "x", { { "Name", "名称" } }, {}, tooMany, {}, &error));
    QVERIFY(!QFileInfo::exists(dir.filePath("big.xlsx")));
    // The failed write removes both the target file and its temporary part.
    QVERIFY(partFiles(dir.path()).isEmpty());
}

void TstListExport::permissionsFollowUmask_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");
    QTest::newRow("usual 022") << 022 << 0644;
    QTest::newRow("group shares 002") << 002 << 0664;
    QTest::newRow("private 077") << 077 << 0600;
}

void TstListExport::permissionsFollowUmask()
{
    QFETCH(int, umask);
    QFETCH(int, mode);
    QTemporaryDir dir;
    // Sets the process umask only around the write and restores it before any check, so a failing
    // check cannot leave the changed mask to later tests.
    const mode_t saved = ::umask(mode_t(umask));
    const XlsxExport::RowSource none = [](QVariantList &) { return false; };
    QString error;
    const bool written = XlsxExport::write(dir.filePath("list.xlsx"), "x", SampleColumns, {}, none, {}, &error);
    ::umask(saved);
    QVERIFY2(written, qPrintable(error));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(dir.filePath("list.xlsx")).constData(), &st), 0);
    // Expected mode is 0666 with the umask bits cleared: for example 0666 & ~022 = 0644.
    QCOMPARE(int(st.st_mode & 0777), mode);
}

void TstListExport::suggestedName_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    // The name is the cleaned caption, an underscore, the given day as yyyyMMdd and .xlsx, placed
    // in the folder when one is given.
    QTest::newRow("page caption") << "/home/shop/Excel" << "商品资料管理" << "/home/shop/Excel/商品资料管理_20261213.xlsx";
    QTest::newRow("no folder") << "" << "客户供应商资料" << "客户供应商资料_20261213.xlsx";
    QTest::newRow("characters no file takes")
        << "/h/Excel" << " 收款/付款:明细*?\"<>|\\ " << "/h/Excel/收款付款明细_20261213.xlsx";
    // Dots and slashes are removed, so the caption cannot lead the path out of the folder.
    QTest::newRow("no path out of the folder") << "/h/Excel" << "../../etc" << "/h/Excel/etc_20261213.xlsx";
    // A caption that is blank after trimming falls back to a fixed default name.
    QTest::newRow("blank caption") << "/h/Excel" << "  " << "/h/Excel/导出数据_20261213.xlsx";
}

void TstListExport::suggestedName()
{
    QFETCH(QString, folder);
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QCOMPARE(ExcelExport::suggestedName(folder, caption, QDate(2026, 12, 13)), name);
}

void TstListExport::exportFlow_data()
{
    QTest::addColumn<bool>("hasData");
    // An empty answer queues no file name, so the dialog returns nothing, the same as cancelling.
    QTest::addColumn<QString>("answer"); // "" cancels
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("writeWorks");
    QTest::addColumn<bool>("openIt");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("opened");

    const QString title = ExcelExport::DialogTitle;
    // With no data only the warning is shown; the file dialog never opens and nothing is written.
    QTest::newRow("nothing to export") << false << "a"
                                       << "" << true << false << QStringList { "系统警告|没有数据可导出。" } << ""
                                       << "";
    QTest::newRow("cancelled") << true << ""
                               << "" << true << false << QStringList { title } << ""
                               << "";
    QTest::newRow("blank name") << true << "   "
                                << "" << true << false << QStringList { title } << ""
                                << "";
    QTest::newRow("name exists") << true << "a.txt"
                                 << "a.txt" << true << false
                                 << QStringList { title, "系统警告|文件已经存在，请输入其它的文件名。" } << ""
                                 << "";
    // The typed name "a" is checked with .xlsx added, so an existing a.xlsx blocks the export just
    // as an exact match does.
    QTest::newRow("name with extension exists")
        << true << "a"
        << "a.xlsx" << true << false << QStringList { title, "系统警告|文件已经存在，请输入其它的文件名。" } << ""
        << "";
    // When the write callback returns false, the error message appears after the dialog and run
    // returns no file.
    QTest::newRow("write fails") << true << "a"
                                 << "" << false << false
                                 << QStringList { title, "错误提示|导出文件失败，请您重新试一下次。" } << ""
                                 << "";
    // A successful write always asks whether to open the file; the queued answer decides whether
    // the open callback is called.
    QTest::newRow("written, not opened") << true << "a"
                                         << "" << true << false
                                         << QStringList { title, "系统询问|文件已经成功导出，是否现在打开该文件？" }
                                         << "a.xlsx"
                                         << "";
    QTest::newRow("written and opened") << true << "b.xlsx"
                                        << "" << true << true
                                        << QStringList { title, "系统询问|文件已经成功导出，是否现在打开该文件？" }
                                        << "b.xlsx"
                                        << "b.xlsx";
}

void TstListExport::exportFlow()
{
    QFETCH(bool, hasData);
    QFETCH(QString, answer);
    QFETCH(QString, existing);
    QFETCH(bool, writeWorks);
    QFETCH(bool, openIt);
    QFETCH(QStringList, messages);
    QFETCH(QString, written);
    QFETCH(QString, opened);

    QTemporaryDir dir;
    if (!existing.isEmpty()) {
        QFile f(dir.filePath(existing));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    RecordingDialogs dialogs;
    if (!answer.isEmpty())
        dialogs.fileNames = { answer.trimmed().isEmpty() ? answer : dir.filePath(answer) };
    dialogs.answers = { openIt };
    QString wroteTo, openedFile;
    // The write callback records the path it was given and reports writeWorks; the open callback
    // only records its path.
    const QString result = ExcelExport::run(
        hasData,
        [&](const QString &file) {
            wroteTo = file;
            return writeWorks;
        },
        [&](const QString &file) { openedFile = file; }, dir.filePath("建议_20261213.xlsx"));
    // Whenever the dialog is shown it offers the suggested name.
    QCOMPARE(dialogs.offeredFiles, hasData ? QStringList { dir.filePath("建议_20261213.xlsx") } : QStringList {});

    QStringList got;
    for (const auto &m : dialogs.messages)
        got << (m.caption == ExcelExport::DialogTitle ? m.caption : m.caption + "|" + m.text);
    QCOMPARE(got, messages);
    QCOMPARE(result, written.isEmpty() ? QString() : dir.filePath(written));
    QCOMPARE(openedFile, opened.isEmpty() ? QString() : dir.filePath(opened));
    if (!existing.isEmpty())
        QVERIFY(wroteTo.isEmpty());
}

void TstListExport::autoFit()
{
    // Each Chinese character counts as two and each ASCII character as one: 2 × 2 + 6 = 10.
    QCOMPARE(gbkLength(QStringLiteral("服装2015-A")), 10);
    QCOMPARE(gbkLength(QString()), 0);
    const QList<QStringList> data = {
        { "K1", " 服装批发一店 ", "" },
        { "K0000000000002", "乙", "  " },
    };
    int next = 0;
    const auto rows = [&](QStringList &texts) {
        if (next >= data.size())
            return false;
        texts = data[next++];
        return true;
    };
    // Caption lengths to start with, except where the current row is null (10);
    // trimmed texts widen; blank ones do not; then 5 more.
    QCOMPARE(autoFitWidths({ "编号", "名称", "备注说明文字" }, { false, false, true }, rows),
        (QList<int> { 14 + 5, 12 + 5, 10 + 5 }));
}

void TstListModel::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    // All 1,000 inserts run in one transaction, committed at the end of init.
    Transaction t(m_set->dm().db(), m_set->dm().dialect());
    // 1,000 customers: amounts in ten-thousandths that a double sum would not add exactly,
    // every seventh without a payable amount.
    for (int i = 1; i <= 1000; ++i) {
        // Codes run K00001 to K01000 while names run 1000 down to 0001, so sorting by name
        // reverses the code order. Odd i get one customer type and even i the other, which gives
        // 500 of each.
        m_set->dm().exec("INSERT INTO ZlCustom (CusCode, CusName, YsMoney, YfMoney, InputDate, CusType) "
                         "VALUES (?, ?, ?, ?, ?, ?)",
            { QString("K%1").arg(i, 5, 10, QChar('0')), QString("客户%1").arg(1001 - i, 4, 10, QChar('0')),
                Money::fromUnits(i * 1001 + 1).toSql(),
                i % 7 == 0 ? QVariant(QMetaType(QMetaType::QString)) : Money::fromUnits(-i * 3).toSql(),
                QDateTime(QDate(2024, 1, 1).addDays(i % 400), QTime(9, 30)),
                i % 2 ? QStringLiteral("客户") : QStringLiteral("供应商") });
    }
    t.commit();
}

GridColumns TstListModel::customerColumns() const
{
    return { { "CusCode", "客户编号" }, { "CusName", "客户名称", ColumnKind::Text, 150 },
        GridColumn("YsMoney", "应收金额", ColumnKind::Money).sum(),
        GridColumn("YfMoney", "应付金额", ColumnKind::Money).sum(),
        GridColumn("Balance", "差额", ColumnKind::Money).calc().sum(), { "InputDate", "录入日期", ColumnKind::Date } };
}

ListQuery TstListModel::customers(const Condition &filter) const
{
    ListQuery q;
    // COALESCE counts a null payable as zero, so Balance equals YsMoney on every seventh row.
    // CusType is selected but has no grid column.
    q.select = QStringLiteral("SELECT CusCode, CusName, YsMoney, YfMoney, COALESCE(YsMoney, 0) + COALESCE(YfMoney, 0) "
                              "AS Balance, InputDate, CusType FROM ZlCustom");
    q.filter = filter;
    return q;
}

void TstListModel::fetchesEveryRow()
{
    ListModel model;
    model.setColumns(customerColumns());
    model.open(m_set->dm().db(), customers());
    QVERIFY(!model.isEmpty());
    model.fetchAll();
    // fetchAll reads past the first chunk until every row is in the model.
    QCOMPARE(model.rowCount(), 1000);
    QStringList codes;
    for (int r = 0; r < model.rowCount(); ++r)
        codes << model.value(r, "cuscode").toString();
    codes.removeDuplicates();
    QCOMPARE(codes.size(), 1000);

    model.open(m_set->dm().db(), customers(Condition().equals("CusType", QStringLiteral("客户"))));
    model.fetchAll();
    QCOMPARE(model.rowCount(), 500);

    model.open(m_set->dm().db(), customers(Condition().equals("CusCode", QStringLiteral("none"))));
    // A filter that matches nothing still leaves the model open, just empty.
    QVERIFY(model.isOpen());
    QVERIFY(model.isEmpty());
}

// A long list reads a screen's worth at open and more as it is scrolled; meanwhile the
// same connection stays usable for other statements.
void TstListModel::readsInChunks()
{
    ListModel model;
    model.setColumns(customerColumns());
    model.open(m_set->dm().db(), customers());
    // Open reads only the first chunk, and canFetchMore reports that rows remain.
    QCOMPARE(model.rowCount(), ListModel::FirstChunk);
    QVERIFY(model.canFetchMore());
    // Both statements run on the connection the model was opened on while its rows are still being
    // read.
    QCOMPARE(m_set->dm().scalar("SELECT COUNT(*) FROM ZlCustom").toInt(), 1000);
    m_set->dm().exec("UPDATE ZlCustom SET CusName = ? WHERE CusCode = ?", { QStringLiteral("改名"), model.value(0, "CusCode") });
    model.fetchMore();
    // Each further fetchMore adds one Chunk of rows.
    QCOMPARE(model.rowCount(), ListModel::FirstChunk + ListModel::Chunk);
    model.fetchAll();
    QCOMPARE(model.rowCount(), 1000);
    QVERIFY(!model.canFetchMore());
}

// On PostgreSQL the rows come through a cursor in a read-only transaction of its own
// connection: it stays open while rows remain and ends with the last row or the list.
void TstListModel::cursorTransactionEnds()
{
    if (TestDb::currentBackend() != DbKind::Postgres)
        QSKIP("SQLite reads on the program's own connection");
    // Counts sessions of this database that sit idle inside a transaction, which is the state of
    // an open cursor between fetches.
    const auto readers = [&] {
        return m_set->dm()
            .scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                    "AND state = 'idle in transaction'")
            .toInt();
    };
    ListModel model;
    model.setColumns(customerColumns());
    model.open(m_set->dm().db(), customers());
    // The open model holds exactly one such session.
    QCOMPARE(readers(), 1);
    // The program's own writes do not join it: another connection sees them at once.
    m_set->dm().exec("UPDATE ZlCustom SET CusName = ? WHERE CusCode = ?", { QStringLiteral("改名"), QStringLiteral("K00001") });
    {
        // A second connection cloned from the first. The handle is closed and goes out of scope
        // before removeDatabase, because Qt warns when a connection is removed while a handle to
        // it still exists.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(m_set->dm().db(), QStringLiteral("other"));
        QVERIFY(other.open());
        QCOMPARE(Sql::scalar(other, "SELECT CusName FROM ZlCustom WHERE CusCode = 'K00001'").toString(), QStringLiteral("改名"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    model.fetchAll();
    // Reading the last row ends the cursor's transaction.
    QCOMPARE(readers(), 0);
    model.open(m_set->dm().db(), customers());
    QCOMPARE(readers(), 1);
    model.close();
    // Closing with rows still unread ends it too.
    QCOMPARE(readers(), 0);
    // A statement the server refuses leaves no transaction behind either.
    ListQuery bad = customers();
    bad.select += QStringLiteral(" WHERE NoSuchColumn = 1");
    // The bad statement throws DbError from open, and the count below shows the reader transaction
    // ended as well.
    QVERIFY_THROWS_EXCEPTION(DbError, model.open(m_set->dm().db(), bad));
    QCOMPARE(readers(), 0);
}

// Values of every kind reach the statement in their places, a ? inside quoted text
// is not taken for one.
void TstListModel::boundValues()
{
    const Dialect &d = m_set->dm().dialect();
    ListQuery q;
    q.select = QStringLiteral("SELECT CusCode, CusName, YsMoney, YfMoney, 0 AS Balance, InputDate, CusType, "
                              "'问?' AS Mark FROM ZlCustom");
    // own holds the list's fixed condition, and filter holds the search condition added to it.
    q.own.equals("CusType", QStringLiteral("客户"));
    q.filter.dateRange(d, "InputDate", QDate(2024, 1, 2), QDate(2024, 1, 31))
        .contains(d, "CusName", QStringLiteral("客户0"))
        .andWhere(QStringLiteral("YsMoney > ?"), { QVariant::fromValue(Money::fromUnits(10010)) })
        .andWhere(QStringLiteral("CusCode <> ?"), { QStringLiteral("K00401") });
    ListModel model;
    model.setColumns(customerColumns());
    // Mark is a key field with no grid column, yet value still returns it for every row.
    model.setKeyFields({ QStringLiteral("Mark") });
    // false sorts ascending here; the sortBy checks below show true gives descending.
    model.setOrder({ QStringLiteral("CusCode"), false });
    model.open(m_set->dm().db(), q);
    model.fetchAll();
    QStringList codes;
    for (int r = 0; r < model.rowCount(); ++r) {
        codes << model.value(r, "CusCode").toString();
        QCOMPARE(model.value(r, "Mark").toString(), QStringLiteral("问?"));
    }
    // The fixture's rule: customers are odd i, entered on 2024-01-01 + i % 400 days,
    // named 客户(1001 - i), receivable i * 1001 + 1 ten-thousandths.
    QStringList expected;
    for (int i = 1; i <= 1000; i += 2) {
        const int day = i % 400;
        // Days 1..30 are the offsets inside the date range. Names contain 客户0 for every i except
        // 1, whose name is 客户1000. The amount test cuts off below i = 10, since 9 × 1001 + 1 =
        // 9010; K00401 falls on day 1 and is removed by the last condition.
        if (day >= 1 && day <= 30 && i != 1 && i * 1001 + 1 > 10010 && i != 401)
            expected << QString("K%1").arg(i, 5, 10, QChar('0'));
    }
    // Guards against a rule that would pass by matching nothing.
    QVERIFY(expected.size() > 30);
    QCOMPARE(codes, expected);
}

void TstListModel::failedChunkIsReported()
{
    // Reading the 121st row fails (an error the database finds only when it gets
    // there). SQLite hands over the rows before it; a failed FETCH of the server-side
    // cursor hands over none of its chunk.
    const bool sqlite = TestDb::currentBackend() == DbKind::Sqlite;
    // abs of the smallest 64-bit integer raises an integer overflow error in SQLite; in PostgreSQL
    // rn − rn is zero, so the division fails.
    const QString failing = sqlite ? QStringLiteral("abs(-9223372036854775807 - 1)")
                                   : QStringLiteral("CAST(1 / (rn - rn) AS VARCHAR)");
    // SQLite keeps the 120 rows read before the failure; PostgreSQL keeps only what the first
    // chunk brought, because the failed FETCH returns none of its rows.
    const int kept = sqlite ? 120 : ListModel::FirstChunk;
    ListQuery q;
    q.select = QStringLiteral("SELECT CusCode, CASE WHEN rn > 120 THEN %1 ELSE CusName END AS CusName, YsMoney, "
                              "YfMoney, 0 AS Balance, InputDate, CusType "
                              "FROM (SELECT z.*, ROW_NUMBER() OVER (ORDER BY CusCode) AS rn FROM ZlCustom z) n")
                   .arg(failing);
    ListModel model;
    model.setColumns(customerColumns());
    QSignalSpy failed(&model, &ListModel::readFailed);
    model.open(m_set->dm().db(), q);
    // The first chunk is read without error, so it ends before row 121.
    QCOMPARE(model.rowCount(), ListModel::FirstChunk);
    QVERIFY(model.readError().isEmpty());
    model.fetchAll();
    // The rows before the failure stay; the list does not pass for complete.
    QCOMPARE(model.rowCount(), kept);
    // The failure is signalled exactly once, and the message states how many rows the list holds.
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().startsWith(QStringLiteral("读取数据时出错，列表中只显示了前 %1 条记录：").arg(kept)));
    QCOMPARE(model.readError(), failed.at(0).at(0).toString());
    // After a failure the list does not try to read further.
    QVERIFY(!model.canFetchMore());
    // Opened again, the error is gone until it happens again.
    model.open(m_set->dm().db(), customers());
    QVERIFY(model.readError().isEmpty());
    model.fetchAll();
    QCOMPARE(model.rowCount(), 1000);
    // A clean reopen clears the stored error and emits no new signal.
    QCOMPARE(failed.count(), 1);
}

void TstListModel::sumsOverWholeFilter()
{
    const Condition filter = Condition().equals("CusType", QStringLiteral("客户"));
    ListModel model;
    model.setColumns(customerColumns());
    model.open(m_set->dm().db(), customers(filter));

    // The same rows added one by one in exact arithmetic.
    Money ys, yf;
    // The reference sum is built row by row in Money, with no floating-point arithmetic.
    QSqlQuery q
        = m_set->dm().exec("SELECT YsMoney, YfMoney FROM ZlCustom WHERE CusType = ?", { QStringLiteral("客户") });
    while (q.next()) {
        ys += Money::fromVariant(q.value(0));
        yf += Money::fromVariant(q.value(1));
    }
    // The model's sums cover the whole filter even though only the first chunk has been fetched.
    QCOMPARE(model.sum("YsMoney"), ys);
    QCOMPARE(model.sum("YfMoney"), yf);
    QCOMPARE(model.sum("Balance"), ys + yf);
    // Odd i from 1 to 999: sum(i * 1001 + 1) ten-thousandths.
    QCOMPARE(ys, Money::fromUnits(1001LL * 250000 + 500));
    // Only columns marked sum() appear in sums().
    QVERIFY(!model.sums().contains("CusName"));
}

void TstListModel::sumsOfNothing()
{
    ListModel model;
    model.setColumns(customerColumns());
    model.open(m_set->dm().db(), customers(Condition().equals("CusCode", QStringLiteral("none"))));
    // No rows give a zero Money, not an error or a null.
    QCOMPARE(model.sum("YsMoney"), Money());
    model.open(m_set->dm().db(), customers(Condition().equals("CusCode", QStringLiteral("K00007"))));
    QCOMPARE(model.sum("YfMoney"), Money()); // its only value is null
    QCOMPARE(model.sum("YsMoney"), Money::fromUnits(7 * 1001 + 1));
}

// Every successful sortBy opens the query again in the new order, so the rows have to be fetched
// again.
void TstListModel::sortingRequeries()
{
    ListModel model;
    model.setColumns(customerColumns());
    model.open(m_set->dm().db(), customers());
    auto firstAndLast = [&] {
        model.fetchAll();
        return QStringList { model.value(0, "CusCode").toString(),
            model.value(model.rowCount() - 1, "CusCode").toString() };
    };
    QVERIFY(model.sortBy("CusName", false));
    // Name ascending puts K01000 (name 0001) first.
    QCOMPARE(firstAndLast(), (QStringList { "K01000", "K00001" }));
    QVERIFY(model.sortBy("cusname", true));
    QCOMPARE(firstAndLast(), (QStringList { "K00001", "K01000" }));
    QVERIFY(model.sortBy("YsMoney", true));
    // Descending by YsMoney puts the largest amount first; it grows with i, so K01000 comes first.
    QCOMPARE(firstAndLast(), (QStringList { "K01000", "K00001" }));
    // Computed and unknown columns are refused and the order stays.
    QVERIFY(!model.sortBy("Balance", false));
    QVERIFY(!model.sortBy("CusType", false));
    QCOMPARE(model.order(), (ListOrder { "YsMoney", true }));
    QCOMPARE(firstAndLast(), (QStringList { "K01000", "K00001" }));
    // A sort keeps the filter.
    model.open(m_set->dm().db(), customers(Condition().equals("CusType", QStringLiteral("供应商"))));
    QVERIFY(model.sortBy("CusCode", false));
    model.fetchAll();
    QCOMPARE(model.rowCount(), 500);
    QCOMPARE(model.value(0, "CusCode").toString(), QStringLiteral("K00002"));
}

void TstListModel::display()
{
    ListModel model;
    GridColumns columns = customerColumns();
    columns << GridColumn("Flag", "标志", ColumnKind::Bool);
    model.setColumns(columns);
    // Three masks for the three money columns; YsMoney shows with three decimals.
    model.setMasks({ "0.000", "0", "0.000" });
    ListQuery q;
    q.select = QStringLiteral("SELECT CusCode, CusName, YsMoney, YfMoney, YsMoney AS Balance, InputDate, "
                              "CusCode = 'K00007' AS Flag FROM ZlCustom");
    q.filter.andWhere("CusCode IN (?, ?)", { "K00007", "K00008" });
    model.setOrder({ "CusCode", false });
    model.open(m_set->dm().db(), q);
    QCOMPARE(model.rowCount(), 2);
    const auto shown = [&](int row, int column) { return model.data(model.index(row, column)).toString(); };
    // K00007 holds 7008 units (0.7008), shown with three decimals as 0.701.
    QCOMPARE(shown(0, 2), QStringLiteral("0.701"));
    // Row 7 is a multiple of seven, so its payable is null and shows as an empty string.
    QCOMPARE(shown(0, 3), QString()); // null
    // K00008 holds −24 units, −0.0024, shown as −0.002.
    QCOMPARE(shown(1, 3), QStringLiteral("-0.002"));
    // 7 % 400 = 7 days after the fixture's first day.
    QCOMPARE(shown(0, 5), QDate(2024, 1, 8).toString("yyyy-MM-dd"));
    QCOMPARE(shown(0, 6), QStringLiteral("是"));
    QCOMPARE(shown(1, 6), QStringLiteral("否"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("客户名称"));
    // Money cells are aligned to the right.
    QCOMPARE(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(model.columnCount(), int(columns.size()));
}

void TstListModel::exportWritesEveryRow()
{
    QTemporaryDir dir;
    ListModel model;
    model.setColumns(customerColumns());
    // true sorts descending, which matches the ORDER BY CusCode DESC used to check the rows.
    model.setOrder({ "CusCode", true });
    model.open(m_set->dm().db(), customers());
    // Only the first chunk has been fetched by the model; the export reads them all.
    GridColumns shown = customerColumns();
    // Moving the name to the front and then dropping index 5, the date, leaves five columns: name,
    // code, receivable, payable and balance.
    shown.move(1, 0); // the order the grid shows
    shown.removeAt(5);
    const QString file = dir.filePath("customers.xlsx");
    QString error;
    // writeList reads all rows from the model, not just those it has fetched.
    QVERIFY2(XlsxExport::writeList(file, "客户资料", model, shown, &error), qPrintable(error));

    const XlsxSheet sheet(file);
    // One header, 1,000 rows and the footer line.
    QCOMPARE(sheet.rowCount(), 1002);
    QCOMPARE(sheet.text("A1"), QStringLiteral("客户名称"));
    QCOMPARE(sheet.text("B1"), QStringLiteral("客户编号"));
    QSqlQuery q = m_set->dm().exec("SELECT CusName, CusCode, YsMoney, YfMoney FROM ZlCustom ORDER BY CusCode DESC");
    for (int row = 1; q.next(); ++row) {
        QCOMPARE(sheet.text(XlsxSheet::ref(row, 0)), q.value(0).toString());
        QCOMPARE(sheet.text(XlsxSheet::ref(row, 1)), q.value(1).toString());
        QCOMPARE(Money::fromString(sheet.text(XlsxSheet::ref(row, 2))), Money::fromVariant(q.value(2)));
        // A null payable leaves its cell empty.
        QCOMPARE(sheet.has(XlsxSheet::ref(row, 3)), !q.value(3).isNull());
        // The dropped date column leaves column F empty.
        QVERIFY(!sheet.has(XlsxSheet::ref(row, 5)));
    }
    QCOMPARE(sheet.text("A1002"), QStringLiteral("合计"));
    // Footer sums come from the model's sums over the whole query.
    QCOMPARE(Money::fromString(sheet.text("C1002")), model.sum("YsMoney"));
    QCOMPARE(Money::fromString(sheet.text("E1002")), model.sum("Balance"));
}

void TstListModel::groupedQuery()
{
    // A report's query keeps its GROUP BY after the search condition.
    ListModel model;
    model.setColumns({ { "CusType", "类型" }, GridColumn("Total", "应收金额", ColumnKind::Money).sum(),
        GridColumn("N", "户数", ColumnKind::Integer).sum() });
    ListQuery q;
    q.select = QStringLiteral("SELECT CusType, SUM(YsMoney) AS Total, COUNT(*) AS N FROM ZlCustom");
    q.filter.andWhere("CusCode <= ?", { "K00010" });
    q.tail = QStringLiteral("GROUP BY CusType");
    model.setOrder({ "CusType", false });
    // The GROUP BY tail goes after the WHERE built from the filter, so grouping works on the
    // filtered rows.
    model.open(m_set->dm().db(), q);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.value(0, "N").toInt() + model.value(1, "N").toInt(), 10);
    QCOMPARE(model.sum("N"), Money(10));
    // Rows K00001..K00010 have i from 1 to 10: 1001 × 55 + 10 units.
    QCOMPARE(model.sum("Total"), Money::fromUnits(1001 * 55 + 10));

    // A WITH part binds its own values first; the footer adds the rows the groups are
    // made of, under the same conditions, instead of the groups.
    ListQuery w;
    w.select = QStringLiteral("WITH t AS (SELECT CusCode, CAST(? AS VARCHAR(10)) AS Tag FROM ZlCustom) "
                              "SELECT MAX(t.Tag) AS Tag, c.CusType AS CusType, SUM(c.YsMoney) AS Total, COUNT(*) AS N "
                              "FROM ZlCustom c JOIN t ON t.CusCode = c.CusCode");
    // selectValues bind the ? inside the WITH part, before the values of own and filter.
    w.selectValues = { QStringLiteral("甲") };
    w.own.andWhere("c.CusCode <= ?", { "K00010" });
    w.filter.andWhere("c.CusCode <> ?", { "K00005" });
    w.tail = QStringLiteral("GROUP BY c.CusType");
    // totalsSelect has the footer add raw rows under the same own and filter conditions instead of
    // the grouped rows; N as 1 per row counts them.
    w.totalsSelect = QStringLiteral("SELECT c.YsMoney AS Total, 1 AS N FROM ZlCustom c");
    model.setColumns({ { "Tag", "标记" }, { "CusType", "类型" }, GridColumn("Total", "应收金额", ColumnKind::Money).sum(),
        GridColumn("N", "户数", ColumnKind::Integer).sum() });
    model.open(m_set->dm().db(), w);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.value(0, "Tag").toString(), QStringLiteral("甲"));
    QCOMPARE(model.value(0, "N").toInt() + model.value(1, "N").toInt(), 9);
    // The SQL for the sums leaves out the GROUP BY tail.
    QVERIFY(!ListSql::sums(w, { "N" }).contains("GROUP BY"));
    QCOMPARE(model.sum("N"), Money(9));
    const Money fifth = Money::fromVariant(m_set->dm().scalar("SELECT YsMoney FROM ZlCustom WHERE CusCode = 'K00005'"));
    // Excluding K00005 takes its amount, and one row, off the ten.
    QCOMPARE(model.sum("Total"), Money::fromUnits(1001 * 55 + 10) - fifth);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TstListExport a;
    TstListModel b;
    // A single | runs both test objects even when the first fails; the result is nonzero if either
    // reports failures.
    return QTest::qExec(&a, argc, argv) | QTest::qExec(&b, argc, argv);
}
#include "tst_listmodel.moc"
