#pragma once
// The commands on whole drives: the volume label (V), disk copy, format and eject.
// Drives are chosen by the letters they were given for the run.
#include "DriveResult.h"

#include <functional>
#include <string>

namespace MiscB {

// The label of the drive that holds path, right-trimmed; empty when it has none.
std::string VolumeLabelOf(const std::string &path);

// V: asks for a new label with the old one offered and writes it when it is not
// empty and differs; message -4 when it cannot be written. showDriveInfo then rewrites
// the drive information of the main window.
void ChangeVolumeLabel(const std::string &path, const std::function<void()> &showDriveInfo);

// The desktop's disk tool (gnome-disks), where its image copy is the disk copy;
// message -10 where it is not installed.
void DiskCopy();

// Asks for a drive and opens the disk tool's format dialog on its device; when the
// tool has ended and the drive is the shown folder's, refreshList re-reads the list.
void FormatDrive(const std::function<void()> &refreshList);

// Asks for a drive and ejects it. A shown folder on that drive first gives way to the
// folder that holds the mount point (this process would keep the mount busy).
void EjectDrive(const std::function<void()> &refreshList);

// Runs a drive operation under the busy pointer and shows its failure with the
// system's reason; true when it succeeded.
bool RunDriveOperation(const std::function<DriveResult()> &operation);

} // namespace MiscB
