#pragma once

#include "reportbinding.h"
#include "reportdataset.h"
#include "reporttemplate.h"

#include <QList>
#include <QString>

// What the designer's field list offers to drop into a text: the report's datasets
// with their fields, and its variables.
namespace DesignFields {

struct Field
{
    QString name;
    QString alias; // the Chinese caption of an English column name; empty when it has none
};

struct Dataset
{
    QString name;
    QList<Field> fields;
};

// The Chinese caption of a column of the bills, the receipt and the labels ("BillCode" → "单号").
QString alias(const QString &field);
QList<Dataset> datasets(const QList<ReportDataset> &data);

// Names every template may use besides the caller's variables.
const QStringList &builtInNames();

// "明细区" for the detail band …, in print order.
QString bandCaption(ReportBand::Type type);
const QList<ReportBand::Type> &bandTypes();

// The text a field or variable drops as: "[主表.BillCode]", "[CompanyName]".
QString fieldText(const QString &dataset, const QString &field);
QString variableText(const QString &name);

} // namespace DesignFields
