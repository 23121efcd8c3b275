#pragma once
// Drives on Linux: every real mounted file system, with a letter given for the run
// in mount-table order starting at C. Pseudo file systems get none.
#include <cstdint>
#include <string>
#include <vector>

struct Drive {
    char letter = 0;
    std::string mountPoint; // bytes, as in the mount table
    std::string fsType;
    std::string source;
};

struct DiskSpace {
    uint64_t total = 0;
    uint64_t free = 0;
};

namespace Drives {

// The drives of this machine, read from /proc/self/mountinfo once per call.
std::vector<Drive> list();
// Every mount point of the mount table, pseudo file systems included.
std::vector<std::string> mountPoints();
// The mounted file system that holds path (the longest matching mount point), without
// a letter; mount point "/" when none matches.
Drive mountOf(const std::string &path);
// The mount point that the letter stands for; empty when no drive has it.
std::string mountPointOfLetter(char letter);
// statvfs of the mount; false when it cannot be asked.
bool diskSpace(const std::string &path, DiskSpace &out);
// The file system's label: the kernel's answer where the file system gives one, else
// udev's /dev/disk/by-label; empty when neither knows it.
std::string volumeLabel(const Drive &drive);
// True for file systems reached over a network (nfs, cifs, sshfs, gvfs, ...).
bool isNetworkFsType(const std::string &fsType);
// True for the FAT family (vfat, msdos, exfat, also through FUSE), whose folders keep
// their entries in a stored order that the user can rewrite; folderFd is the open
// folder at path. Other file systems hand entries out in hash or creation order.
bool keepsStoredOrder(int folderFd, const std::string &path);

} // namespace Drives
