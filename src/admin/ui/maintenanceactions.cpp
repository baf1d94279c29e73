/*
 * Runs the system menu's maintenance items. Each handler checks its preconditions, asks the
 * operator for a file or a confirmation, and then runs a long Maintenance call inside a BusyScope
 * whose text follows the stages that busyProgress reports. Each result is shown only after the
 * busy window has closed.
 */
#include "maintenanceactions.h"

#include "lterror.h"
#include "maintenance.h"
#include "servermaintenance.h"
#include "sqltool.h"
#include "tdm.h"
#include "tfrminitsys.h"
#include "tfrmprocess.h"
#include "tfrmsql.h"
#include "userdialogs.h"

#include <QFileInfo>

namespace MaintenanceActions {

namespace {

// The busy window follows the stage a long run reports.
const Maintenance::Progress busyProgress = [](const QString &stage) { BusyScope::setText(stage); };

// Reopens the data module, and reports a failure as an error message instead of letting the
// LtError escape from the menu handler.
void reopenQuietly(Tdm &dm)
{
    try {
        dm.reopen();
    } catch (const LtError &e) {
        ShowError(e.message());
    }
}

} // namespace

void mmBackupClick(Tdm &dm, QWidget *parent)
{
    const DbKind kind = dm.target().kind;
    // For a SQLite set, the account set's file must still exist before any dialog opens.
    if (kind == DbKind::Sqlite && !QFileInfo::exists(Maintenance::accountSetFile(dm))) {
        ShowError(Maintenance::Text::SourceGone);
        return;
    }
    // On PostgreSQL the backup depends on the external pg_dump tool, so a missing tool stops the
    // action before the file dialog is shown.
    if (kind == DbKind::Postgres && ServerMaintenance::findTool(QStringLiteral("pg_dump")).isEmpty()) {
        ShowError(ServerMaintenance::missingTool(QStringLiteral("pg_dump")));
        return;
    }
    const std::optional<QString> name = userDialogs().saveFileName(
        QStringLiteral("备份当前帐套"), Maintenance::backupFolder(dm.settings()), Maintenance::backupFilter(kind));
    // Cancelling or leaving the name blank skips the backup but still reopens the data module.
    if (!name || name->trimmed().isEmpty()) {
        reopenQuietly(dm);
        return;
    }
    Maintenance::Result r;
    {
        // The scope ends before show(), so the busy window has closed before the result message
        // appears.
        BusyScope busy(parent, QStringLiteral("正在备份账套数据，请稍候……"));
        r = Maintenance::backup(dm, *name, busyProgress);
    }
    Maintenance::show(r);
}

void mmRestClick(Tdm &dm, QWidget *parent)
{
    const DbKind kind = dm.target().kind;
    if (kind == DbKind::Postgres && ServerMaintenance::findTool(QStringLiteral("pg_restore")).isEmpty()) {
        ShowError(ServerMaintenance::missingTool(QStringLiteral("pg_restore")));
        return;
    }
    const std::optional<QString> name = userDialogs().openFileName(
        QStringLiteral("恢复当前帐套文件"), Maintenance::backupFolder(dm.settings()), Maintenance::backupFilter(kind));
    if (!name || name->trimmed().isEmpty())
        return;
    if (!QFileInfo(*name).isFile()) {
        ShowError(Maintenance::Text::RestoreSourceMissing);
        return;
    }
    // The whole set is replaced (on the server the other stations lose their
    // connection too): the operator sees which backup over which set and says so.
    if (!AskYesNo(Maintenance::restoreQuestion(dm, *name)))
        return;
    Maintenance::Result r;
    {
        BusyScope busy(parent, QStringLiteral("正在恢复账套数据，请稍候……"));
        r = Maintenance::restore(dm, *name, busyProgress);
    }
    Maintenance::show(r);
}

void mmReBuildDataClick(Tdm &dm, QWidget *parent)
{
    // Answering No does not just cancel: it starts the backup action instead of compaction.
    if (!AskYesNo(Maintenance::Text::CompactAsk)) {
        mmBackupClick(dm, parent);
        return;
    }
    Maintenance::Result r;
    {
        BusyScope busy(parent, QStringLiteral("正在整理账套数据，请稍候……"));
        r = Maintenance::compact(dm, busyProgress);
    }
    Maintenance::show(r);
}

void mmCleanClick(Tdm &dm, QWidget *parent)
{
    TfrmInitSys window(dm, parent);
    window.exec();
}

void mmSQLClick(Tdm &dm, QWidget *parent)
{
    try {
        // The SQL tool checks its own right, and a refusal appears as a warning rather than an
        // error.
        SqlTool::requireRight(dm);
    } catch (const LtError &e) {
        ShowWarning(e.message());
        return;
    }
    TfrmSQL window(dm, parent);
    window.exec();
}

QList<std::pair<QString, std::function<void()>>> handlers(Tdm &dm, QWidget *parent)
{
    // The lambdas capture this pointer, so dm must outlive the returned handlers.
    Tdm *data = &dm;
    return {
        {QStringLiteral("mmBackup"), [data, parent] { mmBackupClick(*data, parent); }},
        {QStringLiteral("mmRest"), [data, parent] { mmRestClick(*data, parent); }},
        {QStringLiteral("mmReBuildData"), [data, parent] { mmReBuildDataClick(*data, parent); }},
        {QStringLiteral("mmClean"), [data, parent] { mmCleanClick(*data, parent); }},
        {QStringLiteral("mmSQL"), [data, parent] { mmSQLClick(*data, parent); }},
    };
}

} // namespace MaintenanceActions
