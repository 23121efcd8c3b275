#pragma once
// The "s" command: turns an LZH archive into a self-extracting program for Linux,
// the project's small extractor program followed by the archive and a trailer
// that tells the extractor where the archive starts. "name.lzh" becomes
// "name.run"; running it extracts into the folder given as its argument, else
// into the current folder.
#include "ArchiverOutput.h"
#include "ArchiverResult.h"

#include <string>

namespace Lzh {

// The program "s" makes of archivePath: "name.lzh" (any case) becomes "name.run".
std::string selfExtractingProgramName(const std::string &archivePath);

ArchiverResult makeSelfExtracting(const std::string &archivePath, ArchiverOutput &output);

// The extractor program: $NX7_SFX_STUB, else "nx7sfx" beside the running program,
// else the one of the build. Empty when none exists.
std::string selfExtractorProgram();

} // namespace Lzh
