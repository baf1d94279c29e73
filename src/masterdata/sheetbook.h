#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One worksheet as the import sees it: the headings of its first row and the data
// rows under it. A cell holds a QString, a double, a bool, a QDate or a QDateTime;
// an empty cell is an invalid QVariant. Every row is as long as `columns`.
struct SheetTable
{
    QString name;
    // The first row's texts, trimmed. A blank heading reads "列" + the column's letters
    // ("列C"); a heading met again gets "(2)", "(3)", … so every heading names one column.
    QStringList columns;
    QList<QVariantList> rows;
    // The spreadsheet's own row number of each data row (the first data row is 2), for
    // messages the user can find in the sheet.
    QList<int> rowNumbers;
};

// A workbook read whole, with its worksheets in workbook order: .xls through FreeXL,
// .xlsx and .ods through liborcus, .csv (UTF-8, or GBK when the bytes are not UTF-8;
// comma, semicolon or tab). Empty rows after the last filled one are dropped; empty
// rows inside are kept. The file is only read.
class SheetBook
{
public:
    // Limits that keep a wrong file from taking the machine's memory.
    static constexpr qint64 MaxFileBytes = 64LL * 1024 * 1024;
    static constexpr qint64 MaxCells = 2'000'000;

    // Throws LtError with a message for the user when the file is missing or
    // unreadable, password-protected, not a workbook of the kind its name says,
    // damaged, or past the limits. The kind follows the file's extension.
    static SheetBook open(const QString &path);

    const QString &path() const { return m_path; }
    QStringList sheetNames() const;
    // Throws LtError when the workbook has no such sheet.
    const SheetTable &sheet(const QString &name) const;

    // The file dialog's filter of the workbooks `open` reads.
    static QString fileFilter();

private:
    QString m_path;
    QList<SheetTable> m_sheets;
};
