/*
 * Lists a grid's columns, each with a tick, and on a confirmed save writes the ticks back as
 * column visibility. load adds one row per non-internal column, in the grid's visual order, and
 * stores the column index in the row's user data; btnSaveClick reads those indices back. The grid
 * is held through a QPointer, so a grid destroyed while the dialog is open leaves gGrid null, and
 * save then only confirms. ShowMe is load followed by a modal exec.
 */
#include "tfrmsetcol.h"

#include "ltgrid.h"
#include "userdialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmSetCol::TfrmSetCol(QWidget *parent)
    : TfrmBaseDialog(parent)
{
    setObjectName(QStringLiteral("frmSetCol"));
    setWindowTitle(QStringLiteral("表格列设置"));
    // The tick sits in column 0 and the caption in column 1. With editing switched off, the check
    // box is the only thing the user can change.
    lView = new QTreeWidget(this);
    lView->setObjectName(QStringLiteral("lView"));
    lView->setColumnCount(2);
    lView->setHeaderLabels({ QStringLiteral("是否显示"), QStringLiteral("列名") });
    lView->setRootIsDecorated(false);
    lView->setSelectionBehavior(QAbstractItemView::SelectRows);
    lView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lView->setAllColumnsShowFocus(true);
    lView->setColumnWidth(0, 70);
    lView->setColumnWidth(1, 170);
    lView->setStyleSheet(
        QStringLiteral("QTreeView::item { border-right: 1px solid #d8d8d8; border-bottom: 1px solid #d8d8d8; }"));
    btnSave = new QPushButton(QStringLiteral("保存设置(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("取消设置(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With auto-default off, a focused button does not become the dialog's default, so Enter does
    // not save or cancel by itself.
    btnSave->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    connect(btnSave, &QPushButton::clicked, this, &TfrmSetCol::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSetCol::btnCancelClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto *box = new QVBoxLayout(this);
    box->addWidget(lView);
    box->addLayout(buttons);
    setFixedSize(290, 380);
}

TfrmSetCol::~TfrmSetCol()
{
    gGrid = nullptr;
}

void TfrmSetCol::load(LtGrid *grid)
{
    gGrid = grid;
    // Clearing first lets load be called again for another grid without rows piling up. A null
    // grid leaves the list empty.
    lView->clear();
    if (!grid)
        return;
    for (int c : grid->visualOrder()) {
        // Keys the page keeps out of sight are no column the operator can show.
        if (grid->declaredColumns().value(c).isInternal())
            continue;
        auto *item = new QTreeWidgetItem(lView);
        // The column index travels with the row because skipped internal columns make row r differ
        // from column r. For example, if column 0 is internal, row 0 holds column 1.
        item->setData(1, Qt::UserRole, c);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, grid->isColumnVisible(c) ? Qt::Checked : Qt::Unchecked);
        item->setText(1, grid->caption(c));
    }
}

void TfrmSetCol::ShowMe(LtGrid *grid)
{
    load(grid);
    exec();
}

void TfrmSetCol::btnSaveClick()
{
    // Declining the question leaves the dialog open with the ticks as they were.
    if (!AskYesNo(QStringLiteral("确定要设置当前的列参数吗？")))
        return;
    if (gGrid) {
        for (int r = 0; r < lView->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *item = lView->topLevelItem(r);
            const int c = item->data(1, Qt::UserRole).toInt();
            // Skips an index that no longer fits, for example when the grid lost columns after
            // load.
            if (c >= 0 && c < gGrid->columnCount())
                gGrid->setColumnVisible(c, item->checkState(0) == Qt::Checked);
        }
    }
    ShowInfo(QStringLiteral("设置成功。"));
    accept();
}

void TfrmSetCol::btnCancelClick()
{
    reject();
}
