#pragma once

#include "condition.h"
#include "listquery.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Tdm;

// What is open with the partners: the statements (对账单, one row per open item), the
// ledgers (总帐, one row per partner) and the aging of the open amounts. All three read
// the same items: audited issues (purchase receipts), audited returns with their
// amounts negated, and the opening balances of the side.
namespace Ledgers {

enum class Side { Receivable, Payable };
enum class SettleState { All, Unsettled, Settled };

struct Filter
{
    QDate from, to;
    QString unitCode; // empty: every partner
    QString man;      // empty: every employee
    SettleState state = SettleState::All;
};

// The state filter's choices in the order of the drop-down: 统计全部, 统计未结算, 统计已结算.
const QStringList &stateChoices();
SettleState stateOf(const QString &choice);

// The statement's columns, in order: BillCode 单据编号, dDate 业务日期, Man 经手人, BillType
// 单据类型, UnitCode 往来单位简码, TheUnit 往来单位, DBillCode 订单号, FpCode 发票号码,
// BillMoney 单据金额, NotGetMoney 优惠金额, YMoney 本单应收 (本单应付), GetedMoney 已结算金额,
// NoGetMoney 未结算金额, SettleState 结算状态, OperMan 操作员, SHMan 审核人, Note 摘要说明.
const QStringList &statementFields();
QStringList statementTitles(Side side);
// Every item of the period that passes the filter. An item is settled when what was
// settled reaches its amount due, returns compared on their own (positive) amounts;
// its 结算状态 says the same as the state filter.
ListQuery statement(Tdm &dm, Side side, const Filter &filter);

// The ledger's columns: UnitCode, TheUnit, BillMoney, NotGetMoney, YMoney, GetedMoney,
// NoGetMoney (per partner, over the items of the period that pass the state filter).
const QStringList &ledgerFields();
QStringList ledgerTitles(Side side);
ListQuery ledger(Tdm &dm, Side side, const Filter &filter);

// Aging on `asOf`: each partner's open amount of the items dated up to that day, by the
// age of the document in days: 0-30, 31-60, 61-90 and over 90, and the total.
// Columns: UnitCode, TheUnit, Days30, Days60, Days90, DaysOver, NoGetMoney. Partners
// with nothing open are left out. `unitCode` and `man` narrow it as on the statement.
const QStringList &agingFields();
const QStringList &agingTitles();
ListQuery aging(Tdm &dm, Side side, const QDate &asOf, const QString &unitCode = {}, const QString &man = {});

// The kind of item a statement number names, by its first two letters.
enum class ItemKind { None, Issue, Return, Opening };
ItemKind itemKindOf(Side side, const QString &billCode);

// The items of one partner (and at most `to`) with signed amounts, in date order; the
// per-partner statement reads them. Internal to the finance library.
Condition items(Tdm &dm, Side side, const Filter &filter, bool withPeriodStart = true);

} // namespace Ledgers
