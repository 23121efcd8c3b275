#pragma once
// What the drive commands ask of the system: write a volume label, eject a medium,
// connect and disconnect network folders. The program uses the system's own; tests
// install one that records the calls, so no test relabels or ejects a real disk.
#include "Drives.h"
#include "DriveResult.h"
#include "NetworkMounts.h"

#include <string>
#include <vector>

class DriveControl
{
public:
    virtual ~DriveControl() = default;

    // Writes label on drive's file system: the kernel's call on the mount point where
    // the file system has it and the process may, else the disk service. A label the
    // file system cannot hold is refused before anything is written.
    virtual DriveResult setLabel(const Drive &drive, const std::string &label) = 0;
    // Unmounts drive and ejects its medium.
    virtual DriveResult eject(const Drive &drive) = 0;
    virtual DriveResult connect(const QString &location, std::string &path) = 0;
    virtual std::vector<NetworkMounts::Mount> networkMounts() = 0;
    virtual DriveResult disconnect(const NetworkMounts::Mount &mount) = 0;
};

// The implementation in force: the system's own until a test installs another.
DriveControl &driveControl();
// Installs an implementation (not owned); nullptr restores the system's own.
void setDriveControl(DriveControl *control);
