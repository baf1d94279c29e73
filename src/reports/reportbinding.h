#pragma once

#include "billtype.h"
#include "reportdataset.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <optional>

struct AppSettings;
class ReportEngine;

// The data of one output: what the template sees as "主表", "从表" and, for a
// sales issue, "空表".
struct ReportData
{
    TBillType kind = btCKJH;
    ReportDataset main;
    ReportDataset detail;
    std::optional<ReportDataset> blank;
    bool allMainRecords = false; // the group stock report prints every main record
};

// A template variable and the category it is listed under.
struct ReportVariable
{
    QString category;
    QString name;
    QVariant value;
};

namespace ReportBinding {

inline const QString MainName = QStringLiteral("主表");
inline const QString DetailName = QStringLiteral("从表");
inline const QString BlankName = QStringLiteral("空表");
inline const QString SoftwareCategory = QStringLiteral(" 翎拓软件变量");
inline const QString CompanyCategory = QStringLiteral(" 企业信息");

// A sales issue form shows at least this many rows.
constexpr int SalesFormRows = 11;

// The query over a lines table ("CKJH_2"), with its parameter :sCode; empty for other tables.
QString lineQuery(const QString &linesTable);

// Bill-number form of the document kinds (and btPos): the bill's header row with its
// computed YMoney/NoPay, and its lines in the order of their 序号. Throws DbError.
ReportData bindBill(const QSqlDatabase &db, TBillType kind, const QString &billCode);

// Dataset form: the caller's two datasets as they are; the blank rows for btSXCH.
ReportData bindDatasets(TBillType kind, const ReportDataset &main, const ReportDataset &detail);

// 11 − n empty records (field MyName) for a sales issue of n lines; none from 11 lines up.
ReportDataset blankRows(int lineCount);

// The two categories of variables: SumRow, RecordCount, bBeginDate, bEndDate (the zero
// date when the caller set no period) and the company's details.
QList<ReportVariable> variables(const AppSettings &settings, const ReportData &data, const QDateTime &begin,
                                const QDateTime &end);

// Binds the datasets and variables to an engine, replacing what it had.
void apply(ReportEngine &engine, const ReportData &data, const QList<ReportVariable> &vars,
           const AppSettings &settings);

} // namespace ReportBinding
