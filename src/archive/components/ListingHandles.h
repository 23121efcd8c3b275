#pragma once
// The open-archive handles of the listing operations (OpenArchive, FindFirst,
// FindNext, CloseArchive): each holds the members read at opening, as records and
// as their full facts (64-bit sizes, the whole path).
#include "ArchiveMemberInfo.h"

#include <cstdint>
#include <string>
#include <vector>

using ArchiveHandle = uintptr_t;

namespace ListingHandles {

// A new handle (never 0) for the members.
ArchiveHandle open(std::vector<MemberFacts> members);
// 0 and the first member whose name matches the wildcard; -1 when none (or a bad handle).
int findFirst(ArchiveHandle handle, const std::string &pattern, ArchiveMemberInfo *info);
int findNext(ArchiveHandle handle, ArchiveMemberInfo *info);
// 0, or -1 for an unknown handle.
int close(ArchiveHandle handle);
// 0 and the facts of the member the last findFirst or findNext gave; -1 when none.
int currentFacts(ArchiveHandle handle, MemberFacts *facts);

} // namespace ListingHandles
