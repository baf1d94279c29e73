#pragma once

#include "condition.h"
#include "fieldsearch.h"
#include "gridcolumn.h"
#include "listquery.h"

#include <QDate>

class Dialect;

// The POS bill list and the day, month and detail sales reports over SXPOS/SXPOS_2.
namespace PosReports {

// The bill list's base query: every header column.
ListQuery billList();

// Settled sales per day (dDate, SpQty, SpMoney).
ListQuery day(const Dialect &d, const QDate &from, const QDate &to);
// Settled sales per month of a year, "yyyy-MM" (月份, SpQty, SpMoney): the same
// month of two years stays two rows.
ListQuery month(const Dialect &d, const QDate &from, const QDate &to);
// The lines of the tickets in the range, in the state chosen.
ListQuery detail(const Dialect &d, const QDate &from, const QDate &to, BillState state);

// The columns of the pages and the bill list's search fields.
GridColumns billListColumns();
SearchFields billSearchFields();
GridColumns billLineColumns();
// The lines grid's query: BillCode and the fields of billLineColumns.
QString billLinesSelect();
GridColumns dayColumns();
GridColumns monthColumns();
GridColumns detailColumns();

} // namespace PosReports
