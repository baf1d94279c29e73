#pragma once

#include <QString>
#include <functional>

class QUrl;

// Files handed to the desktop's own program for their type (exported workbooks, the
// help): one routine, so that every caller says the same when no program takes it.
namespace DesktopFiles {

inline const QString NoProgram
    = QStringLiteral("没有找到可以打开该文件的程序，请先安装能打开这类文件的软件，再到下面的位置打开它：\n%1");

// Opens `file` with the desktop's program; false, after a warning naming the file,
// when none would take it.
bool open(const QString &file);

// Replaces the call to the desktop (tests); an empty function restores it.
void setLauncher(std::function<bool(const QUrl &url)> launcher);

} // namespace DesktopFiles
