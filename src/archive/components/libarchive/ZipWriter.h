#pragma once
// Writes a new ZIP archive through libarchive. Member names go in Shift-JIS (CP932),
// as the Japanese unzip tools expect, when every name converts; otherwise every name
// goes in UTF-8 with the language encoding flag (bit 11) set. Folders are taken with
// their trees, symbolic links are stored as links and never followed. The archive is
// written under a temporary name beside its final one and renamed only when complete,
// so a failure or a cancel leaves no half archive and any old archive whole.
#include "ArchiverOutput.h"
#include "ArchiverResult.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace Zip {

struct ZipPackRequest
{
    std::string archivePath;
    std::string baseFolder;           // the folder the sources are named in
    std::vector<std::string> sources; // names in baseFolder: files, folders, links
    const std::atomic<bool> *cancel = nullptr;           // set from another thread to stop
    std::function<void(const std::string &)> onItem;     // each folder read, each member written
};

ArchiverResult packZip(const ZipPackRequest &request, ArchiverOutput &output);

} // namespace Zip
