#pragma once
// The packing commands: an LZH archive of the marked entries, the cursor folder or
// the cursor file (or a self-extracting program of the cursor LZH archive), an ISH
// encoding of the cursor file, and a ZIP archive of the same choices as LZH.
#include <string>
#include <string_view>

namespace ArcB {

// text (bytes) in double quotes when it holds a blank or a comma and is not already
// quoted at either end; otherwise text as it is.
std::string QuoteIfNeeded(std::string_view text);

// Each returns true when the shown folder changed and must be re-read.
bool PackLzh();
bool MakeIsh();
bool PackZip();

} // namespace ArcB
