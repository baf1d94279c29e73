/*
 * Stores the small lookup tables (colours, sizes, warehouses, fee classes, bank accounts). Each
 * one is described by a static Catalogue naming its table, key column, unique fields and referring
 * tables. firstDuplicate checks uniqueness by query before a save. insert and update rely on the
 * database's unique constraint and, on a violation, rerun that check so the DuplicateError carries
 * the catalogue's own message. remove does not look at references, so inUse has to be asked first.
 * Warehouses get extra handling in both: transfer and stock rows count as use, and stock rows are
 * deleted with the warehouse.
 */
#include "catalogues.h"

#include "appsettings.h"
#include "inifile.h"
#include "tdm.h"

namespace Catalogues {

namespace {

const QString kWarehouseInUse = QStringLiteral("该仓库已经开始在使用，不能删除，如不使用请修改为停用状态。");

// Not part of `values`: the duplicate message of a clash the database reported.
QString clashMessage(const Tdm &dm, const Catalogue &cat, const Values &values, const QVariant &exceptKey)
{
    // Reruns the pre-save check, so a clash the database found reads the same as one found
    // beforehand.
    if (const UniqueField *u = firstDuplicate(dm, cat, values, exceptKey))
        return u->message;
    // When the recheck finds nothing, falls back to the first onEdit field's message. The result
    // is empty when no field has onEdit.
    for (const UniqueField &u : cat.uniques) {
        if (u.onEdit)
            return u.message;
    }
    return {};
}

} // namespace

const Catalogue &color()
{
    // Fields in Catalogue order: table, key, uniques, referencedBy, referenceField, inUseMessage.
    // Codes have onEdit false and are tested only for new records; names are tested on edit too.
    // With no referring tables, inUse always returns empty for colours.
    static const Catalogue c { QStringLiteral("ZlSpColor"), QStringLiteral("iID"),
        { { QStringLiteral("ColorCode"), QStringLiteral("系统已存在相同的颜色条码，请重新输入"), false },
            { QStringLiteral("SpColor"), QStringLiteral("系统已存在相同的颜色名称，请重新输入"), true } },
        {}, {}, {} };
    return c;
}

const Catalogue &size()
{
    static const Catalogue c { QStringLiteral("ZlSize"), QStringLiteral("iID"),
        { { QStringLiteral("SizeCode"), QStringLiteral("系统已存在相同的尺码条码。"), false },
            { QStringLiteral("SizeName"), QStringLiteral("系统已存在相同的尺码名称。"), true } },
        {}, {}, {} };
    return c;
}

const Catalogue &warehouse()
{
    // The only catalogue with extra inUse and remove steps. Both are chosen by comparing addresses
    // with this static object.
    static const Catalogue c { QStringLiteral("ZlCKInfo"), QStringLiteral("ID"),
        { { QStringLiteral("CKName"), QStringLiteral("系统已存在相同的仓库名称，请重新录入一个。"), true } },
        { QStringLiteral("CKJH"), QStringLiteral("CKTH"), QStringLiteral("SXCH"), QStringLiteral("SXTH"),
            QStringLiteral("SPRK"), QStringLiteral("SPCK"), QStringLiteral("KCPD"), QStringLiteral("SXPOS") },
        QStringLiteral("CKid"), kWarehouseInUse };
    return c;
}

const Catalogue &feeClass()
{
    static const Catalogue c { QStringLiteral("ZlFeeClass"), QStringLiteral("ID"),
        { { QStringLiteral("FeeName"), QStringLiteral("系统已存在相同的费用类别名称。"), true } }, {}, {}, {} };
    return c;
}

const Catalogue &bank()
{
    static const Catalogue c { QStringLiteral("ZlBank"), QStringLiteral("iID"),
        { { QStringLiteral("BankCode"), QStringLiteral("系统已存在了相同的银行帐户，请输入另外一个。"), false } },
        { QStringLiteral("SRDJ"), QStringLiteral("ZCDJ"), QStringLiteral("JHFK"), QStringLiteral("SXSK") },
        QStringLiteral("BankID"), QStringLiteral("该银行帐户已经开始在使用，不能删除，如不使用本帐户请修改为停止状态。") };
    return c;
}

const UniqueField *firstDuplicate(const Tdm &dm, const Catalogue &cat, const Values &values, const QVariant &exceptKey)
{
    // An invalid exceptKey means a new record, and every unique field is tested. A valid one means
    // an edit: only onEdit fields are tested, and the record itself is excluded by key. For
    // example, editing colour 7 with SpColor "Red" runs SELECT 1 FROM ZlSpColor WHERE SpColor = ?
    // AND iID <> ? LIMIT 1 with ("Red", 7); ColorCode is not tested.
    const bool editing = exceptKey.isValid();
    for (const UniqueField &u : cat.uniques) {
        if (editing && !u.onEdit)
            continue;
        for (const auto &[field, value] : values) {
            // Blank optional fields (a bank without an account number) never clash.
            if (field != u.field || value.toString().trimmed().isEmpty())
                continue;
            QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(cat.table, u.field);
            // The value is trimmed before it is bound; stored values are compared as they are.
            QVariantList args { value.toString().trimmed() };
            if (editing) {
                sql += QStringLiteral(" AND %1 <> ?").arg(cat.key);
                args << exceptKey;
            }
            if (dm.exec(sql + QStringLiteral(" LIMIT 1"), args).next())
                return &u;
        }
    }
    return nullptr;
}

QVariantMap load(const Tdm &dm, const Catalogue &cat, const QVariant &key, const QStringList &fields)
{
    return Records::load(dm, cat.table, cat.key, key, fields);
}

QVariant insert(const Tdm &dm, const Catalogue &cat, const Values &values)
{
    // Columns, placeholders and bound values are built in the order of `values`, so position i of
    // each list belongs to one field.
    QStringList fields, marks;
    QVariantList args;
    for (const auto &[field, value] : values) {
        fields << field;
        marks << QStringLiteral("?");
        args << value;
    }
    try {
        // Its own savepoint: a clash must not spoil a larger transaction this is part of.
        Transaction t(dm.db(), dm.dialect());
        QSqlQuery q = dm.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                  .arg(cat.table, fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                                      cat.key),
            args);
        // The new key comes back through RETURNING. If no row is returned, the result is an
        // invalid QVariant.
        const QVariant key = q.next() ? q.value(0) : QVariant();
        q.finish();
        t.commit();
        return key;
    } catch (const DbError &e) {
        // Only unique violations are translated; any other DbError propagates unchanged.
        if (!e.isUniqueViolation())
            throw;
        // An empty exceptKey makes the recheck run in new-record mode, testing every unique field.
        throw DuplicateError(clashMessage(dm, cat, values, {}));
    }
}

void update(const Tdm &dm, const Catalogue &cat, const QVariant &key, const Values &values)
{
    try {
        Transaction t(dm.db(), dm.dialect());
        Records::update(dm, cat.table, cat.key, key, values);
        t.commit();
    } catch (const DbError &e) {
        if (!e.isUniqueViolation())
            throw;
        // Passing the key excludes the record itself and limits the recheck to onEdit fields.
        throw DuplicateError(clashMessage(dm, cat, values, key));
    }
}

QString inUse(const Tdm &dm, const Catalogue &cat, const QVariant &key)
{
    // The first referring table with a hit decides; every hit gives the same message.
    for (const QString &table : cat.referencedBy) {
        if (Records::referenced(dm, table, cat.referenceField, key))
            return cat.inUseMessage;
    }
    // Compares object addresses, so only a reference obtained from warehouse() gets these checks;
    // a copy of the Catalogue would not.
    if (&cat == &warehouse()) {
        // Transfers and stock that is still there point at the warehouse too; deleting
        // it would leave them naming a warehouse that no longer exists.
        if (Records::referenced(dm, QStringLiteral("CKDB"), QStringLiteral("OutCK"), key)
            || Records::referenced(dm, QStringLiteral("CKDB"), QStringLiteral("InCK"), key)
            || dm.exec(QStringLiteral("SELECT 1 FROM StockInfo WHERE StockID = ? AND %1 <> 0")
                               .arg(dm.dialect().money(QStringLiteral("SpCount")))
                           + dm.dialect().top(1),
                    { key })
                   .next())
            return cat.inUseMessage;
    }
    return {};
}

void remove(const Tdm &dm, const Catalogue &cat, const QVariant &key)
{
    // Empty stock rows of a warehouse go with it.
    Transaction t(dm.db(), dm.dialect());
    // Stock rows go first, then the warehouse row, both inside one transaction.
    if (&cat == &warehouse())
        dm.exec(QStringLiteral("DELETE FROM StockInfo WHERE StockID = ?"), { key });
    dm.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(cat.table, cat.key), { key });
    t.commit();
}

void setDefaultWarehouse(AppSettings &settings, const QString &name)
{
    IniFile ini(settings.sysSetPath());
    ini.writeString(QStringLiteral("SysSet"), QStringLiteral("DefaultCK"), name.trimmed());
    QString error;
    if (!ini.save(&error))
        throw LtError(error);
    settings.defaultCK = name.trimmed();
}

} // namespace Catalogues
