#pragma once
// The "a" command: adds files and folder trees to an LZH archive, creating it or
// replacing same-named members of an existing one.
#include "ArchiverOutput.h"
#include "ArchiverResult.h"

#include <string>
#include <vector>

namespace Lzh {

struct PackRequest
{
    std::string archivePath;
    std::string baseFolder;         // relative sources and stored paths start here ("" = none)
    std::vector<std::string> sources; // files, folders, or a folder plus a wildcard name ("sub/*.*")
    bool keepPaths = false;         // -x: store the path below the base folder, not the name alone
    bool recurse = false;           // -r: take wildcard matches from sub-folders too
};

ArchiverResult packFiles(const PackRequest &request, ArchiverOutput &output);

} // namespace Lzh
