/*
 * Serves the data-clearing window. rows() builds the fixed table list once, and run() walks it
 * against the operator's ticks. Each ticked row goes through clear(), which deletes that row's
 * tables, taken from tablesOf, inside one transaction. A row that fails is recorded as Failed and
 * the walk goes on.
 */
#include "initsys.h"

#include "lterror.h"
#include "maintenance.h"
#include "schema.h"
#include "sql.h"
#include "tdm.h"

namespace InitSys {

const QList<Row> &rows()
{
    // Built once, on the first call; later calls return the same list.
    static const QList<Row> list = [] {
        const std::pair<const char *, const char *> fixed[] = {
            {"ZlEmployeeClass", "清空职员分类表"},
            {"ZlCustomClass", "清空往来单位分类表"},
            {"ZlSpClass", "清空商品分类表"},
            {"ZlSpColor", "清空商品颜色表"},
            {"ZlSize", "清空商品尺码表"},
            {"ZLJZ", "清空商品季节表"},
            {"ZlSpKg", "清空商品规格表"},
            {"ZlSpPinPai", "清空商品品牌表"},
            {"ZlCkInfo", "清空仓库信息表"},
            {"ZlEmployee", "清空职员信息表"},
            {"ZlCustom", "清空往来单位表"},
            {"ZlSpClass", "清空商品类别表"},
            {"ZlSpInfo", "清空商品资料表"},
            {"ZlFeeClass", "清空费用项目类别表"},
            {"ZlBank", "清空银行帐户信息表"},
            {"StockInfo", "清空库存表"},
            {"ZlInitMoney", "清空期初账款表"},
            {"SXPOS", "清空前台POS零售表"},
            {"CKJH", "清空采购入库表"},
            {"CKTH", "清空采购退货表"},
            {"SXCH", "清空销售出库表"},
            {"SXTH", "清空销售退货表"},
            {"SPRK", "清空其它入库表"},
            {"SPCK", "清空其它出库表"},
            {"KCPD", "清空库存盘点表"},
            {"CKDB", "清空仓库调拨表"},
            {"SRDJ", "清空收入单据表"},
            {"ZCDJ", "清空支出单据表"},
            {"SXSK", "清空销售收款表"},
            {"JHFK", "清空采购付款表"},
        };
        QList<Row> r;
        for (const auto &[table, text] : fixed)
            r << Row{QString::fromLatin1(table), QString::fromUtf8(text)};
        return r;
    }();
    return list;
}

QStringList tablesOf(const QString &table)
{
    const TableDef *t = Schema::findTable(table);
    if (!t)
        throw LtError(QStringLiteral("未知的数据表：%1").arg(table));
    QStringList tables;
    // Lines without their header would be orphans that later documents trip over.
    if (const TableDef *lines = Schema::findTable(t->name + QStringLiteral("_2")))
        tables << lines->name;
    tables << t->name;
    return tables;
}

QString statusText(Status status)
{
    switch (status) {
    case Status::Cleared:
        return QStringLiteral("已清除");
    case Status::Failed:
        return QStringLiteral("已失败");
    case Status::None:
        break;
    }
    return {};
}

void clear(Tdm &dm, const QString &table)
{
    // Taken before the transaction opens, so an unknown table throws before anything is deleted.
    const QStringList tables = tablesOf(table);
    Transaction tr(dm.db(), dm.dialect());
    for (const QString &t : tables)
        Sql::run(dm.db(), QStringLiteral("DELETE FROM ") + t);
    // Reached only when every DELETE ran; a throw leaves before the commit.
    tr.commit();
}

QList<Status> run(Tdm &dm, const QList<bool> &ticked, const std::function<void(int, Status)> &done)
{
    // Checked before the loop: a refusal throws out of run with nothing cleared.
    Maintenance::requireMenuRight(dm, MenuName, MenuCaption);
    QList<Status> result;
    const QList<Row> &list = rows();
    for (int i = 0; i < list.size(); ++i) {
        Status s = Status::None;
        // value(i) gives false past the end of `ticked`, so a shorter list leaves the remaining
        // rows unticked.
        if (ticked.value(i)) {
            try {
                clear(dm, list.at(i).table);
                s = Status::Cleared;
            } catch (const LtError &) {
                s = Status::Failed;
            }
        }
        result << s;
        if (done)
            done(i, s);
    }
    return result;
}

} // namespace InitSys
