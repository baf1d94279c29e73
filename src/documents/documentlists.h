#pragma once

#include "documentkinds.h"
#include "fieldsearch.h"
#include "gridcolumn.h"

// What a document list page shows for its kind: the headers' columns and query,
// the search fields, the footer sums and the lines of the selected bill.
struct DocumentListConfig
{
    GridColumns columns;
    QString select;       // headers, without WHERE
    SearchFields searchFields;
    QString sums;         // captions of the summed columns
    GridColumns detailColumns;
    QString detailSelect; // lines, without WHERE; linked by BillCode, in SH order
};

DocumentListConfig documentListConfig(BillKind kind);
