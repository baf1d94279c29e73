#include "scratchfiles.h"

#include "filesafety.h"
#include "lterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace ScratchFiles {

namespace {

const QStringList Sidecars { QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal") };

QString tag()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(8);
}

void removeWithSidecars(const QString &file)
{
    QFile::remove(file);
    for (const QString &s : Sidecars)
        QFile::remove(file + s);
}

bool opens(const QString &file)
{
    try {
        Maintenance::checkAccountSetFile(file);
        return true;
    } catch (const LtError &) {
        return false;
    }
}

// Copies of a chosen backup beside the set file, newest first.
QStringList restoreCopies(const QString &setFile)
{
    static const QRegularExpression suffix(QStringLiteral("^\\.restore-[0-9a-f]{8}$"));
    const QFileInfo set(setFile);
    const QString stem = set.fileName();
    QStringList copies;
    const QFileInfoList files = set.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo &f : files)
        if (f.fileName().startsWith(stem) && suffix.match(f.fileName().mid(stem.size())).hasMatch())
            copies << f.absoluteFilePath();
    return copies;
}

} // namespace

QString partName(const QString &target)
{
    return target + QStringLiteral(".part-") + tag();
}

QString restoreName(const QString &setFile)
{
    return setFile + QStringLiteral(".restore-") + tag();
}

QString keptName(const QString &setFile)
{
    return setFile + QStringLiteral(".before-restore");
}

QList<Maintenance::Result> recoverSet(const QString &setFile, const QString &setName)
{
    const QString kept = keptName(setFile);
    const bool hasKept = QFileInfo::exists(kept);
    QStringList copies = restoreCopies(setFile);
    if (!hasKept && copies.isEmpty())
        return {};
    const QString folder = QFileInfo(setFile).absolutePath();
    QList<Maintenance::Result> done;

    if (!QFileInfo::exists(setFile)) {
        // Cut off between taking the file away and putting the restored one in
        // place. A log left beside the missing file belongs to neither copy.
        for (const QString &s : Sidecars)
            QFile::remove(setFile + s);
        QString from;
        if (hasKept) {
            // The data the shop had, whole: it was the set's file until then.
            from = kept;
            done << Maintenance::Result::warning(Maintenance::Text::RecoveredKept.arg(setName));
        } else {
            for (const QString &copy : copies) {
                if (opens(copy)) {
                    from = copy;
                    done << Maintenance::Result::warning(Maintenance::Text::RecoveredRestore.arg(setName));
                    break;
                }
            }
        }
        if (!from.isEmpty()) {
            for (const QString &s : Sidecars)
                QFile::remove(from + s);
            if (!FileSafety::replace(from, setFile))
                throw LtError(Maintenance::Text::RecoveryFailed.arg(setName, QDir::toNativeSeparators(from)));
            copies.removeAll(from);
        }
        // Copies that failed the check, or older than the one used.
        for (const QString &copy : copies)
            removeWithSidecars(copy);
        FileSafety::syncFolder(folder);
        return done;
    }

    // The file is there: either the restore stopped before its swap, or it swapped
    // and stopped before the restored set had opened. The previous file is only
    // given up once the one in place opens.
    if (hasKept && !opens(setFile))
        return {};
    done << (hasKept && copies.isEmpty()
            ? Maintenance::Result::info(Maintenance::Text::RestoreUnconfirmed.arg(setName))
            : Maintenance::Result::warning(Maintenance::Text::RestoreNotFinished.arg(setName)));
    if (hasKept)
        removeWithSidecars(kept);
    for (const QString &copy : copies)
        removeWithSidecars(copy);
    FileSafety::syncFolder(folder);
    return done;
}

int removeLeftovers(const QString &folder)
{
    // An unfinished backup beside its target; the target never got its name.
    static const QRegularExpression part(
        QStringLiteral("^.+\\.(?i:db|dump)\\.part-[0-9a-f]{8}(?:-wal|-shm|-journal)?$"));
    // Scratch copies beside an account-set file (restore, compaction).
    static const QRegularExpression beside(
        QStringLiteral("^(.+\\.(?i:db))(\\.restore-[0-9a-f]{8}|\\.before-restore|\\.compact)(?:-wal|-shm|-journal)?$"));
    const QDir dir(folder);
    int removed = 0;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        bool drop = part.match(name).hasMatch();
        if (!drop) {
            const QRegularExpressionMatch m = beside.match(name);
            if (m.hasMatch()) {
                const QString setFile = dir.filePath(m.captured(1));
                // The previous data only goes when the file in its place opens.
                drop = QFileInfo::exists(setFile)
                    && (m.captured(2) != QLatin1String(".before-restore") || opens(setFile));
            }
        }
        if (drop && QFile::remove(dir.filePath(name)))
            ++removed;
    }
    if (removed > 0)
        FileSafety::syncFolder(folder);
    return removed;
}

} // namespace ScratchFiles
