#pragma once

#include "billtype.h"
#include "listquery.h"
#include "partnerstatement.h"
#include "reportdataset.h"

#include <QDate>
#include <QVariantMap>

class LtGrid;
class QWidget;
class Tdm;

// What the finance pages hand the print service.
namespace FinancePrint {

// The rows a grid shows, in its order, as the report's 从表.
ReportDataset rowsOf(Tdm &dm, const LtGrid &grid);
// A one-row 主表 of named values (titles, the partner, the period).
ReportDataset mainOf(const QVariantMap &values);

// The per-partner statement as 主表 and 从表 (the opening amount is its first line).
void datasetsOf(const PartnerStatement::Statement &s, ReportDataset &main, ReportDataset &detail);

// Opens the print service on a report kind for a period.
void show(Tdm &dm, TBillType kind, const ReportDataset &main, const ReportDataset &detail, const QDate &from,
          const QDate &to, QWidget *parent);

} // namespace FinancePrint
