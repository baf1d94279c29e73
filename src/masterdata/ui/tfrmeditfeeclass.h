/*
 * Declares an editor built on TfrmCatalogueInput whose four overrides give the base its required
 * fields, the values to store, the fields to load and the loading of one row.
 */
#pragma once

#include "tfrmcatalogueinput.h"

// Fee item editor: the name only.
class TfrmEditFeeClass : public TfrmCatalogueInput
{
    Q_OBJECT
public:
    explicit TfrmEditFeeClass(Tdm &dm, QWidget *parent = nullptr);

protected:
    QList<Required> required() const override;
    Catalogues::Values inputs(bool adding) const override;
    QStringList loadedFields() const override;
    void loadRecord(const QVariantMap &row) override;
};
