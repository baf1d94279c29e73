/*
 * Builds and outputs the receipt of a stored POS bill. `layOut` checks the receipt template
 * exists, binds the bill's data and loads the template. It can narrow the template, fill the
 * received-money and change variables, and prepare the pages. `prepare` keeps only the pages.
 * `print` gates on the template, the IfPrint setting and design mode, then opens the designer,
 * prints or previews. Errors raised as `LtError` become messages.
 */
#include "posreceipt.h"

#include "posstore.h"

#include "reportbinding.h"
#include "reportdesign.h"
#include "reportprinting.h"
#include "reporttemplate.h"
#include "reporttemplates.h"
#include "tdm.h"
#include "tfrmreport.h"
#include "userdialogs.h"

#include <QFileInfo>

namespace {

// The engine, pages and bound data travel together because the preview needs the engine and the
// data's detail and main sets as well as the pages.
struct Laid
{
    ReportEngine engine;
    PreparedReport report;
    ReportData data;
};

// The template's content squeezed sideways into `width` mm, the page narrowed with it.
void narrowTo(ReportTemplate &t, double width)
{
    // The content's right edge is the largest object right across all bands.
    double right = 0;
    for (const ReportBand &b : t.bands)
        for (const ReportObjectPtr &o : b.objects)
            right = qMax(right, o->rect.right());
    // Content that already fits is left as it is, page width included.
    if (right <= width)
        return;
    // Example: content reaching 72 mm fitted into 48 gives f ≈ 0.667, so an object at left 30 and
    // width 30 becomes left 20 and width 20. Tops and heights are kept.
    const double f = width / right;
    for (ReportBand &b : t.bands) {
        for (ReportObjectPtr &o : b.objects) {
            // Each pointer is replaced by a scaled copy, so the original object is not modified
            // and any other holder keeps its rect.
            auto copy = std::make_shared<ReportObject>(*o);
            copy->rect = QRectF(o->rect.left() * f, o->rect.top(), o->rect.width() * f, o->rect.height());
            o = copy;
        }
    }
    // The page becomes the margins plus the content. With 5 mm each side and 48 mm of content, the
    // page is 58 mm wide.
    t.page.width = t.page.left + t.page.right + width;
}

Laid layOut(Tdm &dm, const QString &billCode, bool narrow, std::optional<Money> received)
{
    const AppSettings &s = dm.settings();
    const QString file = ReportTemplates::fileName(s, btPos);
    // This throws instead of returning, so callers of `prepare` get the exception. `print` checks
    // first and shows the message itself.
    if (!QFileInfo::exists(file))
        throw LtError(ReportMessages::NoReceiptTemplate);
    ReportData data = ReportBinding::bindBill(dm.db(), btPos, billCode);
    ReportTemplate t = ReportTemplate::load(file, ReportTemplates::folder(s));
    if (narrow)
        narrowTo(t, PosReceipt::NarrowWidth);
    ReportEngine engine(t);
    QList<ReportVariable> vars = ReportBinding::variables(s, data, {}, {});
    // 实收 and 找零: what was handed over at the counter; a reprint knows only the money taken.
    if (received) {
        // Change is received minus amount due, but never below zero. 50 handed over on 38.5 due
        // gives 11.5; 30 handed over gives zero.
        const Money due = PosStore::amountDue(dm, billCode);
        const Money change = *received > due ? *received - due : Money();
        // Only variables already named PosReceived and PosChange are overwritten. Without
        // `received` they keep whatever `variables` gave them.
        for (ReportVariable &v : vars) {
            if (v.name == QLatin1String("PosReceived"))
                v.value = received->toDouble();
            else if (v.name == QLatin1String("PosChange"))
                v.value = change.toDouble();
        }
    }
    // Data and variables must be applied to the engine before `prepare` lays out the pages.
    ReportBinding::apply(engine, data, vars, s);
    PreparedReport report = engine.prepare();
    return {std::move(engine), std::move(report), std::move(data)};
}

} // namespace

namespace PosReceipt {

PreparedReport prepare(Tdm &dm, const QString &billCode, bool narrow, std::optional<Money> received)
{
    // The engine and data are dropped here. Only the prepared pages reach the caller.
    return layOut(dm, billCode, narrow, received).report;
}

void print(Tdm &dm, const QString &billCode, const PosSettings &settings, bool design, QWidget *parent,
           std::optional<Money> received)
{
    // The template check comes before the IfPrint check, so a missing template is reported even
    // when printing is turned off.
    if (!QFileInfo::exists(ReportTemplates::fileName(dm.settings(), btPos))) {
        ShowError(ReportMessages::NoReceiptTemplate);
        return;
    }
    // Design mode ignores IfPrint. A normal print with IfPrint off does nothing and shows no
    // message.
    if (!design && !settings.ifPrint)
        return;
    try {
        if (design) {
            // The receipt on the register's bill (empty when none is on screen) feeds the
            // designer's field list and preview.
            const ReportData data = ReportBinding::bindBill(dm.db(), btPos, billCode);
            ReportDesign::open(&dm, dm.settings(), btPos, data, ReportBinding::variables(dm.settings(), data, {}, {}),
                               parent);
            return;
        }
        const Laid laid = layOut(dm, billCode, settings.narrow, received);
        // With IfPrview set the pages go to the printer; otherwise they open in the preview with
        // the engine and data.
        if (settings.ifPrview) {
            reportPresenter().print(laid.report);
        } else {
            reportPresenter().preview(laid.engine, laid.report, {laid.data.detail, laid.data.main}, parent);
        }
    } catch (const LtError &e) {
        // Only `LtError` is caught here; other exceptions pass to the caller.
        ShowError(QStringLiteral("错误：") + e.message());
    }
}

} // namespace PosReceipt
