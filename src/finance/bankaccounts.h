#pragma once

#include "condition.h"
#include "listquery.h"

#include <QDate>
#include <QStringList>

class Tdm;

// The bank and cash accounts as the account pages read them: the movements of a
// period (audited income, expense, receipts and payments, each with its signed
// amount) and each account's balance, the opening balance plus the movements.
namespace BankAccounts {

// Movements' columns: BillCode 单据编号, dDate 业务日期, MoveType 收支类型, BankID 帐户编号,
// BankName 银行名称, BankCode 卡号, MoveMoney 收支金额.
const QStringList &movementFields();
const QStringList &movementTitles();
ListQuery movements(Tdm &dm, const QDate &from, const QDate &to);
// The filter that keeps one account's movements.
Condition accountFilter(int bankId);

// Balances' query: every column of ZlBank plus BMoney (本帐户余额); an account that
// never moved counts its movements as 0, so its balance is its opening balance.
ListQuery balances();

// The accounts as a drop-down offers them: "iID)BankName)BankCode", in table order.
QStringList choices(Tdm &dm);
// The key of such a choice; 0 when it holds none.
int idOf(const QString &choice);

} // namespace BankAccounts
