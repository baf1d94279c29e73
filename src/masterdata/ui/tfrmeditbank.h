#pragma once

#include "numberedit.h"
#include "tfrmcatalogueinput.h"

// Bank and cash account editor; the opening balance is an exact amount.
class TfrmEditBank : public TfrmCatalogueInput
{
    Q_OBJECT
public:
    explicit TfrmEditBank(Tdm &dm, QWidget *parent = nullptr);

    QLineEdit *edtName, *edtMan, *edtAddr, *edtNote;
    NumberEdit *edtInitMoney;

protected:
    QList<Required> required() const override;
    Catalogues::Values inputs(bool adding) const override;
    QStringList loadedFields() const override;
    void loadRecord(const QVariantMap &row) override;
};
