#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;
class QSqlQuery;

// A named table of values handed to a template ("主表", "从表", "空表", a page's
// query): column names, rows, and the row a band prints when it prints one.
// Column names are matched without regard to case, since PostgreSQL folds the
// names of SELECT * to lower case.
class ReportDataset
{
public:
    ReportDataset() = default;
    ReportDataset(const QString &name, const QStringList &columns);

    // Every row of an executed query. Decimal columns become Money, so that
    // PostgreSQL's exact numeric text and SQLite's doubles compute alike.
    static ReportDataset fromQuery(const QString &name, QSqlQuery &query);
    // Every row of a model (an editor's header or lines), values of Qt::EditRole.
    // Column names are the given ones, else the horizontal header captions.
    static ReportDataset fromModel(const QString &name, const QAbstractItemModel &model,
                                   const QStringList &columnNames = {});

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    const QStringList &columns() const { return m_columns; }
    int columnIndex(const QString &column) const;
    bool hasColumn(const QString &column) const { return columnIndex(column) >= 0; }
    // Adds a column (empty in every row) and returns its index; an existing one is reused.
    int addColumn(const QString &column);

    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QVariantList &row(int r) const { return m_rows[r]; }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &column) const { return value(row, columnIndex(column)); }
    void setValue(int row, int column, const QVariant &value);
    void appendRow(const QVariantList &values);

    // The row printed by a band bound to the "current record"; -1 when empty.
    int currentRow() const { return m_rows.isEmpty() ? -1 : qBound(0, m_current, rowCount() - 1); }
    void setCurrentRow(int row) { m_current = row; }

    // Orders the rows by a numeric column (lines by their 序号); stable, rows without one last.
    void sortByNumber(const QString &column);

private:
    QString m_name;
    QStringList m_columns;
    QList<QVariantList> m_rows;
    int m_current = 0;
};

// Numbers of the engine: Money for decimals, plain integers kept as qlonglong.
bool isNumberValue(const QVariant &value);
