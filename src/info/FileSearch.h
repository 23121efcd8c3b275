#pragma once
// The two searches of the find dialog: the list search (VB4FindStr), which moves the
// cursor to the next entry whose name begins with a text, and the drive search
// (VB4FindDrive), which lists the matching files of a folder tree in the information
// window (VB4FindInfo, mode 4).
#include "FindFile.h"
#include "InfoTable.h"

#include <optional>
#include <string>

namespace Info {

// The list search; shift 0 asks for the text and searches from the first entry, a
// shift with the Shift bit searches again from the entry after the cursor with the
// text of the last match. The index found, or -1 (message -21 when nothing matched).
int FindStr(int shift);
// The text of the last list search that matched (kept for the run only).
QString LastFindText();
void ForgetLastFindText();

// The folder that the find dialog's place stands for: empty is the shown folder; a
// drive ("D:") its mount point; a relative path lies under the shown folder.
std::string PlaceFolder(const std::string &place);

// The drive search: asks, walks, and gives the result table; none when the user
// cancelled, nothing was found (message -21) or the place is no folder (message 76).
// Folders it could not read are reported first (the count of them failed, with the
// first one's path and error).
std::optional<InfoTable> FindDrive();
// VB4FindInfo: the result table for name searched in place. Folders the search could
// not read are named in the summary line, so a missing hit never goes unexplained.
InfoTable FindInfo(const QString &name, const std::string &place, const InfoSystem::FindResult &result);

} // namespace Info
