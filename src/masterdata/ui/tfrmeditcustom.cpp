/*
 * Edits a customer or supplier on the partner input base, laying the base's code, name, pinyin and
 * class boxes and its own boxes out in a two-column grid. CheckRecord validates in a fixed order,
 * fills a blank discount with 1 and asks before saving a record marked 停用. inputs and loadRecord
 * map the boxes to Cus columns, and addPartner runs the editor in add mode for other screens.
 */
#include "tfrmeditcustom.h"

#include "appsettings.h"
#include "money.h"
#include "numberedit.h"
#include "recordeditors.h"
#include "userdialogs.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>

TfrmEditCustom::TfrmEditCustom(Tdm &dm, QWidget *parent)
    : TfrmPartnerInput(dm, Partners::customer(), QStringLiteral("frmEditCustom"), parent)
{
    edtMan = newEdit(QStringLiteral("edtMan"), QStringLiteral("CusMan"));
    edtPhone = newEdit(QStringLiteral("edtPhone"), QStringLiteral("CusPhone"));
    edtFax = newEdit(QStringLiteral("edtFax"), QStringLiteral("CusFax"));
    edtEmail = newEdit(QStringLiteral("edtEmail"), QStringLiteral("CusEmail"));
    edtAddr = newEdit(QStringLiteral("edtAddr"), QStringLiteral("CusAddr"));
    edtUrl = newEdit(QStringLiteral("edtUrl"), QStringLiteral("CusUrl"));
    cbbState = newList(QStringLiteral("cbbState"), { QStringLiteral("启用"), QStringLiteral("停用") });
    // A discount factor such as 0.85; an empty box means no discount (1).
    edtJK = new NumberEdit(this);
    edtJK->setObjectName(QStringLiteral("edtJK"));
    edtJK->setCaption(QStringLiteral("商品折扣"));
    edtJK->setMinimumWidth(190);
    edtRemark = newEdit(QStringLiteral("edtRemark"), QStringLiteral("CusNote"));
    edtBank = newEdit(QStringLiteral("edtBank"), QStringLiteral("CusBank"));
    edtAcc = newEdit(QStringLiteral("edtAcc"), QStringLiteral("CusAccNo"));
    edtTax = newEdit(QStringLiteral("edtTax"), QStringLiteral("CusTaxNo"));
    // These stay hidden but are still loaded and saved, so editing keeps whatever the record
    // already held in them.
    for (QLineEdit *hidden : { edtBank, edtAcc, edtTax })
        hidden->hide();

    // The last argument 2 is given only to address, website and remark, the boxes that sit alone
    // in their row.
    place(0, 0, edtCode, QStringLiteral("编码"));
    place(0, 1, edtName, QStringLiteral("名称"));
    place(1, 0, edtIMCode, QStringLiteral("拼音码"));
    place(1, 1, edtClass, QStringLiteral("所属分类"));
    place(2, 0, edtMan, QStringLiteral("主联系人"));
    place(2, 1, edtPhone, QStringLiteral("联系电话"));
    place(3, 0, edtFax, QStringLiteral("传真"));
    place(3, 1, edtEmail, QStringLiteral("电子邮箱"));
    place(4, 0, edtAddr, QStringLiteral("联系地址"), 2);
    place(5, 0, edtUrl, QStringLiteral("公司网址"), 2);
    place(6, 0, cbbState, QStringLiteral("使用状态"));
    place(6, 1, edtJK, QStringLiteral("商品折扣"));
    place(7, 0, edtRemark, QStringLiteral("备注"), 2);
    finishTabOrder();
}

void TfrmEditCustom::ClearInputs()
{
    TfrmPartnerInput::ClearInputs();
    // Index 0 is 启用, so a cleared form starts as an active partner.
    cbbState->setCurrentIndex(0);
}

bool TfrmEditCustom::CheckRecord()
{
    // Checks stop at the first failure, in the order code, name, state, class, then the new-code
    // check and the 停用 confirmation.
    if (!checkCode(QStringLiteral("客户,供应商编码不能为空。")))
        return false;
    if (edtName->text().trimmed().isEmpty())
        return refuse(edtName, QStringLiteral("客户,供应商名称不能为空。"));
    if (cbbState->currentText().trimmed().isEmpty()) {
        refuse(cbbState, QStringLiteral("客户状态不能为空。"));
        // The state list is opened as well, so the user can pick an entry at once.
        cbbState->showPopup();
        return false;
    }
    if (edtClass->text().trimmed().isEmpty())
        return refuse(edtClass, QStringLiteral("所属分类不能为空,可以点击分类框右边的小按钮选择或新增分类。"));
    // The base has refused a malformed discount before; an empty one is no discount.
    if (edtJK->text().trimmed().isEmpty())
        edtJK->setText(QStringLiteral("1"));
    // The discount box already holds 1 here if it was blank, and keeps it even when this check
    // refuses.
    if (!checkNewCode())
        return false;
    // The confirmation comes on every save while the state reads 停用, not only when it changes;
    // answering No makes CheckRecord fail.
    if (cbbState->currentText() == QStringLiteral("停用")
        && !AskYesNo(QStringLiteral("是否要停用该客户,供应商信息？停用后在业务单据中将不能使用本信息，继续吗？")))
        return false;
    return true;
}

Partners::Values TfrmEditCustom::inputs(bool adding) const
{
    const QDateTime now = QDateTime::currentDateTime();
    const auto text = [](const QLineEdit *e) { return e->text().trimmed(); };
    Partners::Values v { { QStringLiteral("IMCode"), text(edtIMCode) }, { QStringLiteral("ClassID"), classId() },
        { QStringLiteral("CusName"), text(edtName) }, { QStringLiteral("CusMan"), text(edtMan) },
        { QStringLiteral("CusPhone"), text(edtPhone) }, { QStringLiteral("CusAddr"), text(edtAddr) },
        { QStringLiteral("CusFax"), text(edtFax) }, { QStringLiteral("CusEmail"), text(edtEmail) },
        { QStringLiteral("CusUrl"), text(edtUrl) }, { QStringLiteral("CusBank"), text(edtBank) },
        { QStringLiteral("CusAccNo"), text(edtAcc) }, { QStringLiteral("CusTaxNo"), text(edtTax) },
        { QStringLiteral("CusNote"), text(edtRemark) },
        { QStringLiteral("CusState"), cbbState->currentText().trimmed() }, { QStringLiteral("LastModDate"), now },
        { QStringLiteral("CusPrice"), QVariant::fromValue(edtJK->value()) },
        { QStringLiteral("OperMan"), CurrentUser().name } };
    // A new partner starts with default Money in both YsMoney and YfMoney; edits leave these
    // balances out.
    if (adding) {
        v.append({ QStringLiteral("InputDate"), now });
        v.append({ QStringLiteral("YsMoney"), QVariant::fromValue(Money()) });
        v.append({ QStringLiteral("YfMoney"), QVariant::fromValue(Money()) });
    }
    return v;
}

QStringList TfrmEditCustom::loadedFields() const
{
    return { QStringLiteral("CusCode"), QStringLiteral("IMCode"), QStringLiteral("CusName"), QStringLiteral("CusMan"),
        QStringLiteral("CusPhone"), QStringLiteral("CusAddr"), QStringLiteral("CusFax"), QStringLiteral("CusEmail"),
        QStringLiteral("CusUrl"), QStringLiteral("CusBank"), QStringLiteral("CusAccNo"), QStringLiteral("CusTaxNo"),
        QStringLiteral("CusNote"), QStringLiteral("CusState"), QStringLiteral("ClassID"), QStringLiteral("CusPrice") };
}

void TfrmEditCustom::loadRecord(const QVariantMap &row)
{
    const auto text = [&row](const char *field) { return row.value(QString::fromLatin1(field)).toString().trimmed(); };
    edtCode->setText(text("CusCode"));
    edtName->setText(text("CusName"));
    edtIMCode->setText(text("IMCode"));
    edtMan->setText(text("CusMan"));
    edtPhone->setText(text("CusPhone"));
    edtAddr->setText(text("CusAddr"));
    edtFax->setText(text("CusFax"));
    edtEmail->setText(text("CusEmail"));
    edtUrl->setText(text("CusUrl"));
    edtBank->setText(text("CusBank"));
    edtAcc->setText(text("CusAccNo"));
    edtTax->setText(text("CusTaxNo"));
    edtRemark->setText(text("CusNote"));
    // A state missing from the list gives findText -1, which clears the selection, so CheckRecord
    // later refuses the blank state.
    cbbState->setCurrentIndex(cbbState->findText(text("CusState")));
    const QVariant price = row.value(QStringLiteral("CusPrice"));
    // A null discount leaves the box empty, which CheckRecord turns into 1 on save.
    if (price.isNull())
        edtJK->clear();
    else
        edtJK->setValue(Money::fromVariant(price));
    loadClass(row.value(QStringLiteral("ClassID")));
}

TfrmPartnerInput::CodeChangeTexts TfrmEditCustom::codeChangeTexts() const
{
    return { true, QStringLiteral("编码更新成功，将关闭该窗口。") };
}

// Runs the editor to add records and reports whether it stored at least one code.
bool RecordEditors::addPartner(Tdm &dm, QWidget *parent)
{
    TfrmEditCustom editor(dm, parent);
    editor.AddRecord();
    return !editor.storedCodes().isEmpty();
}
