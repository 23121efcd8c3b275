#pragma once
// Network folders: connecting one (it then becomes the shown folder) and
// disconnecting one of those mounted.
#include <functional>

namespace MiscB {

// Asks for a location (smb://server/share, sftp://host/folder, ...), mounts it and
// shows it; the failure's message otherwise.
void ConnectNetworkDrive(const std::function<void()> &refreshList);

// Offers the mounted network folders and unmounts the one chosen. A shown folder in
// it first gives way to the home folder.
void DisconnectNetworkDrive(const std::function<void()> &refreshList);

} // namespace MiscB
