/*
 * Keeps the partners' opening balances in ZlInitMoney: their numbering, the editor's checks, and
 * storing, rewriting, deleting and reading them. add, update and remove each run in one
 * transaction that locks rows with no-op updates before checking anything, balance before partner.
 * A balance refuses change once a settling line (SXSK_2 or JHFK_2) names its number. A partner may
 * hold only one balance across both types. RowVer keeps an edit from writing over a version other
 * than the one loaded.
 */
#include "initmoney.h"

#include "lterror.h"
#include "schema.h"
#include "sql.h"
#include "tdm.h"

#include <QDateTime>
#include <QSqlQuery>
#include <optional>

namespace InitMoney {

namespace {

const QString Table = QStringLiteral("ZlInitMoney");

// The receipt lines for receivables and the payment lines for payables; their BusBillCode holds
// the number of the balance they settle.
QString settlingLines(Type type)
{
    return type == Receivable ? QStringLiteral("SXSK_2") : QStringLiteral("JHFK_2");
}

// Holds the partner's row for the rest of the transaction, so two stations cannot
// both find the partner without a balance and both give it one. An update that
// changes nothing takes the row lock on PostgreSQL and the write lock on SQLite.
void lockPartner(Tdm &dm, const QString &unitCode)
{
    dm.exec(QStringLiteral("UPDATE ZlCustom SET CusCode = CusCode WHERE CusCode = ?"), {unitCode});
}

// Takes the balance's row for a write and holds it to the end of the transaction:
// whatever is checked afterwards (no receipt names it) stays true until commit.
// On an edit, only the version the editor loaded.
void lockBalance(Tdm &dm, Type type, const QString &billCode, std::optional<int> loaded)
{
    QString sql = QStringLiteral("UPDATE ZlInitMoney SET BillCode = BillCode WHERE BillCode = ? AND BillType = ?");
    QVariantList values{billCode.trimmed(), int(type)};
    if (loaded) {
        // Only the loaded version matches. A row changed or deleted since then updates no row, and
        // the RowCountError becomes the refresh warning.
        sql += QStringLiteral(" AND ") + RowVersion::Matches;
        values << *loaded;
    }
    try {
        Sql::execAffecting(dm.db(), sql, values);
    } catch (const RowCountError &) {
        throw LtError(QStringLiteral("期初账款已被其他用户修改或删除，请刷新后重试。"));
    }
}

// Texts longer than their column, named before any SQL runs.
void checkLengths(const Balance &b)
{
    const struct
    {
        const char *column, *title;
        const QString &value;
    } texts[] = {{"InMan", "经办人", b.inMan}, {"UnitCode", "往来单位编码", b.unitCode},
                 {"TheUnit", "往来单位名称", b.theUnit}, {"InNote", "备注", b.note}};
    for (const auto &t : texts) {
        const int width = Schema::columnWidth(Table, QString::fromLatin1(t.column));
        if (width > 0 && t.value.trimmed().size() > width)
            throw LtError(QStringLiteral("“%1”最多可输入%2个字符，现在有%3个字符，请删减后再保存。")
                              .arg(QString::fromUtf8(t.title)).arg(width).arg(t.value.trimmed().size()));
    }
    if (!NumberLimits::within(b.amount, NumberLimits::Amount))
        throw LtError(QStringLiteral("期初金额超出允许的范围（绝对值须小于%1）。").arg(NumberLimits::text(NumberLimits::Amount)));
}

QVariantList fields(const Balance &b, const QString &operatorName)
{
    // Values in the order of the INSERT's and UPDATE's columns from dDate to OperMan. The date is
    // taken at midnight, and the operator fills both SHMan and OperMan, so whoever stores a
    // balance is recorded as its auditor.
    return {QDateTime(b.date, QTime(0, 0)), b.inMan.trimmed(), b.unitCode.trimmed(), b.theUnit.trimmed(),
            b.note.trimmed(), b.amount.toSql(), operatorName, operatorName};
}

} // namespace

QString prefix(Type type)
{
    return type == Receivable ? QStringLiteral("YS.") : QStringLiteral("YF.");
}

QString nextCode(Tdm &dm, Type type)
{
    return dm.GetBillCode(Table, QStringLiteral("BillCode"), prefix(type));
}

QString check(Tdm &dm, const Inputs &in, bool adding)
{
    if (in.billCode.trimmed().isEmpty())
        return QStringLiteral("单据编号不能为空。");
    if (in.partner.trimmed().isEmpty())
        return QStringLiteral("往来单位名称不能为空。");
    if (in.inMan.trimmed().isEmpty())
        return QStringLiteral("经办人不能为空。");
    if (in.amount.trimmed().isEmpty())
        return QStringLiteral("期初金额不能为空。");
    // The amount must parse and be non-zero; a negative amount passes.
    bool ok = false;
    const Money amount = Money::fromString(in.amount.trimmed(), &ok);
    if (!ok || amount.isZero())
        return QStringLiteral("请输入期初金额。");
    if (!NumberLimits::within(amount, NumberLimits::Amount))
        return QStringLiteral("期初金额超出允许的范围（绝对值须小于%1）。").arg(NumberLimits::text(NumberLimits::Amount));
    // Only a new balance checks the number, since an edit keeps its stored one.
    if (adding && dm.HaveValue(Table, QStringLiteral("BillCode"), in.billCode))
        return QStringLiteral("本单据已经保存，请新增另一张单据。");
    return {};
}

QString partnerTaken(Tdm &dm, const QString &unitCode, const QString &except)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT BillCode FROM ZlInitMoney WHERE UnitCode = ?"), {unitCode.trimmed()});
    bool other = false;
    // Stops at the first row with another number. With except YS.0001, a partner whose only
    // balance is YS.0001 gets no warning; an empty except makes any row a conflict.
    while (!other && q.next())
        other = q.value(0).toString().trimmed() != except.trimmed();
    return other ? QStringLiteral("提示：此往来单位的期初金额已经录入，请选择其它的往来单位。") : QString();
}

QString lockedReason(Tdm &dm, Type type, const QString &billCode, bool deleting)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT BillCode FROM %1 WHERE BusBillCode = ? LIMIT 1").arg(settlingLines(type)),
                          {billCode.trimmed()});
    if (!q.next())
        return {};
    const QString verb = deleting ? QStringLiteral("不能删除") : QStringLiteral("不能修改");
    return type == Receivable ? verb + QStringLiteral("，原因：在销售收款单管理中已有本单据的收款记录")
                              : verb + QStringLiteral("，原因：在采购付款单管理中已有本单据的付款记录");
}

QString add(Tdm &dm, const Balance &b, const QString &operatorName)
{
    checkLengths(b);
    bool taken = false;
    // The callback gets the fresh number. When the partner check finds another balance, it returns
    // without inserting, and add returns empty instead of the number.
    const QString code = dm.saveWithNewCode({CodeRule::Bill, Table, QStringLiteral("BillCode"), prefix(b.type)},
                                            [&](const QString &code) {
        lockPartner(dm, b.unitCode.trimmed());
        taken = !partnerTaken(dm, b.unitCode).isEmpty();
        if (taken)
            return;
        const QDateTime now = QDateTime::currentDateTime();
        QVariantList v{code, int(b.type)};
        v += fields(b, operatorName);
        // Thirteen values for the thirteen placeholders: number, type, the eight fields, input and
        // last time, and the new row version. GetedMoney starts at 0 and IsSH at true.
        v << now << now << RowVersion::next();
        dm.exec(QStringLiteral("INSERT INTO ZlInitMoney (BillCode, BillType, dDate, InMan, UnitCode, TheUnit, InNote, "
                               "BillMoney, SHMan, OperMan, InputDate, LastDate, RowVer, GetedMoney, IsSH) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, %1)")
                    .arg(dm.dialect().boolLiteral(true)),
                v);
    });
    return taken ? QString() : code;
}

void update(Tdm &dm, Balance &b, const QString &operatorName)
{
    checkLengths(b);
    // Taken once, outside the retry, so every attempt writes the same version. b.rowVer changes
    // only after the retried work returns; a throw leaves it as loaded.
    const int version = RowVersion::next();
    Sql::retryConflicts(dm.db(), [&] {
        Transaction tr(dm.db(), dm.dialect());
        // The balance first, then the partner: the same order as add() and remove().
        lockBalance(dm, b.type, b.billCode, b.rowVer);
        lockPartner(dm, b.unitCode.trimmed());
        if (const QString why = lockedReason(dm, b.type, b.billCode, false); !why.isEmpty())
            throw LtError(why);
        // Passing its own number as except lets the balance keep its partner.
        if (const QString why = partnerTaken(dm, b.unitCode, b.billCode); !why.isEmpty())
            throw LtError(why);
        QVariantList v = fields(b, operatorName);
        v << QDateTime::currentDateTime() << version << b.billCode.trimmed() << int(b.type);
        Sql::execAffecting(dm.db(),
                           QStringLiteral("UPDATE ZlInitMoney SET dDate = ?, InMan = ?, UnitCode = ?, TheUnit = ?, InNote = ?, "
                                          "BillMoney = ?, SHMan = ?, OperMan = ?, LastDate = ?, RowVer = ? "
                                          "WHERE BillCode = ? AND BillType = ?"),
                           v);
        tr.commit();
    });
    b.rowVer = version;
}

void remove(Tdm &dm, Type type, const QString &billCode)
{
    Sql::retryConflicts(dm.db(), [&] {
        Transaction tr(dm.db(), dm.dialect());
        // No version is given, so a delete removes whichever version is stored. A missing row ends
        // in the refresh warning.
        lockBalance(dm, type, billCode, std::nullopt);
        if (const QString why = lockedReason(dm, type, billCode, true); !why.isEmpty())
            throw LtError(why);
        dm.exec(QStringLiteral("DELETE FROM ZlInitMoney WHERE BillCode = ? AND BillType = ?"), {billCode.trimmed(), int(type)});
        tr.commit();
    });
}

ListQuery listQuery(Type type)
{
    ListQuery q;
    q.select = QStringLiteral("SELECT BillCode, BillType, dDate, InMan, UnitCode, TheUnit, InputDate, LastDate, SHMan, "
                              "InNote, BillMoney, GetedMoney, IsSH, OperMan FROM ZlInitMoney");
    // The own condition keeps one type, so receivables and payables are listed apart.
    q.own.equals(QStringLiteral("BillType"), int(type));
    return q;
}

bool load(Tdm &dm, const QString &billCode, Balance &out)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT BillCode, BillType, dDate, InMan, UnitCode, TheUnit, BillMoney, InNote, RowVer "
                                         "FROM ZlInitMoney WHERE BillCode = ?"),
                          {billCode.trimmed()});
    if (!q.next())
        return false;
    out.billCode = q.value(0).toString().trimmed();
    // Any stored type other than 2 reads as Receivable. The row is found by number alone, whatever
    // its type.
    out.type = q.value(1).toInt() == Payable ? Payable : Receivable;
    out.date = q.value(2).toDateTime().date();
    out.inMan = q.value(3).toString().trimmed();
    out.unitCode = q.value(4).toString().trimmed();
    out.theUnit = q.value(5).toString().trimmed();
    out.amount = Money::fromVariant(q.value(6));
    out.note = q.value(7).toString().trimmed();
    out.rowVer = RowVersion::of(q.value(8));
    return true;
}

} // namespace InitMoney
