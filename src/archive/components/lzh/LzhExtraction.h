#pragma once
// Extraction of an LZH archive (the "x" and "e" commands, and the self-extractor).
#include "ArchiverOutput.h"
#include "ArchiverResult.h"

#include <QString>
#include <string>
#include <vector>

namespace Lzh {

ArchiverResult extractLzh(const std::string &archivePath, const std::string &destination, bool keepPaths,
                          const std::vector<QString> &patterns, ArchiverOutput &output);

} // namespace Lzh
