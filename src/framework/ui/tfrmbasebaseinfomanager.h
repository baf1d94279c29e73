#pragma once

#include "tfrmbasemanager.h"

#include <functional>

class QToolButton;

// Master-data list page (colours, sizes, warehouses, banks ...). Its refresh is the
// same for every page: the page's query with the given condition, under the busy window.
class TfrmBaseBaseInfoManager : public TfrmBaseManager, public RecordButtons
{
    Q_OBJECT
public:
    TfrmBaseBaseInfoManager(Tdm &dm, const QString &formName, const QString &caption, QWidget *parent = nullptr);

    // Reloads the list with the page's query and `where` (empty: every row).
    virtual void RefreshRecord(const Condition &where);

    QToolButton *btnFirst, *btnUp, *btnNext, *btnLast, *btnClose, *btnSet;

public slots:
    void DBGridDblClick();
    // "刷新": the whole list again.
    virtual void btnRefreshClick();

protected:
    void loadList() override;
    // The editor on the current row (`open` gets its key and returns what runEditor's
    // does); warns with `emptyMessage` when the list has no row.
    void openCurrent(const QString &keyField, const QString &emptyMessage,
        const std::function<QString(const QVariant &key)> &open);
    // Deletes the current row: warns with `emptyMessage` when there is none, refuses
    // with the reason `inUse` gives, asks `question`, then runs `remove`; a database
    // error shows "删除失败。". True when the record was removed.
    bool deleteCurrent(const QString &keyField, const QString &emptyMessage, const QString &question,
        const std::function<QString(const QVariant &key)> &inUse, const std::function<void(const QVariant &key)> &remove);
    // Runs an editor: `open` shows it and returns the key of the record it stored
    // (empty: none). A failure to open shows "打开窗体失败。"; afterwards the list is
    // read again with its filter, on the record stored or else the one that was current.
    void runEditor(const QString &keyField, const std::function<QString()> &open);
    // True when the list has a row; otherwise warns with `emptyMessage`.
    bool listHasRows(const QString &emptyMessage) const;
};

// The plain master-data list.
class TfrmBaseBaseInfoNotLeftManager : public TfrmBaseBaseInfoManager
{
    Q_OBJECT
public:
    using TfrmBaseBaseInfoManager::TfrmBaseBaseInfoManager;
};
