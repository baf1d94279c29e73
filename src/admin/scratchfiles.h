#pragma once

#include "maintenance.h"

#include <QList>
#include <QString>
#include <QStringList>

// The files a backup, restore or compaction writes beside its target under
// names of its own, and what the next start does with those an interrupted run
// left: the account set's data taken back from them where its file is missing,
// the rest removed. Only names made here are ever matched.
namespace ScratchFiles {

// "<target>.part-xxxxxxxx": a backup being written, renamed to the target when checked.
QString partName(const QString &target);
// "<set file>.restore-xxxxxxxx": the chosen backup copied beside the set, checked, then renamed over it.
QString restoreName(const QString &setFile);
// "<set file>.before-restore": the set's previous file, kept until the restored one has opened.
QString keptName(const QString &setFile);

// At start, for one SQLite account set: when its file is missing, the kept
// previous file (the data the shop had) goes back in place, else a copy of a
// chosen backup that passes the account-set check; left beside a file that
// opens, the copies are removed. What was done, one message each (none when
// there was nothing to do).
QList<Maintenance::Result> recoverSet(const QString &setFile, const QString &setName);

// Removes what interrupted backups left in `folder` (unfinished copies), and the
// scratch copies of restores and compactions whose account-set file is there.
// Files removed.
int removeLeftovers(const QString &folder);

} // namespace ScratchFiles
