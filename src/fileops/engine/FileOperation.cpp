/*
 * Runs one copy, move or delete request over a list of sources and returns a Result holding the
 * failures, the skipped count and the outcome. run resets the shared state, expands the sources,
 * confirms a delete or prepares the destination, and unless the request is silent starts a
 * TreeCounter for the progress totals. Each item then goes to deleteItem or transferItem. Copies
 * go through FileCopier entry by entry, and folders recurse through forEachEntry. Moves try rename
 * first; across file systems they copy, and removeMovedSources flushes the file system before it
 * unlinks a batch of sources. Every failure passes through fail, where the callbacks choose
 * between skipping and stopping.
 */
#include "FileOperation.h"

#include "FileIo.h"
#include "Path.h"
#include "SourceList.h"
#include "TreeRemover.h"
#include "helperlib/HelperLib.h"

#include <algorithm>
#include <cerrno>
#include <memory>

namespace FileOps {
namespace {

const std::string kIntoItself = "フォルダをそれ自身の中へコピーまたは移動することはできません。";
const std::string kSameFile = "コピー元とコピー先が同じファイルです。";
const std::string kSpecialFile = "デバイスやパイプなどの特殊ファイルはコピーできません。";
const std::string kFileInTheWay = "フォルダが必要な場所に同じ名前のファイルがあります。";
const std::string kFolderInTheWay = "ファイルの置き場所に同じ名前のフォルダがあります。";
// The copies a move flushes at once before it removes their sources.
constexpr size_t kMovedBatch = 256;

bool sameFile(const struct stat &a, const struct stat &b)
{
    // The same device and inode mean the same file, even when it is reached through another path
    // or hard link.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What finishing one entry accomplishes when nothing below it was counted.
Totals entryTotals(const struct stat &st)
{
    // One entry; bytes count only for regular files, so links and folders add 0.
    return {1, S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0};
}

} // namespace

FileOperation::FileOperation(FileIo &io, OperationCallbacks &callbacks)
    : m_io(io)
    , m_callbacks(callbacks)
    , m_copier(io)
{
}

Result FileOperation::run(const Request &request)
{
    // Every piece of per-run state is reset, so one FileOperation can serve several requests.
    m_flags = request.flags;
    m_overwriteAll = false;
    m_cancelled = false;
    m_progress = {};
    m_result = {};
    m_linkedCopies.clear();
    const bool confirm = !(m_flags & NoConfirmation);

    std::vector<std::string> items;
    for (const std::string &source : request.sources) {
        // When the callback skips, a source that fails to expand is passed over; when it stops,
        // the loop ends.
        if (ExpandSource(m_io, source, items) != 0 && fail(source, errno) == Step::Stop)
            break;
    }
    if (!m_cancelled && request.operation == Operation::Delete) {
        const bool toTrash = m_flags & AllowUndo;
        // Confirmation is asked only when there is something to delete.
        if (!items.empty() && confirm && !m_callbacks.confirmDelete(items, toTrash))
            m_cancelled = true;
    } else if (!m_cancelled && !prepareDestination(request.destination)) {
        // Without a usable destination nothing is transferred.
        items.clear();
    }

    // The window's totals are counted beside the work; a silent operation has no window.
    std::unique_ptr<TreeCounter> counter;
    if (!m_cancelled && !(m_flags & Silent))
        counter = std::make_unique<TreeCounter>(items);
    m_counter = counter.get();
    MovedFiles moved{m_destinationReal, {}};
    for (size_t i = 0; i < items.size() && !m_cancelled; ++i) {
        struct stat st;
        // Only a plain file as the last item leaves nothing to go on with after a failure.
        m_finalLeaf = i + 1 == items.size() && m_io.lstat(items[i], st) == 0 && !S_ISDIR(st.st_mode);
        m_itemIndex = i;
        switch (request.operation) {
        case Operation::Delete: deleteItem(items[i]); break;
        case Operation::Copy: transferItem(items[i], nullptr); break;
        case Operation::Move: transferItem(items[i], &moved); break;
        }
    }
    removeMovedSources(moved); // also after a cancel: what arrived whole is moved
    m_counter = nullptr;

    // A cancel outranks failures and skips.
    if (m_cancelled)
        m_result.outcome = Result::Outcome::Cancelled;
    else if (!m_result.failures.empty() || m_result.skipped > 0)
        m_result.outcome = Result::Outcome::Failed;
    if (!m_result.failures.empty())
        HelperLib::KelSetLastErr(m_result.failures.back().error);
    return m_result;
}

bool FileOperation::prepareDestination(const std::string &destination)
{
    const std::string folder = MainB::WithoutTrailingSlash(destination);
    // An empty folder name fails as ENOENT.
    if (folder.empty()) {
        fail(destination, ENOENT);
        return false;
    }
    struct stat st;
    // stat follows links, so a symbolic link to a folder is accepted as the destination.
    if (m_io.stat(folder, st) != 0) {
        if (errno != ENOENT) {
            fail(folder, errno);
            return false;
        }
        if (!(m_flags & NoConfirmation) && !m_callbacks.confirmMakeFolder(folder)) {
            m_cancelled = true;
            return false;
        }
        // Every missing folder on the way, like mkdir -p.
        for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
            const std::string part = folder.substr(0, slash);
            if (m_io.mkdir(part, 0777) != 0 && errno != EEXIST) {
                fail(part, errno);
                return false;
            }
            if (slash == std::string::npos)
                break;
        }
    } else if (!S_ISDIR(st.st_mode)) {
        fail(folder, ENOTDIR, kFileInTheWay);
        return false;
    }
    // The resolved path is the base of every target and of the into-itself check.
    if (m_io.realPath(folder, m_destinationReal) != 0) {
        fail(folder, errno);
        return false;
    }
    return true;
}

Totals FileOperation::itemTotals(const struct stat &st) const
{
    // m_itemIndex names the current top-level item, so the counted totals fit only the item
    // transferItem or deleteItem is handling.
    if (m_counter) {
        if (const std::optional<Totals> counted = m_counter->totalsOf(m_itemIndex))
            return *counted;
    }
    return entryTotals(st);
}

bool FileOperation::isInsideSource(const std::string &source)
{
    std::string real;
    // If the source cannot be resolved, it is treated as not containing the destination.
    if (m_io.realPath(source, real) != 0)
        return false;
    // The appended separator keeps a destination "/ab" from matching a source "/a"; "/a/b"
    // matches.
    return m_destinationReal == real || m_destinationReal.starts_with(MainB::AddPathSeparator(real));
}

FileOperation::Step FileOperation::transferItem(const std::string &source, MovedFiles *moved)
{
    struct stat st;
    if (m_io.lstat(source, st) != 0)
        return fail(source, errno);
    if (S_ISDIR(st.st_mode) && isInsideSource(source))
        return fail(source, EINVAL, kIntoItself);
    const std::string target = MainB::AddPathSeparator(m_destinationReal) + HelperLib::TavExtractFile(source);
    // A move gets the whole item's totals, so a single successful rename counts everything below
    // it at once.
    return moved ? moveEntry(source, st, target, itemTotals(st), *moved) : copyEntry(source, st, target, nullptr);
}

FileOperation::Step FileOperation::copyEntry(const std::string &source, const struct stat &st,
                                             const std::string &target, MovedFiles *moved, bool freshFolder)
{
    if (S_ISDIR(st.st_mode))
        return copyFolder(source, st, target, moved != nullptr);
    startItem(source);
    if (m_cancelled)
        return Step::Stop;
    // Devices, pipes and other special files are rejected before any target check.
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return fail(source, ENOTSUP, kSpecialFile);
    struct stat existing;
    bool replace = false;
    // Nothing can be in the way in a folder this run has just made.
    if (!freshFolder && m_io.lstat(target, existing) == 0) {
        if (sameFile(existing, st))
            return fail(source, EEXIST, kSameFile);
        if (S_ISDIR(existing.st_mode))
            return fail(target, EISDIR, kFolderInTheWay);
        const Step decision = decideOverwrite(target, existing, st);
        // decideOverwrite returns NotDone for a skip or Stop for a cancel.
        if (decision != Step::Done)
            return decision;
        replace = true;
    }
    // Hard links among the sources stay links among the copies, as with cp -a.
    const std::pair<dev_t, ino_t> identity{st.st_dev, st.st_ino};
    const bool linked = S_ISREG(st.st_mode) && st.st_nlink > 1;
    // Links are reused only for a regular file with more than one name and not when replacing. The
    // map holds the first copy made of each source identity.
    const auto earlier = linked && !replace ? m_linkedCopies.find(identity) : m_linkedCopies.end();
    // If the hard link fails, the file is copied in full instead.
    if (earlier == m_linkedCopies.end() || m_io.link(earlier->second, target) != 0) {
        const int err = m_copier.copy(source, st, target, replace, [this](uint64_t bytes) { return addBytes(bytes); });
        // Only an ECANCELED caused by the hook's cancel stops without a recorded failure; any
        // other ECANCELED is a failure.
        if (err == ECANCELED && m_cancelled)
            return Step::Stop;
        if (err != 0)
            return fail(source, err);
        if (linked)
            m_linkedCopies.emplace(identity, target);
    }
    // The bytes were already counted through addBytes, so only the item is added here.
    finishItems({1, 0});
    if (!moved)
        return Step::Done;
    moved->sources.push_back(source);
    // A full batch is flushed and its sources are removed right away.
    return moved->sources.size() < kMovedBatch ? Step::Done : removeMovedSources(*moved);
}

FileOperation::Step FileOperation::copyFolder(const std::string &source, const struct stat &st,
                                              const std::string &target, bool moving)
{
    startItem(source);
    if (m_cancelled)
        return Step::Stop;
    // Owner-writable while it fills; an existing folder is merged into.
    const bool created = m_io.mkdir(target, 0700) == 0;
    if (!created) {
        struct stat existing;
        if (errno != EEXIST)
            return fail(target, errno);
        if (m_io.lstat(target, existing) != 0)
            return fail(target, errno);
        if (!S_ISDIR(existing.st_mode))
            return fail(target, ENOTDIR, kFileInTheWay);
    }
    // A separate batch for this folder's children, so they are removed before the rmdir below.
    MovedFiles moved{target, {}};
    Step result = forEachEntry(source, target, [&](const std::string &child, const struct stat &childSt,
                                                   const std::string &childTarget) {
        return copyEntry(child, childSt, childTarget, moving ? &moved : nullptr, created);
    });
    result = removeMovedSources(moved, result);
    // A folder that existed before keeps its own mode and times. The times are set after filling,
    // because adding entries changes them.
    if (created) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if ((m_io.chmod(target, st.st_mode & 07777) != 0 || m_io.setTimes(target, times) != 0)
            && result == Step::Done)
            result = fail(target, errno);
    }
    // A moved folder goes only when everything in it arrived.
    if (moving && result == Step::Done && m_io.rmdir(source) != 0)
        result = fail(source, errno);
    return result;
}

FileOperation::Step FileOperation::moveEntry(const std::string &source, const struct stat &st,
                                             const std::string &target, const Totals &totals, MovedFiles &moved)
{
    startItem(source);
    if (m_cancelled)
        return Step::Stop;
    // Without replace, an existing target shows up as EEXIST, or as ENOTEMPTY for a folder, and is
    // handled below.
    if (m_io.rename(source, target, false) == 0) {
        finishItems(totals);
        return Step::Done;
    }
    if (errno == EXDEV)
        return copyEntry(source, st, target, &moved);
    if (errno != EEXIST && errno != ENOTEMPTY)
        return fail(source, errno);

    struct stat existing;
    if (m_io.lstat(target, existing) != 0)
        return fail(target, errno);
    if (sameFile(existing, st))
        return fail(source, EEXIST, kSameFile);
    const bool sourceIsFolder = S_ISDIR(st.st_mode);
    if (sourceIsFolder && S_ISDIR(existing.st_mode))
        return mergeFolders(source, target);
    if (sourceIsFolder != S_ISDIR(existing.st_mode))
        return fail(target, sourceIsFolder ? ENOTDIR : EISDIR, sourceIsFolder ? kFileInTheWay : kFolderInTheWay);
    const Step decision = decideOverwrite(target, existing, st);
    if (decision != Step::Done)
        return decision;
    if (m_io.rename(source, target, true) != 0)
        return fail(source, errno);
    finishItems(totals);
    return Step::Done;
}

FileOperation::Step FileOperation::mergeFolders(const std::string &source, const std::string &target)
{
    MovedFiles moved{target, {}};
    Step result = forEachEntry(source, target, [&](const std::string &child, const struct stat &childSt,
                                                   const std::string &childTarget) {
        // Each child carries only its own entry totals, because the counter's totals belong to the
        // top-level item.
        return moveEntry(child, childSt, childTarget, entryTotals(childSt), moved);
    });
    result = removeMovedSources(moved, result);
    // The source folder is removed only when every child moved.
    if (result == Step::Done && m_io.rmdir(source) != 0)
        result = fail(source, errno);
    return result;
}

FileOperation::Step FileOperation::removeMovedSources(MovedFiles &moved, Step walked)
{
    const Step removal = removeMovedSources(moved);
    // Example: a walk that skipped something (NotDone) with a removal that was Done gives NotDone,
    // so the parent folder is kept; a Stop from the removal always wins.
    return walked == Step::Done || removal == Step::Stop ? removal : walked;
}

FileOperation::Step FileOperation::removeMovedSources(MovedFiles &moved)
{
    std::vector<std::string> sources;
    // The swap empties the batch, so no source is unlinked twice.
    sources.swap(moved.sources);
    if (sources.empty())
        return Step::Done;
    // Until the copies are on the disk, the sources stay: a crash loses nothing.
    if (m_io.syncFileSystem(moved.folder) != 0)
        return fail(moved.folder, errno);
    Step result = Step::Done;
    for (const std::string &source : sources) {
        if (m_io.unlink(source) != 0 && (result = fail(source, errno)) == Step::Stop)
            break;
    }
    return result;
}

FileOperation::Step FileOperation::forEachEntry(const std::string &source, const std::string &target,
                                                const EntryStep &step)
{
    std::vector<std::string> names;
    if (m_io.listDirectory(source, names) != 0)
        return fail(source, errno);
    // The folder counts as one finished item once it is listed.
    finishItems({1, 0});
    Step result = Step::Done;
    for (const std::string &name : names) {
        const std::string child = MainB::AddPathSeparator(source) + name;
        struct stat childSt;
        const Step done = m_io.lstat(child, childSt) != 0
            ? fail(child, errno)
            : step(child, childSt, MainB::AddPathSeparator(target) + name);
        // A NotDone remains the result even when later children succeed; a Stop ends the walk.
        if (done != Step::Done)
            result = done;
        if (done == Step::Stop)
            break;
    }
    return result;
}

FileOperation::Step FileOperation::deleteItem(const std::string &path)
{
    if (m_flags & AllowUndo) {
        startItem(path);
        if (m_cancelled)
            return Step::Stop;
        // Zeroed, so a failed lstat counts as one item with 0 bytes.
        struct stat st {};
        m_io.lstat(path, st);
        std::string message;
        if (m_io.trash(path, message) != 0)
            return fail(path, errno, message);
        finishItems(itemTotals(st));
        return Step::Done;
    }
    Step result = Step::Done;
    const RemoveOutcome outcome = RemoveTree(
        m_io, path,
        [this, &result](const std::string &failed, int error) {
            // The callback returns whether RemoveTree should go on.
            result = fail(failed, error);
            return result != Step::Stop;
        },
        [this](const std::string &entry) {
            // Each removed entry counts as one item and gives a chance to cancel.
            startItem(entry);
            finishItems({1, 0});
            return !m_cancelled;
        });
    return outcome == RemoveOutcome::Stopped ? Step::Stop : result;
}

FileOperation::Step FileOperation::decideOverwrite(const std::string &target, const struct stat &existing,
                                                   const struct stat &incoming)
{
    // Once YesToAll is chosen, no further questions are asked in this run.
    if ((m_flags & NoConfirmation) || m_overwriteAll)
        return Step::Done;
    switch (m_callbacks.askOverwrite(target, existing, incoming)) {
    case Interaction::Answer::YesToAll:
        m_overwriteAll = true;
        [[fallthrough]];
    case Interaction::Answer::Yes:
        return Step::Done;
    case Interaction::Answer::No:
        ++m_result.skipped;
        return Step::NotDone;
    case Interaction::Answer::Cancel:
    // Ok and Cancel both end the run.
    case Interaction::Answer::Ok: // not offered by the overwrite question
        break;
    }
    m_cancelled = true;
    return Step::Stop;
}

FileOperation::Step FileOperation::fail(const std::string &path, int error, const std::string &detail)
{
    // Every failure is recorded, skipped ones included.
    m_result.failures.push_back({path, error, detail});
    if (m_callbacks.skipAfterFailure(m_result.failures.back(), !m_finalLeaf))
        return Step::NotDone;
    m_cancelled = true;
    return Step::Stop;
}

void FileOperation::startItem(const std::string &path)
{
    m_progress.currentItem = path;
    report();
    cancelPolled();
}

void FileOperation::finishItems(const Totals &done)
{
    // No report here; the next startItem or addBytes shows the change.
    m_progress.itemsDone += done.items;
    m_progress.bytesDone += done.bytes;
}

bool FileOperation::addBytes(uint64_t bytes)
{
    m_progress.bytesDone += bytes;
    report();
    // A false return makes the copier stop with ECANCELED.
    return !cancelPolled();
}

void FileOperation::report()
{
    if (m_counter) {
        // The count may still run behind the work.
        const Totals counted = m_counter->counted();
        // Example: with 10 items counted and 12 done, the total shows 12.
        m_progress.itemsTotal = std::max(counted.items, m_progress.itemsDone);
        m_progress.bytesTotal = std::max(counted.bytes, m_progress.bytesDone);
    }
    m_callbacks.progress(m_progress);
}

bool FileOperation::cancelPolled()
{
    // Once cancelled, the flag stays set and the callback is not asked again.
    if (!m_cancelled && m_callbacks.cancelRequested())
        m_cancelled = true;
    return m_cancelled;
}

} // namespace FileOps
