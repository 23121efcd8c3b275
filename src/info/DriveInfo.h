#pragma once
// The drive modes of the information window: one drive (VB4DrvInfo, mode 3) and all
// drives (vbAllDrv, mode 9).
#include "InfoTable.h"

#include <optional>
#include <string>

namespace Info {

// DriveTypeText: the name of a KelGetDrvType kind.
QString DriveTypeText(int type);
// The drive that holds path; none (after message -5) when it has no drive letter.
std::optional<InfoTable> DrvInfo(const std::string &path);
InfoTable AllDrv();
// "*" for every whole 100 MB (104857600 bytes) of free space.
QString FreeSpaceImage(uint64_t freeBytes);
// A row of mode 9 read back into the percentage bar's part (used) and whole (total).
InfoPercent PercentOfDriveRow(const InfoRow &row);

} // namespace Info
