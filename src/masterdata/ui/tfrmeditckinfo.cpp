/*
 * Edits a warehouse record on the catalogue input base, using the base's code box for the
 * warehouse name, bound to the CKName column. Keeper and contact boxes get a case-insensitive
 * completer over employee names fetched once at construction, plus a trailing button that opens
 * the employee picker. A checkbox mirrors whether this warehouse is the default in the settings:
 * loadRecord sets it, ClearInputs unticks it, and afterSave writes the default only when it is
 * ticked.
 */
#include "tfrmeditckinfo.h"

#include "appsettings.h"
#include "tdm.h"
#include "tfrmselectemp.h"
#include "warehouses.h"

#include <QCheckBox>
#include <QCompleter>
#include <QFormLayout>
#include <QDateTime>
#include <QLineEdit>
#include <QStyle>

TfrmEditCKInfo::TfrmEditCKInfo(Tdm &dm, QWidget *parent)
    : TfrmCatalogueInput(dm, Catalogues::warehouse(), QStringLiteral("frmEditCKInfo"), parent)
{
    setCaptionOf(edtCode, QStringLiteral("仓库名称"));
    edtCKMan = addEdit(QStringLiteral("edtCKMan"), QStringLiteral("仓管员"));
    edtLinkMan = addEdit(QStringLiteral("edtLinkMan"), QStringLiteral("联系人"));
    edtPhone = addEdit(QStringLiteral("edtPhone"), QStringLiteral("联系电话"));
    edtAddr = addEdit(QStringLiteral("edtAddr"), QStringLiteral("所在位置"));
    edtNote = addEdit(QStringLiteral("edtNote"), QStringLiteral("备注说明"));
    btnDefault = new QCheckBox(QStringLiteral("设为默认仓库"), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    // An empty label keeps the checkbox in the field column under the boxes.
    m_fields->addRow(QString(), btnDefault);
    bindColumn(QStringLiteral("CKName"), edtCode);
    bindColumn(QStringLiteral("CKMan"), edtCKMan);
    bindColumn(QStringLiteral("CKLinkMan"), edtLinkMan);
    bindColumn(QStringLiteral("CKPhone"), edtPhone);
    bindColumn(QStringLiteral("CKAddr"), edtAddr);
    bindColumn(QStringLiteral("CKNote"), edtNote);

    // Keeper and contact are employees: offer their names while typing, and the
    // employee picker from the button inside each box.
    const QStringList employees = Warehouses::employeeNames(dm);
    // Both boxes are set up the same way; the captured box tells pickEmployee which one to fill.
    for (QLineEdit *e : { edtCKMan, edtLinkMan }) {
        auto *completer = new QCompleter(employees, e);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        e->setCompleter(completer);
        QAction *pick = e->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        // The action's object name follows from the box it sits in, so each button can be found by
        // name.
        pick->setObjectName(e == edtCKMan ? QStringLiteral("btnCKMan") : QStringLiteral("btnLinkMan"));
        pick->setToolTip(QStringLiteral("选择员工"));
        connect(pick, &QAction::triggered, this, [this, e] { pickEmployee(e); });
        bindPicker(e, pick);
    }
    finishTabOrder();
}

void TfrmEditCKInfo::ClearInputs()
{
    TfrmCatalogueInput::ClearInputs();
    btnDefault->setChecked(false);
}

QList<TfrmCatalogueInput::Required> TfrmEditCKInfo::required() const
{
    return { { edtCode, QStringLiteral("仓库名称不能为空。") }, { edtCKMan, QStringLiteral("仓库管理员不能为空。") },
        { edtLinkMan, QStringLiteral("联系人不能为空。") } };
}

Catalogues::Values TfrmEditCKInfo::inputs(bool adding) const
{
    const QDateTime now = QDateTime::currentDateTime();
    Catalogues::Values v { { QStringLiteral("CKName"), edtCode->text().trimmed() },
        { QStringLiteral("CKMan"), edtCKMan->text().trimmed() },
        { QStringLiteral("CKLinkMan"), edtLinkMan->text().trimmed() },
        { QStringLiteral("CKPhone"), edtPhone->text().trimmed() }, { QStringLiteral("CKAddr"), edtAddr->text().trimmed() },
        { QStringLiteral("CKNote"), edtNote->text().trimmed() }, { QStringLiteral("OperMan"), CurrentUser().name } };
    if (adding)
        v.append({ QStringLiteral("InputDate"), now });
    v.append({ QStringLiteral("LastDate"), now });
    return v;
}

QStringList TfrmEditCKInfo::loadedFields() const
{
    return { QStringLiteral("CKName"), QStringLiteral("CKMan"), QStringLiteral("CKLinkMan"), QStringLiteral("CKPhone"),
        QStringLiteral("CKAddr"), QStringLiteral("CKNote") };
}

void TfrmEditCKInfo::loadRecord(const QVariantMap &row)
{
    const QString name = row.value(QStringLiteral("CKName")).toString().trimmed();
    edtCode->setText(name);
    edtCKMan->setText(row.value(QStringLiteral("CKMan")).toString().trimmed());
    edtLinkMan->setText(row.value(QStringLiteral("CKLinkMan")).toString().trimmed());
    edtPhone->setText(row.value(QStringLiteral("CKPhone")).toString().trimmed());
    edtAddr->setText(row.value(QStringLiteral("CKAddr")).toString().trimmed());
    edtNote->setText(row.value(QStringLiteral("CKNote")).toString().trimmed());
    // An empty name never counts as default, even when the stored default is empty too; otherwise
    // the trimmed names must match exactly.
    btnDefault->setChecked(!name.isEmpty() && name == dm().settings().defaultCK.trimmed());
}

// Re-enables the warehouse name box, so the name can be changed in edit mode.
void TfrmEditCKInfo::unlockEdit()
{
    edtCode->setEnabled(true);
}

// Unticking does not clear an existing default; only a ticked box changes the setting, using the
// name box's text.
void TfrmEditCKInfo::afterSave()
{
    if (btnDefault->isChecked())
        Catalogues::setDefaultWarehouse(dm().settings(), edtCode->text());
}

// Opens the picker modally; an empty result leaves the box as it was.
void TfrmEditCKInfo::pickEmployee(QLineEdit *box)
{
    TfrmSelectEmp picker(dm(), this);
    picker.exec();
    if (const QString name = picker.GetEmpCode(); !name.isEmpty())
        box->setText(name);
}
