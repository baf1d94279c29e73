/*
 * Runs a spreadsheet reader in a forked child, so that a crash, a failed check or runaway memory
 * on a damaged file ends only that child. The child caps its address space, silences its output
 * and runs the reader. It then sends status 0 with the serialized tables, or status 1 with an
 * LtError message. The parent reads the pipe until it closes and turns a timeout, an abnormal exit
 * or an unreadable stream into LtError.
 */
#include "lterror.h"
#include "sheetbook_p.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace SheetBookDetail {

namespace {

// Room the reading process may take beyond what the program already maps.
constexpr quint64 ExtraAddressSpace = 3ULL * 1024 * 1024 * 1024;
// Each poll waits up to this long; the child writes only once reading is done, so two silent
// minutes end in SIGKILL.
constexpr int TimeoutMs = 120'000;

// These two operators must stream the fields in the same order, since the child writes with one
// and the parent reads with the other.
QDataStream &operator<<(QDataStream &s, const SheetTable &t)
{
    return s << t.name << t.columns << t.rows << t.rowNumbers;
}

QDataStream &operator>>(QDataStream &s, SheetTable &t)
{
    return s >> t.name >> t.columns >> t.rows >> t.rowNumbers;
}

quint64 mappedBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The first statm field is the total size in pages, multiplied here by the page size; 0 when
    // the file can't be read, which leaves the child without a limit.
    return statm.readAll().split(' ').value(0).toULongLong() * quint64(sysconf(_SC_PAGESIZE));
}

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        // write may take only part of the buffer, so the loop resumes where it stopped; EINTR
        // retries, while an error or a zero-byte write gives up.
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

[[noreturn]] void runChild(int fd, quint64 mapped, const std::function<QList<SheetTable>()> &read)
{
    if (mapped) {
        const rlimit limit { mapped + ExtraAddressSpace, mapped + ExtraAddressSpace };
        setrlimit(RLIMIT_AS, &limit);
    }
    // liborcus prints its complaints about a damaged file; the message goes back instead.
    if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    QByteArray out;
    {
        QDataStream s(&out, QIODevice::WriteOnly);
        try {
            const QList<SheetTable> tables = read();
            s << qint32(0) << qint32(tables.size());
            for (const SheetTable &t : tables)
                s << t;
        } catch (const LtError &e) {
            out.clear();
            QDataStream err(&out, QIODevice::WriteOnly);
            err << qint32(1) << e.message();
        } catch (...) {
            // Any other exception ends the child with code 3, and a failed write gives code 4; the
            // parent reports both with the failure message.
            _exit(3);
        }
    }
    _exit(writeAll(fd, out) ? 0 : 4);
}

} // namespace

QList<SheetTable> readIsolated(
    const QString &path, const QString &failure, const std::function<QList<SheetTable>()> &read)
{
    // Measured here: the child of a program with other threads should do little
    // besides the reading itself.
    const quint64 mapped = mappedBytes();
    int fds[2];
    // Without a pipe or a child process the reader runs in this process instead.
    if (pipe(fds) != 0)
        return read();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return read();
    }
    if (pid == 0) {
        close(fds[0]);
        runChild(fds[1], mapped, read);
    }
    close(fds[1]);

    QByteArray in;
    bool timedOut = false;
    char buffer[65536];
    for (;;) {
        pollfd p { fds[0], POLLIN, 0 };
        const int ready = poll(&p, 1, TimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        in.append(buffer, n);
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    if (timedOut)
        throw LtError(QStringLiteral("读取文件“%1”的时间太长，文件可能已损坏。").arg(displayName(path)));
    // A parser that died on a damaged file (a failed check, a crash, no memory left)
    // takes only the reading process with it.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw LtError(failure);

    QDataStream s(in);
    qint32 kind = -1;
    s >> kind;
    if (kind == 1) {
        QString message;
        s >> message;
        throw LtError(message);
    }
    qint32 count = 0;
    s >> count;
    QList<SheetTable> tables;
    // The count is followed only while the stream stays readable; a short stream ends the loop and
    // then fails the status check below.
    for (qint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
        SheetTable t;
        s >> t;
        tables << t;
    }
    if (kind != 0 || s.status() != QDataStream::Ok)
        throw LtError(failure);
    return tables;
}

} // namespace SheetBookDetail
