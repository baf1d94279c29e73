#include "billfixtures.h"
#include "billeditors.h"
#include "billgrid.h"
#include "labels.h"
#include "pagetesthelpers.h"
#include "recordingdialogs.h"
#include "reportbinding.h"
#include "reportdataset.h"
#include "reportlayout.h"
#include "reportpainter.h"
#include "reporttemplate.h"
#include "resources.h"
#include "testdb.h"
#include "tfrmbasebillinput.h"
#include "tfrmmutilinput.h"
#include "tfrmprintbarcode.h"
#include "tfrmselectcustom.h"
#include "tfrmzlsp.h"
#include "ltgrid.h"
#include "windowtests.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTableWidget>
#include <QTest>

using Labels::LabelRow;
using PageTest::selectRow;

namespace {

// A name longer than 20 bytes in any single-byte encoding of Chinese.
const QString LongName = QStringLiteral("加厚保暖羊羔绒连帽拉链开衫外套（冬季新款）");

LabelRow label(const QString &code, const QString &name, const QString &sn, int copies)
{
    LabelRow r;
    r.spCode = code;
    r.spName = name;
    r.spSn = sn;
    r.spColor = QStringLiteral("黑色");
    r.spSize = QStringLiteral("XL");
    r.spOutPrice = Money::fromString(QStringLiteral("88"));
    r.spPosPrice = Money::fromString(QStringLiteral("159.5"));
    r.spPrintQty = copies;
    return r;
}

} // namespace

// Barcode labels: the list from goods and from a purchase receipt, copies, and the
// six layouts through their templates.
class TstLabels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    // Without a database.
    void copiesTyped_data();
    void copiesTyped();
    void copiesExpandInListOrder();
    void everyLayoutRendersItsTemplate_data();
    void everyLayoutRendersItsTemplate();

    void styleRowsKeepFullNames();
    void receiptHandsOverItsLines();
    void incompleteReceiptIsRefused();
    void windowPrintsAndRefuses();
    void goodsPageHandsOverTheCurrentStyle();
    void pickerAddsTickedVariants();

private:
    bool noDatabase() const;
    Tdm &dm() { return m_set->dm(); }
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

bool TstLabels::noDatabase() const
{
    const QByteArray f(QTest::currentTestFunction());
    return f.startsWith("copies") || f.startsWith("everyLayout");
}

void TstLabels::init()
{
    // The last row's recorder goes first: a skipped row leaves it in place, and
    // its end must not take the new one's place with it.
    m_dialogs.reset();
    m_dialogs = std::make_unique<RecordingDialogs>();
    if (noDatabase()) {
        if (TestDb::currentBackend() != DbKind::Sqlite)
            QSKIP("no database needed");
        return;
    }
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    m_set->settings().defaultCK = QStringLiteral("总仓");
    m_set->settings().defaultEmp = QStringLiteral("张三");
    m_set->settings().saveAndSh = 0;
    m_set->settings().savedPopPrint = 0;
    BillFixtures::addShopGoods(dm());
    dm().exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpSN, SpName, ClassID, SpDw, SpPrice, SpOutPrice, "
                             "SpPosPrice, SpState) VALUES ('C009', 'C009', ?, 0, '件', 60, 88, 159.5, '启用')"),
              {LongName});
    dm().exec(QStringLiteral("INSERT INTO ZlSpInfo_2 (SpCode, MyCode, SpColor, SpSize, SpSn, SpHi, SpLow, SH) "
                             "VALUES ('C009', 'C009黑XL', '黑', 'XL', '6901234567892', 0, 0, 1)"));
}

void TstLabels::cleanup()
{
    m_set.reset();
    m_dialogs.reset();
}

void TstLabels::copiesTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("copies"); // -1: refused
    QTest::newRow("three") << "3" << 3;
    QTest::newRow("spaces") << " 12 " << 12;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("maximum") << "999" << 999;
    QTest::newRow("beyond") << "1000" << -1;
    QTest::newRow("huge") << "99999999999" << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("fraction") << "2.5" << -1;
    QTest::newRow("blank") << "" << -1;
    QTest::newRow("letters") << "三" << -1;
}

void TstLabels::copiesTyped()
{
    QFETCH(QString, text);
    QFETCH(int, copies);
    const Labels::Copies c = Labels::parseCopies(text, 4);
    if (copies < 0) {
        QCOMPARE(c.message, QStringLiteral("第4行的打印份数应为0到999之间的整数，请修改后再打印。"));
    } else {
        QVERIFY2(c.ok(), qPrintable(c.message));
        QCOMPARE(c.value, copies);
    }
}

void TstLabels::copiesExpandInListOrder()
{
    const QList<LabelRow> rows{label(QStringLiteral("A"), LongName, QStringLiteral("1"), 3),
                               label(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("2"), 0),
                               label(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("3"), 2)};
    QStringList codes;
    for (const LabelRow &r : Labels::expand(rows))
        codes << r.spCode;
    QCOMPARE(codes, (QStringList{"A", "A", "A", "C", "C"}));
    QVERIFY(Labels::checkCopies(rows).isEmpty());
    QList<LabelRow> tooMany = rows;
    tooMany[2].spPrintQty = Labels::MaxCopies + 1;
    QCOMPARE(Labels::checkCopies(tooMany), Labels::Messages::badCopies(3));
    // The print rows carry the whole name.
    const ReportDataset d = TfrmPrintBarCode::printDataset(Labels::expand(rows));
    QCOMPARE(d.rowCount(), 5);
    QCOMPARE(d.value(0, QStringLiteral("SpName")).toString(), LongName);
    QCOMPARE(d.value(4, QStringLiteral("SpSN")).toString(), QStringLiteral("3"));
}

void TstLabels::everyLayoutRendersItsTemplate_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("texts");
    const QString code = QStringLiteral("C009");
    QTest::newRow("条码") << 0 << QStringList{code};
    QTest::newRow("条码+名称") << 1 << QStringList{code, LongName};
    QTest::newRow("条码+尺码") << 2 << QStringList{code, QStringLiteral("XL")};
    QTest::newRow("条码+名称+单价") << 3 << QStringList{LongName, QStringLiteral("159.5")};
    QTest::newRow("条码+名称+尺码+单价") << 4 << QStringList{LongName, QStringLiteral("XL"), QStringLiteral("159.5")};
    QTest::newRow("标准标签") << 5 << QStringList{code, LongName, QStringLiteral("XL")};
}

void TstLabels::everyLayoutRendersItsTemplate()
{
    QFETCH(int, layout);
    QFETCH(QStringList, texts);
    const LabelLayout &l = labelLayouts().at(layout);
    const ReportDataset labels = TfrmPrintBarCode::printDataset(
        Labels::expand({label(QStringLiteral("C009"), LongName, QStringLiteral("6901234567892"), 2),
                        label(QStringLiteral("K2"), QStringLiteral("短裤"), QStringLiteral("LT2-BL-M"), 1)}));
    const ReportData data = ReportBinding::bindDatasets(l.kind, labels, labels);
    const QString file = Resources::path(QStringLiteral("Reports/%1.xml").arg(reportKind(l.kind).templateName));
    ReportEngine engine(ReportTemplate::load(file));
    AppSettings s;
    ReportBinding::apply(engine, data, ReportBinding::variables(s, data, {}, {}), s);
    const PreparedReport r = engine.prepare();
    QVERIFY(!r.pages.isEmpty());
    const QString text = r.plainText();
    for (const QString &t : texts)
        QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" not in: ") + text.left(400)));
    QVERIFY2(text.contains(QStringLiteral("短裤")) || !texts.contains(LongName), qPrintable(text.left(400)));

    // What a scanner reads off the first page printed at a thermal printer's 203 dpi.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        QSKIP("zbarimg (zbar-tools) is not installed");
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("label.png"));
    QVERIFY(ReportPainter::pageImage(r.pages[0], 203).save(png));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
    QVERIFY(zbar.waitForFinished(60000));
    const QStringList decoded = QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(decoded.contains(QStringLiteral("EAN-13:6901234567892")), qPrintable(decoded.join(' ')));
}

void TstLabels::styleRowsKeepFullNames()
{
    const QList<LabelRow> rows = Labels::rowsOfStyle(dm(), QStringLiteral("C009"), 2);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].spName, LongName);
    QCOMPARE(rows[0].spSn, QStringLiteral("6901234567892"));
    QCOMPARE(rows[0].spPosPrice, Money::fromString(QStringLiteral("159.5")));
    QCOMPARE(rows[0].spPrintQty, 2);
    const QList<LabelRow> a = Labels::rowsOfStyle(dm(), QStringLiteral("A001"));
    QStringList sns;
    for (const LabelRow &r : a)
        sns << r.spSn;
    QCOMPARE(sns, (QStringList{"6901", "6902", "69010"}));
}

void TstLabels::receiptHandsOverItsLines()
{
    std::unique_ptr<TfrmBaseBillInput> w(BillEditors::create(dm(), BillKind::CKJH, nullptr));
    QVERIFY(w->AddRecord());
    w->show();
    QVERIFY(w->btnPrintBarCode->isEnabled());
    whenModal<TfrmSelectCustom>([](TfrmSelectCustom *picker) {
        selectRow(picker->grid(), QStringLiteral("CusCode"), QStringLiteral("P02"));
        picker->btnSelect->click();
    });
    w->btnSelectCustom->click();
    auto pick = [&](const QString &style, const QList<int> &rows, const QString &qty) {
        whenModal<TfrmMutilInput>([style, rows, qty](TfrmMutilInput *picker) {
            selectRow(picker->grid(), QStringLiteral("SpCode"), style);
            QAbstractItemModel *variants = picker->variantModel();
            for (int r : rows) {
                variants->setData(variants->index(r, 0), Qt::Checked, Qt::CheckStateRole);
                variants->setData(variants->index(r, 8), qty, Qt::EditRole);
            }
            picker->btnSelect->click();
        });
        w->btnSelectSPClick();
    };
    w->strGrid->moveTo(0, 1);
    pick(QStringLiteral("A001"), {0, 2}, QStringLiteral("3"));
    w->strGrid->moveTo(2, 1);
    pick(QStringLiteral("C009"), {0}, QStringLiteral("12"));

    QList<LabelRow> handed;
    whenModal<TfrmPrintBarCode>([&handed](TfrmPrintBarCode *labels) {
        QString problem;
        QVERIFY2(labels->labelRows(handed, &problem), qPrintable(problem));
    });
    w->btnPrintBarCode->click();
    QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->texts().join('\n')));
    QCOMPARE(handed.size(), 3);
    QCOMPARE(handed[0].spSn, QStringLiteral("6901"));
    QCOMPARE(handed[1].spSn, QStringLiteral("69010"));
    QCOMPARE(handed[1].spColor, QStringLiteral("蓝"));
    QCOMPARE(handed[1].spPrintQty, 3);
    QCOMPARE(handed[0].spOutPrice, Money::fromString(QStringLiteral("100")));
    QCOMPARE(handed[0].spPosPrice, Money::fromString(QStringLiteral("120")));
    QCOMPARE(handed[2].spName, LongName);
    QCOMPARE(handed[2].spSn, QStringLiteral("6901234567892"));
    QCOMPARE(handed[2].spPrintQty, 12);
    QCOMPARE(Labels::expand(handed).size(), 18);
}

void TstLabels::incompleteReceiptIsRefused()
{
    std::unique_ptr<TfrmBaseBillInput> w(BillEditors::create(dm(), BillKind::CKJH, nullptr));
    QVERIFY(w->AddRecord());
    w->show();
    w->btnPrintBarCode->click(); // no lines: nothing opens
    QCOMPARE(m_dialogs->lastText(), BillEditorMessages::LabelLinesIncomplete);
}

void TstLabels::windowPrintsAndRefuses()
{
    TfrmPrintBarCode w(dm());
    QList<QPair<TBillType, int>> printed;
    QStringList names;
    w.setPrinter([&](TBillType kind, const ReportDataset &labels) {
        printed << qMakePair(kind, labels.rowCount());
        for (int i = 0; i < labels.rowCount(); ++i)
            names << labels.value(i, QStringLiteral("SpName")).toString();
    });
    QCOMPARE(w.cbbWay->currentText(), QStringLiteral("按条码方式打印"));
    QCOMPARE(w.cbbWay->count(), 6);
    w.BitBtn1Click();
    QCOMPARE(m_dialogs->lastText(), LabelMessages::NoRows);

    w.setRows(Labels::rowsOfStyle(dm(), QStringLiteral("C009"), 3));
    w.appendRows(Labels::rowsOfStyle(dm(), QStringLiteral("B001"), 2));
    QCOMPARE(w.rowCount(), 3);
    // Copies of one row changed in the grid: only that row's labels change.
    w.DBGridEh1->item(1, 7)->setText(QStringLiteral("0"));
    w.cbbWay->setCurrentIndex(5);
    w.BitBtn1Click();
    QCOMPARE(printed.size(), 1);
    QCOMPARE(printed[0].first, btBarCode);
    QCOMPARE(printed[0].second, 5);
    QCOMPARE(names.first(), LongName);
    QCOMPARE(names.last(), QStringLiteral("连衣裙"));
    w.show();
    screenshot(&w, QStringLiteral("labels-list"));

    w.DBGridEh1->item(2, 7)->setText(QStringLiteral("5000"));
    w.BitBtn1Click();
    QCOMPARE(printed.size(), 1);
    QCOMPARE(m_dialogs->lastText(), Labels::Messages::badCopies(3));

    for (int r = 0; r < 3; ++r)
        w.DBGridEh1->item(r, 7)->setText(QStringLiteral("0"));
    w.BitBtn1Click();
    QCOMPARE(printed.size(), 1);
    QCOMPARE(m_dialogs->lastText(), LabelMessages::NoLabels);

    w.BitBtn4Click();
    QCOMPARE(w.rowCount(), 0);
}

void TstLabels::goodsPageHandsOverTheCurrentStyle()
{
    std::unique_ptr<TfrmZlSp> page(new TfrmZlSp(dm()));
    page->show();
    QVERIFY(page->btnPrintSN->isEnabled());
    selectRow(page->grid(), QStringLiteral("SpCode"), QStringLiteral("A001"));
    QList<LabelRow> handed;
    whenModal<TfrmPrintBarCode>([&handed](TfrmPrintBarCode *labels) {
        QVERIFY(labels->labelRows(handed, nullptr));
    });
    page->btnPrintSN->click();
    QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->texts().join('\n')));
    QStringList sns;
    for (const LabelRow &r : handed)
        sns << r.spSn + QLatin1Char('x') + QString::number(r.spPrintQty);
    QCOMPARE(sns, (QStringList{"6901x1", "6902x1", "69010x1"}));
}

void TstLabels::pickerAddsTickedVariants()
{
    TfrmPrintBarCode w(dm());
    w.setRows(Labels::rowsOfStyle(dm(), QStringLiteral("C009")));
    whenModal<TfrmMutilInput>([](TfrmMutilInput *picker) {
        QCOMPARE(picker->BillType, QStringLiteral("SX"));
        selectRow(picker->grid(), QStringLiteral("SpCode"), QStringLiteral("B001"));
        QAbstractItemModel *variants = picker->variantModel();
        variants->setData(variants->index(1, 0), Qt::Checked, Qt::CheckStateRole);
        variants->setData(variants->index(1, 8), QStringLiteral("4"), Qt::EditRole);
        picker->btnSelect->click();
    });
    w.BitBtn3Click();
    QList<LabelRow> rows;
    QVERIFY(w.labelRows(rows, nullptr));
    QCOMPARE(rows.size(), 2); // the rows already listed stay
    QCOMPARE(rows[1].spCode, QStringLiteral("B001"));
    QCOMPARE(rows[1].spName, QStringLiteral("连衣裙"));
    QCOMPARE(rows[1].spSn, QStringLiteral("7702"));
    QCOMPARE(rows[1].spPrintQty, 4);
    QCOMPARE(rows[1].spOutPrice, Money::fromString(QStringLiteral("100")));
    QCOMPARE(rows[1].spPosPrice, Money::fromString(QStringLiteral("120")));
}

QTEST_MAIN(TstLabels)
#include "tst_labels.moc"
