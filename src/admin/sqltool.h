#pragma once

#include "rowcursor.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

class Tdm;

// The SQL tool ("SQL脚本维护工具"): runs the administrator's own SQL on the open
// account set. Running user SQL is its purpose; it is kept behind the menu right
// of mmSQL, which every entry point here checks.
namespace SqlTool {

inline const QString MenuName = QStringLiteral("mmSQL");
inline const QString MenuCaption = QStringLiteral("SQL命令维护工具");

// Throws LtError with the refusal when the operator may not use the tool (also when
// his rights cannot be read).
void requireRight(Tdm &dm);

// The commands of an update text: every non-empty line, trimmed, in order.
QStringList commands(const QString &text);

struct UpdateResult
{
    int done = 0;  // commands run before the failing one (all of them on success)
    QString error; // empty on success
};
// Runs each command on its own, in order; the first failure stops the run and
// what ran before it stays in force.
UpdateResult runUpdate(Tdm &dm, const QString &text);

namespace Text {
inline const QString Empty = QStringLiteral("SQL命令不能为空。");
inline const QString QueryFailed = QStringLiteral("查询失败：");
inline const QString UpdateDone = QStringLiteral("更新成功。");
inline const QString UpdateFailed = QStringLiteral("更新失败：");
} // namespace Text

} // namespace SqlTool

// The rows of a query of the SQL tool, read a screenful at a time as the grid
// scrolls, so a query of a million rows shows its first rows at once and never
// holds more than was looked at.
class SqlResultModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SqlResultModel(QObject *parent = nullptr);

    // Runs the query (after the right check); throws LtError and stays empty on failure.
    void open(Tdm &dm, const QString &sql);
    void close();
    // Why reading further rows failed, empty when none did.
    const QString &readError() const { return m_readError; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static constexpr int Chunk = 100;

signals:
    void readFailed(const QString &message);

private:
    void fetch(int count);

    RowCursor m_cursor;
    QStringList m_names;
    QList<QVariantList> m_rows;
    QString m_readError;
};
