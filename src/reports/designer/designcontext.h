#pragma once

#include "reportbinding.h"
#include "reportdataset.h"
#include "reporttemplate.h"

#include <QString>
#include <functional>

class QWidget;

// What the designer is opened with: the template's file in the home folder, the
// delivered one it came from, and the data of the output it was opened for.
struct DesignContext
{
    QString fileName;
    QString deliveredFile; // "恢复默认模板" copies it back; empty: none to restore
    QString imageRoot;     // the Reports folder, the only place pictures come from
    QList<ReportDataset> datasets;
    QList<ReportVariable> variables;
    // Lays a template out on the data and shows it, as printing would; throws LtError.
    std::function<void(const ReportTemplate &t, QWidget *parent)> preview;
};
