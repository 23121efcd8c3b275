#pragma once
// The directory sort: rewrites the order in which a folder's entries are stored, the
// order a FAT device (a music player, a camera) lists them in. FAT-family file
// systems keep entries in slots and give a new entry the first free ones, so moving
// every entry out into a fresh hidden folder and back in the wanted order rewrites
// the order with renames alone. Other file systems order entries by hash or time of
// making; there nothing is renamed and the sort fails with EOPNOTSUPP.
#include <cstdint>
#include <string>
#include <vector>

class FileIo;
struct Drive;

namespace OnDisk {

enum SortKey { SortByName = 0, SortByExtension = 1, SortBySize = 2, SortByTime = 3 };

struct SortEntry {
    std::string name;
    uint64_t size = 0;
    int64_t writeTime = 0; // nanoseconds since 1970
};

// The names in key order (name: the shown names ignoring case, ties by bytes;
// extension, size, time: ties by name); descending gives the reverse.
std::vector<std::string> SortedNames(std::vector<SortEntry> entries, int key, bool descending);

// True for a mount whose folders keep the stored entry order: vfat, msdos, exfat,
// and the same through FUSE (fusefat, exfat-fuse, or fuseblk over a FAT or exFAT device).
bool KeepsStoredOrder(const Drive &mount);
// Whether the sort may move folders: not through FUSE, where fusefat loses the
// contents of a folder it renames into another folder. There folders keep their
// slots and the files are sorted around them.
bool MovesFolders(const Drive &mount);

// Stores the named entries of folder in the order given, each once; entries of the
// folder not named keep their slots. 0, or an errno value. On a failure midway every
// entry is moved back under its own name; when that too fails, stranded names the
// hidden folder that still holds entries.
int RewriteEntryOrder(FileIo &io, const std::string &folder, const std::vector<std::string> &order,
                      std::string &stranded);

// Moves the entries of a hidden sort folder in folder whose sort is no longer running
// (its program was killed midway) back into folder, and removes it: 0, or the errno of
// the first entry that could not go back.
int RecoverInterruptedSorts(FileIo &io, const std::string &folder);

} // namespace OnDisk

namespace HelperLib {

enum SortFlag : unsigned { SortNoQuestions = 0x10, SortDescending = 0x100 };

// Sorts the stored entries of folder by key (OnDisk::SortKey), first bringing back
// what an interrupted sort left in its hidden folder: 0, or 1 with the reason in
// KelGetLastErr (EOPNOTSUPP where the file system keeps no stored order).
// stranded as RewriteEntryOrder gives it.
int KelFileSort(const std::string &folder, unsigned flags, int key, std::string &stranded);

} // namespace HelperLib
