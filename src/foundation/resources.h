#pragma once

#include <QString>
#include <QStringList>

// The files delivered with the program (templates, defaults): beside the
// executable in share/ltsale when installed, the source tree's install/ when
// run from a build folder, or LTSALE_SHARE when set.
namespace Resources {
QString dir();
QString path(const QString &relative);

// Copies the files of `fromDir` matching `patterns` that `toDir` lacks (templates the
// user may change: a file already there, even a broken link, is never replaced).
// Returns the number copied, going on after a failure; what failed goes to `error`,
// naming the files as `what` ("报表模版").
int copyMissing(const QString &fromDir, const QString &toDir, const QStringList &patterns, const QString &what,
    QString *error = nullptr);
} // namespace Resources
