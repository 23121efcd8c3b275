#pragma once
// The temporary copies ".nx7-<pid>-<n>.part" that a crash leaves behind where a file
// system has no unnamed files. One is stale once the process that made it is gone.
#include <string>
#include <sys/types.h>

class FileIo;

namespace FileOps {

// The process id in the name of a temporary copy; 0 when name is not one.
pid_t OwnerOfTemporary(const std::string &name);
// Removes the temporary copies in folder whose process no longer runs. Others (a
// running copy's, names of another form) stay.
void RemoveStaleTemporaries(FileIo &io, const std::string &folder);

} // namespace FileOps
