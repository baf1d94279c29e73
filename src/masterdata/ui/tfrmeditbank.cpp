/*
 * Edits a bank or cash account on the catalogue input base: the constructor moves the base's code
 * row below a new account-name box, adds the other boxes and the opening-balance NumberEdit, and
 * binds the text columns. The base then calls required, inputs, loadedFields and loadRecord to
 * check, save and reload a record.
 */
#include "tfrmeditbank.h"

#include "appsettings.h"
#include "money.h"
#include "numberedit.h"

#include <QDateTime>
#include <QFormLayout>
#include <QLineEdit>

TfrmEditBank::TfrmEditBank(Tdm &dm, QWidget *parent)
    : TfrmCatalogueInput(dm, Catalogues::bank(), QStringLiteral("frmEditBank"), parent)
{
    // The account name comes first; the number the base placed moves below it.
    const QFormLayout::TakeRowResult codeRow = m_fields->takeRow(edtCode);
    QWidget *codeLabel = codeRow.labelItem->widget();
    delete codeRow.labelItem;
    delete codeRow.fieldItem;
    edtName = addEdit(QStringLiteral("edtName"), QStringLiteral("帐户名称"));
    // Re-adding the row after edtName places the account number second in the form.
    m_fields->addRow(codeLabel, edtCode);
    setCaptionOf(edtCode, QStringLiteral("银行帐号"));
    edtMan = addEdit(QStringLiteral("edtMan"), QStringLiteral("开户人"));
    edtAddr = addEdit(QStringLiteral("edtAddr"), QStringLiteral("开户地址"));
    edtInitMoney = new NumberEdit(this);
    edtInitMoney->setObjectName(QStringLiteral("edtInitMoney"));
    edtInitMoney->setCaption(QStringLiteral("期初余额"));
    edtInitMoney->setMinimumWidth(220);
    addField(edtInitMoney, QStringLiteral("期初余额"));
    edtNote = addEdit(QStringLiteral("edtNote"), QStringLiteral("备注"));
    // The opening balance is not bound here; it is read and written only through inputs and
    // loadRecord.
    bindColumn(QStringLiteral("BankCode"), edtCode);
    bindColumn(QStringLiteral("BankName"), edtName);
    bindColumn(QStringLiteral("BankMan"), edtMan);
    bindColumn(QStringLiteral("BankAddr"), edtAddr);
    bindColumn(QStringLiteral("BankNote"), edtNote);
    // Tab from the name goes to the number, matching the visual order, before finishTabOrder runs.
    QWidget::setTabOrder(edtName, edtCode);
    finishTabOrder();
}

QList<TfrmCatalogueInput::Required> TfrmEditBank::required() const
{
    return { { edtName, QStringLiteral("帐户名称不能为空。") } };
}

Catalogues::Values TfrmEditBank::inputs(bool adding) const
{
    const QDateTime now = QDateTime::currentDateTime();
    Catalogues::Values v { { QStringLiteral("BankName"), edtName->text().trimmed() },
        { QStringLiteral("BankCode"), edtCode->text().trimmed() }, { QStringLiteral("BankMan"), edtMan->text().trimmed() },
        { QStringLiteral("BankInitMoney"), edtInitMoney->value().toSql() },
        { QStringLiteral("BankAddr"), edtAddr->text().trimmed() }, { QStringLiteral("BankNote"), edtNote->text().trimmed() },
        { QStringLiteral("OperMan"), CurrentUser().name } };
    // The same timestamp goes into InputDate and LastDate, so a new record has them equal; an edit
    // only refreshes LastDate.
    if (adding) {
        v.append({ QStringLiteral("InputDate"), now });
        // A new account has not moved yet: its balance is its opening balance.
        v.append({ QStringLiteral("BankMoney"), Money().toSql() });
    }
    v.append({ QStringLiteral("LastDate"), now });
    return v;
}

// BankMoney is not among these, so editing never shows the stored balance, and inputs only writes
// it when adding.
QStringList TfrmEditBank::loadedFields() const
{
    return { QStringLiteral("BankName"), QStringLiteral("BankCode"), QStringLiteral("BankMan"),
        QStringLiteral("BankAddr"), QStringLiteral("BankInitMoney"), QStringLiteral("BankNote") };
}

void TfrmEditBank::loadRecord(const QVariantMap &row)
{
    edtName->setText(row.value(QStringLiteral("BankName")).toString().trimmed());
    edtCode->setText(row.value(QStringLiteral("BankCode")).toString().trimmed());
    edtMan->setText(row.value(QStringLiteral("BankMan")).toString().trimmed());
    edtAddr->setText(row.value(QStringLiteral("BankAddr")).toString().trimmed());
    edtInitMoney->setValue(Money::fromVariant(row.value(QStringLiteral("BankInitMoney"))));
    edtNote->setText(row.value(QStringLiteral("BankNote")).toString().trimmed());
}
