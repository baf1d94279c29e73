/*
 * Sets up the goods picker on TfrmSelectBase with the Goods kind, its own object name, title and
 * column list, and reports the chosen style code through FstrSpCode. Choose() does nothing when
 * there is no current row; otherwise it reads the trimmed SpCode of the grid's current row and
 * closes the dialog with accept(). AddRecord() passes new entries to the shared goods editor.
 */
#include "tfrmselectsp.h"

#include "ltgrid.h"
#include "recordeditors.h"

#include <QLineEdit>
#include <QPushButton>

TfrmSelectSp::TfrmSelectSp(Tdm &dm, QWidget *parent)
    : TfrmSelectBase(dm, Pickers::Kind::Goods, QStringLiteral("frmSelectSp"), QStringLiteral("商品选择"), parent)
{
    edtKey->setObjectName(QStringLiteral("edtSpKey"));
    btnSelect->setText(QStringLiteral("选入(&S)"));
    // Columns without a kind or width take the GridColumn defaults; only the unit, the three
    // reference prices, the state and the season set them here.
    setColumns({
        { QStringLiteral("SpCode"), QStringLiteral("款号款式") },
        { QStringLiteral("SpSN"), QStringLiteral("条形码") },
        { QStringLiteral("SpName"), QStringLiteral("商品名称") },
        { QStringLiteral("SpKg"), QStringLiteral("商品规格") },
        { QStringLiteral("SpPinPai"), QStringLiteral("品牌") },
        { QStringLiteral("SpDw"), QStringLiteral("单位"), ColumnKind::Text, 60 },
        { QStringLiteral("SpPrice"), QStringLiteral("参考进价"), ColumnKind::Money, 80 },
        { QStringLiteral("SpOutPrice"), QStringLiteral("参考批发价"), ColumnKind::Money, 80 },
        { QStringLiteral("SpPosPrice"), QStringLiteral("参考零售价"), ColumnKind::Money, 80 },
        { QStringLiteral("SpNote"), QStringLiteral("备注") },
        { QStringLiteral("SpState"), QStringLiteral("状态"), ColumnKind::Text, 60 },
        { QStringLiteral("JZ"), QStringLiteral("季节"), ColumnKind::Text, 60 },
    });
}

void TfrmSelectSp::Choose()
{
    // On false the dialog stays open and FstrSpCode keeps its previous value.
    if (!HasCurrentRow(QStringLiteral("没有商品信息。")))
        return;
    // The code is stored before accept(), so GetSpCode already holds it when the modal call
    // returns.
    FstrSpCode = gdGrid->currentValue(QStringLiteral("SpCode")).toString().trimmed();
    accept();
}

bool TfrmSelectSp::AddRecord()
{
    // The shared goods editor's result is passed on unchanged as this picker's add result.
    return RecordEditors::addGoods(dm(), this);
}
