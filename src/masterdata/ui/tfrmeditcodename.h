/*
 * Declares the shared code-and-name catalogue editor; its constructor is protected, so it is built
 * through subclasses such as the colour and size editors.
 */
#pragma once

#include "tfrmcatalogueinput.h"

// A catalogue of code and name (colours, sizes): both may be changed in edit mode.
class TfrmEditCodeName : public TfrmCatalogueInput
{
    Q_OBJECT
public:
    // Column names, captions and messages for one catalogue; the brace-initialised subclasses rely
    // on this member order.
    struct Texts
    {
        QString codeField, nameField;
        QString codeCaption, nameCaption;
        QString codeBlank, nameBlank;
    };

    QLineEdit *edtName;

protected:
    TfrmEditCodeName(Tdm &dm, const Catalogue &cat, const QString &formName, const Texts &texts, QWidget *parent);

    QList<Required> required() const override;
    Catalogues::Values inputs(bool adding) const override;
    QStringList loadedFields() const override;
    void loadRecord(const QVariantMap &row) override;
    void unlockEdit() override;

private:
    // Kept by value so required, inputs and loadRecord can read it after construction.
    Texts m_texts;
};

class TfrmEditColor : public TfrmEditCodeName
{
    Q_OBJECT
public:
    explicit TfrmEditColor(Tdm &dm, QWidget *parent = nullptr);
};

class TfrmEditSize : public TfrmEditCodeName
{
    Q_OBJECT
public:
    explicit TfrmEditSize(Tdm &dm, QWidget *parent = nullptr);
};
