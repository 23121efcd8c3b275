#pragma once
// The promise of every copy and move, checked on snapshots taken before and after.
#include "TreeSnapshot.h"

#include <set>
#include <string>

// Empty when no final name at the destination holds anything but a complete copy of
// its source, and every original file (but the vanished ones) is whole in the source
// or present at the destination (whole in the source when sourceMustStay, as for a
// copy); otherwise a description of the first loss found.
std::string FindLoss(const TreeSnapshot &original, const TreeSnapshot &inSource, const TreeSnapshot &atDest,
                     bool sourceMustStay, const std::set<std::string> &vanished = {});
