#pragma once
// Network folders mounted through GIO (gvfs): smb://, sftp://, ftp://, dav:// and
// whatever else the installed backends offer. Each mount is reached through gvfs's
// FUSE folder, so the file list reads it like any other folder.
#include "DriveResult.h"

#include <QString>
#include <string>
#include <vector>

namespace NetworkMounts {

struct Mount {
    QString name;     // as the desktop names it
    std::string uri;  // its root location, e.g. smb://server/share/
    std::string path; // its local folder, empty when it has none
};

// Mounts the location (a URI; a user name and password are asked through the
// interaction seam when the server wants them) and gives its local folder in path.
DriveResult connect(const QString &location, std::string &path);

// The mounted network folders.
std::vector<Mount> list();

// Unmounts the mount whose root is uri.
DriveResult disconnect(const std::string &uri);

} // namespace NetworkMounts
