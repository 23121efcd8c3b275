#include "RunError.h"

#include <cerrno>

RunError::RunError(int number, const std::string &detail)
    : std::runtime_error(detail.empty() ? "error " + std::to_string(number) : detail)
    , m_number(number)
{
}

int RunError::fromErrno(int err)
{
    switch (err) {
    case ENOENT: return 53;        // file not found
    case EEXIST: case ENOTEMPTY: return 58;  // file already exists
    case ENOSPC: case EDQUOT: return 61;     // disk full
    case EMFILE: case ENFILE: return 67;     // too many files
    case ENXIO: case ENODEV: case ENOMEDIUM: return 68; // device unavailable
    case EACCES: case EPERM: case EROFS: return 70;     // permission denied
    case EXDEV: return 74;         // rename with a different drive
    case ENOTDIR: case ELOOP: return 76;     // path not found
    case ENAMETOOLONG: return 52;  // bad file name or number
    case EIO: return 57;           // device I/O error
    case EISDIR: case EBUSY: case ETXTBSY: default: return 75; // path/file access error
    }
}

void RunError::throwErrno(int err, const std::string &detail)
{
    throw RunError(fromErrno(err), detail);
}
