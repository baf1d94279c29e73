#pragma once

// Goods for the counter tests: style A in 红/M and 红/L, style LONG with a long
// code and name, style P without variants.

#include "posstore.h"
#include "tdm.h"

namespace PosFixtures {

inline const QString LongCode = QStringLiteral("LONGCODE-2026-SPRING-WOMEN-COAT-0001");
inline const QString LongName = QStringLiteral("加长款女式双面羊绒大衣（春季新款，含腰带与可拆卸毛领）");

inline void addGoods(Tdm &dm)
{
    const auto style = [&](const QString &code, const QString &name, const char *price) {
        dm.exec("INSERT INTO ZlSpInfo (SpCode, SpName, SpKg, SpDw, SpPrice, SpOutPrice, SpPosPrice) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {code, name, "标准", "件", "50", "80", price});
    };
    const auto variant = [&](const QString &code, const char *color, const char *size, const QString &sn, int sh) {
        dm.exec("INSERT INTO ZlSpInfo_2 (SpCode, SpColor, SpSize, SpSn, SH) VALUES (?, ?, ?, ?, ?)", {code, color, size, sn, sh});
    };
    style("A", "衬衫", "100");
    variant("A", "红", "M", "6900000000011", 1);
    variant("A", "红", "L", "6900000000028", 2);
    style(LongCode, LongName, "999.99");
    variant(LongCode, "黑", "XL", "6900000000035-EXTRA-LONG-BARCODE-TEXT", 1);
    style("P", "袜子", "12.5");
}

// A ticket on warehouse 1 with the scanned texts, each one unit.
inline PosTicket ticket(Tdm &dm, const QStringList &scans)
{
    PosTicket t;
    t.billCode = PosStore::nextCode(dm);
    t.cashier = QStringLiteral("张三");
    t.ckId = 1;
    t.ckName = QStringLiteral("总仓");
    for (const QString &s : scans) {
        const QList<Pickers::GoodsRow> rows = PosStore::lookup(dm, s);
        if (rows.size() == 1)
            t.addGoods(rows.first());
    }
    return t;
}

inline Money stockOf(Tdm &dm, const QString &code, const QString &color, const QString &size, int ck = 1)
{
    return Money::fromVariant(dm.scalar(
        "SELECT SpCount FROM StockInfo WHERE StockID = ? AND SpCode = ? AND SpColor = ? AND SpSize = ?", {ck, code, color, size}));
}

} // namespace PosFixtures
