/*
 * Builds ledger test data by inserting rows straight into the tables through Tdm::exec, without
 * going through any editor. Amounts pass through Money::fromDouble(...).toSql() so they are stored
 * in the application's money form, and every dDate is written at midnight through at(). A receipt
 * header and its lines are tied together only by the bill code the caller gives both. Nothing
 * recomputes a document's GetedMoney from receipt lines, so callers set it through document's
 * `geted` to match. Partner display names are written as the unit code plus "名", not read from
 * ZlCustom.
 */
#pragma once

// Audited documents, receipts and account movements written straight into the
// tables, as the documents and the settlement leave them.

#include "money.h"
#include "tdm.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace LedgerFixtures {

// Turns a day into a timestamp at 00:00, the form every dDate column here is written in.
inline QDateTime at(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// Every partner is written with ClassID 0.
inline void partner(Tdm &dm, const QString &code, const QString &name)
{
    dm.exec("INSERT INTO ZlCustom (CusCode, CusName, ClassID) VALUES (?, ?, 0)", {code, name});
}

// A trading document (SXCH, SXTH, CKJH, CKTH) with its amounts as stored (positive).
inline void document(Tdm &dm, const QString &table, const QString &code, const QDate &day, const QString &unit,
                     double bill, double discount, double geted, bool audited = true, const QString &man = "张三")
{
    // CKJH stores its person in JhMan and CKTH in ThMan; any other table name, SXCH and SXTH
    // included, falls back to SXMan.
    const QString manColumn = table == "CKJH" ? "JhMan" : table == "CKTH" ? "ThMan" : "SXMan";
    // Table and column names are spliced in with arg rather than bound, so they must come from
    // test code; all values are bound. OperMan and SHMan are always 'admin'.
    dm.exec(QString("INSERT INTO %1 (BillCode, dDate, %2, UnitCode, TheUnit, BillMoney, NotGetMoney, GetedMoney, IsSH, "
                    "OperMan, SHMan) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'admin', 'admin')")
                .arg(table, manColumn),
            {code, at(day), man, unit, unit + "名", Money::fromDouble(bill).toSql(), Money::fromDouble(discount).toSql(),
             Money::fromDouble(geted).toSql(), audited});
}

// Writes an opening-balance row in ZlInitMoney under the given BillType; it is always stored
// audited.
inline void opening(Tdm &dm, int type, const QString &code, const QDate &day, const QString &unit, double amount,
                    double geted = 0, const QString &man = "张三")
{
    dm.exec("INSERT INTO ZlInitMoney (BillCode, BillType, dDate, InMan, UnitCode, TheUnit, BillMoney, GetedMoney, IsSH, "
            "OperMan, SHMan) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'admin', 'admin')",
            {code, type, at(day), man, unit, unit + "名", Money::fromDouble(amount).toSql(), Money::fromDouble(geted).toSql(),
             true});
}

// The account's code is its name plus "-001". Its id is taken as MAX(iID) right after the insert,
// which is the new row only while iID grows with each insert.
inline int bank(Tdm &dm, const QString &name, const QVariant &initMoney, const QVariant &money)
{
    dm.exec("INSERT INTO ZlBank (BankName, BankCode, BankInitMoney, BankMoney) VALUES (?, ?, ?, ?)",
            {name, name + "-001", initMoney, money});
    return dm.scalar("SELECT MAX(iID) FROM ZlBank").toInt();
}

// A receipt or payment header (SXSK, JHFK) of `amount` from one partner into an account.
inline void receipt(Tdm &dm, const QString &table, const QString &code, const QDate &day, const QString &unit,
                    double amount, int bankId, bool audited = true)
{
    // BankName and BankCode are fixed literals, not copied from the ZlBank row that bankId names.
    dm.exec(QString("INSERT INTO %1 (BillCode, dDate, UnitCode, TheUnit, GetedMoney, BankID, BankName, BankCode, IsSH) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(table),
            {code, at(day), unit, unit + "名", Money::fromDouble(amount).toSql(), bankId, "账户", "001", audited});
}

// One settled line of a receipt: `sh` is its line number, `item` the settled document's code and
// `thisGet` the amount applied to it.
inline void receiptLine(Tdm &dm, const QString &table, const QString &code, int sh, const QString &item, double thisGet)
{
    dm.exec(QString("INSERT INTO %1 (BillCode, SH, BusBillCode, ThisGet) VALUES (?, ?, ?, ?)").arg(table),
            {code, sh, item, Money::fromDouble(thisGet).toSql()});
}

// An income or expense bill (SRDJ, ZCDJ) on an account.
inline void feeBill(Tdm &dm, const QString &table, const QString &code, const QDate &day, double amount, int bankId,
                    bool audited = true)
{
    // BankName and BankCode are the same fixed literals as in receipt, whatever account bankId
    // names.
    dm.exec(QString("INSERT INTO %1 (BillCode, dDate, BillMoney, BankID, BankName, BankCode, IsSH) VALUES (?, ?, ?, ?, ?, ?, ?)")
                .arg(table),
            {code, at(day), Money::fromDouble(amount).toSql(), bankId, "账户", "001", audited});
}

} // namespace LedgerFixtures
