#pragma once

#include "maintenance.h"
#include "tdm.h"

#include <QString>
#include <QStringList>

// Backup and restore of an account-set database on the PostgreSQL server with
// PostgreSQL's own tools: pg_dump writes a custom-format archive, pg_restore
// reads it into a new database, which then takes the account set's name.
namespace ServerMaintenance {

// The tool's full path: on PATH, else in the newest /usr/lib/postgresql/<n>/bin
// (Debian keeps them there); empty when there is none.
QString findTool(const QString &name);
// The message when a tool is missing.
QString missingTool(const QString &name);

// The connection arguments of a tool (never the password: that goes to the child
// through PGPASSWORD only).
QStringList connectionArguments(const ConnectionTarget &target);

// Runs a tool and waits for it, calling `progress` meanwhile; throws LtError with
// the tool's own error output when it fails or cannot be started.
void runTool(const QString &program, const QStringList &arguments, const ConnectionTarget &target,
             const QString &stage, const Maintenance::Progress &progress);

// pg_dump of the target's database into `file` (which must not exist), through a
// temporary name that is checked with pg_restore --list before it is renamed.
void dump(const ConnectionTarget &target, const QString &file, const Maintenance::Progress &progress);

// The archive restored into a new database on the data module's server, checked to
// be an account set, then put in the place of the open one: the other connections
// to it are ended, the old database is renamed away, the new one renamed to its
// name and the data module reconnected; only then is the old database dropped.
// Throws LtError; before the swap nothing of the current set is changed.
void restore(Tdm &dm, const QString &file, const Maintenance::Progress &progress);

} // namespace ServerMaintenance
