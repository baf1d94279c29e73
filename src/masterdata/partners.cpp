/*
 * Stores, checks, deletes and renames customer/supplier and employee records. One PartnerTable
 * description per kind lets both kinds share the same code. customer() and employee() return
 * function-local statics, and automaticCodes tells the two apart by address. insert builds one
 * parameterised INSERT with the code first, then either lets dm.saveWithNewCode supply the number
 * or writes the given code in its own transaction. inUse is the delete check that remove itself
 * does not make. changeCode moves the code in follower tables and the record inside one
 * transaction.
 */
#include "partners.h"

#include "appsettings.h"
#include "condition.h"
#include "inifile.h"
#include "records.h"
#include "tdm.h"

namespace Partners {

namespace {

const QString kPartnerInUse = QStringLiteral("该客户,供应商已经开始使用，不能删除，如不使用请修改为停用状态。");
const QString kEmployeeInUse = QStringLiteral("该职员资料已经开始使用，不能删除，如不使用请修改为离职状态。");

// Puts the code column first with its placeholder and drops any value whose field names the code
// column in any letter case, so the code is bound once, by the caller. Example: customer values
// {CusName: "A", cuscode: "X"} give "INSERT INTO ZlCustom (CusCode, CusName) VALUES (?, ?)" with
// args ["A"], and the code is prepended later. Other field names pass through
// Condition::checkedColumn before being spliced into the SQL.
QString insertSql(const PartnerTable &t, const Values &values, QVariantList &args)
{
    QStringList fields, marks;
    fields << t.codeField;
    marks << QStringLiteral("?");
    for (const auto &[field, value] : values) {
        if (field.compare(t.codeField, Qt::CaseInsensitive) == 0)
            continue;
        fields << Condition::checkedColumn(field);
        marks << QStringLiteral("?");
        args << value;
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(t.table, fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

} // namespace

// Built once on first use and returned by reference. referencedByName is false, so inUse looks for
// the code itself. ZlInitMoney is among the code followers, so opening balances follow a rename.
const PartnerTable &customer()
{
    // POS bills name the customer too: a partner on a till receipt stays.
    static const PartnerTable t { QStringLiteral("ZlCustom"), QStringLiteral("CusCode"), QStringLiteral("CusName"),
        QStringLiteral("ZlCustomClass"), QStringLiteral("K"),
        QStringLiteral("系统已存在相同的客户,供应商编码，请重新录入。"), false,
        { { QStringLiteral("CKJH"), QStringLiteral("UnitCode"), kPartnerInUse },
            { QStringLiteral("CKTH"), QStringLiteral("UnitCode"), kPartnerInUse },
            { QStringLiteral("SXCH"), QStringLiteral("UnitCode"), kPartnerInUse },
            { QStringLiteral("SXTH"), QStringLiteral("UnitCode"),
                QStringLiteral("该客户,供应商使用，不能删除，如不使用请修改为停用状态。") },
            { QStringLiteral("JHFK"), QStringLiteral("UnitCode"), kPartnerInUse },
            { QStringLiteral("SXSK"), QStringLiteral("UnitCode"), kPartnerInUse },
            { QStringLiteral("SXPOS"), QStringLiteral("UnitCode"), kPartnerInUse } },
        { QStringLiteral("CKJH"), QStringLiteral("CKTH"), QStringLiteral("SXCH"), QStringLiteral("SXTH"),
            QStringLiteral("JHFK"), QStringLiteral("SXSK"), QStringLiteral("ZlInitMoney"), QStringLiteral("SXPOS") } };
    return t;
}

// referencedByName is true, so inUse first turns the code into the employee's name. The follower
// list is empty, so changeCode renames only ZlEmployee.
const PartnerTable &employee()
{
    // Stock documents (receipts, issues, counts, transfers) name a handler as well, but
    // do not keep an employee from being deleted. A POS bill's salesperson does.
    static const PartnerTable t { QStringLiteral("ZlEmployee"), QStringLiteral("EmpCode"), QStringLiteral("EmpName"),
        QStringLiteral("ZlEmployeeClass"), QStringLiteral("E"), QStringLiteral("系统已存在相同的工号。"), true,
        { { QStringLiteral("CKJH"), QStringLiteral("JhMan"), kEmployeeInUse },
            { QStringLiteral("CKTH"), QStringLiteral("ThMan"), kEmployeeInUse },
            { QStringLiteral("SXCH"), QStringLiteral("SXMan"), kEmployeeInUse },
            { QStringLiteral("SXTH"), QStringLiteral("SXMan"), kEmployeeInUse },
            { QStringLiteral("JHFK"), QStringLiteral("FKMan"), kEmployeeInUse },
            { QStringLiteral("SXSK"), QStringLiteral("SKMan"), kEmployeeInUse },
            { QStringLiteral("SXPOS"), QStringLiteral("SXMan"), kEmployeeInUse } },
        {} };
    return t;
}

bool automaticCodes(const AppSettings &settings, const PartnerTable &t)
{
    // Only the customer() object itself reads autoCusCode; any other table reads autoEmpCode, and
    // only the value 1 counts as automatic.
    return (&t == &customer() ? settings.autoCusCode : settings.autoEmpCode) == 1;
}

QString nextCode(const Tdm &dm, const PartnerTable &t)
{
    return dm.GetAutoCode(t.table, t.codeField, t.prefix);
}

bool codeExists(const Tdm &dm, const PartnerTable &t, const QString &code)
{
    return dm.HaveValue(t.table, t.codeField, code);
}

QString insert(Tdm &dm, const PartnerTable &t, const Values &values, bool automatic, const QString &code)
{
    QVariantList rest;
    const QString sql = insertSql(t, values, rest);
    // The trimmed code goes first in the arguments, matching the first column of insertSql.
    const auto write = [&](const QString &c) {
        QVariantList args { c.trimmed() };
        args << rest;
        dm.exec(sql, args);
    };
    // With automatic the passed code is unused, and the stored code is whatever saveWithNewCode
    // returns.
    if (automatic)
        return dm.saveWithNewCode(CodeRule { CodeRule::Auto, t.table, t.codeField, t.prefix }, write);
    try {
        // Its own savepoint: a taken code must not spoil a larger transaction this is part of.
        Transaction tr(dm.db(), dm.dialect());
        write(code);
        tr.commit();
    } catch (const DbError &e) {
        // Only a unique-key violation becomes the table's duplicate-code message; every other
        // DbError is rethrown unchanged.
        if (e.isUniqueViolation())
            throw DuplicateError(t.duplicateCode);
        throw;
    }
    // The trimmed code is returned, the same value that write stored.
    return code.trimmed();
}

void update(const Tdm &dm, const PartnerTable &t, const QString &code, const Values &values)
{
    Records::update(dm, t.table, t.codeField, code, values);
}

QVariantMap load(const Tdm &dm, const PartnerTable &t, const QString &code, const QStringList &fields)
{
    return Records::load(dm, t.table, t.codeField, code, fields);
}

QString inUse(const Tdm &dm, const PartnerTable &t, const QString &code)
{
    QString key = code;
    // Example: for an employee the SELECT reads EmpName by EmpCode, and each reference column such
    // as JhMan is then searched for that trimmed name instead of the code.
    if (t.referencedByName) {
        const QVariant name = dm.scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.nameField, t.table, t.codeField), { code });
        key = name.toString().trimmed();
        // A nameless record is named on no document; blank handlers must not count.
        if (key.isEmpty())
            return {};
    }
    // References are checked in list order and the first hit's message is returned, so only one
    // reason is reported.
    for (const PartnerReference &r : t.references) {
        if (Records::referenced(dm, r.table, r.column, key))
            return r.message;
    }
    return {};
}

void remove(const Tdm &dm, const PartnerTable &t, const QString &code)
{
    // Deletes without any check; callers must ask inUse first.
    dm.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.table, t.codeField), { code });
}

void changeCode(const Tdm &dm, const PartnerTable &t, const QString &oldCode, const QString &newCode)
{
    Transaction tr(dm.db(), dm.dialect());
    // Each follower table is matched on a literal UnitCode column before the record's own code
    // changes, all within tr, which is committed only after the last statement.
    for (const QString &table : t.codeFollowers)
        dm.exec(QStringLiteral("UPDATE %1 SET UnitCode = ? WHERE UnitCode = ?").arg(table), { newCode, oldCode });
    dm.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(t.table, t.codeField), { newCode, oldCode });
    tr.commit();
}

void setDefaultEmployee(AppSettings &settings, const QString &name)
{
    // The new name is written to the SysSet section of the file at sysSetPath. A failed save
    // throws LtError before defaultEmp is touched, so memory and file do not diverge.
    IniFile ini(settings.sysSetPath());
    ini.writeString(QStringLiteral("SysSet"), QStringLiteral("DefaultEmp"), name.trimmed());
    QString error;
    if (!ini.save(&error))
        throw LtError(error);
    settings.defaultEmp = name.trimmed();
}

} // namespace Partners
