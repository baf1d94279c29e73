#pragma once

#include "possettings.h"
#include "reportlayout.h"

class QWidget;
class Tdm;

// The receipt of a stored POS ticket, laid out from Reports/前台小票.xml.
namespace PosReceipt {

// The receipt's pages; throws LtError (no template: the receipt message).
PreparedReport prepare(Tdm &dm, const QString &billCode);

// PrintBill of the register: with IfPrint set, straight to the printer when
// IfPrview is set, else the preview. `design` shows the template read-only on the
// bill, since the receipt has no designer of its own. Messages go through the
// user dialogs.
void print(Tdm &dm, const QString &billCode, const PosSettings &settings, bool design, QWidget *parent = nullptr);

} // namespace PosReceipt
