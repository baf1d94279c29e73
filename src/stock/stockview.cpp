/*
 * Builds the stock view's SQL queries and the colour × size tables that its size dialog, sheet and
 * printed report are made from. styles and stockRows return ListQuery objects with every filter
 * value bound. listedStockRows nests the styles query as a subquery, so its rows follow whatever
 * the upper grid lists. sizeMatrices reads one style's stock rows, groups them by warehouse and
 * orders colours and sizes by the catalogue lists. sheetOf and matrixReport only reshape those
 * matrices, so both rely on each matrix's cells, colours and sizes staying aligned.
 */
#include "stockview.h"

#include "catalogueorder.h"
#include "classtree.h"
#include "tdm.h"

#include <QMap>
#include <algorithm>

namespace StockView {

// The captions' order must match the mapping in searchFieldOf: index 0 is Code and index 3 is Dw.
const QStringList &searchFieldCaptions()
{
    static const QStringList captions{QStringLiteral("款号款式"), QStringLiteral("商品名称"), QStringLiteral("商品规格"),
                                      QStringLiteral("计量单位")};
    return captions;
}

// Any index outside 0–3, such as -1 for no choice, gives None, which styles treats as a search
// over code and name together.
SearchField searchFieldOf(int index)
{
    switch (index) {
    case 0: return SearchField::Code;
    case 1: return SearchField::Name;
    case 2: return SearchField::Kg;
    case 3: return SearchField::Dw;
    default: return SearchField::None;
    }
}

namespace {

// None has no column and gives an empty string; styles only calls this with a chosen field.
QString columnOf(SearchField field)
{
    switch (field) {
    case SearchField::Code: return QStringLiteral("a.SpCode");
    case SearchField::Name: return QStringLiteral("a.SpName");
    case SearchField::Kg: return QStringLiteral("a.SpKg");
    case SearchField::Dw: return QStringLiteral("a.SpDW");
    case SearchField::None: break;
    }
    return {};
}

// exact gives an equality test and otherwise the dialect's contains test, with the text bound as a
// value in both cases.
Condition match(const Dialect &d, const QString &column, const QString &text, bool exact)
{
    Condition c;
    return exact ? c.equals(column, text) : c.contains(d, column, text);
}

} // namespace

ListQuery styles(Tdm &dm, const Filter &f)
{
    ListQuery q;
    // With NoShow0 the zero rows drop out before the sum, and with them the styles
    // that have no stock row at all; a warehouse likewise keeps only its own rows.
    const bool inner = f.noShow0 || f.stockId != 0;
    q.select = QStringLiteral("SELECT a.ClassID, a.SpCode, a.SpName, a.SpDW, a.SpPinpai, SUM(b.SpCount) AS SpCount "
                              "FROM ZlSpInfo a %1 JOIN StockInfo b ON a.SpCode = b.SpCode")
                   .arg(inner ? QStringLiteral("INNER") : QStringLiteral("LEFT"));
    // Trimming means text made only of spaces adds no condition at all.
    const QString text = f.text.trimmed();
    if (!text.isEmpty()) {
        if (f.field == SearchField::None) {
            // No field chosen: the text is looked for in the code and in the name.
            Condition either = match(dm.dialect(), QStringLiteral("a.SpCode"), text, f.exact);
            const Condition name = match(dm.dialect(), QStringLiteral("a.SpName"), text, f.exact);
            // Two conditions become one: their SQL is joined with OR and the name's bound values
            // are appended after the code's, so the order of placeholders matches the order of
            // values.
            either.sql = either.sql + QStringLiteral(" OR ") + name.sql;
            either.values += name.values;
            q.filter.andWhere(either);
        } else {
            q.filter.andWhere(match(dm.dialect(), columnOf(f.field), text, f.exact));
        }
    }
    // A classId of 0 means every category; otherwise the condition that ClassTree::filter builds
    // for the chosen class is applied to a.ClassID.
    if (f.classId != 0)
        q.filter.andWhere(ClassTree::filter(dm, ClassTree::table(QStringLiteral("ZlSpClass")), f.classId,
                                            QStringLiteral("a.ClassID")));
    // The warehouse and non-zero conditions go into q.own, not q.filter where the search
    // conditions are kept.
    if (f.stockId != 0)
        q.own.equals(QStringLiteral("b.StockID"), f.stockId);
    if (f.noShow0)
        q.own.andWhere(QStringLiteral("b.SpCount <> 0"));
    // Every non-aggregated selected column is grouped, so SUM(b.SpCount) gives one total per
    // style; with the LEFT join, a style without stock rows gets a NULL sum.
    q.tail = QStringLiteral(" GROUP BY a.SpCode, a.SpName, a.SpDW, a.SpPinpai, a.ClassID");
    return q;
}

ListQuery stockRows(Tdm &dm, const QString &spCode, int stockId, bool noShow0)
{
    Q_UNUSED(dm)
    const QString cost = Dialect::ratio(QStringLiteral("b.SpMoney"), QStringLiteral("b.SpCosQty"));
    ListQuery q;
    // SpMoney here is recomputed as quantity on hand × average cost, not the stored money.
    // Example: SpCount 10, SpCosQty 4, SpMoney 100 give SpCosPrice 25 and SpMoney 250.
    q.select = QStringLiteral("SELECT a.CKName, b.SpCode, b.SpCount, b.SpColor, b.SpSize, ROUND(%1, 4) AS SpCosPrice, "
                              "ROUND(b.SpCount * %1, 4) AS SpMoney, b.StockID FROM ZlCKInfo a JOIN StockInfo b ON a.ID = b.StockID")
                   .arg(cost);
    q.own.equals(QStringLiteral("b.SpCode"), spCode.trimmed());
    if (noShow0)
        q.own.andWhere(QStringLiteral("b.SpCount <> 0"));
    if (stockId != 0)
        q.own.equals(QStringLiteral("b.StockID"), stockId);
    return q;
}

ListQuery listedStockRows(Tdm &dm, const ListQuery &styles, int stockId, bool noShow0)
{
    // The select of stockRows is reused, but its own condition is cleared, because the empty
    // spCode would otherwise limit b.SpCode to ''.
    ListQuery q = stockRows(dm, QString(), stockId, noShow0);
    q.own = Condition();
    if (stockId != 0)
        q.own.equals(QStringLiteral("b.StockID"), stockId);
    if (noShow0)
        q.own.andWhere(QStringLiteral("b.SpCount <> 0"));
    // The styles query's bound values are passed along with its inner SQL so the subquery's
    // placeholders are filled; the result holds the rows of every style the upper grid shows under
    // the same filter.
    q.own.andWhere(QStringLiteral("b.SpCode IN (SELECT lq.SpCode FROM (%1) lq)").arg(styles.innerSql()), styles.values());
    // Sorting by style first lets the grouped report read style by style.
    q.tail = QStringLiteral(" ORDER BY b.SpCode, b.StockID, b.SpColor, b.SpSize");
    return q;
}

Money averageCost(Money cosQty, Money money)
{
    // A zero cost quantity gives a zero cost instead of a division by zero: cosQty 0 with money 50
    // gives 0.
    return cosQty == Money() ? Money() : money / cosQty;
}

Money stockValue(Money count, Money cosQty, Money money)
{
    // Example: count 3, cosQty 4, money 100 give an average of 25 and a value of 75.
    return count * averageCost(cosQty, money);
}

Money SizeMatrix::rowTotal(int row) const
{
    Money t;
    for (const Money &m : cells.at(row))
        t += m;
    return t;
}

Money SizeMatrix::columnTotal(int column) const
{
    Money t;
    // Each row must have more than `column` cells; sizeMatrices ensures this by building every row
    // over all of the matrix's sizes.
    for (const QList<Money> &r : cells)
        t += r.at(column);
    return t;
}

Money SizeMatrix::total() const
{
    Money t;
    for (int r = 0; r < cells.size(); ++r)
        t += rowTotal(r);
    return t;
}

namespace {

// `names` in the order of `order`, names missing from it after, by name.
QStringList ordered(QStringList names, const QStringList &order)
{
    // A name's rank is its index in `order`, and names not in it share the rank order.size(), so
    // they sort after all known names. Only those unknown names are then ordered by name. Example:
    // order [S, M, L] and names [XL, M, A] give M, A, XL.
    std::stable_sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        const qsizetype ia = order.indexOf(a), ib = order.indexOf(b);
        const qsizetype ra = ia < 0 ? order.size() : ia, rb = ib < 0 ? order.size() : ib;
        return ra != rb ? ra < rb : (ia < 0 && a < b);
    });
    return names;
}

} // namespace

QList<SizeMatrix> sizeMatrices(Tdm &dm, const QString &spCode, int stockId, bool noShow0)
{
    Condition c;
    c.equals(QStringLiteral("b.SpCode"), spCode.trimmed());
    if (stockId != 0)
        c.equals(QStringLiteral("b.StockID"), stockId);
    // The result is also in StockID order without this ORDER BY, because the QMap below is keyed
    // by StockID.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT b.StockID, a.CKName, b.SpColor, b.SpSize, b.SpCount "
                                         "FROM StockInfo b JOIN ZlCKInfo a ON a.ID = b.StockID")
                              + c.whereClause() + QStringLiteral(" ORDER BY b.StockID"),
        c.values);
    struct Raw
    {
        QString name;
        QMap<QPair<QString, QString>, Money> cells;
    };
    QMap<int, Raw> raw;
    while (q.next()) {
        const Money count = Money::fromVariant(q.value(4));
        // The warehouse's entry is created before the zero check, so a warehouse whose rows are
        // all zero still exists in raw until the noShow0 check below drops it.
        Raw &r = raw[q.value(0).toInt()];
        r.name = q.value(1).toString();
        if (noShow0 && count == Money())
            continue;
        // Colour and size are trimmed before keying, so padded values merge, and duplicate
        // colour–size rows are summed.
        r.cells[{q.value(2).toString().trimmed(), q.value(3).toString().trimmed()}] += count;
    }
    const QStringList colorOrder = CatalogueOrder::names(dm, CatalogueOrder::colors());
    const QStringList sizeOrder = CatalogueOrder::names(dm, CatalogueOrder::sizes());
    QList<SizeMatrix> out;
    for (auto it = raw.cbegin(); it != raw.cend(); ++it) {
        if (noShow0 && it->cells.isEmpty())
            continue;
        SizeMatrix m;
        m.stockId = it.key();
        m.stockName = it->name;
        // Colours and sizes are gathered only from kept cells, so with noShow0 a colour or size
        // whose cells were all zero never becomes a row or column.
        for (auto cell = it->cells.cbegin(); cell != it->cells.cend(); ++cell) {
            if (!m.colors.contains(cell.key().first))
                m.colors << cell.key().first;
            if (!m.sizes.contains(cell.key().second))
                m.sizes << cell.key().second;
        }
        m.colors = ordered(m.colors, colorOrder);
        m.sizes = ordered(m.sizes, sizeOrder);
        for (const QString &color : m.colors) {
            QList<Money> row;
            for (const QString &size : m.sizes)
                row << it->cells.value({color, size});
            m.cells << row;
        }
        out << m;
    }
    return out;
}

MatrixSheet sheetOf(Tdm &dm, const QList<SizeMatrix> &matrices)
{
    // The sheet's size columns are the union of every warehouse's sizes, sorted once more by
    // catalogue order; a warehouse lacking a size gets -1 from indexOf and a blank cell.
    QStringList sizes;
    for (const SizeMatrix &m : matrices)
        for (const QString &size : m.sizes)
            if (!sizes.contains(size))
                sizes << size;
    sizes = ordered(sizes, CatalogueOrder::names(dm, CatalogueOrder::sizes()));
    MatrixSheet sheet;
    sheet.columns << QStringLiteral("仓库名称") << QStringLiteral("颜色") << sizes << QStringLiteral("合计");
    const QString totalText = QStringLiteral("合计");
    for (const SizeMatrix &m : matrices) {
        // r runs one step past the last colour, and that extra pass is the warehouse's 合计 row,
        // built from column totals; a warehouse with no colours yields only this row.
        for (int r = 0; r <= m.colors.size(); ++r) {
            const bool total = r == m.colors.size();
            QVariantList row{m.stockName, total ? totalText : m.colors.at(r)};
            for (const QString &size : sizes) {
                const int c = int(m.sizes.indexOf(size));
                // Empty cells stay blank so the stock stands out; totals always show.
                if (c < 0 || (!total && m.cell(r, c) == Money()))
                    row << QVariant();
                else
                    row << QVariant::fromValue(total ? m.columnTotal(c) : m.cell(r, c));
            }
            // The last column holds the colour's row total, or on the 合计 row the warehouse's grand
            // total.
            row << QVariant::fromValue(total ? m.total() : m.rowTotal(r));
            sheet.rows << row;
        }
    }
    return sheet;
}

MatrixReport matrixReport(const QList<SizeMatrix> &matrices, const QString &spCode, const QString &spName)
{
    MatrixReport out;
    out.mainColumns << QStringLiteral("Block") << QStringLiteral("SpCode") << QStringLiteral("SpName") << QStringLiteral("CKName");
    out.detailColumns << QStringLiteral("Block") << QStringLiteral("SpColor");
    for (int s = 1; s <= MatrixSlots; ++s) {
        out.mainColumns << QStringLiteral("S%1").arg(s);
        out.detailColumns << QStringLiteral("Q%1").arg(s);
    }
    out.detailColumns << QStringLiteral("Total");
    int block = 0;
    for (const SizeMatrix &m : matrices) {
        // The first == 0 test makes a warehouse with no sizes still yield one block. Example: 30
        // sizes give blocks starting at 0, 14 and 28, the last with 2 sizes and 12 empty slots.
        for (qsizetype first = 0; first == 0 || first < m.sizes.size(); first += MatrixSlots) {
            // The block number counts up across all warehouses, and it is the key that joins head
            // rows to detail rows.
            const QString id = QString::number(++block);
            QVariantList head{id, spCode.trimmed(), spName.trimmed(), m.stockName};
            for (int s = 0; s < MatrixSlots; ++s)
                head << (first + s < m.sizes.size() ? m.sizes.at(first + s) : QString());
            out.mainRows << head;
            for (int r = 0; r < m.colors.size(); ++r) {
                QVariantList row{id, m.colors.at(r)};
                for (int s = 0; s < MatrixSlots; ++s) {
                    const qsizetype c = first + s;
                    row << (c < m.sizes.size() && m.cell(r, int(c)) != Money() ? QVariant::fromValue(m.cell(r, int(c)))
                                                                               : QVariant());
                }
                // Total is the colour's whole row total across all sizes, not just this block's
                // slots, so the same value repeats in every block of the warehouse.
                row << QVariant::fromValue(m.rowTotal(r));
                out.detailRows << row;
            }
        }
    }
    return out;
}

} // namespace StockView
