#pragma once

#include "possettings.h"
#include "money.h"
#include "reportlayout.h"

#include <optional>

class QWidget;
class Tdm;

// The receipt of a stored POS ticket, laid out from Reports/前台小票.xml.
namespace PosReceipt {

// The receipt's pages; throws LtError (no template: the receipt message).
// `received` is what the customer handed over at the counter (the receipt shows
// it with the change); a reprint shows the money taken and no change. `narrow`
// fits the content into 48 mm for 58 mm printers.
PreparedReport prepare(Tdm &dm, const QString &billCode, bool narrow = false, std::optional<Money> received = {});
// The width the content of a receipt is fitted into with the narrow setting.
constexpr double NarrowWidth = 48;

// PrintBill of the register: with IfPrint set, straight to the printer when
// IfPrview is set, else the preview. `design` opens the report designer on the
// receipt template, with this bill for its fields and preview. Messages go through
// the user dialogs.
void print(Tdm &dm, const QString &billCode, const PosSettings &settings, bool design, QWidget *parent = nullptr,
           std::optional<Money> received = {});

} // namespace PosReceipt
