#pragma once

#include "sheetimport.h"
#include "tfrmbase.h"

class QLabel;
class QPushButton;
class QTableView;
class SheetTableModel;

// "导入检查": every problem the check found, with the sheet's row numbers, before
// anything is written. The user exports the list, imports the good rows only, or
// stops (nothing written).
class TfrmImportProblems : public TfrmBaseDialog
{
    Q_OBJECT
public:
    TfrmImportProblems(const SheetImport::Plan &plan, const QString &home, QWidget *parent = nullptr);

    // The summary line: rows looked at, rows with problems, records that can be stored.
    static QString summary(const SheetImport::Plan &plan);
    // Writes the problem list to an .xlsx file; false with `error` set on failure.
    bool exportTo(const QString &file, QString *error = nullptr) const;

    QLabel *lblSummary;
    QTableView *gridProblems;
    QPushButton *btnExport, *btnImport, *btnCancel;

    void btnExportClick();

private:
    SheetTableModel *m_model;
    QString m_home;
};
