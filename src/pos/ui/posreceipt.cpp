#include "posreceipt.h"

#include "reportbinding.h"
#include "reportprinting.h"
#include "reporttemplate.h"
#include "reporttemplates.h"
#include "tdm.h"
#include "tfrmreport.h"
#include "userdialogs.h"

#include <QFileInfo>

namespace {

struct Laid
{
    ReportEngine engine;
    PreparedReport report;
    ReportData data;
};

Laid layOut(Tdm &dm, const QString &billCode)
{
    const AppSettings &s = dm.settings();
    const QString file = ReportTemplates::fileName(s, btPos);
    if (!QFileInfo::exists(file))
        throw LtError(ReportMessages::NoReceiptTemplate);
    ReportData data = ReportBinding::bindBill(dm.db(), btPos, billCode);
    ReportEngine engine(ReportTemplate::load(file, ReportTemplates::folder(s)));
    ReportBinding::apply(engine, data, ReportBinding::variables(s, data, {}, {}), s);
    PreparedReport report = engine.prepare();
    return {std::move(engine), std::move(report), std::move(data)};
}

} // namespace

namespace PosReceipt {

PreparedReport prepare(Tdm &dm, const QString &billCode)
{
    return layOut(dm, billCode).report;
}

void print(Tdm &dm, const QString &billCode, const PosSettings &settings, bool design, QWidget *parent)
{
    if (!QFileInfo::exists(ReportTemplates::fileName(dm.settings(), btPos))) {
        ShowError(ReportMessages::NoReceiptTemplate);
        return;
    }
    if (!design && !settings.ifPrint)
        return;
    try {
        const Laid laid = layOut(dm, billCode);
        if (design) {
            ShowInfo(QStringLiteral("小票设计器尚未提供，现以只读方式显示小票模板（%1）的效果。")
                         .arg(ReportTemplates::fileName(dm.settings(), btPos)));
            reportPresenter().preview(laid.engine, laid.report, {laid.data.detail, laid.data.main}, parent);
        } else if (settings.ifPrview) {
            reportPresenter().print(laid.report);
        } else {
            reportPresenter().preview(laid.engine, laid.report, {laid.data.detail, laid.data.main}, parent);
        }
    } catch (const LtError &e) {
        ShowError(QStringLiteral("错误：") + e.message());
    }
}

} // namespace PosReceipt
