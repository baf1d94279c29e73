/*
 * Lets the user pick one fee item name from the list in the database. The first show loads
 * Pickers::feeNames into a one-column PickerRows model and makes the first row current. The
 * button, a double-click and Enter all go to btnSelectClick, which stores the trimmed name in
 * FstrFeeName and accepts; btnCloseClick rejects. Both ways out empty the model.
 */
#include "tfrmselectfee.h"

#include "lterror.h"
#include "pickers.h"
#include "tdm.h"
#include "tfrmselectrows.h"
#include "userdialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmSelectFee::TfrmSelectFee(Tdm &dm, QWidget *parent)
    : TfrmBaseDialog(parent)
    , m_dm(dm)
    , m_rows(new PickerRows(this))
{
    setObjectName(QStringLiteral("frmSelectFee"));
    setWindowTitle(QStringLiteral("费用项目选择"));
    resize(320, 400);

    m_rows->setColumns({ GridColumn(QStringLiteral("费用项目名称"), QStringLiteral("费用项目名称")) });
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setModel(m_rows);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only one item can be chosen, taken from the current index.
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->verticalHeader()->hide();
    DBGrid->verticalHeader()->setDefaultSectionSize(25);
    // The single column fills the dialog's width.
    DBGrid->horizontalHeader()->setStretchLastSection(true);
    DBGrid->horizontalHeader()->setHighlightSections(false);
    sortOnTitleClick(DBGrid);

    btnSelect = new QPushButton(QStringLiteral("选择(&S)"), this);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnSelect->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnClose);

    auto *root = new QVBoxLayout(this);
    root->addWidget(DBGrid, 1);
    root->addLayout(buttons);

    connect(btnSelect, &QPushButton::clicked, this, &TfrmSelectFee::btnSelectClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmSelectFee::btnCloseClick);
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TfrmSelectFee::btnSelectClick);
    DBGrid->installEventFilter(this);
}

void TfrmSelectFee::showEvent(QShowEvent *event)
{
    TfrmBaseDialog::showEvent(event);
    // The names are loaded only on the first show; later shows keep the model as it is.
    if (m_shown)
        return;
    m_shown = true;
    QList<QVariantList> rows;
    try {
        for (const QString &name : Pickers::feeNames(m_dm))
            rows << QVariantList { name };
    } catch (const LtError &e) {
        // A failed load is shown with the reason and leaves the list empty.
        ShowError(QStringLiteral("获取费用项目失败。\n") + e.message());
    }
    m_rows->setRows(rows);
    // The first item is made current so that Enter right away picks it.
    if (!rows.isEmpty())
        DBGrid->setCurrentIndex(m_rows->index(0, 0));
    DBGrid->setFocus();
}

void TfrmSelectFee::btnSelectClick()
{
    // An empty list warns and keeps the dialog open.
    if (m_rows->rowCount() == 0) {
        ShowWarning(QStringLiteral("当前没有费用项目，请在基础资料中新增。"));
        return;
    }
    // With no current index the row is -1, value returns an empty QVariant and the empty name is
    // refused below.
    const QString name = m_rows->value(DBGrid->currentIndex().row(), 0).toString().trimmed();
    if (name.isEmpty()) {
        ShowWarning(QStringLiteral("费用项目名称非法。"));
        return;
    }
    FstrFeeName = name;
    // The rows are dropped once the name is stored; GetFeeName reads only FstrFeeName.
    m_rows->clearRows();
    accept();
}

void TfrmSelectFee::btnCloseClick()
{
    m_rows->clearRows();
    reject();
}

bool TfrmSelectFee::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter on the grid picks the current item and is consumed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnSelectClick();
            return true;
        }
    }
    return TfrmBaseDialog::eventFilter(watched, event);
}
