#pragma once
// A file system's label as its own field holds it, and the kernel's call that writes
// it on a mounted file system (ext4, btrfs, xfs, f2fs, ...).
#include <string>

namespace KernelLabel {

// Whether a file system of type fsType can hold label as it is. A label longer than
// the field (11 bytes on FAT, 16 on ext4, ...) is refused rather than cut short; a type
// whose field is not known here is left to the writer, which refuses what it cannot hold.
bool fits(const std::string &fsType, const std::string &label);

// FS_IOC_SETFSLABEL on the mount point: 0, or the errno of the failure (ENOTTY or
// EOPNOTSUPP: the file system has no such call; EPERM: the process may not; EINVAL:
// the file system refused the label).
int write(const std::string &mountPoint, const std::string &label);

} // namespace KernelLabel
