#include "initmoney.h"

#include "lterror.h"
#include "sql.h"
#include "tdm.h"

#include <QDateTime>
#include <QSqlQuery>

namespace InitMoney {

namespace {

const QString Table = QStringLiteral("ZlInitMoney");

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

QVariantList fields(const Balance &b, const QString &operatorName)
{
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
    bool ok = false;
    const Money amount = Money::fromString(in.amount.trimmed(), &ok);
    if (!ok || amount.isZero())
        return QStringLiteral("请输入期初金额。");
    if (adding && dm.HaveValue(Table, QStringLiteral("BillCode"), in.billCode))
        return QStringLiteral("本单据已经保存，请新增另一张单据。");
    return {};
}

QString partnerTaken(Tdm &dm, const QString &unitCode, const QString &except)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT BillCode FROM ZlInitMoney WHERE UnitCode = ?"), {unitCode.trimmed()});
    bool other = false;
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
    bool taken = false;
    const QString code = dm.saveWithNewCode({CodeRule::Bill, Table, QStringLiteral("BillCode"), prefix(b.type)},
                                            [&](const QString &code) {
        lockPartner(dm, b.unitCode.trimmed());
        taken = !partnerTaken(dm, b.unitCode).isEmpty();
        if (taken)
            return;
        const QDateTime now = QDateTime::currentDateTime();
        QVariantList v{code, int(b.type)};
        v += fields(b, operatorName);
        v << now << now;
        dm.exec(QStringLiteral("INSERT INTO ZlInitMoney (BillCode, BillType, dDate, InMan, UnitCode, TheUnit, InNote, "
                               "BillMoney, SHMan, OperMan, InputDate, LastDate, GetedMoney, IsSH) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, %1)")
                    .arg(dm.dialect().boolLiteral(true)),
                v);
    });
    return taken ? QString() : code;
}

void update(Tdm &dm, const Balance &b, const QString &operatorName)
{
    Transaction tr(dm.db(), dm.dialect());
    lockPartner(dm, b.unitCode.trimmed());
    if (const QString why = lockedReason(dm, b.type, b.billCode, false); !why.isEmpty())
        throw LtError(why);
    if (const QString why = partnerTaken(dm, b.unitCode, b.billCode); !why.isEmpty())
        throw LtError(why);
    QVariantList v = fields(b, operatorName);
    v << QDateTime::currentDateTime() << b.billCode.trimmed() << int(b.type);
    Sql::execAffecting(dm.db(),
                       QStringLiteral("UPDATE ZlInitMoney SET dDate = ?, InMan = ?, UnitCode = ?, TheUnit = ?, InNote = ?, "
                                      "BillMoney = ?, SHMan = ?, OperMan = ?, LastDate = ? WHERE BillCode = ? AND BillType = ?"),
                       v);
    tr.commit();
}

void remove(Tdm &dm, Type type, const QString &billCode)
{
    Transaction tr(dm.db(), dm.dialect());
    if (const QString why = lockedReason(dm, type, billCode, true); !why.isEmpty())
        throw LtError(why);
    Sql::execAffecting(dm.db(), QStringLiteral("DELETE FROM ZlInitMoney WHERE BillCode = ? AND BillType = ?"),
                       {billCode.trimmed(), int(type)});
    tr.commit();
}

ListQuery listQuery(Type type)
{
    ListQuery q;
    q.select = QStringLiteral("SELECT BillCode, BillType, dDate, InMan, UnitCode, TheUnit, InputDate, LastDate, SHMan, "
                              "InNote, BillMoney, GetedMoney, IsSH, OperMan FROM ZlInitMoney");
    q.own.equals(QStringLiteral("BillType"), int(type));
    return q;
}

bool load(Tdm &dm, const QString &billCode, Balance &out)
{
    QSqlQuery q = dm.exec(QStringLiteral("SELECT BillCode, BillType, dDate, InMan, UnitCode, TheUnit, BillMoney, InNote "
                                         "FROM ZlInitMoney WHERE BillCode = ?"),
                          {billCode.trimmed()});
    if (!q.next())
        return false;
    out.billCode = q.value(0).toString().trimmed();
    out.type = q.value(1).toInt() == Payable ? Payable : Receivable;
    out.date = q.value(2).toDateTime().date();
    out.inMan = q.value(3).toString().trimmed();
    out.unitCode = q.value(4).toString().trimmed();
    out.theUnit = q.value(5).toString().trimmed();
    out.amount = Money::fromVariant(q.value(6));
    out.note = q.value(7).toString().trimmed();
    return true;
}

} // namespace InitMoney
