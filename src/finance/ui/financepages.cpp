/*
 * Registers each finance page's factory under its menu key. Every factory captures dm by
 * reference, so that object must outlive any use of the factories.
 */
#include "financepages.h"

#include "pageregistry.h"
#include "tfrmbankpages.h"
#include "tfrminitmoney.h"
#include "tfrmledger.h"
#include "tfrmstatement.h"
#include "tfrmmoneybills.h"

void registerFinancePages(Tdm &dm)
{
    // The money documents' list pages.
    registerMoneyBillPages();

    // Balances, statements, ledgers and account pages.
    PageRegistry::add(QStringLiteral("mmYsMoney"), [&dm](QWidget *parent) { return new TfrmYsMoney(dm, parent); });
    // Receivable and payable each get a balance, a count and a sum page. The keys are passed
    // exactly as written, mixed case included (mmYSCount beside mmYfCount).
    PageRegistry::add(QStringLiteral("mmYfMoney"), [&dm](QWidget *parent) { return new TfrmYfMoney(dm, parent); });
    PageRegistry::add(QStringLiteral("mmYSCount"), [&dm](QWidget *parent) { return new TfrmYsGetCount(dm, parent); });
    PageRegistry::add(QStringLiteral("mmYfCount"), [&dm](QWidget *parent) { return new TfrmYfPayCount(dm, parent); });
    PageRegistry::add(QStringLiteral("mmYsSum"), [&dm](QWidget *parent) { return new TfrmYsSum(dm, parent); });
    PageRegistry::add(QStringLiteral("mmYfSum"), [&dm](QWidget *parent) { return new TfrmYfSum(dm, parent); });
    // The two account pages: the account movements for a period, and the account balances.
    PageRegistry::add(QStringLiteral("mmBankDetail"), [&dm](QWidget *parent) { return new TfrmBankDetail(dm, parent); });
    PageRegistry::add(QStringLiteral("mmBankView"), [&dm](QWidget *parent) { return new TfrmViewBankMoney(dm, parent); });
}
