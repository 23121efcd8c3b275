#pragma once
// Opening a file the user points at, for reading its contents: the open never
// blocks (a FIFO without a writer or a device would hang it), and anything but a
// regular file is refused with a clear reason.
#include <string>
#include <sys/stat.h>

namespace RegularFile {

// A read-only descriptor (blocking again once open) and its status, or -1 with the reason;
// error, when given, receives the errno of a failed open or status, or 0 for a file that
// is there but not a regular file.
int open(const std::string &path, struct stat &info, std::string &reason, int *error = nullptr);

} // namespace RegularFile
