#include "sheetbook.h"

#include "lterror.h"

SheetBook SheetBook::open(const QString &path)
{
    throw LtError(QStringLiteral("无法读取文件：") + path);
}

QStringList SheetBook::sheetNames() const
{
    QStringList names;
    for (const SheetTable &s : m_sheets)
        names << s.name;
    return names;
}

const SheetTable &SheetBook::sheet(const QString &name) const
{
    for (const SheetTable &s : m_sheets)
        if (s.name == name)
            return s;
    throw LtError(QStringLiteral("工作表“%1”不存在。").arg(name));
}

QString SheetBook::fileFilter()
{
    return QStringLiteral("EXCEL文件 (*.xls *.xlsx *.ods *.csv)");
}
