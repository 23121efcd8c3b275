#pragma once
// File types and their default applications on the desktop: a file's type from its
// extension (the shared MIME database's name patterns), and the default application
// of a type as GIO reads and writes it (the user's mimeapps.list, as `xdg-mime
// default` writes it).
#include <QString>

namespace DesktopApps {

// The MIME type of files named "*.<extension>" (extension without the dot); empty
// when no type claims the extension.
QString typeOfExtension(const QString &extension);
// A type that stands for any file (application/octet-stream and the like): its
// default would open every file of no known type, so it is never changed.
bool isCatchAllType(const QString &type);
// The desktop file ID of the type's default application; empty when it has none.
QString defaultAppOf(const QString &type);
// Makes the application (a desktop file ID) the type's default. False for a catch-all
// type, an unknown application, or a mimeapps.list that could not be written.
bool setDefaultApp(const QString &type, const QString &appId);

} // namespace DesktopApps
