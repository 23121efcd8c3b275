#pragma once
// The request, result and progress records of the file-operation engine, and the
// questions it asks while it works.
#include "Interaction.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace FileOps {

// The operation codes and flags callers pass, the values the commands have always used.
enum class Operation { Move = 1, Copy = 2, Delete = 3 };
enum Flag : unsigned {
    Silent = 0x04,          // no progress window
    NoConfirmation = 0x10,  // overwrite, delete and make folders without asking
    AllowUndo = 0x40,       // delete moves the items into the Trash
    // An existing file is replaced, without a question, only when the source was last
    // written more than kNewerAllowanceSeconds later; otherwise it is left as it is
    // (not a skip: nothing is wrong). The folder backup's newer-only copy.
    ReplaceOnlyNewer = 0x400,
};
// FAT keeps last-write times to 2 seconds: a copy on such a disk may look up to 2 s
// older than its source and must still count as up to date.
constexpr int kNewerAllowanceSeconds = 2;

struct Request
{
    Operation operation = Operation::Copy;
    // Full paths; the last component of one may be a wildcard ("/a/b/*.*").
    std::vector<std::string> sources;
    std::string destination;  // a folder; ignored by delete
    unsigned flags = 0;
};

// One item that was not done, with the error number and, where the errno alone does
// not say it, a text of its own (UTF-8).
struct Failure
{
    std::string path;
    int error = 0;
    std::string detail;
};

struct Result
{
    enum class Outcome { Done, Failed, Cancelled };
    Outcome outcome = Outcome::Done;
    std::vector<Failure> failures;
    int skipped = 0;  // items the user chose not to overwrite
    // 0 only when everything asked was done.
    int code() const { return outcome == Outcome::Done ? 0 : outcome == Outcome::Cancelled ? 2 : 1; }
};

struct Progress
{
    std::string currentItem;  // full path (bytes)
    uint64_t itemsDone = 0;
    uint64_t itemsTotal = 0;
    uint64_t bytesDone = 0;
    uint64_t bytesTotal = 0;
};

// What the engine asks and tells while it works. The engine calls these on its own
// thread; an implementation that talks to the user carries them to the user-interface thread.
class OperationCallbacks
{
public:
    virtual ~OperationCallbacks() = default;
    // Before a delete of the given items (not asked with NoConfirmation).
    virtual bool confirmDelete(const std::vector<std::string> &items, bool toTrash) = 0;
    // Before making a destination folder that does not exist (not asked with NoConfirmation).
    virtual bool confirmMakeFolder(const std::string &folder) = 0;
    // Before replacing an existing file: Yes, YesToAll, No (skip it) or Cancel.
    virtual Interaction::Answer askOverwrite(const std::string &target, const struct stat &existing,
                                             const struct stat &incoming) = 0;
    // After an item failed: true skips it and goes on, false cancels. moreToDo is false
    // for the last item, where only the reason needs showing.
    virtual bool skipAfterFailure(const Failure &failure, bool moreToDo) = 0;
    virtual void progress(const Progress &state) = 0;
    // Polled between items and between the chunks of a file.
    virtual bool cancelRequested() = 0;
};

} // namespace FileOps
