#pragma once
// Making folders: a folder with all its missing parents, and the make-folder command.
#include <functional>
#include <string>

namespace MiscB {

// Makes path and every missing folder above it. With ask, asks first. Returns 0 on
// success (also when every level already exists as a folder), -1 when the user
// declined, otherwise the run-time error number of the last step that failed.
int MakeFolder(const std::string &path, bool ask);

// The make-folder command: asks for a name (relative names are taken in the current
// folder), makes it, calls refreshList when the shown folder gained an entry, and
// shows the error of a failure.
void NewFolder(const std::function<void()> &refreshList);

} // namespace MiscB
