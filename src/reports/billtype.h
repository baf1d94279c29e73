#pragma once

#include <QString>

// Every printed document, list and report names one of these kinds.
enum TBillType {
    btCKJH, btCKTH, btSXCH, btSXTH, btSPRK, btSPCK, btKCPD, btSRDJ, btZCDJ, btSXSK, btCKFK,
    btNotGet, btNotPay,
    btSXDetail, btSTDetail, btJHDetail, btTHDetail, btRKDetail, btCKDetail, btPDDetail, btSRDetail, btZCDetail,
    btSKCount, btFKCount,
    btDayReport, btMonthReport, btYearReport, btCustomReport,
    btInOutReport, btStockViewSum, btStockViewDetail, btStockViewGroup,
    btFKDetail, btSKDetail,
    btSpCos, btEmpCos, btCusCos,
    btCKDB,
    btYsSum, btYfSum,
    btPos,
    btBarCodeBySn, btBarCodeBySnName, btBarCodeBySnSize, btBarCodeBySnNamePrice, btBarCodeBySnNameSizePrice, btBarCode,
    btPosDay, btPosMonth, btPosDetail,
    btCKJHCount, btCKTHCount, btSXCHDCount, btSXCHCount, btSXTHCount, btSPRKCount, btSPCKCount, btSXSKCount,
    btJHFKCount, btCKDBDetail,
    // Ours: one style's stock in colour × size per warehouse (尺码横排).
    btStockSizeMatrix,
    // The finance pages' own prints: aging, the per-partner statement, the account pages.
    btAging, btPartnerStatement, btBankDetail, btBankMoney,
};

inline constexpr int BillTypeCount = btBankMoney + 1;

// What the print service knows of a kind.
struct ReportKind
{
    TBillType type;
    const char *name;       // "btSXCH"
    QString templateName;   // base name under Reports/ ("销售出货"); empty: the kind has no template
    QString mainDataset;    // the dataset its callers fill ("dsQryViewStock"); documents: the header table
    QString detailDataset;
    QString headerTable;    // documents printed by number: header and lines tables
    QString linesTable;
};

const ReportKind &reportKind(TBillType type);
bool isValidBillType(int value);
// The kinds printed from a document list or editor: 0 to 10 and btCKDB.
bool isDocumentKind(TBillType type);
bool isLabelKind(TBillType type);
