#pragma once
// Removal of a file or of a folder with everything below it. A symbolic link is
// removed as a link and never followed, so nothing outside the tree is touched.
#include <functional>
#include <string>

class FileIo;

namespace FileOps {

// Called for an entry that could not be removed (path, errno); false stops the removal.
using RemoveFailureHook = std::function<bool(const std::string &path, int error)>;
// Called before each entry is removed; false stops the removal (a cancel).
using RemoveStepHook = std::function<bool(const std::string &path)>;

enum class RemoveOutcome { Removed, Failed, Stopped };

// Removes path and, when it is a folder, its whole tree. After a failure the hook
// decides whether the rest is still tried; a folder with a failed entry stays.
RemoveOutcome RemoveTree(FileIo &io, const std::string &path, const RemoveFailureHook &onFailure,
                const RemoveStepHook &onStep = {});

} // namespace FileOps

namespace HelperLib {

// Removes the folder path with everything below it, asking nothing. flag is kept for
// the callers' sake (they pass -1: the whole tree). Returns 0, or the errno of the
// first entry that could not be removed; the other entries are still tried.
int TavKillDir(const std::string &path, int flag);

} // namespace HelperLib
