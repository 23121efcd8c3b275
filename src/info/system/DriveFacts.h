#pragma once
// What the information window tells about a drive (a mounted file system): its kind,
// sizes, sector and cluster size, label and file-system facts, from
// /proc/self/mountinfo, statvfs and sysfs.
#include "Drives.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct statvfs;

namespace InfoSystem {

// The kinds KelGetDrvType gives, as DriveTypeText names them.
enum DriveType : int {
    DriveCannot = 0, DriveNoRoot = 1, DriveRemovable = 2, DriveFixed = 3, DriveRemote = 4,
    DriveCdRom = 5, DriveRamDisk = 6, DriveFloppy35 = 700, DriveMo = 800
};

// The kind of a drive from the mount table and sysfs alone: never touches the mount,
// so a dead network mount cannot block it.
int KelGetDrvType(const Drive &drive);

struct DiskFacts {
    uint64_t total = 0;
    uint64_t used = 0;        // as df's "Used": the blocks not free, reserved ones aside
    uint64_t free = 0;        // free to the user, as df's "Avail"
    uint64_t sectorSize = 0;  // the device's logical block size
    uint64_t clusterSize = 0; // the file system's fragment size
};

struct VolumeFacts {
    std::string label;
    std::string fsName;
    uint64_t serial = 0;      // the file-system id
    uint64_t maxLength = 0;   // the longest name
    bool preserved = true;    // case preserved
    bool sensitive = true;    // case sensitive
    bool unicode = false;     // names stored as Unicode
    bool acls = false;        // POSIX ACLs
};

struct DriveFacts {
    int type = DriveCannot;
    std::optional<DiskFacts> disk;     // none when the mount did not answer
    std::optional<VolumeFacts> volume;
};

// Everything about the drive. The questions that touch the mount (statvfs, extended
// attributes) run on a thread of their own: a mount that does not answer within
// timeoutMs is given up (its thread is left to finish on its own) and the facts that
// need it stay empty, so a dead network mount never freezes the caller.
DriveFacts FactsOf(const Drive &drive, int timeoutMs = 1500);
// The facts of several drives, asked side by side: every mount gets the same
// timeoutMs, so dead mounts do not add up their waits.
std::vector<DriveFacts> FactsOf(const std::vector<Drive> &drives, int timeoutMs = 1500);

// The statvfs the mounts are asked with; tests put in one that never returns, as a
// dead network mount's does. nullptr restores the system's.
using StatVfsCall = int (*)(const char *path, struct statvfs *buf);
void SetStatVfsCall(StatVfsCall call);

// The logical block size of the device behind a mount source ("/dev/sda1"); 0 when
// the source is no block device.
uint64_t SectorSizeOf(const std::string &source);

} // namespace InfoSystem
