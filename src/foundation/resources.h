#pragma once

#include <QString>

// The files delivered with the program (templates, defaults): beside the
// executable in share/ltsale when installed, the source tree's install/ when
// run from a build folder, or LTSALE_SHARE when set.
namespace Resources {
QString dir();
QString path(const QString &relative);
} // namespace Resources
