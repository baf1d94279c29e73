/*
 * Seeds and reads back the test database. store builds a complete bill of any kind from short line
 * tuples and saves it as an unaudited draft through BillStore::saveNew. stock reads one StockInfo
 * row into a Row, and costPrice turns that Row into a unit cost. addShopGoods inserts a small
 * catalogue of styles, variants with barcodes, two partners and one employee. A test typically
 * seeds with addShopGoods or store, posts bills, then compares stock() results before and after.
 */
#pragma once

// Stored bills and stock rows for the document tests.

#include "bill.h"
#include "billstore.h"
#include "tdm.h"

#include <QSqlQuery>

namespace BillFixtures {

// One bill line in shorthand: style code, color and size as UTF-8 literals, a whole-number
// quantity, and a price that store converts with Money::fromDouble.
struct L
{
    const char *code;
    const char *color;
    const char *size;
    int qty;
    double price;
};

// A bill of `kind` on warehouse `ck` with the given lines, stored (not audited).
inline QString store(Tdm &dm, BillKind kind, int ck, const QList<L> &lines, int inCk = -1, const QDate &day = QDate(2026, 3, 1))
{
    Bill b(kind);
    b.header.billCode = QStringLiteral("new");
    b.header.dDate = day;
    b.header.man = QStringLiteral("张三");
    b.header.unitCode = QStringLiteral("K00001");
    b.header.theUnit = QStringLiteral("甲");
    // Transfer kinds carry two warehouses: ck becomes the sending side and inCk the receiving one,
    // which is -1 unless given. Every other kind uses ckId only.
    if (b.kind().isTransfer()) {
        b.header.outCk = ck;
        b.header.inCk = inCk;
    } else {
        b.header.ckId = ck;
    }
    int row = 0;
    for (const L &l : lines) {
        // Writes rows from 0 upward into the line slots the new Bill already has. store never adds
        // rows itself, so the list must fit within those slots.
        BillLine &g = b.lines[row++];
        g.spCode = QString::fromUtf8(l.code);
        g.spName = g.spCode + QStringLiteral("名");
        g.spColor = QString::fromUtf8(l.color);
        g.spSize = QString::fromUtf8(l.size);
        // Each number is set together with its blank flag cleared, with discount 1 and the counted
        // quantity equal to the quantity. The line therefore counts as filled for every kind,
        // including stock-take, which checks pdQtyBlank.
        g.spQty = Money(l.qty);
        g.qtyBlank = false;
        g.spPrice = Money::fromDouble(l.price);
        g.priceBlank = false;
        g.jk = Money(1);
        g.jkBlank = false;
        g.spPdQty = Money(l.qty);
        g.pdQtyBlank = false;
    }
    // recalc derives line prices, amounts and the header totals before the bill is saved, so the
    // stored header matches its lines.
    b.recalc();
    // Returns the code saveNew hands back; tests use it as the key for later loads and audits.
    return BillStore::saveNew(dm, b, QStringLiteral("admin"));
}

// One stock row. exists stays false when no row matches. costNull records whether SpCosQty was SQL
// NULL, which the Money value alone does not show. operator== ignores costNull.
struct Row
{
    Money count, cosQty, money;
    bool exists = false;
    bool costNull = false;
    bool operator==(const Row &o) const
    {
        return exists == o.exists && count == o.count && cosQty == o.cosQty && money == o.money;
    }
};

inline Row stock(Tdm &dm, int ck, const QString &code, const QString &color = QStringLiteral("红"),
    const QString &size = QStringLiteral("M"))
{
    // Matches on the warehouse and the full variant (code, color, size); color and size default to
    // 红 and M.
    QSqlQuery q = dm.exec("SELECT SpCount, SpCosQty, SpMoney FROM StockInfo WHERE StockID = ? AND SpCode = ? AND SpColor = ? "
                          "AND SpSize = ?",
        {ck, code, color, size});
    Row r;
    // Only the first matching row is read; with no match the Row keeps its defaults.
    if (q.next()) {
        r.exists = true;
        r.count = Money::fromVariant(q.value(0));
        r.cosQty = Money::fromVariant(q.value(1));
        r.money = Money::fromVariant(q.value(2));
        r.costNull = q.value(1).isNull();
    }
    return r;
}

// The shop of the editor tests: two styles with their variants and barcodes
// (A001 red M 6901, red L 6902, blue M 69010; B001 white S 7701, black S 7702),
// two partners, one employee.
inline void addShopGoods(Tdm &dm)
{
    // Inserts a style with SpPrice 50, SpOutPrice 100 (the sale price the editor tests expect to
    // see) and SpPosPrice 120, under ClassID 0.
    auto goods = [&](const QString &code, const QString &name) {
        dm.exec(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, SpSN, SpName, SpKg, SpPinPai, ClassID, SpDw, SpPrice, "
                               "SpOutPrice, SpPosPrice, SpState, JZ) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)"),
            { code, code, name, QStringLiteral("标准"), QStringLiteral("雅戈"), QStringLiteral("件"), 50, 100, 120,
                QStringLiteral("启用"), QStringLiteral("春季") });
    };
    // Inserts a variant whose MyCode is code+color+size, with sn as its barcode; several editor
    // tests scan these barcodes.
    auto variant = [&](const QString &code, const QString &color, const QString &size, const QString &sn, int sh) {
        dm.exec(QStringLiteral("INSERT INTO ZlSpInfo_2 (SpCode, MyCode, SpColor, SpSize, SpSn, SpHi, SpLow, SH) "
                               "VALUES (?, ?, ?, ?, ?, 0, 0, ?)"),
            { code, code + color + size, color, size, sn, sh });
    };
    goods(QStringLiteral("A001"), QStringLiteral("条纹衬衫"));
    variant(QStringLiteral("A001"), QStringLiteral("红"), QStringLiteral("M"), QStringLiteral("6901"), 1);
    variant(QStringLiteral("A001"), QStringLiteral("红"), QStringLiteral("L"), QStringLiteral("6902"), 2);
    variant(QStringLiteral("A001"), QStringLiteral("蓝"), QStringLiteral("M"), QStringLiteral("69010"), 3);
    goods(QStringLiteral("B001"), QStringLiteral("连衣裙"));
    variant(QStringLiteral("B001"), QStringLiteral("白"), QStringLiteral("S"), QStringLiteral("7701"), 1);
    variant(QStringLiteral("B001"), QStringLiteral("黑"), QStringLiteral("S"), QStringLiteral("7702"), 2);
    // CusPrice carries the partner's discount factor. P02 gets NULL, which the lookup tests expect
    // to read back as 1.
    auto partner = [&](const QString &code, const QString &name, const QVariant &discount) {
        dm.exec(QStringLiteral("INSERT INTO ZlCustom (CusCode, CusName, CusMan, CusPhone, CusAddr, CusState, ClassID, "
                               "CusPrice) VALUES (?, ?, '王五', '123', '北京路1号', '启用', 0, ?)"),
            { code, name, discount });
    };
    partner(QStringLiteral("P01"), QStringLiteral("甲公司"), 0.9);
    partner(QStringLiteral("P02"), QStringLiteral("乙公司"), QVariant());
    dm.exec(QStringLiteral("INSERT INTO ZlEmployee (EmpCode, EmpName, EmpState, ClassID) VALUES ('E01', '张三', '在职', 0)"));
}

// Average cost is money divided by cost quantity, for example 300 / 6 = 50. A zero cost quantity
// returns a default Money instead of dividing.
inline Money costPrice(const Row &r) { return r.cosQty.isZero() ? Money() : r.money / r.cosQty; }

} // namespace BillFixtures
