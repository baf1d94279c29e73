/*
 * Builds named tables from executed SQL queries or item models, and normalizes values on the way
 * in so decimals become Money and integers qlonglong, the forms isNumberValue accepts. Rows may be
 * shorter than the column list: setting a value or appending a row pads with nulls, and reads past
 * a row's end give an empty value.
 */
#include "reportdataset.h"

#include "money.h"

#include <QAbstractItemModel>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

ReportDataset::ReportDataset(const QString &name, const QStringList &columns)
    : m_name(name)
    , m_columns(columns)
{
}

namespace {

bool isDecimalType(int type)
{
    return type == QMetaType::Double || type == QMetaType::Float;
}

bool isIntegerType(int type)
{
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
        || type == QMetaType::ULongLong || type == QMetaType::Short || type == QMetaType::UShort;
}

// Doubles become Money and integer types qlonglong. A string becomes Money only when its column is
// declared numeric and the text parses, as with exact numeric text; other strings stay as they
// are.
QVariant normalized(const QVariant &v, int fieldType)
{
    if (!v.isValid() || v.isNull())
        return {};
    const int type = v.typeId();
    if (isDecimalType(type))
        return QVariant::fromValue(Money::fromDouble(v.toDouble()));
    if (isIntegerType(type))
        return v.toLongLong();
    // PostgreSQL's numeric arrives as exact text under the high-precision policy.
    if (type == QMetaType::QString && (isDecimalType(fieldType) || isIntegerType(fieldType))) {
        bool ok = false;
        const Money m = Money::fromString(v.toString(), &ok);
        if (ok)
            return QVariant::fromValue(m);
    }
    return v;
}

} // namespace

ReportDataset ReportDataset::fromQuery(const QString &name, QSqlQuery &query)
{
    const QSqlRecord rec = query.record();
    QStringList columns;
    QList<int> types;
    for (int c = 0; c < rec.count(); ++c) {
        columns << rec.fieldName(c);
        types << rec.field(c).metaType().id();
    }
    ReportDataset ds(name, columns);
    while (query.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c)
            row << normalized(query.value(c), types[c]);
        ds.m_rows << row;
    }
    return ds;
}

ReportDataset ReportDataset::fromModel(const QString &name, const QAbstractItemModel &model,
                                       const QStringList &columnNames)
{
    QStringList columns = columnNames;
    // The given names come first; header captions name only the model columns beyond them, and
    // given names beyond the model's width get null cells.
    for (int c = int(columns.size()); c < model.columnCount(); ++c)
        columns << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    ReportDataset ds(name, columns);
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        // UnknownType means strings from a model are never parsed into Money.
        for (int c = 0; c < columns.size(); ++c)
            row << normalized(c < model.columnCount() ? model.data(model.index(r, c), Qt::EditRole) : QVariant(),
                              QMetaType::UnknownType);
        ds.m_rows << row;
    }
    return ds;
}

// The first case-insensitive match wins, so duplicate names resolve to the earlier column; -1 when
// none matches.
int ReportDataset::columnIndex(const QString &column) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].compare(column, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

int ReportDataset::addColumn(const QString &column)
{
    const int existing = columnIndex(column);
    if (existing >= 0)
        return existing;
    m_columns << column;
    for (QVariantList &row : m_rows)
        row << QVariant();
    return int(m_columns.size()) - 1;
}

QVariant ReportDataset::value(int row, int column) const
{
    // QList::value gives an empty QVariant past a row's end, so a short row reads as empty there.
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    return m_rows[row].value(column);
}

void ReportDataset::setValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns.size())
        return;
    QVariantList &r = m_rows[row];
    while (r.size() < m_columns.size())
        r << QVariant();
    r[column] = value;
}

void ReportDataset::appendRow(const QVariantList &values)
{
    QVariantList row = values;
    // Short rows are padded to the column count; longer ones are kept whole.
    while (row.size() < m_columns.size())
        row << QVariant();
    m_rows << row;
}

void ReportDataset::sortByNumber(const QString &column)
{
    const int c = columnIndex(column);
    if (c < 0)
        return;
    // Null or missing cells sort after every value: when exactly one side is null, a comes first
    // only if b is that null.
    std::stable_sort(m_rows.begin(), m_rows.end(), [c](const QVariantList &a, const QVariantList &b) {
        const QVariant va = a.value(c), vb = b.value(c);
        if (va.isNull() != vb.isNull())
            return vb.isNull();
        return Money::fromVariant(va) < Money::fromVariant(vb);
    });
}

bool isNumberValue(const QVariant &value)
{
    // Strings never count, even when they hold digits.
    if (value.userType() == qMetaTypeId<Money>())
        return true;
    const int type = value.typeId();
    return isDecimalType(type) || isIntegerType(type);
}
