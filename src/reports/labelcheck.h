#pragma once

#include "billtype.h"
#include "reportdataset.h"

#include <QStringList>

struct AppSettings;

// Before labels print: the barcodes that the chosen layout prints too narrow for a
// scanner, so that the label window can say so while the labels are still unprinted.
namespace LabelCheck {

// The barcodes of `labels` (the print rows, one per label; copies need not be
// repeated) that the template `templateFile` of `kind` lays into boxes too narrow for
// bars of Barcode::MinModuleMm, each once in label order. Throws LtError when the
// template cannot be read or laid out.
QStringList tooLong(const QString &templateFile, const AppSettings &settings, TBillType kind,
                    const ReportDataset &labels);
// The same with the kind's template in the home folder's Reports/.
QStringList tooLong(const AppSettings &settings, TBillType kind, const ReportDataset &labels);

} // namespace LabelCheck
