/*
 * Shows the stock warning dialog: a grid filled from Tdm::stockWarningSql, with a hint label and
 * an OK button. The grid's column layout is restored after the query opens and saved again in
 * done, both under the application path and the object name frmShowStockWarning.
 */
#include "tfrmshowstockwarning.h"

#include "lterror.h"
#include "ltgrid.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmShowStockWarning::TfrmShowStockWarning(Tdm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmShowStockWarning"));
    setWindowTitle(QStringLiteral("库存警报"));
    DBGrid1 = new LtGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setMasks(DisplayMasks::of(dm.settings()));
    // The field names must match the columns that stockWarningSql returns; SpSize is placed last.
    DBGrid1->setColumns({ { QStringLiteral("StockID"), QStringLiteral("仓库ID"), ColumnKind::Integer, 60 },
                          { QStringLiteral("SpCode"), QStringLiteral("商品编码"), ColumnKind::Text, 120 },
                          { QStringLiteral("SpColor"), QStringLiteral("颜色"), ColumnKind::Text, 70 },
                          { QStringLiteral("SpLow"), QStringLiteral("库存下限"), ColumnKind::Count, 80 },
                          { QStringLiteral("SpHi"), QStringLiteral("库存上限"), ColumnKind::Count, 80 },
                          { QStringLiteral("SpCount"), QStringLiteral("库存数量"), ColumnKind::Count, 80 },
                          { QStringLiteral("SpSize"), QStringLiteral("尺码"), ColumnKind::Text, 70 } });
    auto *hint = new QLabel(QStringLiteral("提示：在【系统管理】-【系统参数设置】中可以取消该窗口的显示 "), this);
    hint->setObjectName(QStringLiteral("Label1"));
    btnOK = new QPushButton(QStringLiteral("知道了"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(hint, 1);
    bottom->addWidget(btnOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);
    DBGrid1->setFooterVisible(false);
    resize(760, 400);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    // A failing query is shown as a message, and the dialog is still built with an empty grid.
    try {
        ListQuery q;
        q.select = Tdm::stockWarningSql();
        DBGrid1->open(dm.db(), q);
        DBGrid1->restoreLayout(dm.settings().appPath, objectName());
    } catch (const LtError &e) {
        ShowError(e.message());
    }
}

// Every way of closing passes through done, so the layout is saved each time; any failure while
// saving is swallowed, so the dialog always closes.
void TfrmShowStockWarning::done(int result)
{
    try {
        DBGrid1->saveLayout(m_dm.settings().appPath, objectName());
    } catch (...) { }
    QDialog::done(result);
}
