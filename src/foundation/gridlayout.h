#pragma once

#include <QList>
#include <QString>

// Column layout of a list grid, kept per page in GridDB/<page>.db,
// section "DBGridParams": order, width and visibility of each column.
struct GridColumnLayout {
    QString field;
    int width = 100;
    bool visible = true;

    bool operator==(const GridColumnLayout &) const = default;
};

namespace GridLayoutFile {

QString fileName(const QString &appPath, const QString &key);
bool save(const QString &appPath, const QString &key, const QList<GridColumnLayout> &columns);
// Columns in their saved order; empty when nothing was saved (every column then 100 wide).
QList<GridColumnLayout> load(const QString &appPath, const QString &key);

} // namespace GridLayoutFile
