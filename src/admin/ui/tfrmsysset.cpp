/*
 * Builds the three-tab 系统设置 dialog on a SysSettings::Editor bound to the data module, the current
 * user's code and the SysSet.ini path. Each tab change calls loadTab, which rereads only that
 * tab's values from the editor; the constructor does the same for tab 0. Saving first asks the
 * editor for a refusal message. It then writes just the visible tab: the company fields once
 * companyProblem finds nothing, the three decimal combos by index, or every switch box keyed by
 * its iniKey property.
 */
#include "tfrmsysset.h"

#include "appsettings.h"
#include "columnlimit.h"
#include "lterror.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One check box of the 系统参数 tab: its object name, its caption and the key that is stored on it as
// the iniKey property.
struct SwitchBox
{
    const char *name;
    const char *caption;
    const char *key;
};

// Every key of SysSettings::switches(), in the order the boxes are shown.
const SwitchBox kSwitchBoxes[] = {
    { "btnOutTip", "退出系统时不显示提示信息框", "OutIfTip" },
    { "btnZero", "不允许负库存", "IfZeroStock" },
    { "btnIfOut", "当商品库存小于等于零时不允许出库", "NoOutStock" },
    { "btnWarning", "启动商品库存警报", "StartWarning" },
    { "btnUpUser", "记住上次登陆的用户名", "IfLogin" },
    { "btnAutoBackup", "退出系统时自动备份当前账套", "AutoBackup" },
    { "btnNoShow0", "不显示商品库存数量为0的记录", "NoShow0" },
    { "btnCusAutoCode", "客户供应商自动编码", "AutoCusCode" },
    { "btnEmpAutoCode", "职员档案自动编码", "AutoEmpCode" },
    { "btnSavedPopPrint", "单据保存成功后弹出打印窗口", "SavedPopPrint" },
    { "btnSaveAndSh", "单据保存成功后自动执行审核过程", "SaveAndSh" },
};

// Lists 0 to SysSettings::MaxDecimals. Because the items start at 0, an item's index equals its
// number of places, and loadDecimals and saveDecimals rely on that.
QComboBox *placesBox(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i <= SysSettings::MaxDecimals; ++i)
        c->addItem(QString::number(i));
    c->setEditable(false);
    return c;
}

} // namespace

TfrmSysSet::TfrmSysSet(Tdm &dm, QWidget *parent)
    : QDialog(parent)
    , m_settings(dm, CurrentUser().code, dm.settings().sysSetPath())
{
    setObjectName(QStringLiteral("frmSysSet"));
    setWindowTitle(QStringLiteral("系统设置"));

    MainPage = new QTabWidget(this);
    MainPage->setObjectName(QStringLiteral("MainPage"));

    tbCompany = new QWidget(MainPage);
    tbCompany->setObjectName(QStringLiteral("tbCompany"));
    auto *company = new QFormLayout(tbCompany);
    company->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each company edit is limited to the width of its ZlCompany column and added as one form row.
    // The pointer reference stores the new edit in the member.
    const auto edit = [this, company](QLineEdit *&e, const char *name, const char *caption, const char *column) {
        e = new QLineEdit(tbCompany);
        e->setObjectName(QString::fromLatin1(name));
        limitToColumn(e, QStringLiteral("ZlCompany"), QString::fromLatin1(column));
        company->addRow(QString::fromUtf8(caption), e);
    };
    edit(edtName, "edtName", "企业名称", "CompanyName");
    edit(edtAddr, "edtAddr", "联系地址", "CompanyAddr");
    edit(edtMan, "edtMan", "联系人", "CompanyMan");
    edit(edtPhone, "edtPhone", "联系电话", "CompanyPhone");
    edit(edtFax, "edtFax", "传真", "CompanyFax");
    edit(edtEmail, "edtEmail", "电子邮箱", "CompanyEMail");
    edit(edtYB, "edtYB", "邮政编码", "CompanyYB");
    edit(edtURL, "edtURL", "企业网址", "CompanyUrl");
    edit(edtNote, "edtNote", "企业描述", "CompanyNote");
    MainPage->addTab(tbCompany, QStringLiteral("企业信息设置"));

    tbFloat = new QWidget(MainPage);
    tbFloat->setObjectName(QStringLiteral("tbFloat"));
    cbbPrice = placesBox(tbFloat, "cbbPrice");
    cbbCnt = placesBox(tbFloat, "cbbCnt");
    cbbMoney = placesBox(tbFloat, "cbbMoney");
    auto *places = new QFormLayout;
    places->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    places->addRow(QStringLiteral("单价小数位数 "), cbbPrice);
    places->addRow(QStringLiteral("数量小数位数 "), cbbCnt);
    places->addRow(QStringLiteral("金额小数位数 "), cbbMoney);
    auto *placesRow = new QHBoxLayout;
    placesRow->addLayout(places);
    placesRow->addStretch();
    auto *note = new QLabel(QStringLiteral("提示：建议在系统正式开帐前设置好小数位数，使用过程中设置小数点\n"
                                           "位数会影响已录入单据的小数点位数。"),
        tbFloat);
    note->setObjectName(QStringLiteral("lblFloatNote"));
    auto *floatLayout = new QVBoxLayout(tbFloat);
    floatLayout->addLayout(placesRow);
    floatLayout->addSpacing(12);
    floatLayout->addWidget(note);
    floatLayout->addStretch();
    MainPage->addTab(tbFloat, QStringLiteral("小数点设置"));

    tbSysSet = new QWidget(MainPage);
    tbSysSet->setObjectName(QStringLiteral("tbSysSet"));
    auto *grid = new QGridLayout(tbSysSet);
    // Boxes fill column by column. With 11 keys, rows is (11+1)/2 = 6, so boxes 0–5 go in column 0
    // and boxes 6–10 in column 1.
    const int rows = (int(std::size(kSwitchBoxes)) + 1) / 2;
    for (int i = 0; i < int(std::size(kSwitchBoxes)); ++i) {
        auto *box = new QCheckBox(QString::fromUtf8(kSwitchBoxes[i].caption), tbSysSet);
        box->setObjectName(QString::fromLatin1(kSwitchBoxes[i].name));
        // The key travels on the box itself, so switchBox, loadSwitches and saveSwitches need no
        // second table.
        box->setProperty("iniKey", QString::fromLatin1(kSwitchBoxes[i].key));
        switchBoxes << box;
        grid->addWidget(box, i % rows, i / rows);
    }
    // Stretch below the last row keeps the boxes at the top of the tab.
    grid->setRowStretch(rows, 1);
    grid->setHorizontalSpacing(24);
    MainPage->addTab(tbSysSet, QStringLiteral("系统参数"));

    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *restart = new QLabel(QStringLiteral("提示：保存的设置在下次启动本软件时生效。"), this);
    restart->setObjectName(QStringLiteral("lblRestart"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(restart);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto *root = new QVBoxLayout(this);
    root->addWidget(MainPage);
    root->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &TfrmSysSet::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(MainPage, &QTabWidget::currentChanged, this, &TfrmSysSet::loadTab);

    // setCurrentIndex(0) emits no signal when tab 0 is already current, so tab 0 is loaded
    // directly.
    MainPage->setCurrentIndex(0);
    loadTab(0);
    // Width is at least 560 pixels and height comes from the layout; the size is then fixed.
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));
}

// Keys compare case-insensitively, so "ifzerostock" finds btnZero.
QCheckBox *TfrmSysSet::switchBox(const QString &key) const
{
    for (QCheckBox *box : switchBoxes)
        if (box->property("iniKey").toString().compare(key, Qt::CaseInsensitive) == 0)
            return box;
    return nullptr;
}

void TfrmSysSet::loadTab(int index)
{
    // What another station or an earlier save stored shows on every visit.
    const QWidget *tab = MainPage->widget(index);
    // Each visit rereads from the editor, so unsaved edits on a tab are replaced when the user
    // switches away and back.
    if (tab == tbCompany)
        loadCompany();
    else if (tab == tbFloat)
        loadDecimals();
    else if (tab == tbSysSet)
        loadSwitches();
}

void TfrmSysSet::loadCompany()
{
    // Only the company read is guarded; after an error the edits keep their earlier text.
    try {
        const SysSettings::Company c = m_settings.company();
        edtName->setText(c.name);
        edtAddr->setText(c.addr);
        edtMan->setText(c.man);
        edtPhone->setText(c.phone);
        edtFax->setText(c.fax);
        edtEmail->setText(c.email);
        edtYB->setText(c.yb);
        edtURL->setText(c.url);
        edtNote->setText(c.note);
    } catch (const LtError &e) {
        ShowError(e.message());
    }
}

void TfrmSysSet::loadDecimals()
{
    const SysSettings::Decimals d = m_settings.decimals();
    // The stored count is used directly as an index, so a value of 2 selects item "2".
    cbbPrice->setCurrentIndex(d.price);
    cbbCnt->setCurrentIndex(d.count);
    cbbMoney->setCurrentIndex(d.money);
}

void TfrmSysSet::loadSwitches()
{
    const QHash<QString, bool> on = m_settings.switchStates();
    for (QCheckBox *box : switchBoxes)
        box->setChecked(on.value(box->property("iniKey").toString(), false));
}

void TfrmSysSet::btnSaveClick()
{
    // A non-empty refusal from the editor blocks saving on every tab.
    const QString refusal = m_settings.refusal();
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        return;
    }
    // Only the visible tab is written; edits on the other tabs are not saved.
    QWidget *tab = MainPage->currentWidget();
    if (tab == tbCompany)
        saveCompany();
    else if (tab == tbFloat)
        saveDecimals();
    else if (tab == tbSysSet)
        saveSwitches();
}

void TfrmSysSet::saveCompany()
{
    const SysSettings::Company c { edtName->text(), edtAddr->text(), edtMan->text(), edtPhone->text(), edtFax->text(),
        edtEmail->text(), edtYB->text(), edtURL->text(), edtNote->text() };
    // Whatever problem companyProblem reports, the focus goes to the name edit.
    const QString problem = SysSettings::companyProblem(c);
    if (!problem.isEmpty()) {
        ShowWarning(problem);
        edtName->setFocus();
        return;
    }
    try {
        m_settings.saveCompany(c);
    } catch (const LtError &e) {
        ShowError(QStringLiteral("保存失败，错误信息：") + e.message());
        return;
    }
    ShowInfo(QStringLiteral("保存成功。"));
}

void TfrmSysSet::saveDecimals()
{
    try {
        // The combo indices go in as place counts, in the order price, count, money.
        m_settings.saveDecimals({ cbbPrice->currentIndex(), cbbCnt->currentIndex(), cbbMoney->currentIndex() });
    } catch (const LtError &e) {
        ShowError(QStringLiteral("保存失败，错误信息：") + e.message());
        return;
    }
    ShowInfo(QStringLiteral("保存成功"));
}

void TfrmSysSet::saveSwitches()
{
    QHash<QString, bool> on;
    for (QCheckBox *box : switchBoxes)
        on.insert(box->property("iniKey").toString(), box->isChecked());
    try {
        m_settings.saveSwitches(on);
    } catch (const LtError &e) {
        ShowError(QStringLiteral("保存失败，错误信息：") + e.message());
        return;
    }
    ShowInfo(QStringLiteral("保存成功"));
}
