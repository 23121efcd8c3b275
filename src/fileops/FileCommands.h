#pragma once
// The copy, move and delete commands as the key dispatch calls them. Each sets
// MiscB::ReRead(); the dispatch then re-reads the folder when it is true.
#include <string>
#include <vector>

namespace MiscB {

// C: copy the marked entries (or the cursor file or folder) to a folder chosen in the
// destination dialog.
void CopyCommand();
// M: the same as a move.
void MoveCommand();
// D, and Shift+D (shift true): delete the marked entries or the cursor entry; into
// the Trash with Shift or with "OUndo"; without questions with "OConf".
void DeleteCommand(bool shift);
// Shift+Delete: remove the cursor folder with everything below it, after a question.
void DeleteTreeCommand();
// Files dropped on the list: copied into the shown folder without questions.
void DropFiles(const std::vector<std::string> &paths);

} // namespace MiscB
