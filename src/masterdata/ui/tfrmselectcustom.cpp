/*
 * The partner picker on TfrmSelectBase sets the partner columns and captions, adds through the
 * partner editor, and turns the current row into the "code)name" text that GetCusCode returns,
 * cleared again when the user goes back.
 */
#include "tfrmselectcustom.h"

#include "ltgrid.h"
#include "recordeditors.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmSelectCustom::TfrmSelectCustom(Tdm &dm, QWidget *parent)
    : TfrmSelectBase(
        dm, Pickers::Kind::Partner, QStringLiteral("frmSelectCustom"), QStringLiteral("往来单位选择"), parent)
{
    edtKey->setObjectName(QStringLiteral("edtCustom"));
    btnOut->setText(QStringLiteral("返回(&C)"));
    lblHint->setText(QStringLiteral("双击可选中往来单位信息"));
    setColumns({
        { QStringLiteral("CusCode"), QStringLiteral("往来单位简码") },
        { QStringLiteral("CusName"), QStringLiteral("往来单位名称"), ColumnKind::Text, 160 },
        { QStringLiteral("CusMan"), QStringLiteral("联系人") },
        { QStringLiteral("CusAddr"), QStringLiteral("联系地址"), ColumnKind::Text, 160 },
        { QStringLiteral("CusPhone"), QStringLiteral("联系电话") },
        { QStringLiteral("CusEmail"), QStringLiteral("电子邮箱") },
        { QStringLiteral("CusUrl"), QStringLiteral("企业网址") },
        { QStringLiteral("CusFax"), QStringLiteral("传真号码") },
    });
}

void TfrmSelectCustom::Choose()
{
    if (!HasCurrentRow(QStringLiteral("没有往来单位信息。")))
        return;
    // Code and name are trimmed and joined by ")", e.g. code "C01 " and name " Shop" give
    // "C01)Shop".
    FstrCusCode = gdGrid->currentValue(QStringLiteral("CusCode")).toString().trimmed() + QLatin1Char(')')
        + gdGrid->currentValue(QStringLiteral("CusName")).toString().trimmed();
    accept();
}

void TfrmSelectCustom::Back()
{
    // Cleared so that going back yields an empty GetCusCode even after an earlier choice.
    FstrCusCode.clear();
    reject();
}

bool TfrmSelectCustom::AddRecord()
{
    // Its result goes back to btnAddClick in the base, which relists every partner afterwards.
    return RecordEditors::addPartner(dm(), this);
}

void TfrmSelectCustom::mouseDoubleClickEvent(QMouseEvent *event)
{
    TfrmSelectBase::mouseDoubleClickEvent(event);
    // A double-click on the dialog itself, outside the child widgets, also chooses; Choose warns
    // and keeps the dialog open when no row is current.
    Choose();
}
