#pragma once
// The work behind the attribute and time-stamp window: which entries it changes,
// the change itself (off the interface thread) and how its result is reported.
#include <cstdint>
#include <string>

struct FileEntry;

namespace MiscB {

// The entry the window shows: the first marked entry in list order, else the cursor
// entry. Null when the list is empty.
const FileEntry *ShownEntry();
// The scope flags of the window's check boxes (OnDisk::ScopeFlag).
unsigned ScopeFlags(bool marked, bool allFiles, bool under, bool everyItem);
// Applies attribute bits (or the three time stamps, file times) to the marked entries,
// else to the cursor entry, within the scope: the operation's result, 0 when every
// item was changed.
int ApplyAttributes(unsigned flags, uint32_t bits);
int ApplyTimeStamps(unsigned flags, int64_t creation, int64_t access, int64_t write);
// Tells the user how an apply went (a beep, or the count of failed items with the
// last reason and the last failed item) and returns whether the list must be read
// again: false only for a run the user broke off.
bool ReportBatchResult(int result);

} // namespace MiscB
