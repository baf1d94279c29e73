/*
 * Sets up the shared toolbar, menu and grid of a master-data list and offers helpers for the edit
 * and delete actions of concrete pages. openCurrent and runEditor open an editor on the current
 * row and then reload the list on the stored or previous record. deleteCurrent checks, asks and
 * removes. Every reload goes through RefreshRecord, which opens the page's list query with a
 * condition.
 */
#include "tfrmbasebaseinfomanager.h"

#include "lterror.h"
#include "ltgrid.h"
#include "userdialogs.h"

#include <QToolButton>

TfrmBaseBaseInfoManager::TfrmBaseBaseInfoManager(
    Tdm &dm, const QString &formName, const QString &caption, QWidget *parent)
    : TfrmBaseManager(dm, formName, caption, parent)
{
    // The RecordButtons base comes from addRecordButtons, with btnRefreshClick as its callback.
    static_cast<RecordButtons &>(*this) = addRecordButtons("      新增      ", [this] { btnRefreshClick(); });
    addButtons({
        { "btnFirst", &btnFirst },
        { "btnUp", &btnUp },
        { "btnNext", &btnNext },
        { "btnLast", &btnLast },
        { "btnClose", &btnClose },
        { "btnSet", &btnSet },
    });
    // The browsing, view and print buttons start hidden, and print also stays disabled until a
    // subclass enables it, as offerImport does.
    for (QToolButton *b : { btnView, btnPrint, btnFirst, btnUp, btnNext, btnLast })
        b->hide();
    btnPrint->setEnabled(false);
    connectCommonButtons();

    addRecordMenuItems({ "新增记录", "修改记录", "删除记当", "查看记录", "刷新记录" });
    addMenuItems({
        {},
        { "N6", "导出EXCEL文件", "Ctrl+E", "btnExcel" },
        { "N7", "打印报表", nullptr, "btnPrint" },
        {},
        { "N8", "定位到首笔记录", nullptr, "btnFirst" },
        { "N9", "定位到上笔记录", nullptr, "btnUp" },
        { "N10", "定位到下笔记录", nullptr, "btnNext" },
        { "N11", "定位到尾笔记录", nullptr, "btnLast" },
        {},
        { "N12", "关闭当前窗口", nullptr, "btnClose" },
    });
    // N7 prints and is hidden like btnPrint.
    menuItem(QStringLiteral("N7"))->setVisible(false);

    connect(m_grid, &LtGrid::rowDoubleClicked, this, &TfrmBaseBaseInfoManager::DBGridDblClick);
}

void TfrmBaseBaseInfoManager::RefreshRecord(const Condition &where)
{
    openList(where);
}

void TfrmBaseBaseInfoManager::runEditor(const QString &keyField, const std::function<QString()> &open)
{
    QString stored;
    try {
        stored = open();
    } catch (const LtError &e) {
        ShowError(QStringLiteral("打开窗体失败。") + e.message());
        return;
    }
    // The current row's key is read after the editor has closed but before the reload; for
    // example, an editor returning "" lands back on the row that was current.
    const QString target = stored.isEmpty() ? m_grid->currentValue(keyField).toString() : stored;
    // The reload keeps the list's present filter rather than showing all rows.
    RefreshRecord(listQuery().filter);
    m_grid->locate(keyField, target);
}

bool TfrmBaseBaseInfoManager::listHasRows(const QString &emptyMessage) const
{
    if (m_grid->isOpen() && !m_grid->isEmpty())
        return true;
    ShowWarning(emptyMessage);
    return false;
}

void TfrmBaseBaseInfoManager::openCurrent(
    const QString &keyField, const QString &emptyMessage, const std::function<QString(const QVariant &key)> &open)
{
    if (!listHasRows(emptyMessage))
        return;
    const QVariant key = m_grid->currentValue(keyField);
    // A blank or whitespace-only key opens nothing and shows no warning.
    if (key.toString().trimmed().isEmpty())
        return;
    runEditor(keyField, [&] { return open(key); });
}

bool TfrmBaseBaseInfoManager::deleteCurrent(const QString &keyField, const QString &emptyMessage,
    const QString &question, const std::function<QString(const QVariant &key)> &inUse,
    const std::function<void(const QVariant &key)> &remove)
{
    if (!listHasRows(emptyMessage))
        return false;
    const QVariant key = m_grid->currentValue(keyField);
    // inUse and remove may both throw LtError; every failure returns false, and the list is not
    // reloaded here.
    try {
        if (const QString why = inUse(key); !why.isEmpty()) {
            ShowWarning(why);
            return false;
        }
        if (!AskYesNo(question))
            return false;
        remove(key);
    } catch (const LtError &e) {
        ShowError(QStringLiteral("删除失败。错误信息：") + e.message());
        return false;
    }
    return true;
}

void TfrmBaseBaseInfoManager::loadList()
{
    RefreshRecord({});
}

void TfrmBaseBaseInfoManager::DBGridDblClick()
{
    // The double-click is the modify button's action and meets its right too.
    if (buttonUsable(QStringLiteral("btnMod"), true))
        guarded(QStringLiteral("btnMod"), [this] { EditRecord(); });
}

void TfrmBaseBaseInfoManager::btnRefreshClick()
{
    RefreshRecord({});
}
