/*
 * Opens a local file with the desktop's program for its type and warns, naming the file, when that
 * fails; tests can replace the call to the desktop through setLauncher.
 */
#include "desktopfiles.h"

#include "userdialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace DesktopFiles {

namespace {

// A function-local static, created on first use; while it is empty, open falls back to
// QDesktopServices.
std::function<bool(const QUrl &)> &launcher()
{
    static std::function<bool(const QUrl &)> l;
    return l;
}

} // namespace

bool open(const QString &file)
{
    const QUrl url = QUrl::fromLocalFile(file);
    const bool opened = launcher() ? launcher()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        ShowWarning(NoProgram.arg(QDir::toNativeSeparators(file)));
    return opened;
}

void setLauncher(std::function<bool(const QUrl &url)> l)
{
    launcher() = std::move(l);
}

} // namespace DesktopFiles
