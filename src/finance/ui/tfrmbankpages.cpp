/*
 * Two read-only account pages built on the base list page: one lists account movements for a date
 * range with an optional account filter, the other lists account balances. Both hide the add,
 * modify, delete and view buttons, show print, and print the grid's rows through FinancePrint. The
 * movement page builds its own filter bar above Panel1. Search narrows the list to the account
 * chosen in a pick-only account box; refresh clears that choice first.
 */
#include "tfrmbankpages.h"

#include "bankaccounts.h"
#include "financeprint.h"
#include "lterror.h"
#include "ltgrid.h"
#include "userdialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The account list: refilled from the accounts each time it drops down; typed keys
// are swallowed, so an account can only be picked.
class BankComboBox : public QComboBox
{
public:
    // The box keeps dm only for refills; it holds no items until refill runs.
    BankComboBox(Tdm &dm, QWidget *parent)
        : QComboBox(parent)
        , m_dm(dm)
    { }
    // The choice is kept by its text; findText gives -1 when that account is no longer listed,
    // which leaves nothing chosen.
    void refill()
    {
        const QString current = currentText();
        clear();
        addItems(BankAccounts::choices(m_dm));
        setCurrentIndex(findText(current));
    }
    void showPopup() override
    {
        refill();
        QComboBox::showPopup();
    }

protected:
    // Unlike the picker box, Escape is swallowed here as well; Delete and Backspace are the only
    // keys that change the choice directly.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F4 || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab
            || ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && (event->modifiers() & Qt::AltModifier)))
            QComboBox::keyPressEvent(event);
        else if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
            setCurrentIndex(-1); // back to every account
        else
            event->accept();
    }

private:
    Tdm &m_dm;
};

void hideRecordButtons(TfrmBaseBaseInfoManager &page, std::initializer_list<QToolButton *> buttons)
{
    for (QToolButton *b : buttons) {
        b->hide();
        b->setEnabled(false);
    }
    (void)page;
}

} // namespace

TfrmBankDetail::TfrmBankDetail(Tdm &dm, QWidget *parent)
    : TfrmBaseBaseInfoNotLeftManager(dm, QStringLiteral("frmBankDetail"), QStringLiteral("银行帐户收支明细"), parent)
{
    // Same key as the menu item this page is registered under.
    setRightsKey(QStringLiteral("mmBankDetail"));
    hideRecordButtons(*this, {btnAdd, btnMod, btnDel, btnView});
    btnRefresh->setText(QStringLiteral("    刷新    "));
    btnPrint->show();
    btnPrint->setEnabled(true);
    menuItem(QStringLiteral("N7"))->setVisible(true);

    GridColumns columns;
    // Fields and titles are parallel lists (title i belongs to field i), so both must keep the
    // same length and order.
    const QStringList &fields = BankAccounts::movementFields();
    for (int i = 0; i < fields.size(); ++i) {
        const QString &f = fields.at(i);
        // MoveMoney is a money column, dDate a date, BankID an integer and every other field text;
        // BillCode and BankCode are 150 wide, the rest 100.
        columns << GridColumn(f, BankAccounts::movementTitles().at(i),
                              f == QLatin1String("MoveMoney") ? ColumnKind::Money
                                  : f == QLatin1String("dDate") ? ColumnKind::Date
                                  : f == QLatin1String("BankID") ? ColumnKind::Integer
                                                                 : ColumnKind::Text,
                              f == QLatin1String("BillCode") || f == QLatin1String("BankCode") ? 150 : 100);
    }
    setColumns(columns);
    setDefaultOrder(QStringLiteral("dDate"));
    DBGridEhSum(QStringLiteral("收支金额"));

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel2"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    const QDate today = QDate::currentDate();
    // The range defaults to the current month, from the 1st to its last day; in a 30-day month
    // that is the 1st to the 30th.
    dDate1 = new QDateEdit(QDate(today.year(), today.month(), 1), bar);
    dDate1->setObjectName(QStringLiteral("dDate1"));
    dDate2 = new QDateEdit(QDate(today.year(), today.month(), today.daysInMonth()), bar);
    dDate2->setObjectName(QStringLiteral("dDate2"));
    for (QDateEdit *d : {dDate1, dDate2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setMinimumWidth(120);
    }
    auto *bank = new BankComboBox(dm, bar);
    cbbBank = bank;
    cbbBank->setObjectName(QStringLiteral("cbbBank"));
    cbbBank->setMinimumWidth(260);
    // Filled once here and then left without a choice, so the first search covers every account.
    bank->refill();
    cbbBank->setCurrentIndex(-1);
    btnSearch = new QPushButton(QStringLiteral("查询(&S)"), bar);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    row->addWidget(new QLabel(QStringLiteral("开始日期 "), bar));
    row->addWidget(dDate1);
    row->addWidget(new QLabel(QStringLiteral("结束日期 "), bar));
    row->addWidget(dDate2);
    row->addWidget(new QLabel(QStringLiteral("银行帐户 "), bar));
    row->addWidget(cbbBank);
    row->addWidget(btnSearch);
    row->addStretch();
    // The bar goes into the root layout just above Panel1.
    m_root->insertWidget(m_root->indexOf(Panel1), bar);

    connect(btnSearch, &QPushButton::clicked, this, [this] { guarded([this] { btnSearchClick(); }); });
}

// Refills the box the same way its drop-down does; the cast holds because the constructor always
// creates cbbBank as a BankComboBox.
void TfrmBankDetail::cbbBankDropDown()
{
    static_cast<BankComboBox *>(cbbBank)->refill();
}

void TfrmBankDetail::RefreshRecord(const Condition &where)
{
    // The query is rebuilt from the current dates on each call, so new dates take effect at the
    // next search or refresh; where only narrows it.
    const ListQuery q = BankAccounts::movements(dm(), dDate1->date(), dDate2->date());
    setListQuery(q);
    try {
        openList(where);
    } catch (const LtError &e) {
        // The grid is closed on failure so it shows no stale rows, and the error's text is added
        // to the message.
        grid()->close();
        ShowError(QStringLiteral("生成银行帐户收支明细时发生错误,请重试：") + e.message());
    }
}

void TfrmBankDetail::btnRefreshClick()
{
    // Every account again: the account box no longer names one.
    cbbBank->setCurrentIndex(-1);
    RefreshRecord({});
}

void TfrmBankDetail::btnSearchClick()
{
    // An id of 0 gives an empty condition, which lists every account.
    const int id = BankAccounts::idOf(cbbBank->currentText());
    RefreshRecord(id != 0 ? BankAccounts::accountFilter(id) : Condition());
}

void TfrmBankDetail::PrintRecord()
{
    if (!listHasRows(QStringLiteral("没有数据可打印。")))
        return;
    // BankName is the box text after its first ')'; with no account chosen it is empty. The
    // printed period is the searched range.
    FinancePrint::show(dm(), btBankDetail,
                       FinancePrint::mainOf({{QStringLiteral("Title"), windowTitle()},
                                             {QStringLiteral("BankName"), cbbBank->currentText().section(QLatin1Char(')'), 1)}}),
                       FinancePrint::rowsOf(dm(), *grid()), dDate1->date(), dDate2->date(), this);
}

TfrmViewBankMoney::TfrmViewBankMoney(Tdm &dm, QWidget *parent)
    : TfrmBaseBaseInfoNotLeftManager(dm, QStringLiteral("frmViewBankMoney"), QStringLiteral("银行帐户余额查询"), parent)
{
    setRightsKey(QStringLiteral("mmBankView"));
    hideRecordButtons(*this, {btnAdd, btnMod, btnDel, btnView});
    btnRefresh->setText(QStringLiteral("     刷新    "));
    btnPrint->show();
    btnPrint->setEnabled(true);
    menuItem(QStringLiteral("N7"))->setVisible(true);
    setColumns({
        GridColumn(QStringLiteral("iID"), QStringLiteral("iID"), ColumnKind::Integer).hidden(),
        {QStringLiteral("BankName"), QStringLiteral("帐户名称"), ColumnKind::Text, 140},
        {QStringLiteral("BankCode"), QStringLiteral("卡号"), ColumnKind::Text, 160},
        {QStringLiteral("BankAddr"), QStringLiteral("开户地址"), ColumnKind::Text, 140},
        {QStringLiteral("BankMan"), QStringLiteral("开户人")},
        {QStringLiteral("BankMoney"), QStringLiteral("流动金额"), ColumnKind::Money},
        {QStringLiteral("BankInitMoney"), QStringLiteral("期初金额"), ColumnKind::Money},
        {QStringLiteral("BankNote"), QStringLiteral("备注"), ColumnKind::Text, 140},
        {QStringLiteral("OperMan"), QStringLiteral("操作员")},
        {QStringLiteral("InputDate"), QStringLiteral("录入时间"), ColumnKind::DateTime, 140},
        GridColumn(QStringLiteral("LastDate"), QStringLiteral("最后修改时间"), ColumnKind::DateTime, 140).hidden(),
        {QStringLiteral("BMoney"), QStringLiteral("本帐户余额"), ColumnKind::Money},
    });
    // iID is the key; it and LastDate are loaded but hidden.
    setKeyFields({QStringLiteral("iID")});
    setDefaultOrder(QStringLiteral("iID"));
    // Unlike the movement page, the query is set once here and has no date or account filter.
    setListQuery(BankAccounts::balances().select);
    DBGridEhSum(QStringLiteral("流动金额,期初金额,本帐户余额"));
}

void TfrmViewBankMoney::PrintRecord()
{
    if (!listHasRows(QStringLiteral("没有数据可打印。")))
        return;
    const QDate today = QDate::currentDate();
    // Balances have no period, so the report gets today as both ends.
    FinancePrint::show(dm(), btBankMoney, FinancePrint::mainOf({{QStringLiteral("Title"), windowTitle()}}),
                       FinancePrint::rowsOf(dm(), *grid()), today, today, this);
}
