/*
 * Builds the conditions and queries behind the goods, partner, employee and bill pickers, and runs
 * several of them through Tdm. Switches on Kind give each list its select, class table, search
 * captions and state rule. classCondition joins the state rule with a class-tree filter, and
 * keywordCondition joins it with a literal contains match. Goods lookups join styles to their
 * variants and order rows by the catalogue's colour and size ranks. openBillsQuery unions the
 * sales or purchase documents with opening balances, negating the returns. openBills then reads
 * the union by column position in openBillColumns order.
 */
#include "pickers.h"

#include "catalogueorder.h"
#include "tdm.h"
#include "userdialogs.h"

namespace Pickers {

namespace {

// The state a record must be in to be offered; goods have none in the tree.
struct StateRule
{
    QString column;
    QString value;
};

// The goods rule is applied only by keywordCondition, because classCondition skips goods; an enum
// value outside the switch gives an empty rule.
StateRule stateRule(Kind kind)
{
    switch (kind) {
    case Kind::Goods:
        return { QStringLiteral("SpState"), QStringLiteral("启用") };
    case Kind::Partner:
        return { QStringLiteral("CusState"), QStringLiteral("启用") };
    case Kind::Employee:
        return { QStringLiteral("EmpState"), QStringLiteral("在职") };
    }
    return {};
}

Money money(const QVariant &v)
{
    return Money::fromVariant(v);
}

// Amounts left empty count as 0: a bill whose settled amount was never written is
// still open.
const QString Billed = QStringLiteral("COALESCE(BillMoney, 0)");
// The discount is taken off the billed amount before comparing it with what was settled.
const QString Discount = QStringLiteral("COALESCE(NotGetMoney, 0)");
const QString Settled = QStringLiteral("COALESCE(GetedMoney, 0)");

// One branch of the bill union: the header table's columns under the picker's captions.
QString billBranch(const QString &table, const QString &man, const QString &note, bool negated)
{
    // A negated branch prefixes each amount with "0-". Example: a return with BillMoney 100 and
    // NotGetMoney 10 shows 单据金额 -100 and 应收应付 0-(100-10) = -90.
    const QString sign = negated ? QStringLiteral("0-") : QString();
    // The aliases must keep this order: openBills reads columns 0..10 by position.
    return QStringLiteral("BillCode AS 单据编号,dDate AS 业务日期,UnitCode AS 往来单位简码,TheUnit AS 往来单位,%1 AS 经手人,"
                          "%2%3 AS 单据金额,%2%4 AS 优惠金额,%2(%3-%4) AS 应收应付,%2%5 AS 已结金额,"
                          "%2(%3-%4-%5) AS 未结金额,%6 AS 备注 FROM %7")
        .arg(man, sign, Billed, Discount, Settled, note, table);
}

// Opening balances carry no discount: 优惠金额 is a constant 0, and the amount due equals the billed
// amount.
const QString InitBranch = QStringLiteral(
    "BillCode AS 单据编号,dDate AS 业务日期,UnitCode AS 往来单位简码,TheUnit AS 往来单位,InMan AS 经手人,"
    "%1 AS 单据金额,0 AS 优惠金额,%1 AS 应收应付,%2 AS 已结金额,"
    "(%1-%2) AS 未结金额,InNote AS 备注 FROM ZlInitMoney")
                                   .arg(Billed, Settled);

} // namespace

QString baseSelect(Kind kind)
{
    switch (kind) {
    case Kind::Goods:
        return QStringLiteral("SELECT * FROM ZlSpInfo");
    case Kind::Partner:
        return QStringLiteral("SELECT CusCode,CusName,CusMan, CusAddr,CusPhone,CusEmail,CusUrl,CusFax  FROM ZlCustom");
    case Kind::Employee:
        return QStringLiteral("SELECT EmpCode,EmpName,EmpSex,EmpPhone,EmpAddr,EmpInDate,EmpNote FROM ZlEmployee");
    }
    return {};
}

const ClassTable &classTable(Kind kind)
{
    switch (kind) {
    case Kind::Goods:
        return ClassTree::table(QStringLiteral("ZlSpClass"));
    case Kind::Partner:
        return ClassTree::table(QStringLiteral("ZlCustomClass"));
    case Kind::Employee:
        break;
    }
    // Kind::Employee, and any value the switch does not name, falls through to the employee class
    // table.
    return ClassTree::table(QStringLiteral("ZlEmployeeClass"));
}

const SearchFields &searchFields(Kind kind)
{
    // Every item is searched as text: the keyword is always a part of the column.
    static const SearchFields goods {
        { QStringLiteral("款号款式"), QStringLiteral("SpCode"), FieldKind::Text },
        { QStringLiteral("商品名称"), QStringLiteral("SpName"), FieldKind::Text },
        { QStringLiteral("商品规格"), QStringLiteral("SpKg"), FieldKind::Text },
        { QStringLiteral("单位"), QStringLiteral("SpDw"), FieldKind::Text },
    };
    static const SearchFields partners {
        { QStringLiteral("往来单位简码"), QStringLiteral("CusCode"), FieldKind::Text },
        { QStringLiteral("往来单位名称"), QStringLiteral("CusName"), FieldKind::Text },
        { QStringLiteral("联系人"), QStringLiteral("CusMan"), FieldKind::Text },
        { QStringLiteral("联系地址"), QStringLiteral("CusAddr"), FieldKind::Text },
        { QStringLiteral("联系电话"), QStringLiteral("CusPhone"), FieldKind::Text },
        { QStringLiteral("电子邮箱"), QStringLiteral("CusEmail"), FieldKind::Text },
        { QStringLiteral("网址"), QStringLiteral("CusUrl"), FieldKind::Text },
        { QStringLiteral("传真"), QStringLiteral("CusFax"), FieldKind::Text },
    };
    static const SearchFields employees {
        { QStringLiteral("工号"), QStringLiteral("EmpCode"), FieldKind::Text },
        { QStringLiteral("姓名"), QStringLiteral("EmpName"), FieldKind::Text },
        { QStringLiteral("性别"), QStringLiteral("EmpSex"), FieldKind::Text },
        { QStringLiteral("电话"), QStringLiteral("EmpPhone"), FieldKind::Text },
        { QStringLiteral("地址"), QStringLiteral("EmpAddr"), FieldKind::Text },
    };
    switch (kind) {
    case Kind::Goods:
        return goods;
    case Kind::Partner:
        return partners;
    case Kind::Employee:
        break;
    }
    return employees;
}

Condition classCondition(Tdm &dm, Kind kind, int mainId)
{
    Condition c;
    // Goods get no state test, so the tree shows goods in every state; partners and employees are
    // filtered by state, even at the root.
    if (kind != Kind::Goods) {
        const StateRule state = stateRule(kind);
        c.equals(state.column, state.value);
    }
    // The class-tree filter is ANDed after the state test; mainId 0 is the root.
    c.andWhere(ClassTree::filter(dm, classTable(kind), mainId));
    return c;
}

SearchCondition keywordCondition(const Dialect &dialect, Kind kind, const QString &caption, const QString &keyword)
{
    SearchCondition out;
    // The field is found by its shown caption; an unknown caption returns only the ChooseField
    // warning.
    const SearchField *field = findSearchField(searchFields(kind), caption);
    if (!field) {
        out.error = Messages::ChooseField;
        out.errorTitle = Captions::Warning;
        return out;
    }
    const QString text = keyword.trimmed();
    // The keyword is trimmed first, so whitespace alone counts as blank.
    if (text.isEmpty()) {
        out.error = Messages::EnterKeyword;
        out.errorTitle = Captions::Warning;
        return out;
    }
    const StateRule state = stateRule(kind);
    // Unlike classCondition, this applies the state rule to goods too, so only "启用" goods are
    // found.
    out.condition.equals(state.column, state.value);
    out.condition.contains(dialect, field->column, text);
    return out;
}

QList<Variant> variantsOf(Tdm &dm, const QString &spCode)
{
    QList<Variant> out;
    // Colours, then sizes, in the order the shop gave them.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT * FROM ZlSpInfo_2 WHERE SpCode=? ORDER BY %1, %2, SH")
                              .arg(CatalogueOrder::rankOf(CatalogueOrder::colors(), QStringLiteral("ZlSpInfo_2.SpColor")),
                                  CatalogueOrder::rankOf(CatalogueOrder::sizes(), QStringLiteral("ZlSpInfo_2.SpSize"))),
        { spCode });
    while (q.next()) {
        Variant v;
        v.spCode = q.value(QStringLiteral("SpCode")).toString();
        v.spColor = q.value(QStringLiteral("SpColor")).toString();
        v.spSize = q.value(QStringLiteral("SpSize")).toString();
        v.myCode = q.value(QStringLiteral("MyCode")).toString();
        // Only the barcode is trimmed; colour and size keep their stored spacing.
        v.spSn = q.value(QStringLiteral("SpSn")).toString().trimmed();
        v.spHi = q.value(QStringLiteral("SpHi")).toDouble();
        v.spLow = q.value(QStringLiteral("SpLow")).toDouble();
        out << v;
    }
    return out;
}

QString priceFieldFor(const QString &billType)
{
    // The comparison is exact and case-sensitive; any other type gives an empty name, meaning no
    // price column.
    if (billType == QLatin1String("SX") || billType == QLatin1String("CK"))
        return QStringLiteral("SpOutPrice");
    if (billType == QLatin1String("JH") || billType == QLatin1String("RK"))
        return QStringLiteral("SpPrice");
    return {};
}

const QStringList &goodsRowFields()
{
    // goodsRowOf reads these by index, so any change in order or length here needs the matching
    // change there.
    static const QStringList fields { QStringLiteral("SpCode"), QStringLiteral("SpName"), QStringLiteral("SpKg"),
        QStringLiteral("SpDW"), QStringLiteral("SpPrice"), QStringLiteral("SpOutPrice"), QStringLiteral("SpPosPrice"),
        QStringLiteral("SpPinPai"), QStringLiteral("SpState"), QStringLiteral("SpColor"), QStringLiteral("SpSize"),
        QStringLiteral("SpSn") };
    return fields;
}

// The reader is called by field name, so a grid row and a query record can both feed it.
GoodsRow goodsRowOf(const std::function<QVariant(const QString &field)> &value)
{
    const QStringList &f = goodsRowFields();
    GoodsRow r;
    r.spCode = value(f[0]).toString();
    r.spName = value(f[1]).toString();
    r.spKg = value(f[2]).toString();
    r.spDw = value(f[3]).toString();
    r.spPrice = money(value(f[4]));
    r.spOutPrice = money(value(f[5]));
    r.spPosPrice = money(value(f[6]));
    r.spPinPai = value(f[7]).toString();
    r.spState = value(f[8]).toString();
    r.spColor = value(f[9]).toString();
    r.spSize = value(f[10]).toString();
    r.spSn = value(f[11]).toString();
    return r;
}

ListQuery goodsLookup(const Dialect &dialect, const QString &text, GoodsLookup mode)
{
    ListQuery q;
    // The LEFT JOIN keeps styles without variants. Their colour, size and barcode come back NULL
    // and become empty strings in goodsRowOf.
    q.select = QStringLiteral("SELECT a.SpCode, a.SpName, a.SpKg, a.SpDW, a.SpPrice, a.SpOutPrice, a.SpPosPrice, "
                              "a.SpPinPai, a.SpState, b.SpColor, b.SpSize, b.SpSn, b.SH "
                              "FROM ZlSpInfo a LEFT JOIN ZlSpInfo_2 b ON a.SpCode = b.SpCode");
    const QString pattern = Dialect::likeContains(text);
    if (mode == GoodsLookup::Barcode) {
        // Barcode mode matches b.SpSn only; a NULL barcode never satisfies LIKE, so a style
        // without variants is never found this way.
        q.filter.andWhere(dialect.like(QStringLiteral("b.SpSn")), { pattern });
    } else {
        // The same pattern is bound three times, in the order of the three LIKE placeholders.
        q.filter.andWhere(dialect.like(QStringLiteral("b.SpSn")) + QStringLiteral(" OR ")
                + dialect.like(QStringLiteral("a.SpCode")) + QStringLiteral(" OR ")
                + dialect.like(QStringLiteral("a.SpName")),
            { pattern, pattern, pattern });
    }
    return q;
}

QList<GoodsRow> findGoods(Tdm &dm, const QString &text, GoodsLookup mode)
{
    const ListQuery lookup = goodsLookup(dm.dialect(), text, mode);
    QStringList fields = goodsRowFields();
    // Rows are ordered by goods code, then colour rank, size rank and SH, using the lq alias under
    // which the lookup is queried.
    const QString sql = ListSql::rows(lookup, fields)
        + QStringLiteral(" ORDER BY lq.SpCode, %1, %2, lq.SH")
              .arg(CatalogueOrder::rankOf(CatalogueOrder::colors(), QStringLiteral("lq.SpColor")),
                  CatalogueOrder::rankOf(CatalogueOrder::sizes(), QStringLiteral("lq.SpSize")));
    QSqlQuery q = dm.exec(sql, lookup.values());
    QList<GoodsRow> out;
    while (q.next())
        out << goodsRowOf([&](const QString &field) { return q.value(int(fields.indexOf(field))); });
    return out;
}

const QStringList &openBillColumns()
{
    static const QStringList columns { QStringLiteral("单据编号"), QStringLiteral("业务日期"),
        QStringLiteral("往来单位简码"), QStringLiteral("往来单位"), QStringLiteral("经手人"),
        QStringLiteral("单据金额"), QStringLiteral("优惠金额"), QStringLiteral("应收应付"), QStringLiteral("已结金额"),
        QStringLiteral("未结金额"), QStringLiteral("备注") };
    return columns;
}

OpenBillQuery openBillsQuery(const Dialect &dialect, const QString &fType, const QString &unitCode,
    const std::optional<std::pair<QDate, QDate>> &days)
{
    struct Branch
    {
        QString table, man, note;
        bool negated;
    };
    QList<Branch> documents;
    int initType = 0;
    // fType must be exactly "OUT" or "IN"; any other text returns an empty query, which openBills
    // treats as no bills.
    if (fType == QLatin1String("OUT")) {
        documents = { { QStringLiteral("SXCH"), QStringLiteral("SXMan"), QStringLiteral("SXNote"), false },
            { QStringLiteral("SXTH"), QStringLiteral("SXMan"), QStringLiteral("SXNote"), true } };
        // Opening balances with BillType 1 are listed for OUT and those with BillType 2 for IN.
        initType = 1;
    } else if (fType == QLatin1String("IN")) {
        documents = { { QStringLiteral("CKJH"), QStringLiteral("JhMan"), QStringLiteral("JhNote"), false },
            { QStringLiteral("CKTH"), QStringLiteral("ThMan"), QStringLiteral("ThNote"), true } };
        initType = 2;
    } else {
        return {};
    }

    // Amounts are compared at four decimals, so a float remainder never keeps a settled bill open.
    const auto filter = [&](const QString &openTest) {
        Condition c;
        c.billState(dialect, QStringLiteral("ISSH"), BillState::Audited);
        c.andWhere(openTest);
        c.equals(QStringLiteral("UnitCode"), unitCode);
        if (days)
            c.dateRange(dialect, QStringLiteral("dDate"), days->first, days->second);
        return c;
    };
    // Example: billed 100, discount 10, settled 90 gives 90 <> 90, which is false, so the bill is
    // left out; with 50 settled it is listed with 40 open.
    const Condition document
        = filter(dialect.money(Billed + QLatin1Char('-') + Discount) + QStringLiteral(" <> ") + dialect.money(Settled));
    // Opening balances have no discount, so their billed amount is compared with the settled
    // amount directly, and their BillType is restricted.
    Condition opening = filter(dialect.money(Billed) + QStringLiteral(" <> ") + dialect.money(Settled));
    opening.equals(QStringLiteral("BillType"), initType);

    OpenBillQuery out;
    QStringList parts;
    // Each document branch repeats the same condition, so its values are appended once per branch.
    // The opening values come last, matching InitBranch's place at the end of the union.
    for (const Branch &b : documents) {
        parts << billBranch(b.table, b.man, b.note, b.negated) + document.whereClause();
        out.values += document.values;
    }
    parts << InitBranch + opening.whereClause();
    out.values += opening.values;
    // The branches carry no SELECT keyword of their own; UNION ALL keeps every row without
    // removing duplicates.
    out.sql = QStringLiteral("SELECT ") + parts.join(QStringLiteral(" UNION ALL SELECT "));
    return out;
}

QList<OpenBill> openBills(
    Tdm &dm, const QString &fType, const QString &unitCode, const std::optional<std::pair<QDate, QDate>> &days)
{
    const OpenBillQuery query = openBillsQuery(dm.dialect(), fType, unitCode, days);
    QList<OpenBill> out;
    // An empty SQL string means the type was unknown, and the database is not queried.
    if (query.sql.isEmpty())
        return out;
    QSqlQuery q = dm.exec(query.sql, query.values);
    while (q.next()) {
        OpenBill b;
        b.billCode = q.value(0).toString();
        // The date comes through Sql::toDateTime, and only its date part is kept.
        b.dDate = Sql::toDateTime(q.value(1)).date();
        b.unitCode = q.value(2).toString();
        b.theUnit = q.value(3).toString();
        b.man = q.value(4).toString();
        b.billMoney = money(q.value(5));
        b.notGetMoney = money(q.value(6));
        b.due = money(q.value(7));
        b.geted = money(q.value(8));
        b.open = money(q.value(9));
        b.note = q.value(10).toString();
        out << b;
    }
    return out;
}

QStringList feeNames(Tdm &dm)
{
    QStringList out;
    // One name per row, in the order the query returns them.
    QSqlQuery q = dm.exec(FeeSelect);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QPair<QString, QString> goodsNameAndKg(Tdm &dm, const QString &spCode)
{
    // The code is trimmed before lookup, and both texts are trimmed on return; a missing style
    // gives a pair of empty strings.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT SpName, SpKg FROM ZlSpInfo WHERE SpCode = ?"), {spCode.trimmed()});
    if (!q.next())
        return {};
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

} // namespace Pickers
