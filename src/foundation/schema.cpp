/*
 * Describes every table of an account set and of the catalogue as TableDef values, and turns them
 * into DDL and name lookups. Small builders (text, integer, header, lines and the like) assemble
 * the lists. buildAccountSet() runs once, on the first call to accountSetTables(); its static list
 * is the one that findTable(), isKnownColumn(), columnWidth() and tooLongFor() search by name,
 * ignoring case. createStatements() walks any list in order and asks a Dialect for each column's
 * type text, so both backends share one description.
 */
#include "schema.h"

namespace {

using T = ColumnType;

// Only text columns carry a width, 50 unless given; the other builders leave width at 0.
ColumnDef text(const char *name, int width = 50) { return {QString::fromLatin1(name), T::Text, width}; }
ColumnDef integer(const char *name) { return {QString::fromLatin1(name), T::Integer}; }
ColumnDef autoNumber(const char *name) { return {QString::fromLatin1(name), T::AutoNumber}; }
ColumnDef currency(const char *name) { return {QString::fromLatin1(name), T::Currency}; }
ColumnDef dbl(const char *name) { return {QString::fromLatin1(name), T::Double}; }
ColumnDef yesNo(const char *name) { return {QString::fromLatin1(name), T::Bool}; }
ColumnDef dateTime(const char *name) { return {QString::fromLatin1(name), T::DateTime}; }

// Turns a list of names into the QStringList form that keys, uniques and indexes take.
QStringList cols(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *n : names)
        out << QString::fromLatin1(n);
    return out;
}

// Document headers: key BillCode, searched by date. RowVer changes with every
// write of the bill's content, so an editor writes only over the version it loaded
// (a number alone does not say which bill: numbers are given again after a delete).
TableDef header(const char *name, QList<ColumnDef> columns, bool hasUnit)
{
    // RowVer is appended after the given columns, so it is the last column of every header.
    columns << integer("RowVer");
    // The fields after the columns are key, uniques and indexes: here the key is BillCode, with no
    // uniques and one index on dDate.
    TableDef t{QString::fromLatin1(name), std::move(columns), cols({"BillCode"}), {}, {cols({"dDate"})}};
    // Headers that carry UnitCode also get an index on it.
    if (hasUnit)
        t.indexes << cols({"UnitCode"});
    return t;
}

TableDef tradingHeader(const char *name, const char *person, const char *note, int codeWidth)
{
    // Headers built here differ only in the person and note column names and the BillCode width,
    // for example 20 for CKJH and 255 for the rest.
    return header(name, {
        text("BillCode", codeWidth), dateTime("dDate"), text(person, 255),
        text("UnitCode", 255), text("TheUnit", 255), text("UnitAddr", 255), text("UnitPhone", 255), text("UnitMan", 255),
        text("DBillCode", 255), currency("BillMoney"), currency("GetedMoney"), currency("NotGetMoney"),
        text(note, 255), yesNo("IsSH"), yesNo("IsOver"), yesNo("IsPrint"), text("OperMan", 255),
        dateTime("LastDate"), dateTime("InputDate"), integer("CKid"), yesNo("IsFp"), text("SHMan", 50),
        text("FpCode", 50), currency("BillQty"), text("CKName", 50), text("MoneyType", 50),
    }, true);
}

TableDef warehouseHeader(const char *name, const char *person, const char *note, const char *remark, bool inOutType)
{
    QList<ColumnDef> c = {
        text("BillCode", 255), dateTime("dDate"), text(person, 255), text(note, 255), text(remark, 255),
        yesNo("IsSH"), yesNo("IsPrint"), text("OperMan", 255), dateTime("InputDate"), dateTime("LastDate"),
        integer("CKid"), text("SHMan", 50),
    };
    // When asked for, InOutType sits between the shared columns and BillMoney, so column order
    // differs between SPRK/SPCK and KCPD.
    if (inOutType)
        c << text("InOutType", 50);
    c << currency("BillMoney") << currency("BillQty") << text("CKName", 50);
    return header(name, c, false);
}

TableDef settlementHeader(const char *name, const char *person, const char *note, const char *money)
{
    return header(name, {
        text("BillCode", 255), dateTime("dDate"), text(person, 255), text("UnitCode", 255), text("TheUnit", 255),
        text(note, 255), currency("GetedMoney"), currency(money), text("OperMan", 255), yesNo("IsSH"),
        dateTime("InputDate"), dateTime("LastDate"), text("SHMan", 50), integer("BankID"), text("BankName", 50),
        text("BankCode", 50),
    }, true);
}

TableDef feeHeader(const char *name, const char *person, const char *note, const char *remark)
{
    return header(name, {
        text("BillCode", 255), dateTime("dDate"), text(person, 255), currency("BillMoney"), text(note, 255),
        text(remark, 255), yesNo("IsSH"), yesNo("IsPrint"), text("OperMan", 255), dateTime("InputDate"),
        dateTime("LastDate"), text("SHMan", 50), integer("BankID"), text("BankName", 50), text("BankCode", 50),
    }, false);
}

QList<ColumnDef> goodsColumns()
{
    return {text("SpCode", 255), text("SpName", 255), text("SpKg", 255), text("SpDw", 255),
            text("SpColor", 50), text("SpSize", 50), text("SpNote", 255)};
}

// Lines of a document: key (BillCode, SH); the goods code is searched by reports and reference checks.
TableDef lines(const char *name, QList<ColumnDef> columns, bool goods)
{
    // BillCode and SH always come first, ahead of the given columns, matching the (BillCode, SH)
    // key.
    QList<ColumnDef> c = {text("BillCode", 255), integer("SH")};
    c << columns;
    TableDef t{QString::fromLatin1(name), c, cols({"BillCode", "SH"}), {}, {}};
    if (goods)
        t.indexes << cols({"SpCode"});
    return t;
}

// Sales lines also keep the moving-average cost price of their stock at audit
// (CostPrice), so a period's profit does not move with later purchases.
TableDef tradingLines(const char *name, bool costAtSale = false)
{
    // CostPrice, when asked for, is the last column, after SpMoney.
    QList<ColumnDef> c = goodsColumns();
    c << dbl("SpQty") << currency("SpPrice") << currency("JK") << currency("JKPrice") << currency("SpMoney");
    if (costAtSale)
        c << currency("CostPrice");
    return lines(name, c, true);
}

TableDef classTable(const char *name)
{
    // No primary key or unique is given here: the AutoNumber MainID gets its key from the
    // dialect's autoNumberKey() in createStatements().
    return {QString::fromLatin1(name), {autoNumber("MainID"), integer("ParentID"), text("ClassName", 50)}, {}, {}, {}};
}

TableDef singleList(const char *name, const char *value)
{
    // The one value column must be unique, for example ZlDW cannot hold the same DW twice; ID is
    // the AutoNumber key.
    return {QString::fromLatin1(name), {autoNumber("ID"), text(value, 50)}, {}, {cols({value})}, {}};
}

QList<TableDef> buildAccountSet()
{
    QList<TableDef> t;
    // Each document type is a header followed by its lines table; only SXCH_2 and SXTH_2 carry
    // CostPrice.
    t << tradingHeader("CKJH", "JhMan", "JhNote", 20) << tradingLines("CKJH_2");
    t << tradingHeader("CKTH", "ThMan", "ThNote", 255) << tradingLines("CKTH_2");
    t << tradingHeader("SXCH", "SXMan", "SxNote", 255) << tradingLines("SXCH_2", true);
    t << tradingHeader("SXTH", "SXMan", "SxNote", 255) << tradingLines("SXTH_2", true);

    // SPRK_2 and SPCK_2 share this plain layout, without JK, JKPrice or CostPrice.
    QList<ColumnDef> plain = goodsColumns();
    plain << dbl("SpQty") << currency("SpPrice") << currency("SpMoney");
    t << warehouseHeader("SPRK", "RKMan", "RKNote", "RKRemark", true) << lines("SPRK_2", plain, true);
    t << warehouseHeader("SPCK", "CKMan", "CKNote", "CKRemark", true) << lines("SPCK_2", plain, true);
    QList<ColumnDef> counted = goodsColumns();
    // Here SpPDQty and SpSysQty are currency while SpQty stays a double.
    counted << currency("SpPDQty") << currency("SpSysQty") << dbl("SpQty");
    t << warehouseHeader("KCPD", "PDMan", "PDNote", "PDRemark", false) << lines("KCPD_2", counted, true);

    t << header("CKDB", {
        text("BillCode", 255), dateTime("dDate"), text("DBMan", 255), text("DBNote", 255), yesNo("IsSH"),
        yesNo("IsPrint"), text("OperMan", 255), dateTime("InputDate"), dateTime("LastDate"), integer("OutCK"),
        integer("InCK"), text("SHMan", 50), text("OutCKName", 50), text("InCKName", 50), currency("BillMoney"),
        currency("BillQty"),
    }, false);
    QList<ColumnDef> moved = goodsColumns();
    // Unlike the other lines tables, SpQty here is currency, not double.
    moved << currency("SpQty") << currency("SpPrice") << currency("SpMoney");
    t << lines("CKDB_2", moved, true);

    // The lines of both settlement documents share these columns; BusBillCode gets its own index
    // just below.
    const QList<ColumnDef> settled = {text("BusBillCode", 255), text("BillType", 255), currency("ThisGet"),
                                      text("GetNote", 255), currency("BillMoney"), currency("GetedMoney"),
                                      currency("NotGetMoney")};
    t << settlementHeader("SXSK", "SKMan", "SKNote", "SKMoney") << lines("SXSK_2", settled, false);
    t << settlementHeader("JHFK", "FKMan", "FKNote", "FKMoney") << lines("JHFK_2", settled, false);
    // These two statements rely on the four appends just above: t.last() is JHFK_2, and t[size -
    // 3] is SXSK_2 (JHFK and JHFK_2 follow SXSK_2), so nothing may be appended between them.
    t.last().indexes << cols({"BusBillCode"});
    t[t.size() - 3].indexes << cols({"BusBillCode"});

    // SRDJ and ZCDJ share one fee line layout, and their headers carry bank columns instead of a
    // UnitCode.
    const QList<ColumnDef> fees = {text("FeeName", 255), currency("FeeMoney"), text("FeeNote", 255)};
    t << feeHeader("SRDJ", "SRMan", "SRNote", "SRRemark") << lines("SRDJ_2", fees, false);
    t << feeHeader("ZCDJ", "ZCMan", "ZCNote", "ZCRemark") << lines("ZCDJ_2", fees, false);

    // ISSH is spelled in capitals here; column() and findTable() compare names ignoring case.
    t << header("SXPOS", {
        text("BillCode", 255), dateTime("dDate"), text("UnitCode", 255), text("TheUnit", 255), text("SXMan", 255),
        yesNo("ISSH"), text("UnitAddr", 255), text("UnitPhone", 255), text("UnitMan", 255), currency("BillMoney"),
        currency("GetedMoney"), text("SxNote", 255), yesNo("IsOver"), yesNo("IsPrint"), text("OperMan", 255),
        dateTime("InputDate"), dateTime("LastDate"), integer("CKid"), text("CKName", 50), currency("BillQty"),
        currency("BillYsMoney"), currency("BillYhMoney"),
    }, true);
    {
        // Built by hand rather than with lines(): there is no SH column, and the key BillCode,
        // SpCode, SpColor, SpSize allows one line per SpCode, SpColor and SpSize in a bill.
        QList<ColumnDef> c = {text("BillCode", 255)};
        c << goodsColumns();
        c << text("SpSn", 50) << currency("SpQty") << currency("SpPrice") << currency("JK") << currency("JKPrice")
          << currency("SpMoney") << currency("CostPrice");
        t << TableDef{QStringLiteral("SXPOS_2"), c, cols({"BillCode", "SpCode", "SpColor", "SpSize"}), {}, {cols({"SpCode"})}};
    }

    t << header("ZlInitMoney", {
        text("BillCode", 50), integer("BillType"), dateTime("dDate"), text("InMan", 50), text("UnitCode", 50),
        text("TheUnit", 50), dateTime("InputDate"), dateTime("LastDate"), text("SHMan", 50), text("InNote", 50),
        currency("BillMoney"), currency("GetedMoney"), yesNo("IsSH"), text("OperMan", 50),
    }, true);

    // The key leads with StockID, while the index leaves it out, so a search by SpCode, SpColor
    // and SpSize alone can use one.
    t << TableDef{QStringLiteral("StockInfo"),
                  {integer("StockID"), text("SpCode", 255), text("SpColor", 50), text("SpSize", 50),
                   currency("SpCount"), currency("SpCosQty"), currency("SpMoney")},
                  cols({"StockID", "SpCode", "SpColor", "SpSize"}), {}, {cols({"SpCode", "SpColor", "SpSize"})}};

    t << TableDef{QStringLiteral("ZlSpInfo"),
                  {text("SpCode", 50), text("SpSN", 50), text("SpName", 50), text("SpKg", 50), text("SpPinPai", 50),
                   integer("ClassID"), text("SpDw", 255), currency("SpPrice"), currency("SpOutPrice"),
                   currency("SpPosPrice"), text("SpNote", 255), dateTime("InputDate"), dateTime("LastModDate"),
                   text("OperMan", 255), text("SpState", 255), text("JZ", 50), text("SpSnKj", 50), text("IMCode", 20)},
                  cols({"SpCode"}), {}, {cols({"ClassID"}), cols({"SpSN"}), cols({"SpName"})}};
    // One row per SpCode, SpColor and SpSize; SpSn is indexed but not unique.
    t << TableDef{QStringLiteral("ZlSpInfo_2"),
                  {text("SpCode", 50), text("MyCode", 50), text("SpColor", 50), text("SpSize", 50), text("SpSn", 50),
                   dbl("SpHi"), dbl("SpLow"), text("ColorCode", 50), text("SizeCode", 50), integer("SH")},
                  cols({"SpCode", "SpColor", "SpSize"}), {}, {cols({"SpSn"})}};

    t << TableDef{QStringLiteral("ZlSpColor"), {autoNumber("iID"), text("ColorCode", 50), text("SpColor", 50), text("ColorValue", 50), integer("SortNo")},
                  {}, {cols({"SpColor"})}, {}};
    t << TableDef{QStringLiteral("ZlSize"), {autoNumber("iID"), text("SizeCode", 50), text("SizeName", 50), integer("SortNo")},
                  {}, {cols({"SizeName"})}, {}};

    // Each of these lists holds one unique value column beside its ID.
    t << singleList("ZlSpPinPai", "SpPinPai") << singleList("ZlSpKg", "SpKg") << singleList("ZlInOutType", "ClassName")
      << singleList("ZlJZ", "JZ") << singleList("ZlDW", "DW");

    // All three share the MainID, ParentID and ClassName layout.
    t << classTable("ZlSpClass") << classTable("ZlCustomClass") << classTable("ZlEmployeeClass");

    t << TableDef{QStringLiteral("ZlCustom"),
                  {text("CusCode", 50), text("CusName", 50), text("CusMan", 50), text("CusAddr", 50),
                   text("CusPhone", 50), text("CusEmail", 50), text("CusUrl", 50), text("CusFax", 50),
                   text("CusNote", 50), text("CusBank", 255), text("CusAccNo", 255), text("CusTaxNo", 255),
                   text("CusType", 50), text("CusState", 255), dateTime("InputDate"), dateTime("LastModDate"),
                   text("OperMan", 255), currency("YsMoney"), currency("YfMoney"), currency("CusPrice"),
                   integer("ClassID"), text("IMCode", 20)},
                  cols({"CusCode"}), {}, {cols({"ClassID"}), cols({"CusName"})}};
    t << TableDef{QStringLiteral("ZlEmployee"),
                  {text("EmpCode", 50), text("EmpName", 50), text("EmpSex", 50), text("EmpPhone", 50),
                   text("EmpAddr", 50), dateTime("EmpInDate"), text("EmpNote", 50), text("EmpState", 255),
                   text("OperMan", 255), dateTime("InputDate"), dateTime("LastModDate"), integer("ClassID"),
                   yesNo("IfDefault"), text("IMCode", 20)},
                  cols({"EmpCode"}), {}, {cols({"ClassID"}), cols({"EmpName"})}};
    // ZlCKInfo is keyed by its AutoNumber ID with CKName unique; ZlBank has an AutoNumber key but
    // no unique column.
    t << TableDef{QStringLiteral("ZlCKInfo"),
                  {autoNumber("ID"), text("CKName", 50), text("CKMan", 50), text("CKLinkMan", 50), text("CKPhone", 50),
                   text("CKAddr", 50), text("CKNote", 50), dateTime("InputDate"), dateTime("LastDate"),
                   text("OperMan", 50), yesNo("IfDefault")},
                  {}, {cols({"CKName"})}, {}};
    t << TableDef{QStringLiteral("ZlBank"),
                  {autoNumber("iID"), text("BankName", 50), text("BankCode", 50), text("BankAddr", 50),
                   text("BankMan", 50), currency("BankMoney"), currency("BankInitMoney"), text("BankNote", 255),
                   text("OperMan", 50), dateTime("InputDate"), dateTime("LastDate")},
                  {}, {}, {}};
    t << TableDef{QStringLiteral("ZlFeeClass"), {autoNumber("ID"), text("FeeName", 255), text("OperMan", 255), dateTime("InputDate")},
                  {}, {cols({"FeeName"})}, {}};
    t << TableDef{QStringLiteral("ZlCompany"),
                  {text("CompanyName", 255), text("CompanyMan", 50), text("CompanyAddr", 255), text("CompanyPhone", 50),
                   text("CompanyEMail", 50), text("CompanyNote", 255), text("CompanyUrl", 255), text("CompanyFax", 50),
                   text("CompanyYB", 50)},
                  {}, {}, {}};
    // Passwords and hint answers hold Argon2id hashes, hence the wider columns.
    t << TableDef{QStringLiteral("ZlUserInfo"),
                  {text("UserCode", 10), text("UserName", 20), text("UserPassWord", 255), text("UserNote", 255),
                   integer("UseState"), text("UserWenTi", 50), text("UserDaan", 255)},
                  cols({"UserCode"}), {}, {}};
    // Keyed by MainKey alone; ZlUserModule below repeats the module columns for each user, keyed
    // by UserCode and MainKey.
    t << TableDef{QStringLiteral("ZlFunModule"),
                  {integer("MainKey"), integer("UpKey"), text("ModuleEnName", 50), text("ModuleChName", 50), integer("IfForm")},
                  cols({"MainKey"}), {}, {}};
    t << TableDef{QStringLiteral("ZlUserModule"),
                  {text("UserCode", 10), integer("MainKey"), integer("UpKey"), text("ModuleEnName", 50),
                   text("ModuleChName", 50), integer("IfForm"), integer("CanPop")},
                  cols({"UserCode", "MainKey"}), {}, {}};
    // The same SchemaVersion definition appears again in catalogueTables().
    t << TableDef{QStringLiteral("SchemaVersion"), {integer("Version")}, {}, {}, {}};
    return t;
}

} // namespace

// A linear search ignoring case; the pointer refers into `columns` and stays valid as long as this
// TableDef does, which for the static lists is the whole run.
const ColumnDef *TableDef::column(const QString &n) const
{
    for (const ColumnDef &c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace Schema {

const QList<TableDef> &accountSetTables()
{
    // Built once, on the first call; C++ makes that initialisation thread-safe, and later calls
    // return the same list, so pointers into it never move.
    static const QList<TableDef> tables = buildAccountSet();
    return tables;
}

const QList<TableDef> &catalogueTables()
{
    // The catalogue has just two tables, one keyed by DBName, and none of the lookups below search
    // it.
    static const QList<TableDef> tables = {
        TableDef{QStringLiteral("MultiDBTable"),
                 {text("DBName", 50), text("DBData", 50), text("DBPwd", 255), text("DBNote", 255)},
                 cols({"DBName"}), {}, {}},
        TableDef{QStringLiteral("SchemaVersion"), {integer("Version")}, {}, {}, {}},
    };
    return tables;
}

const TableDef *findTable(const QString &name)
{
    // Only account-set tables are searched, so a catalogue table such as MultiDBTable yields
    // nullptr and fails isKnownColumn().
    for (const TableDef &t : accountSetTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool isKnownColumn(const QString &table, const QString &column)
{
    const TableDef *t = findTable(table);
    // True only when both the table and the column are found, again ignoring case.
    return t && t->column(column);
}

int columnWidth(const QString &table, const QString &column)
{
    const TableDef *t = findTable(table);
    const ColumnDef *c = t ? t->column(column) : nullptr;
    // For example, ZlUserInfo.UserCode gives 10, and ZlUserInfo.UseState, an integer column, gives
    // 0.
    return c && c->type == ColumnType::Text ? c->width : 0;
}

QString tooLongFor(const QString &table, const QString &column, const QString &text)
{
    const int width = columnWidth(table, column);
    // No known width means no limit. QString::size() counts UTF-16 units, so with UserCode's width
    // of 10 a ten-character name passes and an eleventh character brings the refusal.
    if (width <= 0 || text.size() <= width)
        return {};
    return QStringLiteral("名称最多%1个字符，请输入短一些的名称。").arg(width);
}

QStringList createStatements(const QList<TableDef> &tables, const Dialect &dialect)
{
    QStringList out;
    for (const TableDef &t : tables) {
        QStringList parts;
        for (const ColumnDef &c : t.columns) {
            // An AutoNumber column takes the dialect's key declaration whole instead of a type and
            // width, which is why such tables leave primaryKey empty.
            if (c.type == ColumnType::AutoNumber)
                parts << c.name + QLatin1Char(' ') + dialect.autoNumberKey();
            else
                parts << c.name + QLatin1Char(' ') + dialect.columnType(c.type, c.width);
        }
        if (!t.primaryKey.isEmpty())
            parts << QStringLiteral("PRIMARY KEY (%1)").arg(t.primaryKey.join(QStringLiteral(", ")));
        for (const QStringList &u : t.uniques)
            parts << QStringLiteral("UNIQUE (%1)").arg(u.join(QStringLiteral(", ")));
        // Column definitions, then the key and the unique constraints, are joined one per line
        // inside the parentheses.
        out << QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(t.name, parts.join(QStringLiteral(",\n  ")));
        // Indexes follow their table and are named from it and their columns, for example
        // IX_StockInfo_SpCode_SpColor_SpSize.
        for (const QStringList &ix : t.indexes)
            out << QStringLiteral("CREATE INDEX IX_%1_%2 ON %1 (%3)")
                       .arg(t.name, ix.join(QLatin1Char('_')), ix.join(QStringLiteral(", ")));
    }
    return out;
}

} // namespace Schema
