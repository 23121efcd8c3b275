#pragma once
// The copy, move and delete engine: the one place where the program changes files in
// bulk. It works on the calling thread and talks to the user only through its
// callbacks; OperationRunner runs it off the user-interface thread.
//
// What it guarantees: a file's final name only ever holds a complete copy; a move
// removes a source file only after its copy is complete (and flushed to the disk when
// it crossed file systems); skipping or cancelling never loses a byte; a folder tree
// is removed without following a symbolic link out of it.
#include "FileCopier.h"
#include "OperationTypes.h"
#include "TreeCounter.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class FileIo;

namespace FileOps {

class FileOperation
{
public:
    FileOperation(FileIo &io, OperationCallbacks &callbacks);

    Result run(const Request &request);

private:
    // How one entry went: done, not done (failed or skipped; the rest goes on), or stopped.
    enum class Step { Done, NotDone, Stop };
    // Files a move has copied into folder (on another file system): their sources go
    // after one flush of the batch, never before.
    struct MovedFiles
    {
        std::string folder;
        std::vector<std::string> sources;
    };
    bool prepareDestination(const std::string &destination);
    // What finishing the current listed item at once (a rename, a trash) accomplishes.
    Totals itemTotals(const struct stat &st) const;

    // One listed source into the destination folder.
    Step transferItem(const std::string &source, MovedFiles *moved);
    // moved is null for a copy; a move collects its copies there.
    Step copyEntry(const std::string &source, const struct stat &st, const std::string &target, MovedFiles *moved,
                   bool freshFolder = false);
    Step copyFolder(const std::string &source, const struct stat &st, const std::string &target, bool moving);
    Step moveEntry(const std::string &source, const struct stat &st, const std::string &target,
                   const Totals &totals, MovedFiles &moved);
    Step mergeFolders(const std::string &source, const std::string &target);
    // Flushes the batch's copies to the disk, then removes their sources.
    Step removeMovedSources(MovedFiles &moved);
    // The same after a walk over a folder: the walk's result, unless the removal
    // failed after a clean walk or stopped.
    Step removeMovedSources(MovedFiles &moved, Step walked);
    // Runs step on every entry of the folder source (with its lstat and its path below
    // target); the first Stop ends the walk.
    using EntryStep = std::function<Step(const std::string &, const struct stat &, const std::string &)>;
    Step forEachEntry(const std::string &source, const std::string &target, const EntryStep &step);
    Step deleteItem(const std::string &path);

    Step decideOverwrite(const std::string &target, const struct stat &existing, const struct stat &incoming);
    Step fail(const std::string &path, int error, const std::string &detail = {});
    void startItem(const std::string &path);
    void finishItems(const Totals &done);
    bool addBytes(uint64_t bytes);
    void report();
    bool cancelPolled();
    bool isInsideSource(const std::string &source);

    FileIo &m_io;
    OperationCallbacks &m_callbacks;
    FileCopier m_copier;
    unsigned m_flags = 0;
    bool m_overwriteAll = false;
    bool m_cancelled = false;
    std::string m_destinationReal;
    const TreeCounter *m_counter = nullptr;
    size_t m_itemIndex = 0;
    bool m_finalLeaf = false;
    // The first copy of each source file that has further hard links.
    std::map<std::pair<dev_t, ino_t>, std::string> m_linkedCopies;
    Progress m_progress;
    Result m_result;
};

} // namespace FileOps
