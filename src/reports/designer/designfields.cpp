/*
 * Builds what the designer's field list offers: each named dataset with its columns and their
 * Chinese captions, the built-in names, the band types in print order with their captions, and the
 * bracketed text that a field or variable drops in as.
 */
#include "designfields.h"

#include <QHash>

namespace DesignFields {

// The lookup lowercases the column name first, so any capitalisation of a listed column finds its
// caption; a column not in the table gets an empty string.
QString alias(const QString &field)
{
    // The header, receipt and label columns that Reports/README names.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("billcode"), QStringLiteral("单号")},
        {QStringLiteral("ddate"), QStringLiteral("日期")},
        {QStringLiteral("theunit"), QStringLiteral("往来单位")},
        {QStringLiteral("unitcode"), QStringLiteral("往来单位编号")},
        {QStringLiteral("unitman"), QStringLiteral("联系人")},
        {QStringLiteral("unitphone"), QStringLiteral("联系电话")},
        {QStringLiteral("unitaddr"), QStringLiteral("地址")},
        {QStringLiteral("ckname"), QStringLiteral("仓库")},
        {QStringLiteral("billmoney"), QStringLiteral("单据金额")},
        {QStringLiteral("getedmoney"), QStringLiteral("已收（付）金额")},
        {QStringLiteral("notgetmoney"), QStringLiteral("未收（付）金额")},
        {QStringLiteral("ymoney"), QStringLiteral("应收（付）金额")},
        {QStringLiteral("nopay"), QStringLiteral("欠款")},
        {QStringLiteral("operman"), QStringLiteral("制单人")},
        {QStringLiteral("shman"), QStringLiteral("审核人")},
        {QStringLiteral("jhman"), QStringLiteral("经手人")},
        {QStringLiteral("sxman"), QStringLiteral("经手人")},
        {QStringLiteral("jhnote"), QStringLiteral("备注")},
        {QStringLiteral("sxnote"), QStringLiteral("备注")},
        {QStringLiteral("lastdate"), QStringLiteral("时间")},
        {QStringLiteral("billysmoney"), QStringLiteral("应收金额")},
        {QStringLiteral("bankname"), QStringLiteral("银行帐户")},
        {QStringLiteral("title"), QStringLiteral("标题")},
        {QStringLiteral("spcode"), QStringLiteral("款号")},
        {QStringLiteral("spname"), QStringLiteral("商品名称")},
        {QStringLiteral("spsn"), QStringLiteral("条形码")},
        {QStringLiteral("spcolor"), QStringLiteral("颜色")},
        {QStringLiteral("spsize"), QStringLiteral("尺码")},
        {QStringLiteral("spdw"), QStringLiteral("单位")},
        {QStringLiteral("spkg"), QStringLiteral("规格型号")},
        {QStringLiteral("spqty"), QStringLiteral("数量")},
        {QStringLiteral("spprice"), QStringLiteral("单价")},
        {QStringLiteral("jk"), QStringLiteral("折扣")},
        {QStringLiteral("jkprice"), QStringLiteral("折后价")},
        {QStringLiteral("spmoney"), QStringLiteral("金额")},
        {QStringLiteral("spoutprice"), QStringLiteral("出库价")},
        {QStringLiteral("spposprice"), QStringLiteral("零售价")},
        {QStringLiteral("spprintqty"), QStringLiteral("打印份数")},
        {QStringLiteral("myname"), QStringLiteral("空行")},
    };
    return captions.value(field.toLower());
}

// Datasets without a name are left out; columns keep the dataset's order and each one gets its
// alias, which is empty when there is none.
QList<Dataset> datasets(const QList<ReportDataset> &data)
{
    QList<Dataset> out;
    for (const ReportDataset &d : data) {
        if (d.name().isEmpty())
            continue;
        Dataset set{d.name(), {}};
        for (const QString &c : d.columns())
            set.fields << Field{c, alias(c)};
        out << set;
    }
    return out;
}

const QStringList &builtInNames()
{
    // The list is built once and returned by reference, so every caller sees the same object.
    static const QStringList names = {QStringLiteral("Page"), QStringLiteral("TotalPages"), QStringLiteral("Line"),
                                      QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Now")};
    return names;
}

const QList<ReportBand::Type> &bandTypes()
{
    using T = ReportBand::Type;
    // bandCaption looks a type up by its place in this list and takes the caption at the same
    // place, so this list and the caption list must stay in step.
    static const QList<T> types = {T::Title,        T::PageHeader, T::Master,  T::Header,  T::Detail,
                                   T::Blank,        T::PageSubtotal, T::Footer, T::Summary, T::PageFooter};
    return types;
}

QString bandCaption(ReportBand::Type type)
{
    static const QStringList captions = {
        QStringLiteral("报表标题"), QStringLiteral("页眉"),     QStringLiteral("主表区"),   QStringLiteral("明细表头"),
        QStringLiteral("明细区"),   QStringLiteral("空行区"),   QStringLiteral("本页小计"), QStringLiteral("明细合计"),
        QStringLiteral("报表合计"), QStringLiteral("页脚"),
    };
    // A type missing from bandTypes gives index -1, for which QStringList::value returns an empty
    // string.
    return captions.value(int(bandTypes().indexOf(type)));
}

QString fieldText(const QString &dataset, const QString &field)
{
    // The dataset and field are joined as given, inside brackets with a dot between them, with no
    // escaping.
    return QStringLiteral("[%1.%2]").arg(dataset, field);
}

QString variableText(const QString &name)
{
    return QStringLiteral("[%1]").arg(name);
}

} // namespace DesignFields
