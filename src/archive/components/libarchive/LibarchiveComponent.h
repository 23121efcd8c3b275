#pragma once
// The ZIP and CAB components share their work: the command line ("-x" extract with
// paths, "-l" list like unzip, "-t" test), the archive check and the listings.
#include "ArchiveMemberInfo.h"
#include "LibarchiveReader.h"
#include "ListingHandles.h"

#include <cstddef>
#include <string>

namespace LibarchiveComponent {

int run(LibarchiveFormat format, const std::string &command, char *output, size_t size);
int check(LibarchiveFormat format, const std::string &path);
ArchiveHandle openListing(LibarchiveFormat format, const std::string &path);

} // namespace LibarchiveComponent
