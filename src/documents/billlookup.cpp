/*
 * Serves the bill editor's lookups: a partner's snapshot, the goods behind a scanned barcode, the
 * in/out types and a variant's stock. scan keeps one exact-match statement text per backend kind
 * and runs it through the statement dm prepares for that text. When it finds nothing, scan falls
 * back to the pickers' search. scanInto joins scan and picked, writing a row only on a single
 * match, and scanQuery gives the chooser the same two lookups as a list query.
 */
#include "billlookup.h"

#include "dialect.h"
#include "lterror.h"
#include "sql.h"
#include "tdm.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace BillLookup {

std::optional<PartnerSnapshot> partner(Tdm &dm, const QString &cusCode)
{
    QSqlQuery q = Sql::exec(dm.db(),
        QStringLiteral("SELECT CusCode, CusAddr, CusPrice, CusPhone, YsMoney, YfMoney, CusMan FROM ZlCustom "
                       "WHERE CusCode = ?"),
        { cusCode.trimmed() });
    if (!q.next())
        return std::nullopt;
    PartnerSnapshot p;
    p.cusCode = q.value(0).toString().trimmed();
    p.cusAddr = q.value(1).toString().trimmed();
    const QVariant price = q.value(2);
    // A null or blank CusPrice leaves the default factor of 1.
    if (!price.isNull() && !price.toString().trimmed().isEmpty())
        p.discount = Money::fromVariant(price);
    p.cusPhone = q.value(3).toString().trimmed();
    // The balances are kept as formatted text, not as Money.
    p.ysMoney = Money::fromVariant(q.value(4)).toString();
    p.yfMoney = Money::fromVariant(q.value(5)).toString();
    p.cusMan = q.value(6).toString().trimmed();
    return p;
}

ListQuery scanQuery(const Dialect &dialect, const QString &text, bool exact)
{
    if (!exact)
        return Pickers::goodsLookup(dialect, text, Pickers::GoodsLookup::Barcode);
    // Built with an empty text because its condition is replaced at once; only the trimmed text is
    // bound.
    ListQuery q = Pickers::goodsLookup(dialect, QString(), Pickers::GoodsLookup::Barcode);
    q.filter = {};
    q.filter.andWhere(QStringLiteral("b.SpSn = ?"), { text.trimmed() });
    return q;
}

ScanResult scan(Tdm &dm, const QString &text, Pickers::GoodsLookup fallback)
{
    ScanResult r;
    const QString code = text.trimmed();
    if (code.isEmpty())
        return r;
    // The counter scans all day: the exact lookup stays prepared, and its text,
    // which depends on the backend only, is made once. Its one value is the code.
    static const QStringList fields = Pickers::goodsRowFields();
    // Keyed by the dialect's kind and static, so each backend's text is built once per process.
    // The first code is passed in only to build it; the code itself is bound on every call.
    static QHash<int, QString> texts;
    auto sql = texts.find(int(dm.dialect().kind()));
    if (sql == texts.end()) {
        const ListQuery exact = scanQuery(dm.dialect(), code, true);
        // The cached text must hold exactly one placeholder, since bindValue(0) is the only
        // binding made.
        Q_ASSERT(exact.values().size() == 1);
        sql = texts.insert(int(dm.dialect().kind()),
                            ListSql::rows(exact, fields) + QStringLiteral(" ORDER BY lq.SpCode, lq.SH"));
    }
    QSqlQuery &q = dm.prepared(*sql);
    q.bindValue(0, code);
    if (!q.exec())
        throw DbError(q.lastError(), false);
    while (q.next())
        r.rows << Pickers::goodsRowOf([&](const QString &field) { return q.value(int(fields.indexOf(field))); });
    // Releases the result set so the same prepared statement can run again on the next scan.
    q.finish();
    if (!r.rows.isEmpty()) {
        r.exact = true;
        return r;
    }
    // The caller's lookup, by default the barcode substring search; exact stays false here.
    r.rows = Pickers::findGoods(dm, code, fallback);
    return r;
}

PickedGoods picked(const Pickers::GoodsRow &row, const Money &qty)
{
    PickedGoods g;
    g.spCode = row.spCode;
    g.spName = row.spName;
    g.spKg = row.spKg;
    g.spDw = row.spDw;
    g.spPrice = row.spPrice;
    g.spOutPrice = row.spOutPrice;
    g.spColor = row.spColor;
    g.spSize = row.spSize;
    g.spQty = qty;
    return g;
}

QStringList inOutTypes(Tdm &dm)
{
    QStringList out;
    QSqlQuery q = Sql::exec(dm.db(), QStringLiteral("SELECT ClassName FROM ZlInOutType ORDER BY ID"));
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

Money stockOf(Tdm &dm, int stockId, const QString &spCode, const QString &spColor, const QString &spSize)
{
    QSqlQuery q = Sql::exec(dm.db(),
        QStringLiteral("SELECT SpCount FROM StockInfo WHERE StockID = ? AND SpCode = ? AND SpColor = ? AND SpSize = ?"),
        { stockId, spCode.trimmed(), spColor.trimmed(), spSize.trimmed() });
    // No stock row gives a default Money, the zero the header promises.
    return q.next() ? Money::fromVariant(q.value(0)) : Money();
}

int scanInto(Tdm &dm, Bill &bill, const QString &text, QList<Pickers::GoodsRow> *found)
{
    // Uses the default barcode fallback, not the POS register's wider lookup.
    const ScanResult r = scan(dm, text);
    if (found)
        *found = r.rows;
    if (r.rows.size() != 1)
        return -1;
    return bill.fillScanned(picked(r.rows.first()));
}

} // namespace BillLookup
