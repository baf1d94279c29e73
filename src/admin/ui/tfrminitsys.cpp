/*
 * Shows one checkable row for each table in InitSys::rows() and empties the ticked tables once the
 * operator confirms. The ticks are gathered by row index, so the list's rows must stay in the
 * order of InitSys::rows(), which InitSys::run uses to match each flag to its table. As each table
 * finishes, run reports its row, and the third column shows that table's status. An LtError stops
 * the run with a warning, and the statuses already shown stay as they are.
 */
#include "tfrminitsys.h"

#include "initsys.h"
#include "lterror.h"
#include "tfrmprocess.h"
#include "userdialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmInitSys::TfrmInitSys(Tdm &dm, QWidget *parent)
    : TfrmBaseDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmInitSys"));
    // The doubled backslash puts a single "\" in the title.
    setWindowTitle(QStringLiteral("系统初始化\\清除所有系统数据"));

    lvTables = new QTreeWidget(this);
    lvTables->setObjectName(QStringLiteral("lvTables"));
    lvTables->setRootIsDecorated(false);
    lvTables->setHeaderLabels({QStringLiteral("表名"), QStringLiteral("表名描述"), QStringLiteral("状态")});
    for (const InitSys::Row &row : InitSys::rows()) {
        auto *item = new QTreeWidgetItem(lvTables, {row.table, row.description, QString()});
        item->setCheckState(0, Qt::Unchecked);
    }
    lvTables->header()->resizeSection(0, 150);
    lvTables->header()->resizeSection(1, 180);

    rbAll = new QRadioButton(QStringLiteral("全选"), this);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbNone = new QRadioButton(QStringLiteral("全不选"), this);
    rbNone->setObjectName(QStringLiteral("rbNone"));
    btnOK = new QPushButton(QStringLiteral("开始清除(&Y)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // With auto-default off, pressing Enter in the dialog does not start the clearing.
    btnOK->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(rbAll);
    bottom->addWidget(rbNone);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    bottom->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvTables);
    layout->addLayout(bottom);
    resize(480, 560);

    connect(rbAll, &QRadioButton::clicked, this, [this] { checkAll(true); });
    connect(rbNone, &QRadioButton::clicked, this, [this] { checkAll(false); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmInitSys::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmInitSys::checkAll(bool on)
{
    for (int i = 0; i < lvTables->topLevelItemCount(); ++i)
        lvTables->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void TfrmInitSys::btnOKClick()
{
    // The confirmation is asked before the ticks are read, so it appears even when nothing is
    // ticked.
    if (!AskYesNo(InitSys::Text::Ask))
        return;
    QList<bool> ticked;
    for (int i = 0; i < lvTables->topLevelItemCount(); ++i)
        ticked << (lvTables->topLevelItem(i)->checkState(0) == Qt::Checked);
    if (!ticked.contains(true)) {
        ShowWarning(InitSys::Text::NoneTicked);
        return;
    }
    try {
        BusyScope busy(this, QStringLiteral("正在清除数据，请稍候……"));
        InitSys::run(m_dm, ticked, [this](int row, InitSys::Status status) {
            // row indexes the list directly, so it must be in range of the items added in the
            // constructor.
            lvTables->topLevelItem(row)->setText(2, InitSys::statusText(status));
            BusyScope::setText(QStringLiteral("正在清除数据，请稍候……"));
        });
    } catch (const LtError &e) {
        ShowWarning(e.message());
    }
}
