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
// The type this program defines for an extension that no type claims:
// "application/x-extension-<extension in lower case>"; empty when the extension holds
// anything but ASCII letters, digits, "+", "-" and "_", as it becomes part of a file
// name and a name pattern.
QString userTypeOfExtension(const QString &extension);
// Adds the type with the name pattern "*.<extension>" to the user's shared MIME
// database ($XDG_DATA_HOME/mime/packages, then update-mime-database), so files of
// the extension get the type. False when it could not be written or the database
// could not be rebuilt.
bool defineUserType(const QString &type, const QString &extension);
// A type that stands for any file (application/octet-stream and the like): its
// default would open every file of no known type, so it is never changed.
bool isCatchAllType(const QString &type);
// The desktop file ID of the type's default application; empty when it has none.
QString defaultAppOf(const QString &type);
// Makes the application (a desktop file ID) the type's default. False for a catch-all
// type, an unknown application, or a mimeapps.list that could not be written.
bool setDefaultApp(const QString &type, const QString &appId);

} // namespace DesktopApps
