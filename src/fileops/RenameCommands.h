#pragma once
// Renaming the cursor entry, arranging the folder's files under a prefix with a
// running number, and turning their names into lower or upper case. No rename ever
// replaces another entry. Each sets MiscB::ReRead(); the dispatch then re-reads.
#include <string>

namespace MiscB {

// Splits a name at its last dot: base before it, the extension (without the dot)
// after it; an empty extension when the name has no dot.
void SplitNameExt(const std::string &name, std::string &base, std::string &ext);

// R: renames the cursor file or folder to a name the user types; the new name may
// lead into another folder. A failure names the entry and the reason.
void RenameCommand();
// Shift+A: every file of the list in list order becomes prefix + a three-digit
// number + its extension; the number advances for every file, renamed or not. True
// when at least one file was processed. Files whose new name is taken keep their
// names and are reported together at the end.
bool ArrangeWithPrefix();
// Shift+comma / Shift+period: every file of the list gets its name in lower or upper
// case (ASCII letters only). Names already so are left alone; the first failure
// stops the run and names the file.
void ChangeCase(bool upper);

} // namespace MiscB
