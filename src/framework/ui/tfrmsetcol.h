#pragma once

#include "tfrmbase.h"

#include <QPointer>

class LtGrid;
class QPushButton;
class QTreeWidget;

// "表格列设置": one ticked row per grid column; saving shows or hides the columns.
class TfrmSetCol : public TfrmBaseDialog
{
    Q_OBJECT
public:
    explicit TfrmSetCol(QWidget *parent = nullptr);
    ~TfrmSetCol() override;

    // Fills the list from the grid (in column order) and shows the dialog modally.
    void ShowMe(LtGrid *grid);
    // The filling without showing.
    void load(LtGrid *grid);

    QTreeWidget *lView;
    QPushButton *btnSave;
    QPushButton *btnCancel;

public slots:
    void btnSaveClick();
    void btnCancelClick();

private:
    QPointer<LtGrid> gGrid;
};
