#pragma once

#include "tfrmcatalogueinput.h"

class QCheckBox;

// Warehouse editor; "设为默认仓库" makes the warehouse the default one when saved.
class TfrmEditCKInfo : public TfrmCatalogueInput
{
    Q_OBJECT
public:
    explicit TfrmEditCKInfo(Tdm &dm, QWidget *parent = nullptr);

    QLineEdit *edtCKMan, *edtLinkMan, *edtPhone, *edtAddr, *edtNote;
    QCheckBox *btnDefault;

    void ClearInputs() override;
    // The employee picker for the keeper or contact box; a choice replaces the box's text.
    void pickEmployee(QLineEdit *box);

protected:
    QList<Required> required() const override;
    Catalogues::Values inputs(bool adding) const override;
    QStringList loadedFields() const override;
    void loadRecord(const QVariantMap &row) override;
    void unlockEdit() override;
    void afterSave() override;
};
