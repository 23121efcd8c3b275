/*
 * Runs one copy of the folder through the file-operation engine without questions, adding
 * ReplaceOnlyNewer for kCopyNewerOnly. It maps the engine's outcome to 0, kCopyCancelled or a
 * run-time error number.
 */
#include "NewerCopy.h"

#include "OperationRunner.h"
#include "RunError.h"

#include <cerrno>

namespace HelperLib {

int KelCopyDir(const std::string &source, const std::string &destination, int options)
{
    unsigned flags = FileOps::NoConfirmation;
    if (options & kCopyNewerOnly)
        flags |= FileOps::ReplaceOnlyNewer;
    FileOps::Result result;
    FileOps::RunFileOperation({FileOps::Operation::Copy, {source}, destination, flags}, &result);
    switch (result.outcome) {
    case FileOps::Result::Outcome::Done: return 0;
    case FileOps::Result::Outcome::Cancelled: return kCopyCancelled;
    case FileOps::Result::Outcome::Failed: break;
    }
    // A failure always comes back as one, even without a recorded reason.
    return RunError::fromErrno(result.failures.empty() ? EIO : result.failures.back().error);
}

} // namespace HelperLib
