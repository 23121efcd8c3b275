#pragma once
// The applications of the desktop that can open a file, from the freedesktop.org
// desktop entries and MIME associations, and starting one of them on a file.
#include <QString>
#include <string>
#include <utility>
#include <vector>

struct DesktopApp {
    QString id;   // the desktop file ID ("org.gnome.gedit.desktop")
    QString name; // the name shown
    QString exec; // the Exec line, escapes of the file format already resolved
};

namespace DesktopApps {

// The MIME type of the file, from its name and its first bytes (read with POSIX calls,
// so any name works).
QString mimeTypeOf(const std::string &path);
// The applications for the file's type or a type it derives from; the desktop's
// default applications first, then the others by name.
std::vector<DesktopApp> appsFor(const std::string &path);
// The same for a MIME type.
std::vector<DesktopApp> appsForType(const QString &mimeType);
// Every application that can be started, by name.
std::vector<DesktopApp> allApps();
// The program and its arguments for opening path: the Exec line split by its quoting
// rules with the field codes filled in (%f/%F the path's bytes, %u/%U its file URI).
std::vector<std::string> commandFor(const DesktopApp &app, const std::string &path);
// Starts the application on the file (none when path is empty) in folder, detached,
// without a shell; 0, or the errno of a start that failed.
int launch(const DesktopApp &app, const std::string &path, const std::string &folder = "/");
// The desktop's settings entries (category "Settings", shown in menus), in the order
// of their desktop file IDs.
std::vector<DesktopApp> settingsApplets();
// The applications shown in the desktop's menus, each with its main category of the
// freedesktop menu ("AudioVideo" ... "Utility"; empty for none), in menu order: the
// categories in that order, the others last, by name within each.
std::vector<std::pair<QString, DesktopApp>> menuApps();

} // namespace DesktopApps
