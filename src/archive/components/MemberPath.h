#pragma once
// Where an archive member may land: only below the destination folder. A member
// path that is absolute, names a drive, or climbs out with ".." (with "/" or "\"
// as separator) is refused, and so is a symbolic link whose target leads out,
// directly or through the links the destination already holds.
#include <string>
#include <vector>

namespace MemberPath {

// The path's components below the destination ("." and empty parts dropped), or
// an empty list with the reason when the member must not be written.
std::vector<std::string> safeComponents(const std::string &memberPath, std::string &reason);

// True when a link at the given components below the open destination rootFd,
// pointing to target, stays inside. The target is resolved on disk: every link it
// passes through is followed. A ".." after a name the destination does not hold is
// refused too, since a link made there later would change where it leads.
bool linkTargetInside(int rootFd, const std::vector<std::string> &linkComponents, const std::string &target,
                      std::string &reason);

std::string join(const std::vector<std::string> &components);

} // namespace MemberPath
