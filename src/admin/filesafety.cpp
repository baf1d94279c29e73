/*
 * Wraps POSIX calls so that files reach the disk in an order a crash cannot undo: data is fsynced
 * before it gets a name, and the folder is fsynced after its names change. Fd closes descriptors
 * on every return path, and writeAll keeps writing through short or interrupted writes. copyFile
 * builds on both of them. keepAs falls back to copyFile where hard links fail, and renameNew falls
 * back to link-then-unlink where RENAME_NOREPLACE is unsupported.
 */
#include "filesafety.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSafety {

namespace {

QByteArray native(const QString &path)
{
    // Paths are converted to the local 8-bit encoding that the POSIX calls take.
    return QFile::encodeName(path);
}

QString folderOf(const QString &file)
{
    return QFileInfo(file).absolutePath();
}

// An fd that closes itself.
class Fd
{
public:
    explicit Fd(int fd)
        : m_fd(fd)
    { }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }
    bool close()
    {
        // The fd is marked closed before ::close, so the destructor never closes it a second time.
        // An already-closed Fd reports true.
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        // write may take fewer bytes than asked. For 1 MiB with 600 KiB accepted, the pointer
        // advances and the remaining bytes go on the next turn.
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

bool syncFile(const QString &file)
{
    Fd fd(::open(native(file).constData(), O_RDONLY | O_CLOEXEC));
    return fd.ok() && ::fsync(fd.get()) == 0;
}

bool syncFolder(const QString &folder)
{
    Fd fd(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.ok() && ::fsync(fd.get()) == 0;
}

bool copyFile(const QString &from, const QString &to)
{
    Fd in(::open(native(from).constData(), O_RDONLY | O_CLOEXEC));
    if (!in.ok())
        return false;
    // O_EXCL makes open fail when `to` exists, so an existing file is never overwritten; the mode
    // is owner read/write.
    Fd out(::open(native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!out.ok())
        return false;
    bool ok = true;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        // A read of 0 means end of file, which is success; a negative result other than EINTR is
        // failure.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!writeAll(out.get(), buffer.constData(), n)) {
            ok = false;
            break;
        }
    }
    ok = ok && ::fsync(out.get()) == 0;
    // close() comes first in the expression, so it runs even after an earlier failure, and its own
    // error also counts.
    ok = out.close() && ok;
    if (!ok)
        QFile::remove(to);
    return ok;
}

bool keepAs(const QString &from, const QString &to)
{
    if (::link(native(from).constData(), native(to).constData()) != 0) {
        // EEXIST: not ours to replace; otherwise a file system without hard links.
        if (errno == EEXIST || !copyFile(from, to))
            return false;
    }
    // The new name only lasts once its folder's entry is on disk.
    return syncFolder(folderOf(to));
}

bool replace(const QString &from, const QString &to)
{
    if (std::rename(native(from).constData(), native(to).constData()) != 0)
        return false;
    // The rename has already happened, so true is returned whatever the folder sync gives.
    syncFolder(folderOf(to));
    return true;
}

bool renameNew(const QString &from, const QString &to)
{
    const QByteArray a = native(from), b = native(to);
    // RENAME_NOREPLACE fails with EEXIST when `to` exists. EINVAL or ENOSYS means the file system
    // or kernel does not support the flag.
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // A file system that cannot refuse in the rename: a second name made only
        // when free, then the first one goes; without links, look first.
        if (::link(a.constData(), b.constData()) == 0) {
            ::unlink(a.constData());
        } else if ((errno != EPERM && errno != EOPNOTSUPP) || QFileInfo::exists(to)
            || std::rename(a.constData(), b.constData()) != 0) {
            return false;
        }
    }
    syncFolder(folderOf(to));
    return true;
}

} // namespace FileSafety
