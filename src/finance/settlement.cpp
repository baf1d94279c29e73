#include "settlement.h"

#include "billtotals.h"
#include "posting.h"
#include "tdm.h"

#include <map>
#include <utility>

namespace {

void settleOnce(Tdm &dm, const DocumentKind &k, const QString &code, const QString &operatorName, bool audit)
{
    const Money direction(audit ? 1 : -1);
    Transaction tr(dm.db(), dm.dialect());
    // The guarded state change locks the money bill first.
    Posting::changeState(dm, k, code, audit, operatorName);

    // The account moves by what the lines say: the audit writes the header's total
    // from them, and the un-audit reverses exactly that total.
    if (audit)
        BillTotals::refresh(dm, k.header, code);
    const bool settlement = k.layout == LineLayout::Settlement;
    QSqlQuery h = dm.exec(QStringLiteral("SELECT BankID, %1 FROM %2 WHERE BillCode = ?")
                              .arg(settlement ? QStringLiteral("GetedMoney") : QStringLiteral("BillMoney"), k.header),
        {code});
    if (!h.next())
        throw PostingError(PostingError::NotFound, QStringLiteral("找不到单据“%1”，它可能已被删除。").arg(code));
    const QVariant bankId = h.value(0);
    const Money total = Money::fromVariant(h.value(1));

    if (settlement) {
        // Each item once, in table and number order, so two stations settling the
        // same items lock them in the same order.
        std::map<std::pair<QString, QString>, std::pair<const SettledItemKind *, Money>> moves;
        QSqlQuery q = dm.exec(QStringLiteral("SELECT BusBillCode, BillType, ThisGet FROM %1 WHERE BillCode = ? ORDER BY SH")
                                  .arg(k.lines),
            {code});
        while (q.next()) {
            const QString item = q.value(0).toString().trimmed();
            const SettledItemKind *itemKind = findSettledItem(k.kind, q.value(1).toString(), item);
            if (item.isEmpty() || !itemKind)
                continue;
            auto &move = moves[{itemKind->table, item}];
            move.first = itemKind;
            move.second += Money::fromVariant(q.value(2)) * Money(itemKind->sign);
        }
        for (const auto &[key, move] : moves) {
            // Settling takes only audited items, and the guarded UPDATE locks each one,
            // so it cannot be un-audited or deleted while this transaction runs.
            QString sql = QStringLiteral("UPDATE %1 SET GetedMoney = ROUND(COALESCE(GetedMoney, 0) + CAST(? AS NUMERIC), 4) "
                                         "WHERE BillCode = ?")
                              .arg(key.first);
            QVariantList values{(move.second * direction).toSql(), key.second};
            if (move.first->initType) {
                sql += QStringLiteral(" AND BillType = ?");
                values << move.first->initType;
            }
            if (audit)
                sql += QStringLiteral(" AND IsSH = %1").arg(dm.dialect().boolLiteral(true));
            try {
                Sql::execAffecting(dm.db(), sql, values);
            } catch (const RowCountError &) {
                const bool exists = dm.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE BillCode = ?").arg(key.first), {key.second}).isValid();
                throw LtError((exists ? SettlementMessages::ItemUnaudited : SettlementMessages::ItemMissing).arg(key.second));
            }
        }
    }

    // An empty balance counts as 0.
    try {
        Sql::execAffecting(dm.db(),
            QStringLiteral("UPDATE ZlBank SET BankMoney = ROUND(COALESCE(BankMoney, 0) + CAST(? AS NUMERIC), 4) WHERE iID = ?"),
            {(total * Money(k.accountSign) * direction).toSql(), bankId});
    } catch (const RowCountError &) {
        throw LtError(SettlementMessages::AccountMissing);
    }
    tr.commit();
}

void settle(Tdm &dm, BillKind kind, const QString &billCode, const QString &operatorName, bool audit)
{
    const DocumentKind &k = documentKind(kind);
    if (!k.isMoney())
        throw LtError(QStringLiteral("“%1”没有结算。").arg(k.title));
    const QString code = billCode.trimmed();
    Sql::retryConflicts(dm.db(), [&] { settleOnce(dm, k, code, operatorName, audit); });
}

} // namespace

namespace Settlement {

void audit(Tdm &dm, BillKind kind, const QString &billCode, const QString &operatorName)
{
    settle(dm, kind, billCode, operatorName, true);
}

void unaudit(Tdm &dm, BillKind kind, const QString &billCode, const QString &operatorName)
{
    settle(dm, kind, billCode, operatorName, false);
}

} // namespace Settlement
