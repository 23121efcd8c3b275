#pragma once
// The CAB component (through libarchive): the commands of the ZIP component, and
// the listing operations of the LZH one.
#include "ArchiveMemberInfo.h"
#include "ListingHandles.h"

#include <cstddef>
#include <string>

int Cab(void *window, const std::string &command, char *output, size_t size);
int CabCheckArchive(const std::string &path, int mode);
ArchiveHandle CabOpenArchive(void *window, const std::string &path, int mode);
int CabFindFirst(ArchiveHandle handle, const std::string &pattern, ArchiveMemberInfo *info);
int CabFindNext(ArchiveHandle handle, ArchiveMemberInfo *info);
int CabCloseArchive(ArchiveHandle handle);
int CabGetVersion();
