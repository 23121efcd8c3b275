#pragma once
// Delete by list (Shift+K): inside the cursor folder, every normal file whose
// extension is listed in the delete-list file ("OList") is removed.
#include "Wildcard.h"

#include <QString>
#include <string>
#include <vector>

namespace MiscB {

constexpr int kDeleteListPatterns = 250;

// The extension patterns of a delete-list file: each line that is not empty and does
// not start with "'" counts; it is trimmed of blanks and loses a leading "."; at most
// the first 250 patterns.
std::vector<QString> ReadDeleteList(const std::string &path);

// True for the names the list removes: one of the wildcards ("*." + a pattern)
// matches, and the entry is a normal file (not hidden, not a folder or special file,
// not read-only).
bool DeletedByList(const std::vector<Wildcard> &wildcards, const std::string &folder, const std::string &name);

void DeleteByList();

} // namespace MiscB
