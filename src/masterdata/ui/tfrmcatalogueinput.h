#pragma once

#include "catalogues.h"
#include "tfrmbasebaseinfoinput.h"

#include <QHash>

class QLineEdit;
class Tdm;

// Editor of one small-catalogue record, found by its key. A concrete editor builds
// its fields, names the field each stored column comes from (for the duplicate
// checks), lists its required boxes, and turns the inputs into stored values.
class TfrmCatalogueInput : public TfrmBaseBaseInfoInput
{
    Q_OBJECT
public:
    void AddRecord() override;
    void EditRecord(const QString &code) override;
    void ViewRecord(const QString &code) override;

    bool CheckRecord() override;
    bool SaveAddRecord() override;
    bool SaveEditRecord() override;

    // The key of the record stored last (new or edited).
    QVariant savedKey() const { return m_key; }

protected:
    TfrmCatalogueInput(Tdm &dm, const Catalogue &cat, const QString &formName, QWidget *parent);

    struct Required
    {
        QLineEdit *edit;
        QString message;
    };
    // The boxes that may not be blank, in the order they are checked.
    virtual QList<Required> required() const = 0;
    // What is stored: the edited fields, plus the bookkeeping fields of a new or edited record.
    virtual Catalogues::Values inputs(bool adding) const = 0;
    // The columns loaded into the fields, and loading them.
    virtual QStringList loadedFields() const = 0;
    virtual void loadRecord(const QVariantMap &row) = 0;
    // After the base locked the key box in edit mode: editors whose key may change unlock it.
    virtual void unlockEdit() { }
    // Stored after a successful save, in the same mode.
    virtual void afterSave() { }

    // The box a stored column is typed in: limited to the column's width and named by
    // the duplicate checks of that column.
    void bindColumn(const QString &field, QLineEdit *edit);
    Tdm &dm() const { return m_dm; }

private:
    bool store(bool adding);
    void loadCurrent();

    Tdm &m_dm;
    const Catalogue &m_cat;
    QVariant m_key;
    QHash<QString, QLineEdit *> m_columnEdits;
};
