/*
 * Checks SheetBook, the reader that turns .xls, .xlsx, .ods and .csv files into SheetTable lists
 * of headings, cells and source row numbers, and the import templates delivered with the program.
 * Fixture files in every format are compared against the tables written out below. Damaged copies,
 * crafted bytes and small CSV files then pin down the heading rules, the text decoding and the
 * exact wording of each refusal. Failures are expected as LtError, which openError turns into its
 * message. readIsolated, the child-process reader of the binary formats, is checked with lambdas
 * that crash, exhaust memory or throw.
 */
#include "appsettings.h"
#include "importtemplates.h"
#include "listexport.h"
#include "lterror.h"
#include "resources.h"
#include "sheetbook.h"
#include "sheetbook_p.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

// LTSALE_SHEETS_DIR is a string macro joined to the name by literal concatenation.
QString fixture(const QString &name)
{
    return QStringLiteral(LTSALE_SHEETS_DIR "/") + name;
}

// The cell as written into the fixtures; a CSV reads every cell back as text.
QVariant expected(const QVariant &v, bool csv)
{
    // Outside a CSV, or for a blank cell, the value is expected as is. In a CSV a date is expected
    // as ISO text, so QDate(2024, 3, 1) gives 2024-03-01, and a number as QString::number's text,
    // so 0.9 gives "0.9" and 120 gives "120".
    if (!csv || !v.isValid())
        return v;
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble());
    return v;
}

// Type name and value for failure messages, such as QString(K10001), or "empty" for an invalid
// cell.
QString describe(const QVariant &v)
{
    return v.isValid() ? QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.typeName()), v.toString())
                       : QStringLiteral("empty");
}

// Expected contents of one fixture: sheet name, heading row and the data rows in file order.
struct Content
{
    QString sheet;
    QStringList columns;
    QList<QVariantList> rows;
};

// Builders for the tables below: n gives a double cell, so n(120) must come back as a double and
// not an integer, s a QString decoded from UTF-8, and e an invalid QVariant for a blank cell.
QVariant n(double v) { return v; }
QVariant s(const char *v) { return QString::fromUtf8(v); }
const QVariant e;

// Blank discounts, phones and notes must come back as invalid cells, not as empty strings.
Content partners()
{
    return {QStringLiteral("往来单位"),
            {"单位编码", "单位名称", "联系人", "参考折扣", "联系电话", "联系地址", "备注"},
            {{s("K10001"), s("杭州甲服饰"), s("张三"), n(0.9), s("13800000001"), s("杭州市四季青"), e},
             {s("K10002"), s("乙商行"), s("李四"), e, s("13800000002"), e, s("老客户")},
             {s("K10003"), s("丙百货"), s("王五"), n(0.85), e, s("上海"), e}}};
}

// One style code repeats across colour and size rows, and only the second style has barcodes, so
// blank cells sit among filled ones.
Content goods()
{
    return {QStringLiteral("商品资料"),
            {"商品编码", "商品名称", "商品颜色", "商品尺码", "商品条码", "计量单位", "预设进价", "预设售价", "商品品牌", "备注"},
            {{s("LT2401"), s("男士立领夹克"), s("红色"), s("M"), e, s("件"), n(120), n(299), s("翎拓"), e},
             {s("LT2401"), s("男士立领夹克"), s("红色"), s("L"), e, s("件"), n(120), n(299), s("翎拓"), e},
             {s("LT2401"), s("男士立领夹克"), s("黑色"), s("M"), e, s("件"), n(120), n(299), s("翎拓"), e},
             {s("LT2402"), s("女士长款风衣"), s("驼色"), s("S"), s("6901234567892"), s("件"), n(210), n(499), s("翎拓"), s("新款")},
             {s("LT2402"), s("女士长款风衣"), s("驼色"), s("M"), s("6901234567908"), s("件"), n(210), n(499), s("翎拓"), s("新款")}}};
}

// Hire dates must come back as QDate from the binary formats and as ISO text from a CSV.
Content employees()
{
    return {QStringLiteral("职员"),
            {"工号", "姓名", "联系电话", "联系地址", "入职日期", "备注"},
            {{s("E1001"), s("陈小红"), s("13900000001"), s("杭州"), QDate(2024, 3, 1), e},
             {s("E1002"), s("刘强"), e, e, QDate(2023, 11, 15), s("店长")}}};
}

// Returns the LtError message of opening the path, or an empty string when it opens; any other
// exception escapes to the test framework.
QString openError(const QString &path)
{
    try {
        SheetBook::open(path);
    } catch (const LtError &e) {
        return e.message();
    }
    return {};
}

// On failure QVERIFY2 returns from this helper, not from the calling test, so the caller keeps
// running.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// An unreadable file gives empty bytes, which fuzz checks for.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Writes the bytes as 表.csv and returns the sheet named 表, since a CSV's only sheet takes the
// file's base name, as fixtures also checks.
SheetTable csvTable(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("表.csv"));
    QFile::remove(path);
    writeFile(path, bytes);
    return SheetBook::open(path).sheet(QStringLiteral("表"));
}

} // namespace

class TestSheetBook : public QObject
{
    Q_OBJECT

private slots:
    // Twelve rows, each of the three fixtures in four formats; which indexes partners, goods and
    // employees in that order.
    void fixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("which");
        const char *bases[] = {"partners", "goods", "employees"};
        for (int i = 0; i < 3; ++i)
            for (const char *ext : {"xls", "xlsx", "ods", "csv"}) {
                const QString file = QStringLiteral("%1.%2").arg(QLatin1String(bases[i]), QLatin1String(ext));
                QTest::newRow(qPrintable(file)) << file << i;
            }
    }

    // Every format of a fixture reads back as the same table; only a CSV holds texts alone.
    void fixtures()
    {
        QFETCH(QString, file);
        QFETCH(int, which);
        const Content want = which == 0 ? partners() : which == 1 ? goods() : employees();
        const bool csv = file.endsWith(QLatin1String(".csv"));
        const SheetBook book = SheetBook::open(fixture(file));
        // A CSV has one sheet named after its base name; the partner workbooks hold a second notes
        // sheet, the others only their data sheet.
        if (csv)
            QCOMPARE(book.sheetNames(), QStringList {file.section(u'.', 0, 0)});
        else if (which == 0)
            QCOMPARE(book.sheetNames(), (QStringList {want.sheet, QStringLiteral("说明")}));
        else
            QCOMPARE(book.sheetNames(), QStringList {want.sheet});

        const SheetTable &t = book.sheet(book.sheetNames().first());
        QCOMPARE(t.columns, want.columns);
        QCOMPARE(t.rows.size(), want.rows.size());
        QCOMPARE(t.rowNumbers.size(), want.rows.size());
        for (int r = 0; r < want.rows.size(); ++r) {
            // rowNumbers are 1-based sheet rows; the heading is row 1, so the first data row is 2.
            QCOMPARE(t.rowNumbers[r], r + 2);
            QCOMPARE(t.rows[r].size(), want.columns.size());
            for (int c = 0; c < want.columns.size(); ++c) {
                const QVariant got = t.rows[r][c];
                const QVariant exp = expected(want.rows[r][c], csv);
                // Type and value are both compared, so a date or a number read back as text fails
                // even when the printed values agree.
                QVERIFY2(got.typeId() == exp.typeId() && got == exp,
                         qPrintable(QStringLiteral("row %1, %2: %3, expected %4")
                                        .arg(r + 2)
                                        .arg(want.columns[c], describe(got), describe(exp))));
            }
        }
        // The notes sheet has a single heading cell holding the explanation and no data rows.
        if (which == 0 && !csv) {
            const SheetTable &notes = book.sheet(QStringLiteral("说明"));
            QCOMPARE(notes.columns.size(), 1);
            QVERIFY(notes.columns.first().startsWith(QStringLiteral("往来单位资料导入示例")));
            QVERIFY(notes.rows.isEmpty());
        }
    }

    // Damaged copies of every binary fixture either open or fail with LtError, never worse.
    // Placed early: the big files of later cases leave the process larger and each fork slower.
    void fuzz_data()
    {
        // Only the binary fixtures are damaged, dates.xlsx included; the CSV files are left out.
        QTest::addColumn<QString>("file");
        for (const char *name : {"partners.xls", "partners.xlsx", "partners.ods", "employees.xls", "employees.xlsx",
                                 "employees.ods", "goods.xls", "goods.xlsx", "goods.ods", "dates.xlsx"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void fuzz()
    {
        QFETCH(QString, file);
        const QByteArray original = readFile(fixture(file));
        QVERIFY(!original.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("copy.") + file.section(u'.', 1));
        // Seeded from a fixed number plus the name's hash with seed 0, so each file gets its own
        // damage and reruns repeat it.
        QRandomGenerator rng(20240301u + quint32(qHash(file, 0)));
        int opened = 0, refused = 0;
        // 150 rounds: 100 of random byte overwrites, 30 truncations and 20 zeroed runs.
        for (int round = 0; round < 150; ++round) {
            QByteArray bytes = original;
            if (round < 100) {
                // Between 1 and 8 bytes are replaced, cycling with the round: round 0 replaces
                // one, round 7 eight, round 8 one again.
                const int flips = 1 + round % 8;
                for (int i = 0; i < flips; ++i)
                    bytes[rng.bounded(int(bytes.size()))] = char(rng.bounded(256));
            } else if (round < 130) {
                // Keeps a growing share of the file: round 100 keeps nothing, round 115 half,
                // round 129 29/30 of it.
                bytes.truncate(qsizetype(bytes.size()) * (round - 100) / 30);
            } else {
                // Runs of 16, 32, 64, 128 or 256 bytes from a random start are zeroed, stopping at
                // the end of the file.
                const int len = 16 << (round % 5);
                const int from = rng.bounded(int(bytes.size()));
                for (int i = from; i < from + len && i < bytes.size(); ++i)
                    bytes[i] = 0;
            }
            QFile::remove(path);
            writeFile(path, bytes);
            try {
                const SheetBook book = SheetBook::open(path);
                // A book that opens must still be well formed: each row exactly as wide as its
                // sheet's headings.
                for (const QString &name : book.sheetNames())
                    for (const QVariantList &row : book.sheet(name).rows)
                        QCOMPARE(row.size(), book.sheet(name).columns.size());
                ++opened;
            } catch (const LtError &e) {
                QVERIFY(!e.message().isEmpty());
                ++refused;
            } catch (const std::exception &e) {
                QFAIL(qPrintable(QStringLiteral("round %1: %2").arg(round).arg(QString::fromLocal8Bit(e.what()))));
            } catch (...) {
                QFAIL(qPrintable(QStringLiteral("round %1: unknown exception").arg(round)));
            }
        }
        // At least one round must be refused; otherwise the damage never reached the parser and
        // the case proved nothing.
        QVERIFY(refused > 0);
        qDebug("%s: %d opened, %d refused", qPrintable(file), opened, refused);
    }

    // The child process that parses .xls, .xlsx and .ods: what it reads comes back
    // whole, and its death, its memory hunger or its message become an LtError.
    void isolatedReading()
    {
        using SheetBookDetail::readIsolated;
        // The path is only handed on to readIsolated; none of the read lambdas opens it.
        const QString path = QStringLiteral("/tmp/表.xlsx");
        // Runs read through readIsolated with 坏了 as the fallback message and returns the LtError
        // text, or an empty string when nothing is thrown.
        auto failure = [&](const std::function<QList<SheetTable>()> &read) {
            try {
                readIsolated(path, QStringLiteral("坏了"), read);
            } catch (const LtError &e) {
                return e.message();
            }
            return QString();
        };
        QCOMPARE(failure([]() -> QList<SheetTable> {
                     // A child killed by a signal must surface as the fallback message.
                     raise(SIGKILL);
                     return {};
                 }),
                 QStringLiteral("坏了"));
        QCOMPARE(failure([]() -> QList<SheetTable> {
                     // Far past the child's address-space allowance; never touched.
                     std::unique_ptr<char[]> block(new char[size_t(6) << 30]);
                     static_cast<volatile char *>(block.get())[0] = 1;
                     return {};
                 }),
                 QStringLiteral("坏了"));
        // An LtError thrown in the child keeps its own message instead of the fallback.
        QCOMPARE(failure([]() -> QList<SheetTable> { throw LtError(QStringLiteral("文件有密码")); }),
                 QStringLiteral("文件有密码"));

        SheetTable t;
        t.name = QStringLiteral("商品");
        t.columns = QStringList { "文本", "数", "是否", "日期", "时间", "空" };
        // One cell of each type the transfer must keep: text, double, bool, date, date-time and an
        // invalid cell.
        t.rows = { { s("夹克"), n(299.5), true, QDate(2024, 3, 1), QDateTime(QDate(2024, 3, 1), QTime(12, 30)), e } };
        t.rowNumbers = { 7 };
        // An empty fallback and a default SheetTable as the second entry check that a table with
        // nothing in it survives the trip as well.
        const QList<SheetTable> back = readIsolated(path, QString(), [&] { return QList<SheetTable> { t, SheetTable() }; });
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[0].name, t.name);
        QCOMPARE(back[0].columns, t.columns);
        QCOMPARE(back[0].rowNumbers, t.rowNumbers);
        // Each cell must keep its type across the process boundary, not only an equal value.
        for (int c = 0; c < t.columns.size(); ++c)
            QVERIFY2(back[0].rows[0][c].typeId() == t.rows[0][c].typeId() && back[0].rows[0][c] == t.rows[0][c],
                     qPrintable(describe(back[0].rows[0][c])));
    }

    // A list exported by this program (libxlsxwriter writes every text as an inline
    // string) reads back whole, so an exported list can be edited and imported again.
    void ownExportReadsBack()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("导出.xlsx"));
        const GridColumns columns{GridColumn(QStringLiteral("SpCode"), QStringLiteral("商品编码")),
                                  GridColumn(QStringLiteral("SpName"), QStringLiteral("商品名称")),
                                  GridColumn(QStringLiteral("SpPrice"), QStringLiteral("预设进价"), ColumnKind::Price)};
        // &, < and > check escaping in the written file, and the blank name in the second row must
        // read back as an invalid cell.
        const QList<QVariantList> rows{{QStringLiteral("A&B<1>"), QStringLiteral("男士夹克"), 120.5},
                                       {QStringLiteral("B002"), QString(), 99}};
        qsizetype next = 0;
        // The lambda fills one row per call and returns false once both rows are handed out, which
        // ends the export.
        QVERIFY(XlsxExport::write(file, QStringLiteral("商品资料"), columns, DisplayMasks(),
                                  [&](QVariantList &row) {
                                      if (next >= rows.size())
                                          return false;
                                      row = rows[next++];
                                      return true;
                                  },
                                  {}));
        const SheetBook book = SheetBook::open(file);
        const SheetTable &t = book.sheet(QStringLiteral("商品资料"));
        QCOMPARE(t.columns, (QStringList{QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("预设进价")}));
        QCOMPARE(t.rows.size(), 2);
        QCOMPARE(t.rows[0][0], QVariant(QStringLiteral("A&B<1>")));
        QCOMPARE(t.rows[0][1], QVariant(QStringLiteral("男士夹克")));
        QCOMPARE(t.rows[0][2].toDouble(), 120.5);
        QVERIFY(!t.rows[1][1].isValid());
    }

    void unknownSheet()
    {
        const SheetBook book = SheetBook::open(fixture(QStringLiteral("goods.xlsx")));
        try {
            book.sheet(QStringLiteral("库存"));
            QFAIL("no error");
        } catch (const LtError &e) {
            QCOMPARE(e.message(), QStringLiteral("工作表“库存”不存在。"));
        }
    }

    // Serial numbers become dates only under a date format; the 1900 leap-year quirk holds.
    void xlsxDateFormats()
    {
        const SheetBook book = SheetBook::open(fixture(QStringLiteral("dates.xlsx")));
        const SheetTable &t = book.sheet(QStringLiteral("日期"));
        // Expected second-column cells of the dates sheet in row order; the first column labels
        // each row and only appears in failure messages. Time-only formats come back as text, a
        // number format leaves the serial as a double, and the dates around the start of March
        // 1900 test the leap-year quirk from both sides.
        const QList<QVariant> want {
            QDate(2024, 3, 1),
            QDateTime(QDate(2024, 3, 1), QTime(12, 0)),
            QStringLiteral("18:00:00"),
            QDate(2024, 3, 1),
            QDateTime(QDate(2024, 3, 1), QTime(6, 0)),
            7.0,
            QDate(2024, 3, 1),
            QStringLiteral("12:00:00"),
            12.5,
            QDate(2024, 3, 1),
            45352.0,
            QDate(1900, 2, 28),
            QDate(1900, 3, 1),
            QDate(1900, 1, 1),
        };
        QCOMPARE(t.rows.size(), want.size());
        for (int r = 0; r < want.size(); ++r)
            QVERIFY2(t.rows[r][1].typeId() == want[r].typeId() && t.rows[r][1] == want[r],
                     qPrintable(t.rows[r][0].toString() + QStringLiteral(": ") + describe(t.rows[r][1])));
    }

    // Headings and rows as the import relies on, whatever the format: shown through CSV.
    void headingsAndRows_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QList<int>>("rowNumbers");
        QTest::addColumn<QVariantList>("firstRow");

        // Headings are trimmed, a blank one is named after its column letter as 列B, the repeated
        // 编码 becomes 编码(2) and the real 编码(2) that follows becomes 编码(2)(2); the trailing empty
        // heading over empty cells is dropped.
        QTest::newRow("trimmed, blank and repeated headings")
            << QByteArray(" 编码 ,,名称,编码,编码(2),\r\nA1,x,n,b,c,\r\n")
            << QStringList {"编码", "列B", "名称", "编码(2)", "编码(2)(2)", }
            << QList<int> {2} << QVariantList {"A1", "x", "n", "b", "c"};
        // Row numbers 2, 3 and 4: the empty line between data rows is kept as row 3, the empty
        // lines after the last data row are dropped.
        QTest::newRow("empty rows: inner kept, trailing dropped")
            << QByteArray("编码,名称\n1,a\n,\n2,b\n,\n\n\n")
            << QStringList {"编码", "名称"} << QList<int> {2, 3, 4} << QVariantList {"1", "a"};
        // Row 2 has one cell and is padded with invalid cells; row 3's extra cell adds a column
        // named 列C.
        QTest::newRow("short row padded, a filled cell right of the headings gets a column")
            << QByteArray("编码,名称\n1\n2,b,多余\n")
            << QStringList {"编码", "名称", "列C"} << QList<int> {2, 3} << QVariantList {"1", QVariant(), QVariant()};
        QTest::newRow("no data rows") << QByteArray("编码,名称\n") << QStringList {"编码", "名称"} << QList<int> {}
                                      << QVariantList {};
    }

    void headingsAndRows()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, columns);
        QFETCH(QList<int>, rowNumbers);
        QFETCH(QVariantList, firstRow);
        QTemporaryDir dir;
        const SheetTable t = csvTable(dir, csv);
        QCOMPARE(t.columns, columns);
        QCOMPARE(t.rowNumbers, rowNumbers);
        QCOMPARE(t.rows.size(), rowNumbers.size());
        for (const QVariantList &row : t.rows)
            QCOMPARE(row.size(), columns.size());
        // Validity is compared too, so padding must be an invalid cell and not an empty string.
        if (!firstRow.isEmpty())
            for (int c = 0; c < firstRow.size(); ++c)
                QVERIFY2(t.rows[0][c] == firstRow[c] && t.rows[0][c].isValid() == firstRow[c].isValid(),
                         qPrintable(describe(t.rows[0][c])));
    }

    void csvText_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("cells");   // heading, then the first data row's cells

        // QStringEncoder writes the sample as GBK bytes, which the reader must tell apart from
        // UTF-8.
        QStringEncoder gbk("GBK");
        QTest::newRow("GBK") << QByteArray(gbk.encode(QStringLiteral("名称,颜色\r\n夹克,红色\r\n")))
                             << QStringList {"名称", "颜色", "夹克", "红色"};
        QTest::newRow("UTF-8 without BOM") << QByteArray("名称,颜色\n夹克,红色\n")
                                           << QStringList {"名称", "颜色", "夹克", "红色"};
        // A quoted comma stays in the cell, a quoted CRLF stays as \r\n, and doubled quotes become
        // one.
        QTest::newRow("quotes, doubled quotes, newline in quotes")
            << QByteArray("名称,备注\r\n\"夹克,短款\",\"第一行\r\n第二行 \"\"新\"\"\"\r\n")
            << QStringList {"名称", "备注", "夹克,短款", "第一行\r\n第二行 \"新\""};
        // The separator comes from the heading line: with semicolons, the comma in 1,5 stays
        // inside the cell.
        QTest::newRow("semicolon") << QByteArray("名称;价格\n夹克;1,5\n") << QStringList {"名称", "价格", "夹克", "1,5"};
        QTest::newRow("tab") << QByteArray("名称\t价格\n夹克\t120\n") << QStringList {"名称", "价格", "夹克", "120"};
        // Only unquoted separators on the first line choose the delimiter, so the three quoted
        // commas lose to the one semicolon.
        QTest::newRow("comma inside quotes of the first line does not count")
            << QByteArray("\"a,b,c\";x\n1;2\n") << QStringList {"a,b,c", "x", "1", "2"};
        QTest::newRow("no newline at the end") << QByteArray("名称,颜色\n夹克,红色") << QStringList {"名称", "颜色", "夹克", "红色"};
    }

    void csvText()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, cells);
        QTemporaryDir dir;
        const SheetTable t = csvTable(dir, csv);
        QCOMPARE(t.columns, cells.mid(0, 2));
        QCOMPARE(t.rows.size(), 1);
        QCOMPARE(t.rows[0], (QVariantList {cells[2], cells[3]}));
        // CSV cells come back as QString.
        QCOMPARE(t.rows[0][0].typeId(), QMetaType::QString);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");

        const QByteArray xlsx = readFile(fixture(QStringLiteral("goods.xlsx")));
        const QByteArray xls = readFile(fixture(QStringLiteral("goods.xls")));
        const QByteArray ods = readFile(fixture(QStringLiteral("goods.ods")));
        // Text, empty, truncated and mismatched bytes behind the .xls and .xlsx names all get this
        // one damaged-file message; .ods has its own.
        const QString damaged = QStringLiteral("文件“%1”不是有效的EXCEL文件或已损坏。");
        QTest::newRow("text called .xlsx") << "a.xlsx" << QByteArray("商品编码,商品名称\n") << damaged.arg("a.xlsx");
        QTest::newRow("text called .xls") << "a.xls" << QByteArray("商品编码,商品名称\n") << damaged.arg("a.xls");
        QTest::newRow("text called .ods") << "a.ods" << QByteArray("商品编码\n")
                                          << QStringLiteral("文件“a.ods”不是有效的ODS文件或已损坏。");
        QTest::newRow("empty .xlsx") << "a.xlsx" << QByteArray() << damaged.arg("a.xlsx");
        QTest::newRow("truncated .xlsx") << "a.xlsx" << xlsx.left(xlsx.size() / 2) << damaged.arg("a.xlsx");
        QTest::newRow("truncated .xls") << "a.xls" << xls.left(1000) << damaged.arg("a.xls");
        QTest::newRow("truncated .ods") << "a.ods" << ods.left(ods.size() / 2)
                                        << QStringLiteral("文件“a.ods”不是有效的ODS文件或已损坏。");
        // Real .xls bytes behind an .xlsx name get a message telling the user to rename the file.
        QTest::newRow(".xls called .xlsx") << "a.xlsx" << xls
                                           << QStringLiteral("文件“a.xlsx”是旧版EXCEL格式（.xls）的工作簿，请把扩展名改为.xls后再导入。");

        // What Excel writes for a .xlsx with a password: a compound file holding these streams.
        QByteArray encrypted = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0');
        // The stream name is written as UTF-16LE, each character followed by a zero byte; the loop
        // also covers the literal's terminating zero, adding one more pair.
        for (const char16_t ch : u"EncryptedPackage")
            encrypted += QByteArray(1, char(ch)) + QByteArray(1, '\0');
        QTest::newRow("password-protected .xlsx")
            << "a.xlsx" << encrypted
            << QStringLiteral("文件“a.xlsx”设有密码保护，无法读取。请在EXCEL中取消密码，保存后再导入。");

        // 2001 × 1000 cells, just past the limit.
        const QByteArray line = QByteArray("1,").repeated(999) + "1\n";
        QTest::newRow("CSV past MaxCells") << "a.csv" << line.repeated(2001)
                                           << QStringLiteral("文件“a.csv”的单元格太多（超过200万个），请分成几个文件导入。");
        QTest::newRow("unknown extension") << "a.txt" << QByteArray("x")
                                           << QStringLiteral("无法导入文件“a.txt”：只能读取EXCEL文件（.xls、.xlsx）、ODS文件（.ods）和CSV文件（.csv）。");
    }

    void errors()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        QCOMPARE(openError(path), message);
    }

    void missingAndHugeFiles()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("没有.xlsx"));
        // The missing file is named with its full path, while the other messages show only the
        // file name.
        QCOMPARE(openError(missing), QStringLiteral("文件“%1”不存在。").arg(missing));

        // A sparse file: its size is checked before anything is read.
        const QString huge = dir.filePath(QStringLiteral("大.xlsx"));
        QFile f(huge);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Growing the file to one byte past MaxFileBytes makes it sparse, so no data is written.
        QVERIFY(f.resize(SheetBook::MaxFileBytes + 1));
        f.close();
        QCOMPARE(openError(huge), QStringLiteral("文件“大.xlsx”太大（超过64MB），无法导入。"));
    }

    // An .xls whose FILEPASS record says it is encrypted.
    void passwordXls()
    {
        QByteArray bytes = readFile(fixture(QStringLiteral("partners.xls")));
        // Swap the workbook globals' CODEPAGE record (0x0042, 2 bytes) for a FILEPASS
        // record of the same length, so the stream keeps its size and offsets.
        const qsizetype at = bytes.indexOf(QByteArray::fromHex("42000200"));
        QVERIFY(at > 0);
        bytes[at] = 0x2F;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("密码.xls"));
        writeFile(path, bytes);
        QCOMPARE(openError(path), QStringLiteral("文件“密码.xls”设有密码保护，无法读取。请在EXCEL中取消密码，保存后再导入。"));
    }

    // The delivered import templates: heading row only, as the import expects it.
    void templates_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("goods") << QStringLiteral("商品资料模板")
                               << QStringList {"商品编码", "商品条码", "商品名称", "商品规格", "商品品牌", "商品颜色",
                                               "商品尺码", "计量单位", "预设进价", "预设售价", "备注"};
        QTest::newRow("partners") << QStringLiteral("往来单位模板")
                                  << QStringList {"单位编码", "单位名称", "联系人", "参考折扣", "联系电话", "联系地址",
                                                  "电子邮箱", "传真", "网址", "开户行", "税号", "帐号", "备注"};
        QTest::newRow("employees") << QStringLiteral("职员模板")
                                   << QStringList {"工号", "姓名", "联系电话", "联系地址", "入职日期", "备注"};
    }

    void templates()
    {
        QFETCH(QString, base);
        QFETCH(QStringList, headings);
        for (const char *ext : {".xlsx", ".xls"}) {
            // Each template is checked both as .xlsx and as .xls.
            const QString path = Resources::path(QStringLiteral("Excel/")) + base + QLatin1String(ext);
            const SheetBook book = SheetBook::open(path);
            QCOMPARE(book.sheetNames().size(), 1);
            const SheetTable &t = book.sheet(book.sheetNames().first());
            QCOMPARE(t.columns, headings);
            QVERIFY(t.rows.isEmpty());
        }
    }

    void templatesReachTheHomeFolder()
    {
        QTemporaryDir home;
        AppSettings s;
        s.appPath = home.path() + QLatin1Char('/');
        QDir().mkpath(ImportTemplates::folder(s));
        // A user's file under a template's name must survive: installMissing leaves it in place.
        writeFile(ImportTemplates::folder(s) + QStringLiteral("职员模板.xlsx"), "用户的文件");

        QString error;
        // Five installed: the folder ends with six files, because the user's file was kept instead
        // of the sixth template.
        QCOMPARE(ImportTemplates::installMissing(s, &error), 5);
        QVERIFY(error.isEmpty());
        QCOMPARE(readFile(ImportTemplates::folder(s) + QStringLiteral("职员模板.xlsx")), QByteArray("用户的文件"));
        // The .xls installed next to the kept file opens as a real workbook.
        QCOMPARE(SheetBook::open(ImportTemplates::folder(s) + QStringLiteral("职员模板.xls")).sheetNames().size(), 1);
        QCOMPARE(QDir(ImportTemplates::folder(s)).entryList(QDir::Files).size(), 6);
        // A second run finds nothing missing and installs nothing.
        QCOMPARE(ImportTemplates::installMissing(s), 0);
    }
};

QTEST_GUILESS_MAIN(TestSheetBook)
#include "tst_sheetbook.moc"
