#pragma once
// The one copy, move and delete path of the commands: the marked entries (or the
// cursor entry) go to the file-operation engine; a copy or move into the shown folder
// duplicates each file under a name the user types instead.
#include "OperationTypes.h"

#include <string>

namespace MiscB {

// Whether the shown folder must be re-read after the command (the dispatcher then
// calls RefreshList). Every command entry point sets it.
bool ReRead();
void SetReRead(bool reRead);

// For every marked entry in list order: the current folder + "/" + name + NUL; then
// one more NUL. Empty when the list has no entries.
std::string MarkedPathList();

// Copies, moves or deletes the marked entries, or the cursor entry when none is
// marked, with the engine's flags (FileOps::Flag); dest is the destination folder
// (ignored by delete). True when it was carried out: everything done, or at least
// one duplicate made in the shown folder. A failure shows message -2.
bool FileOperate(FileOps::Operation operation, unsigned flags, const std::string &dest);

// Copies name (in the current folder) into dest under a new name the user types.
bool DuplicateInFolder(const std::string &name, const std::string &dest);

} // namespace MiscB
