/*
 * Edits a fee category whose only field is its name, held in the base's code box and bound to
 * FeeName.
 */
#include "tfrmeditfeeclass.h"

#include "appsettings.h"

#include <QDateTime>
#include <QLineEdit>

TfrmEditFeeClass::TfrmEditFeeClass(Tdm &dm, QWidget *parent)
    : TfrmCatalogueInput(dm, Catalogues::feeClass(), QStringLiteral("frmEditFeeClass"), parent)
{
    setCaptionOf(edtCode, QStringLiteral("费用名称"));
    bindColumn(QStringLiteral("FeeName"), edtCode);
    finishTabOrder();
}

QList<TfrmCatalogueInput::Required> TfrmEditFeeClass::required() const
{
    return { { edtCode, QStringLiteral("类别名称不能为空。") } };
}

Catalogues::Values TfrmEditFeeClass::inputs(bool adding) const
{
    Catalogues::Values v { { QStringLiteral("FeeName"), edtCode->text().trimmed() },
        { QStringLiteral("OperMan"), CurrentUser().name } };
    // Only a new record gets InputDate; edits write just the name and operator, with no
    // modification time.
    if (adding)
        v.append({ QStringLiteral("InputDate"), QDateTime::currentDateTime() });
    return v;
}

QStringList TfrmEditFeeClass::loadedFields() const
{
    return { QStringLiteral("FeeName") };
}

// Fills only the name box, the one column loadedFields asks for.
void TfrmEditFeeClass::loadRecord(const QVariantMap &row)
{
    edtCode->setText(row.value(QStringLiteral("FeeName")).toString().trimmed());
}
