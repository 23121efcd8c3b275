#pragma once
// The icon of a program on the desktop: a program file carries none, its desktop entry
// names one (a theme icon or a file), and a shortcut (desktop entry file) names its own.
#include <QString>
#include <string>

namespace Launch {

// The image file of an entry's Icon value: an absolute path as it is, a name looked up
// as PNG or XPM in the hicolor theme (the fallback every application installs into,
// 48x48 first) and then in the pixmaps folders; empty when none is there.
std::string IconFileOf(const QString &icon);

// The image file of path's icon: a desktop entry file's own Icon, or, for a program, the
// Icon of the desktop entry that starts it; empty when there is none.
std::string ProgramIconFile(const std::string &path);

} // namespace Launch
