#pragma once

#include <QString>

// File steps that survive a crash or a power cut at any moment: data on disk
// before a name points at it, one rename() to put a file in place, the folder
// synced after its names changed. Each returns false when the system refused.
namespace FileSafety {

// Flushes a file's data to the disk.
bool syncFile(const QString &file);
// Flushes a folder's entries (names made, renamed or removed) to the disk.
bool syncFolder(const QString &folder);

// Copies `from` into the new file `to` (which must not exist), readable by its
// owner only, and synced. A partial copy is removed again.
bool copyFile(const QString &from, const QString &to);

// A second name for the file: a hard link, or a synced copy where the file
// system has none. `to` must not exist.
bool keepAs(const QString &from, const QString &to);

// Puts `from` in place of `to` with one rename(), replacing it; the folder is synced.
bool replace(const QString &from, const QString &to);

// Gives `from` the name `to` only when no file has it; the folder is synced.
bool renameNew(const QString &from, const QString &to);

} // namespace FileSafety
