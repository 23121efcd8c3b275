#pragma once
// The directory sort as the main window runs it: the check before its window, and
// the work behind the window's OK.
namespace MiscB {

// S: false, after message -31, for a folder the sort cannot work on.
bool CanSortShownFolder();
// Rewrites the stored order of the shown folder by key (OnDisk::SortKey), asking
// first unless "OConf" is on. Returns whether the list must be read again: false when
// the user said no; true after a sort, done or failed (a failure shows -999 with the
// reason and the folder, or the hidden folder that still holds entries).
bool SortShownFolder(int key, bool descending);

} // namespace MiscB
