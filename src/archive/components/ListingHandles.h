#pragma once
// The open-archive handles of the listing operations (OpenArchive, FindFirst,
// FindNext, CloseArchive): each holds the member records read at opening.
#include "ArchiveMemberInfo.h"

#include <cstdint>
#include <string>
#include <vector>

using ArchiveHandle = uintptr_t;

namespace ListingHandles {

// A new handle (never 0) for the records.
ArchiveHandle open(std::vector<ArchiveMemberInfo> members);
// 0 and the first member whose name matches the wildcard; -1 when none (or a bad handle).
int findFirst(ArchiveHandle handle, const std::string &pattern, ArchiveMemberInfo *info);
int findNext(ArchiveHandle handle, ArchiveMemberInfo *info);
// 0, or -1 for an unknown handle.
int close(ArchiveHandle handle);

} // namespace ListingHandles
