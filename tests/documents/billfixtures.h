#pragma once

// Stored bills and stock rows for the document tests.

#include "bill.h"
#include "billstore.h"
#include "tdm.h"

#include <QSqlQuery>

namespace BillFixtures {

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
    if (b.kind().isTransfer()) {
        b.header.outCk = ck;
        b.header.inCk = inCk;
    } else {
        b.header.ckId = ck;
    }
    int row = 0;
    for (const L &l : lines) {
        BillLine &g = b.lines[row++];
        g.spCode = QString::fromUtf8(l.code);
        g.spName = g.spCode + QStringLiteral("名");
        g.spColor = QString::fromUtf8(l.color);
        g.spSize = QString::fromUtf8(l.size);
        g.spQty = Money(l.qty);
        g.qtyBlank = false;
        g.spPrice = Money::fromDouble(l.price);
        g.priceBlank = false;
        g.jk = Money(1);
        g.jkBlank = false;
        g.spPdQty = Money(l.qty);
        g.pdQtyBlank = false;
    }
    b.recalc();
    return BillStore::saveNew(dm, b, QStringLiteral("admin"));
}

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
    QSqlQuery q = dm.exec("SELECT SpCount, SpCosQty, SpMoney FROM StockInfo WHERE StockID = ? AND SpCode = ? AND SpColor = ? "
                          "AND SpSize = ?",
        {ck, code, color, size});
    Row r;
    if (q.next()) {
        r.exists = true;
        r.count = Money::fromVariant(q.value(0));
        r.cosQty = Money::fromVariant(q.value(1));
        r.money = Money::fromVariant(q.value(2));
        r.costNull = q.value(1).isNull();
    }
    return r;
}

inline Money costPrice(const Row &r) { return r.cosQty.isZero() ? Money() : r.money / r.cosQty; }

} // namespace BillFixtures
