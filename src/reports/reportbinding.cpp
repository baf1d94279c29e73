/*
 * Collects the data one printed output needs, in two ways. bindBill reads a bill's header row and
 * its lines from the database by bill code, while bindDatasets takes datasets a page has already
 * built. Both name the datasets 主表 and 从表 and add the 空表 padding rows for a sales issue, so a
 * template sees the same names either way. variables builds the template variables from the
 * settings, the data and the period. apply then pushes the datasets, variables and number masks
 * into an engine.
 */
#include "reportbinding.h"

#include "appsettings.h"
#include "money.h"
#include "reportexpression.h"
#include "reportlayout.h"
#include "settledlines.h"
#include "sql.h"
#include "tdm.h"

#include <QSqlQuery>

namespace {

const QString SerialColumn = QStringLiteral("序号");

// Adds YMoney to every header row when both BillMoney and NotGetMoney exist, and also NoPay when
// GetedMoney exists as well; without both base columns the header is left unchanged. The new
// column indexes are taken once and reused on each row.
void addComputedMoney(ReportDataset &header)
{
    if (!header.hasColumn(QStringLiteral("BillMoney")) || !header.hasColumn(QStringLiteral("NotGetMoney")))
        return;
    const bool noPay = header.hasColumn(QStringLiteral("GetedMoney"));
    const int y = header.addColumn(QStringLiteral("YMoney"));
    const int n = noPay ? header.addColumn(QStringLiteral("NoPay")) : -1;
    for (int r = 0; r < header.rowCount(); ++r) {
        const QVariant bill = header.value(r, QStringLiteral("BillMoney"));
        const QVariant notGet = header.value(r, QStringLiteral("NotGetMoney"));
        header.setValue(r, y, QVariant::fromValue(CaleField::YMoney(bill, notGet)));
        if (noPay)
            header.setValue(r, n, QVariant::fromValue(CaleField::NoPay(bill, notGet,
                                                                       header.value(r, QStringLiteral("GetedMoney")))));
    }
}

} // namespace

namespace ReportBinding {

QString lineQuery(const QString &linesTable)
{
    // Names are compared upper-cased, so "ckjh_2" picks the same query as "CKJH_2", and the query
    // text uses the upper-cased name.
    const QString t = linesTable.toUpper();
    if (t == QLatin1String("CKJH_2") || t == QLatin1String("CKTH_2"))
        return QStringLiteral("SELECT SpCode AS 款号款式,SpName AS 商品名称,SpKg AS 规格型号,SpDW AS 单位,SpPrice AS 单价,"
                              "SpColor AS 颜色,SpSize AS 尺码,SpQty AS 数量,JK AS 折扣,JKPrice AS 折后价,SpMoney AS 金额,"
                              "SpNote AS 备注, SH AS 序号 FROM %1 WHERE BillCode=:sCode ")
            .arg(t);
    // The same columns as the CKJH_2/CKTH_2 query, but with 颜色 and 尺码 placed before 单价.
    if (t == QLatin1String("SXCH_2") || t == QLatin1String("SXTH_2"))
        return QStringLiteral("SELECT SpCode AS 款号款式,SpName AS 商品名称,SpKg AS 规格型号,SpDW AS 单位,SpColor AS 颜色,"
                              "SpSize AS 尺码,SpPrice AS 单价,SpQty AS 数量,JK AS 折扣,JKPrice AS 折后价,SpMoney AS 金额,"
                              "SpNote AS 备注, SH AS 序号 FROM %1 WHERE BillCode=:sCode ")
            .arg(t);
    if (t == QLatin1String("SPRK_2"))
        return QStringLiteral("SELECT SpCode AS 款号款式,SpName AS 商品名称,SpKg AS 规格型号,SpDW AS 单位,SpColor AS 颜色,"
                              "SpSize AS 尺码,SpQty AS 数量,Spprice AS 单价,SpMoney AS 金额,SpNote AS 备注, SH AS 序号 "
                              "FROM SPRK_2 WHERE BillCode=:sCode ");
    if (t == QLatin1String("SPCK_2"))
        return QStringLiteral("SELECT SpCode AS 款号款式,SpName AS 商品名称,SpKg AS 规格型号,SpDW AS 单位,SpColor AS 颜色,"
                              "SpSize AS 尺码,SpQty AS 数量,SpPrice AS 单价,SpMoney AS 金额,SpNote AS 备注, SH AS 序号 "
                              "FROM SPCK_2 WHERE BillCode=:sCode ");
    if (t == QLatin1String("CKDB_2"))
        return QStringLiteral("SELECT SpCode AS 款号款式,SpName AS 商品名称,SpKg AS 规格型号,SpDW AS 单位,SpColor AS 颜色,"
                              "SpSize AS 尺码,SpQty AS 数量,Spprice AS 单价,SpMoney AS 金额,SpNote AS 备注,SH AS 序号 "
                              "FROM CKDB_2 WHERE BillCode=:sCode ");
    // Stock count lines carry the counted and the system quantity in place of a price and an
    // amount.
    if (t == QLatin1String("KCPD_2"))
        return QStringLiteral("SELECT SpCode AS 款号款式,SpName AS 商品名称,SpKg AS 规格型号,SpColor AS 颜色,SpSize AS 尺码,"
                              "SpPDQty AS 实际库存,SpSysQty AS 系统库存,SpDW AS 单位,SpQty AS 损溢数量,SpNote AS 备注, "
                              "SH AS 序号 FROM KCPD_2 WHERE BillCode=:sCode ");
    if (t == QLatin1String("SRDJ_2"))
        return QStringLiteral("SELECT FeeName AS 费用项目,FeeMoney AS 收入金额,FeeNote AS 备注, SH AS 序号 FROM SRDJ_2 "
                              "WHERE BillCode=:sCode ");
    if (t == QLatin1String("ZCDJ_2"))
        return QStringLiteral("SELECT FeeName AS 费用项目,FeeMoney AS 支出金额,FeeNote AS 备注, SH AS 序号 FROM ZCDJ_2 "
                              "WHERE BillCode=:sCode ");
    // A receipt's lines print the amount, settled and open amounts of the items they settle.
    if (t == QLatin1String("SXSK_2"))
        return SettledLines::select(BillKind::SXSK,
                   QStringLiteral("BusBillCode AS 业务单据号,BillType AS 单据类型,ItemMoney AS 单据金额,ItemGeted AS 已收金额,"
                                  "ItemOpen AS 未收金额,ThisGet AS 本次收款,GetNote AS 备注, SH AS 序号"))
            + QStringLiteral(" WHERE BillCode=:sCode ");
    if (t == QLatin1String("JHFK_2"))
        return SettledLines::select(BillKind::JHFK,
                   QStringLiteral("BusBillCode AS 业务单据号,BillType AS 单据类型,ItemMoney AS 单据金额,ItemGeted AS 已付金额,"
                                  "ItemOpen AS 未付金额,ThisGet AS 本次付款,GetNote AS 备注, SH AS 序号"))
            + QStringLiteral(" WHERE BillCode=:sCode ");
    // Any other table gets an empty string; bindBill then falls back to selecting every column as
    // stored.
    return {};
}

ReportData bindBill(const QSqlDatabase &db, TBillType kind, const QString &billCode)
{
    ReportData data;
    data.kind = kind;
    const ReportKind &k = reportKind(kind);
    // Spaces around the bill code are dropped before it is bound to both queries.
    const QString code = billCode.trimmed();
    if (k.headerTable.isEmpty()) {
        // Reports and labels print what their page hands over (the dataset form).
        data.main = ReportDataset(MainName, {});
        data.detail = ReportDataset(DetailName, {});
        return data;
    }
    // Table names come from the kinds table only.
    QSqlQuery header = Sql::exec(db, QStringLiteral("SELECT * FROM %1 WHERE BillCode=?").arg(k.headerTable), {code});
    data.main = ReportDataset::fromQuery(MainName, header);
    // The computed columns are added right after loading, before any template reads the header.
    addComputedMoney(data.main);

    QString lines = lineQuery(k.linesTable);
    if (lines.isEmpty()) // the POS receipt takes the lines as stored
        lines = QStringLiteral("SELECT * FROM %1 WHERE BillCode=:sCode ").arg(k.linesTable);
    QSqlQuery detail = Sql::exec(db, lines, {code});
    data.detail = ReportDataset::fromQuery(DetailName, detail);
    // Lines are put in the order of their 序号 column, which every query from lineQuery aliases from
    // SH.
    data.detail.sortByNumber(SerialColumn);
    // Only a sales issue gets padding rows, sized from its own line count.
    if (kind == btSXCH)
        data.blank = blankRows(data.detail.rowCount());
    return data;
}

ReportData bindDatasets(TBillType kind, const ReportDataset &main, const ReportDataset &detail)
{
    ReportData data;
    data.kind = kind;
    data.main = main;
    data.main.setName(MainName);
    data.detail = detail;
    data.detail.setName(DetailName);
    // Only the group stock kind asks the engine to print every main record.
    data.allMainRecords = kind == btStockViewGroup;
    if (kind == btSXCH)
        data.blank = blankRows(detail.rowCount());
    return data;
}

ReportDataset blankRows(int lineCount)
{
    ReportDataset blank(BlankName, {QStringLiteral("MyName")});
    // Pads up to SalesFormRows: a bill of 4 lines gets 7 empty rows; at 11 or more lines the loop
    // never runs and the dataset has no rows.
    for (int i = lineCount; i < SalesFormRows; ++i)
        blank.appendRow({QString()});
    return blank;
}

QList<ReportVariable> variables(const AppSettings &s, const ReportData &data, const QDateTime &begin,
                                const QDateTime &end)
{
    // An invalid begin or end falls back to the start of the zero date, so a report without a
    // period still gets date values.
    const QDateTime zero = ReportExpr::zeroDate().startOfDay();
    // SumRow is fixed at 10 and RecordCount is the detail's row count, e.g. 5 for a bill of five
    // lines.
    QList<ReportVariable> vars = {
        {SoftwareCategory, QStringLiteral("SumRow"), qlonglong(10)},
        {SoftwareCategory, QStringLiteral("RecordCount"), qlonglong(data.detail.rowCount())},
        {SoftwareCategory, QStringLiteral("bBeginDate"), begin.isValid() ? begin : zero},
        {SoftwareCategory, QStringLiteral("bEndDate"), end.isValid() ? end : zero},
        {CompanyCategory, QStringLiteral("CompanyName"), s.companyName},
        {CompanyCategory, QStringLiteral("CompanyPhone"), s.companyPhone},
        {CompanyCategory, QStringLiteral("CompanyFax"), s.companyFax},
        {CompanyCategory, QStringLiteral("CompanyMan"), s.companyMan},
        {CompanyCategory, QStringLiteral("CompanyEmail"), s.companyEmail},
        {CompanyCategory, QStringLiteral("CompanyAddress"), s.companyAddr},
    };
    // A receipt's 实收 and 找零: the register sets what was handed over at the
    // counter; printed from elsewhere it is the money taken, without change.
    if (data.kind == btPos && data.main.rowCount() > 0)
        vars << ReportVariable{SoftwareCategory, QStringLiteral("PosReceived"), data.main.value(0, QStringLiteral("GetedMoney"))}
             << ReportVariable{SoftwareCategory, QStringLiteral("PosChange"), 0.0};
    return vars;
}

void apply(ReportEngine &engine, const ReportData &data, const QList<ReportVariable> &vars, const AppSettings &s)
{
    engine.setDataset(data.main);
    engine.setDataset(data.detail);
    if (data.blank)
        engine.setDataset(*data.blank);
    engine.setAllMasterRecords(data.allMainRecords);
    // Clearing first means a variable from an earlier output that this list lacks does not linger
    // in the engine.
    engine.clearVariables();
    for (const ReportVariable &v : vars)
        engine.setVariable(v.name, v.value);
    engine.setMasks({s.priceSet, s.countSet, s.moneySet});
}

} // namespace ReportBinding
