#pragma once
// The system's disk service (UDisks2 on the system bus): it writes labels and ejects
// media for users the kernel would refuse, as polkit allows.
#include "DriveResult.h"

#include <QString>
#include <string>

namespace UDisks {

// Filesystem.SetLabel on the block device (a path in /dev, links allowed).
DriveResult setLabel(const std::string &device, const QString &label);

// Unmounts the file system on the block device, then ejects its medium (or powers the
// drive off where it cannot eject but can be switched off); a device without a drive
// (a loop device) is only unmounted.
DriveResult eject(const std::string &device);

} // namespace UDisks
