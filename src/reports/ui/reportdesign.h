#pragma once

#include "billtype.h"
#include "designcontext.h"
#include "reportbinding.h"

#include <functional>

class Tdm;
class QWidget;
struct AppSettings;

// "设计报表" of the output dialog and "设计小票" of the POS register: the designer
// on the kind's template, with the output's data for its field list and preview.
namespace ReportDesign {

// The control right that gates designing, under the system settings page: the
// administrator has it, a new operator gets it when granted.
inline const QString RightsPage = QStringLiteral("mmSysSet");
inline const QString RightsControl = QStringLiteral("rbDesign");

// The designer's context for a kind: the home folder's template, the delivered one,
// the data and variables, and a preview through the print service's presenter.
DesignContext context(const AppSettings &settings, TBillType kind, const ReportData &data,
                      const QList<ReportVariable> &variables);

// Checks the right (with the refusal shown), then opens the designer modally.
// False when the operator may not design.
bool open(Tdm *dm, const AppSettings &settings, TBillType kind, const ReportData &data,
          const QList<ReportVariable> &variables, QWidget *parent);

// Tests put their own opener in place of the modal window; empty restores it.
using Opener = std::function<void(const DesignContext &context, QWidget *parent)>;
void setOpener(Opener opener);

} // namespace ReportDesign
