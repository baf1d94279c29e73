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

// The target as one libpq connection string, every value quoted: a database
// name such as "x host=10.1.1.9" stays a name and cannot point the tool elsewhere.
QString conninfo(const ConnectionTarget &target);
// The connection arguments of a tool, the target's database included (never the
// password: that goes to the child through PGPASSWORD only).
QStringList connectionArguments(const ConnectionTarget &target);

// Runs a tool and waits for it, calling `progress` meanwhile; throws LtError with
// the tool's own error output when it fails or cannot be started. Returns what the
// tool wrote on its standard output when `keepOutput`, else nothing.
QByteArray runTool(const QString &program, const QStringList &arguments, const ConnectionTarget &target,
                   const QString &stage, const Maintenance::Progress &progress, bool keepOutput = false);

// The table of contents of an archive (pg_restore --list) checked to hold what
// our own backup of an account set holds and nothing else: tables of our schema
// with their rows, indexes, keys and identity sequences, in schema public. No
// function, trigger, view, extension or other program comes back with a restore.
// Returns the entries to restore (for --use-list); throws LtError naming the first
// entry that does not belong.
QString checkArchiveList(const QString &listing);

// pg_dump of the target's database into `file` (which must not exist), through a
// temporary name that is checked with pg_restore --list before it is renamed.
void dump(const ConnectionTarget &target, const QString &file, const Maintenance::Progress &progress);

// The archive's table of contents checked (checkArchiveList), then its entries
// restored in one transaction into a new database on the data module's server,
// checked to be an account set and to hold no program of any kind, then put in the place of the open one: the other connections
// to it are ended, the old database is renamed away, the new one renamed to its
// name and the data module reconnected; only then is the old database dropped.
// Throws LtError; before the swap nothing of the current set is changed.
void restore(Tdm &dm, const QString &file, const Maintenance::Progress &progress);

} // namespace ServerMaintenance
