/*
 * Implements a two-column catalogue editor whose column names, captions and blank-field messages
 * all come from a Texts value, plus the colour and size editors that only supply those texts.
 */
#include "tfrmeditcodename.h"

#include <QLineEdit>

TfrmEditCodeName::TfrmEditCodeName(
    Tdm &dm, const Catalogue &cat, const QString &formName, const Texts &texts, QWidget *parent)
    : TfrmCatalogueInput(dm, cat, formName, parent)
    , m_texts(texts)
{
    setCaptionOf(edtCode, texts.codeCaption);
    edtName = addEdit(QStringLiteral("edtName"), texts.nameCaption);
    bindColumn(texts.codeField, edtCode);
    bindColumn(texts.nameField, edtName);
    finishTabOrder();
}

QList<TfrmCatalogueInput::Required> TfrmEditCodeName::required() const
{
    return { { edtCode, m_texts.codeBlank }, { edtName, m_texts.nameBlank } };
}

// Only the two columns are written; the adding flag is ignored, so no operator or date columns are
// set.
Catalogues::Values TfrmEditCodeName::inputs(bool) const
{
    return { { m_texts.codeField, edtCode->text().trimmed() }, { m_texts.nameField, edtName->text().trimmed() } };
}

QStringList TfrmEditCodeName::loadedFields() const
{
    return { m_texts.codeField, m_texts.nameField };
}

void TfrmEditCodeName::loadRecord(const QVariantMap &row)
{
    edtCode->setText(row.value(m_texts.codeField).toString().trimmed());
    edtName->setText(row.value(m_texts.nameField).toString().trimmed());
}

// Both boxes are re-enabled, so code and name may change while editing.
void TfrmEditCodeName::unlockEdit()
{
    edtCode->setEnabled(true);
    edtName->setEnabled(true);
}

// Texts are given in member order: code column, name column, code caption, name caption, then the
// two blank messages; the colour name lives in SpColor.
TfrmEditColor::TfrmEditColor(Tdm &dm, QWidget *parent)
    : TfrmEditCodeName(dm, Catalogues::color(), QStringLiteral("frmEditColor"),
        { QStringLiteral("ColorCode"), QStringLiteral("SpColor"), QStringLiteral("颜色条码"),
            QStringLiteral("颜色名称"), QStringLiteral("颜色条码不能为空。"), QStringLiteral("颜色名称不能为空。") },
        parent)
{ }

TfrmEditSize::TfrmEditSize(Tdm &dm, QWidget *parent)
    : TfrmEditCodeName(dm, Catalogues::size(), QStringLiteral("frmEditSize"),
        { QStringLiteral("SizeCode"), QStringLiteral("SizeName"), QStringLiteral("尺码条码"),
            QStringLiteral("尺码名称"), QStringLiteral("尺码条码不能为空。"), QStringLiteral("尺码名称不能为空。") },
        parent)
{ }
