/*
 * Checks the rules a goods save keeps below the user interface, on every backend. Goods::insert
 * and Goods::update refuse work by throwing LtError subclasses, and refusal turns such a throw
 * into its message, or an empty string when the save goes through. Each test gets a fresh
 * TestAccountSet in init; style builds a header under the style+colour+size rule, threeColours
 * gives three M-size variants coded by it, and keys reads stored variants back as SH:colour/size
 * to show which rows kept their keys. The cases cover a style deleted by another connection,
 * variants used by bills or stock, unique barcodes and saves nested in an outer transaction.
 */
#include "catalogues.h"
#include "goods.h"
#include "goodsrows.h"
#include "partners.h"
#include "testdb.h"

#include <QTest>

using Goods::VariantRow;
using GoodsTest::row;

namespace {

// No IMCode or class is set; these tests only need a header to save.
Goods::Style style(const QString &code)
{
    Goods::Style s;
    s.code = code;
    s.name = QStringLiteral("款") + code;
    s.state = QStringLiteral("启用");
    s.rule = Goods::ruleText(Goods::BarcodeRule::StyleColorSize);
    return s;
}

// Red, yellow and blue in size M, coded by the style rule (barcode style + colour + size).
QList<VariantRow> threeColours(const QString &code)
{
    // Coded under the rule, A1 gives A101M, A102M and A103M, the barcodes the messages below name.
    QList<VariantRow> rows { row("红色", "01", "M码", "M"), row("黄色", "02", "M码", "M"), row("蓝色", "03", "M码", "M") };
    Goods::remakeCodes(rows, Goods::BarcodeRule::StyleColorSize, code);
    return rows;
}

// Only LtError is caught, so any other exception still fails the test.
QString refusal(const std::function<void()> &save)
{
    try {
        save();
    } catch (const LtError &e) {
        return e.message();
    }
    return {};
}

} // namespace

// What a goods save refuses, and how it takes part in a larger save, on both backends.
class TstGoodsRules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    void cleanup() { m_set.reset(); }

    void updateOfDeletedStyle();
    void usedVariantKeepsItsKey_data();
    void usedVariantKeepsItsKey();
    void barcodesAreUnique();
    void savesJoinALargerTransaction_data();
    void savesJoinALargerTransaction();

private:
    Tdm &dm() { return m_set->dm(); }
    int count(const QString &sql, const QVariantList &values = {}) { return dm().scalar(sql, values).toInt(); }
    // Rows as loaded, carrying their SH, so an update can match each row to its variant.
    QList<VariantRow> stored(const QString &code) { return Goods::variants(dm(), code); }
    QStringList keys(const QString &code);

    std::unique_ptr<TestAccountSet> m_set;
};

void TstGoodsRules::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
}

// One "SH:colour/size" entry per stored variant, such as "1:红色/M码".
QStringList TstGoodsRules::keys(const QString &code)
{
    QStringList out;
    for (const VariantRow &r : stored(code))
        out << QStringLiteral("%1:%2/%3").arg(r.sh).arg(r.color, r.size);
    return out;
}

void TstGoodsRules::updateOfDeletedStyle()
{
    Goods::insert(dm(), style("A1"), threeColours("A1"), QDateTime::currentDateTime());
    const QList<VariantRow> rows = stored("A1");
    // Another station deletes the style while this one edits it.
    Goods::removeStyle(*m_set->openAnother(), "A1");
    QCOMPARE(refusal([&] { Goods::update(dm(), style("A1"), rows, QDateTime::currentDateTime()); }),
        QStringLiteral("该商品资料已被其他用户删除，不能保存。"));
    // The refused update does not write the deleted variants back.
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'A1'"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo WHERE SpCode = 'A1'"), 0);
}

void TstGoodsRules::usedVariantKeepsItsKey_data()
{
    QTest::addColumn<QString>("use");
    QTest::addColumn<QString>("place");
    const QList<QPair<const char *, const char *>> lines { { "CKJH_2", "采购进货单" }, { "CKTH_2", "采购退货单" },
        { "SXCH_2", "销售出货单" }, { "SXTH_2", "销售退货单" }, { "SPRK_2", "商品入库单" }, { "SPCK_2", "商品出库单" },
        { "KCPD_2", "库存盘点单" }, { "CKDB_2", "调拨单" } };
    // One data row per line table, each putting red M of A1 on a bill; place is the name the
    // message must give.
    for (const auto &[table, place] : lines)
        QTest::newRow(table) << QStringLiteral("INSERT INTO %1 (BillCode, SH, SpCode, SpColor, SpSize) "
                                               "VALUES ('B1', 1, 'A1', '红色', 'M码')")
                                    .arg(table)
                             << place;
    // POS lines have no SH column.
    QTest::newRow("till receipt") << "INSERT INTO SXPOS_2 (BillCode, SpCode, SpColor, SpSize) VALUES ('P1', 'A1', '红色', 'M码')"
                                  << "前台小票";
    // A stock row with a count of 0 still counts as a use.
    QTest::newRow("empty stock row") << "INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount) "
                                        "VALUES (1, 'A1', '红色', 'M码', 0)"
                                     << "库存记录";
}

void TstGoodsRules::usedVariantKeepsItsKey()
{
    QFETCH(QString, use);
    QFETCH(QString, place);
    Goods::insert(dm(), style("A1"), threeColours("A1"), QDateTime::currentDateTime());
    dm().exec(use);
    const QStringList before = keys("A1");

    // The used red M becomes white M, or red L: refused, nothing changes.
    for (const VariantRow &changed : { row("白色", "04", "M码", "M"), row("红色", "01", "L码", "L") }) {
        QList<VariantRow> rows = stored("A1");
        rows[0].color = changed.color;
        rows[0].colorCode = changed.colorCode;
        rows[0].size = changed.size;
        rows[0].sizeCode = changed.sizeCode;
        Goods::remakeCodes(rows, Goods::BarcodeRule::StyleColorSize, "A1");
        QCOMPARE(refusal([&] { Goods::update(dm(), style("A1"), rows, QDateTime::currentDateTime()); }),
            QStringLiteral("第1行的颜色尺码“红色/M码”已被%1使用，不能修改。").arg(place));
        // A refused save leaves every key as it was.
        QCOMPARE(keys("A1"), before);
    }

    // Rows that swap colours keep every key, and an unused variant changes freely.
    QList<VariantRow> rows = stored("A1");
    // Red M moves from SH 1 to SH 2 but stays stored, which is allowed; blue M, unused, becomes
    // white.
    std::swap(rows[0].color, rows[1].color);
    std::swap(rows[0].colorCode, rows[1].colorCode);
    rows[2].color = QStringLiteral("白色");
    rows[2].colorCode = QStringLiteral("04");
    Goods::remakeCodes(rows, Goods::BarcodeRule::StyleColorSize, "A1");
    Goods::update(dm(), style("A1"), rows, QDateTime::currentDateTime());
    QCOMPARE(keys("A1"), (QStringList { "1:黄色/M码", "2:红色/M码", "3:白色/M码" }));

    // A new row may bring the key back under another variant while the used one moves on.
    rows = stored("A1");
    rows[1].color = QStringLiteral("紫色");
    rows[1].colorCode = QStringLiteral("05");
    // The used red M, now on SH 2, turns purple, and the appended row brings red M back, taking SH
    // 4.
    rows << row("红色", "01", "M码", "M");
    Goods::remakeCodes(rows, Goods::BarcodeRule::StyleColorSize, "A1");
    Goods::update(dm(), style("A1"), rows, QDateTime::currentDateTime());
    QCOMPARE(keys("A1"), (QStringList { "1:黄色/M码", "2:紫色/M码", "3:白色/M码", "4:红色/M码" }));
}

void TstGoodsRules::barcodesAreUnique()
{
    const auto save = [&](const QString &code, const QList<VariantRow> &rows, bool insert) {
        return refusal([&] {
            if (insert)
                Goods::insert(dm(), style(code), rows, QDateTime::currentDateTime());
            else
                Goods::update(dm(), style(code), rows, QDateTime::currentDateTime());
        });
    };
    // A1 stores A101M, A102M and A103M.
    QCOMPARE(save("A1", threeColours("A1"), true), QString());

    // Twice within a new style: the second row names the first variant.
    QList<VariantRow> rows = threeColours("B1");
    // Row 3 takes row 1's barcode B101M, so the message names red M of B1, still being saved.
    rows[2].barcode = rows[0].barcode;
    QCOMPARE(save("B1", rows, true),
        QStringLiteral("第3行的条码“B101M”已被款号“B1”颜色“红色”尺码“M码”使用，条码不能重复，请修改。"));
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo WHERE SpCode = 'B1'"), 0);

    // Held by a variant of another style.
    rows = threeColours("B1");
    // The padding is trimmed before the check, so this clashes with A1's blue M.
    rows[1].barcode = QStringLiteral(" A103M ");
    QCOMPARE(save("B1", rows, true),
        QStringLiteral("第2行的条码“A103M”已被款号“A1”颜色“蓝色”尺码“M码”使用，条码不能重复，请修改。"));
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'B1'"), 0);

    // Empty barcodes never clash.
    rows = threeColours("B1");
    for (VariantRow &r : rows)
        r.barcode.clear();
    QCOMPARE(save("B1", rows, true), QString());

    // On edit: a barcode of another variant of the style, and of a variant whose row was cleared.
    rows = stored("A1");
    const QString before = stored("A1").at(1).barcode;
    rows[1].barcode = rows[0].barcode;
    QCOMPARE(save("A1", rows, false),
        QStringLiteral("第2行的条码“A101M”已被款号“A1”颜色“红色”尺码“M码”使用，条码不能重复，请修改。"));
    QCOMPARE(stored("A1").at(1).barcode, before);
    rows = stored("A1");
    // A cleared row leaves its variant stored, so its barcode A101M is still taken.
    rows[0] = VariantRow();
    rows[1].barcode = QStringLiteral("A101M");
    QCOMPARE(save("A1", rows, false),
        QStringLiteral("第2行的条码“A101M”已被款号“A1”颜色“红色”尺码“M码”使用，条码不能重复，请修改。"));
    // A barcode passed on within the style in one save is fine.
    rows = stored("A1");
    // Swapping within one save passes, since each barcode is held by one row at the end.
    std::swap(rows[0].barcode, rows[1].barcode);
    QCOMPARE(save("A1", rows, false), QString());
    QCOMPARE(stored("A1").at(0).barcode, QStringLiteral("A102M"));
}

void TstGoodsRules::savesJoinALargerTransaction_data()
{
    QTest::addColumn<bool>("commit");
    QTest::newRow("outer rolled back") << false;
    QTest::newRow("outer committed") << true;
}

void TstGoodsRules::savesJoinALargerTransaction()
{
    QFETCH(bool, commit);
    // Inserted outside the outer transaction, so the single colour survives either way.
    Catalogues::insert(dm(), Catalogues::color(), { { "ColorCode", "01" }, { "SpColor", "红色" } });
    {
        // A bill that adds goods and a partner through its pickers, as one save.
        Transaction outer(dm().db(), dm().dialect());
        Goods::insert(dm(), style("A1"), threeColours("A1"), QDateTime::currentDateTime());
        const QString code = Partners::insert(dm(), Partners::customer(), { { "CusName", "甲公司" } }, true);
        // The first generated customer code, then renamed to K9.
        QCOMPARE(code, QStringLiteral("K00001"));
        Partners::changeCode(dm(), Partners::customer(), code, "K9");
        // Refusals inside leave the outer work usable (PostgreSQL aborts a whole
        // transaction on an error not rolled back to a savepoint).
        QVERIFY_THROWS_EXCEPTION(
            DuplicateError, Catalogues::insert(dm(), Catalogues::color(), { { "ColorCode", "02" }, { "SpColor", "红色" } }));
        QVERIFY_THROWS_EXCEPTION(DuplicateError,
            Partners::insert(dm(), Partners::customer(), { { "CusName", "乙公司" } }, false, "K9"));
        QList<VariantRow> rows = threeColours("A1");
        rows[2].barcode = rows[0].barcode;
        // A barcode clash inside the outer work is refused and leaves the three variants.
        QVERIFY(!refusal([&] { Goods::update(dm(), style("A1"), rows, QDateTime::currentDateTime()); }).isEmpty());
        QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'A1'"), 3);
        // Saving only the first two rows removes nothing: the third variant stays, so a committed
        // run still counts 3.
        Goods::update(dm(), style("A1"), stored("A1").mid(0, 2), QDateTime::currentDateTime());
        if (commit)
            outer.commit();
    }
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo WHERE SpCode = 'A1'"), commit ? 1 : 0);
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpInfo_2 WHERE SpCode = 'A1'"), commit ? 3 : 0);
    QCOMPARE(count("SELECT COUNT(*) FROM ZlCustom WHERE CusCode = 'K9'"), commit ? 1 : 0);
    QCOMPARE(count("SELECT COUNT(*) FROM ZlCustom"), commit ? 1 : 0);
    QCOMPARE(count("SELECT COUNT(*) FROM ZlSpColor"), 1);
    // No transaction stays open on the connection after the outer one ends.
    QVERIFY(!Transaction::isActive(dm().db()));
}

QTEST_GUILESS_MAIN(TstGoodsRules)
#include "tst_goodsrules.moc"
