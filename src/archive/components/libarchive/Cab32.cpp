/*
 * Entry points of the CAB component, each a thin forward. Commands, the archive check and the
 * listing open go to the shared libarchive code with the CAB format. Find and close work on the
 * handle that ListingHandles keeps, so CabOpenArchive must come first and CabCloseArchive last.
 */
#include "Cab32.h"

#include "ArchiverVersion.h"
#include "LibarchiveComponent.h"

int Cab(void *, const std::string &command, char *output, size_t size)
{
    return LibarchiveComponent::run(LibarchiveFormat::Cab, command, output, size);
}

int CabCheckArchive(const std::string &path, int)
{
    return LibarchiveComponent::check(LibarchiveFormat::Cab, path);
}

ArchiveHandle CabOpenArchive(void *, const std::string &path, int)
{
    return LibarchiveComponent::openListing(LibarchiveFormat::Cab, path);
}

int CabFindFirst(ArchiveHandle handle, const std::string &pattern, ArchiveMemberInfo *info)
{
    return ListingHandles::findFirst(handle, pattern, info);
}

int CabFindNext(ArchiveHandle handle, ArchiveMemberInfo *info)
{
    return ListingHandles::findNext(handle, info);
}

int CabCloseArchive(ArchiveHandle handle)
{
    return ListingHandles::close(handle);
}

int CabGetVersion()
{
    return kArchiverVersion;
}
