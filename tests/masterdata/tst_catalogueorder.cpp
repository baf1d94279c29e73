/*
 * Exercises CatalogueOrder::move and the size and colour order it sets. The result is read back
 * through dm().sizeNames and colorNames, the variant pickers, the matrix and editor lists, the
 * sizes page buttons and an upgraded older schema. Every test gets a fresh TestAccountSet from
 * init and drops it in cleanup, and most start from the shop that addShop enters. move takes a
 * record key and a signed step and returns whether anything moved. The tests expect entries to
 * keep entry order until a move succeeds.
 */
#include "catalogueorder.h"
#include "pagetesthelpers.h"
#include "pickers.h"
#include "recordingdialogs.h"
#include "schema.h"
#include "schemaupgrade.h"
#include "testdb.h"
#include "tfrmcataloguepage.h"
#include "tfrmcolorsizematrix.h"
#include "tfrmeditsp.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

// Colours and sizes in the order the shop gives them: moving entries, new entries at
// the end, every list that shows them, and account sets made before the order existed.
class TstCatalogueOrder : public QObject
{
    Q_OBJECT

private slots:
    // Adds one data row per backend, so each test below runs once for every backend.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup();

    void entryOrderUntilMoved();
    void moves_data();
    void moves();
    void newEntriesGoToTheEnd();
    void everyListFollows();
    void sizesPageMovesEntries();
    void upgradesAnOlderAccountSet();

private:
    Tdm &dm() { return m_set->dm(); }
    void addSize(const QString &code, const QString &name)
    {
        dm().exec("INSERT INTO ZlSize (SizeCode, SizeName) VALUES (?, ?)", { code, name });
    }
    // Returns the iID key that CatalogueOrder::move takes, or a null value when no size has that
    // name.
    QVariant sizeKey(const QString &name)
    {
        return dm().scalar("SELECT iID FROM ZlSize WHERE SizeName = ?", { name });
    }
    // The sizes S, L, M, XL entered in that order, and a style with every one of them in red.
    void addShop();

    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<RecordingDialogs> m_dialogs;
};

void TstCatalogueOrder::init()
{
    // An unreachable backend skips the test rather than failing it. cleanup drops m_dialogs before
    // the set, the reverse of this order.
    m_set = std::make_unique<TestAccountSet>();
    if (!m_set->ok())
        QSKIP("backend not available");
    m_dialogs = std::make_unique<RecordingDialogs>();
}

void TstCatalogueOrder::cleanup()
{
    m_dialogs.reset();
    m_set.reset();
}

void TstCatalogueOrder::addShop()
{
    for (const char *s : { "S", "L", "M", "XL" })
        addSize(QString::fromLatin1(s), QString::fromLatin1(s));
    dm().exec("INSERT INTO ZlSpColor (ColorCode, SpColor) VALUES ('01', '红')");
    dm().exec("INSERT INTO ZlSpInfo (SpCode, SpName, SpPrice, SpOutPrice) VALUES ('A1', '衬衫', 10, 20)");
    // Variants entered in yet another order: the lists follow the size list, not this.
    int sh = 0;
    // SH runs 1 to 4 in this XL, M, S, L order. A list sorted by SH or by insertion would
    // therefore differ from the size order S, L, M, XL that the lists are expected to show.
    for (const char *s : { "XL", "M", "S", "L" })
        dm().exec("INSERT INTO ZlSpInfo_2 (SpCode, SpColor, SpSize, SpSn, SH) VALUES ('A1', '红', ?, ?, ?)",
            { QString::fromLatin1(s), QStringLiteral("A1红") + QString::fromLatin1(s), ++sh });
}

void TstCatalogueOrder::entryOrderUntilMoved()
{
    addShop();
    QCOMPARE(dm().sizeNames(), QStringList({ "S", "L", "M", "XL" }));
}

void TstCatalogueOrder::moves_data()
{
    // A step of -1 moves an entry one place up and +1 one place down. Example "L down": S, L, M,
    // XL becomes S, M, L, XL, the same result as "M up".
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("M up") << "M" << -1 << true << QStringList { "S", "M", "L", "XL" };
    QTest::newRow("L down") << "L" << 1 << true << QStringList { "S", "M", "L", "XL" };
    QTest::newRow("first up") << "S" << -1 << false << QStringList { "S", "L", "M", "XL" };
    QTest::newRow("last down") << "XL" << 1 << false << QStringList { "S", "L", "M", "XL" };
    QTest::newRow("S down") << "S" << 1 << true << QStringList { "L", "S", "M", "XL" };
    // 99999 is a key that no size has, so nothing moves.
    QTest::newRow("gone") << "?" << -1 << false << QStringList { "S", "L", "M", "XL" };
}

void TstCatalogueOrder::moves()
{
    QFETCH(QString, name);
    QFETCH(int, step);
    QFETCH(bool, moved);
    QFETCH(QStringList, expected);
    addShop();
    const QVariant key = name == "?" ? QVariant(99999) : sizeKey(name);
    QCOMPARE(CatalogueOrder::move(dm(), CatalogueOrder::sizes(), key, step), moved);
    QCOMPARE(dm().sizeNames(), expected);
    // A refused move leaves nothing half done: no open transaction, nothing renumbered.
    QVERIFY(!Transaction::isActive(dm().db()));
    // COUNT(SortNo) counts only non-null values, so 0 shows that a refused move gave no entry a
    // place.
    if (!moved)
        QCOMPARE(dm().scalar("SELECT COUNT(SortNo) FROM ZlSize").toInt(), 0);
}

void TstCatalogueOrder::newEntriesGoToTheEnd()
{
    addShop();
    // -3 from the last of four places lands on the first, so XL goes from index 3 to 0.
    QVERIFY(CatalogueOrder::move(dm(), CatalogueOrder::sizes(), sizeKey("XL"), -3));
    QCOMPARE(dm().sizeNames(), QStringList({ "XL", "S", "L", "M" }));
    // The new size is appended after M, the last entry of the moved order.
    addSize("2X", "2XL");
    QCOMPARE(dm().sizeNames(), QStringList({ "XL", "S", "L", "M", "2XL" }));
    // Moving the new one places it among the others; the order stays one list.
    QVERIFY(CatalogueOrder::move(dm(), CatalogueOrder::sizes(), sizeKey("2XL"), -1));
    QCOMPARE(dm().sizeNames(), QStringList({ "XL", "S", "L", "2XL", "M" }));
    // Deleting an entry leaves the others in place; the next new one still goes last.
    dm().exec("DELETE FROM ZlSize WHERE SizeName = 'M'");
    // Deleting M renumbers nothing, and 3XL is still appended after 2XL.
    addSize("3X", "3XL");
    QCOMPARE(dm().sizeNames(), QStringList({ "XL", "S", "L", "2XL", "3XL" }));
    // Colours keep their own order.
    dm().exec("INSERT INTO ZlSpColor (ColorCode, SpColor) VALUES ('02', '黑')");
    // The second colour moves one step up to first place, and the size order is untouched.
    QVERIFY(CatalogueOrder::move(dm(), CatalogueOrder::colors(),
        dm().scalar("SELECT iID FROM ZlSpColor WHERE SpColor = '黑'"), -1));
    QCOMPARE(dm().colorNames(), QStringList({ "黑", "红" }));
}

void TstCatalogueOrder::everyListFollows()
{
    addShop();
    QVERIFY(CatalogueOrder::move(dm(), CatalogueOrder::sizes(), sizeKey("M"), -1));
    const QStringList expected { "S", "M", "L", "XL" };

    QCOMPARE(dm().sizeNames(), expected);

    QStringList picked;
    // A1's variants were entered XL, M, S, L, yet the picker is expected to list them in size
    // order.
    for (const Pickers::Variant &v : Pickers::variantsOf(dm(), "A1"))
        picked << v.spSize;
    QCOMPARE(picked, expected);

    QStringList found;
    for (const Pickers::GoodsRow &r : Pickers::findGoods(dm(), "A1", Pickers::GoodsLookup::Pos))
        found << r.spSize;
    QCOMPARE(found, expected);

    TfrmColorSizeMatrix matrix(dm());
    QStringList matrixSizes;
    for (int i = 0; i < matrix.lstSize->count(); ++i)
        matrixSizes << matrix.lstSize->item(i)->text();
    QCOMPARE(matrixSizes.size(), 4);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(matrixSizes.at(i).endsWith(expected.at(i)), qPrintable(matrixSizes.join(',')));

    TfrmEditSp editor(dm());
    // aboutToShowPopup is emitted before cbbSize is read. Each item's text after its first ')' is
    // taken as the size name.
    emit editor.cbbSize->aboutToShowPopup();
    QStringList cellList;
    for (int i = 0; i < editor.cbbSize->count(); ++i)
        cellList << editor.cbbSize->itemText(i).section(')', 1);
    QCOMPARE(cellList, expected);
}

void TstCatalogueOrder::sizesPageMovesEntries()
{
    addShop();
    PageTest::Open<TfrmSize> page(dm());
    page.show();
    LtGrid *grid = PageTest::gridOf(page.get());
    QCOMPARE(PageTest::column(grid, "SizeName"), QStringList({ "S", "L", "M", "XL" }));
    auto *up = PageTest::child<QToolButton>(page.get(), "btnMoveUp");
    auto *down = PageTest::child<QToolButton>(page.get(), "btnMoveDown");
    QCOMPARE(up->text(), QStringLiteral("上移(&U)"));
    QCOMPARE(down->text(), QStringLiteral("下移(&D)"));

    PageTest::selectRow(grid, "SizeName", "M");
    // The first click takes M to index 1. The second takes it to index 0, and a third click at the
    // top changes nothing.
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(PageTest::column(grid, "SizeName"), QStringList({ "S", "M", "L", "XL" }));
    // The moved entry stays current, so a second click moves it on.
    QCOMPARE(grid->currentValue("SizeName").toString(), QStringLiteral("M"));
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(PageTest::column(grid, "SizeName"), QStringList({ "M", "S", "L", "XL" }));
    // At the top nothing happens and nothing is said.
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(PageTest::column(grid, "SizeName"), QStringList({ "M", "S", "L", "XL" }));
    PageTest::selectRow(grid, "SizeName", "S");
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(PageTest::column(grid, "SizeName"), QStringList({ "M", "L", "S", "XL" }));
    // No dialog was recorded through all the clicks, including the one at the top.
    QVERIFY(m_dialogs->messages.isEmpty());
    // The page's moves reached the database, not just the grid.
    QCOMPARE(dm().sizeNames(), QStringList({ "M", "L", "S", "XL" }));

    // The colours page has the same buttons; other catalogues do not.
    PageTest::Open<TfrmZlColor> colors(dm());
    QVERIFY(colors->findChild<QToolButton *>("btnMoveUp"));
    PageTest::Open<TfrmZlBank> banks(dm());
    // The bank page is expected to lack the move buttons that the colour page has.
    QVERIFY(!banks->findChild<QToolButton *>("btnMoveUp"));
}

void TstCatalogueOrder::upgradesAnOlderAccountSet()
{
    addShop();
    // The account set as the previous version made it: no place column, version 1.
    for (const char *table : { "ZlSpColor", "ZlSize" })
        Sql::run(dm().db(), QStringLiteral("ALTER TABLE %1 DROP COLUMN SortNo").arg(QString::fromLatin1(table)));
    for (const char *table : { "SXCH_2", "SXTH_2", "SXPOS_2" })
        Sql::run(dm().db(), QStringLiteral("ALTER TABLE %1 DROP COLUMN CostPrice").arg(QString::fromLatin1(table)));
    for (const TableDef &t : Schema::accountSetTables())
        if (t.column(QStringLiteral("RowVer")))
            Sql::run(dm().db(), QStringLiteral("ALTER TABLE %1 DROP COLUMN RowVer").arg(t.name));
    dm().exec("DELETE FROM SchemaVersion");
    dm().exec("INSERT INTO SchemaVersion (Version) VALUES (1)");
    // Against this schema, sizeNames is expected to throw DbError before any upgrade.
    QVERIFY_THROWS_EXCEPTION(DbError, dm().sizeNames());

    dm().close();
    // Reconnecting runs the upgrade. COUNT of an existing column then gives a number rather than a
    // null value.
    dm().connectTo(m_set->target());
    QCOMPARE(SchemaUpgrade::storedVersion(dm().db()), Schema::Version);
    QVERIFY(!dm().scalar("SELECT COUNT(CostPrice) FROM SXCH_2").isNull());
    QVERIFY(!dm().scalar("SELECT COUNT(RowVer) FROM SXCH").isNull());
    QVERIFY(!dm().scalar("SELECT COUNT(RowVer) FROM SXPOS").isNull());
    // The upgraded set starts in entry order, and a move works on it afterwards.
    QCOMPARE(dm().sizeNames(), QStringList({ "S", "L", "M", "XL" }));
    QVERIFY(CatalogueOrder::move(dm(), CatalogueOrder::sizes(), sizeKey("M"), -1));
    QCOMPARE(dm().sizeNames(), QStringList({ "S", "M", "L", "XL" }));

    // A second station opening it afterwards finds nothing left to do.
    std::unique_ptr<Tdm> other = m_set->openAnother();
    QCOMPARE(other->sizeNames(), QStringList({ "S", "M", "L", "XL" }));
    // After two connections, exactly one SchemaVersion row holds the current version, so the
    // second open recorded nothing new.
    QCOMPARE(dm().scalar("SELECT COUNT(*) FROM SchemaVersion WHERE Version = ?", { Schema::Version }).toInt(), 1);
}

QTEST_MAIN(TstCatalogueOrder)
#include "tst_catalogueorder.moc"
