#pragma once
// Extraction of an LZH archive (the "x" and "e" commands, and the self-extractor).
#include "ArchiverOutput.h"
#include "ArchiverResult.h"
#include "LzhHeader.h"

#include <QString>
#include <string>
#include <vector>

namespace Lzh {

ArchiverResult extractLzh(const std::string &archivePath, const std::string &destination, bool keepPaths,
                          const std::vector<QString> &patterns, ArchiverOutput &output);

// The modification time a member header gives, preferring the Unix time.
int64_t memberTime(const MemberHeader &header);

} // namespace Lzh
