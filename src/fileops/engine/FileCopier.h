#pragma once
// Copies one file or symbolic link so that its final name only ever holds a complete
// copy. The data goes into a file without a name (O_TMPFILE) that is linked under the
// final name when whole, so a crash leaves nothing behind; where the file system has
// no unnamed files, into a temporary name beside the target that is renamed into
// place; the first such name in a folder clears the stale ones a crash left there.
// The copy gets the source's permissions, owner and times.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

class FileIo;

namespace FileOps {

class FileCopier
{
public:
    // Called after every chunk with the bytes it moved; false stops the copy.
    using ChunkHook = std::function<bool(uint64_t bytes)>;

    explicit FileCopier(FileIo &io);

    // Copies source (whose lstat is st) to target. With replace false an existing
    // target is never overwritten (EEXIST). Returns 0 or an errno value; ECANCELED
    // when the hook stopped the copy. On any failure nothing new is left behind and
    // the target is untouched. Nothing is flushed here: a move flushes its copies in
    // batches before it removes their sources.
    int copy(const std::string &source, const struct stat &st, const std::string &target,
             bool replace, const ChunkHook &onChunk);

    // The temporary names of the fallback: a crash may leave one behind.
    static bool isTemporaryName(const std::string &name);

private:
    int copyRegular(const std::string &source, const struct stat &st, const std::string &target,
                    bool replace, const ChunkHook &onChunk);
    int copyLink(const std::string &source, const struct stat &st, const std::string &target, bool replace);
    // The new file: unnamed (temp stays empty) or under a temporary name (in temp).
    int openOutput(const std::string &target, std::string &temp);
    // Data, owner, permissions and times.
    int fill(int in, int out, const struct stat &st, const ChunkHook &onChunk);
    // Names an unnamed file: the target itself, or a temporary name when it replaces one.
    int nameUnnamed(int out, const std::string &target, bool replace, std::string &temp);
    // Makes something under a free temporary name beside target (create returns an errno).
    int createUnderTemporaryName(const std::string &target, std::string &temp,
                                 const std::function<int(const std::string &)> &create);
    // Renames the finished temporary into place, or removes it.
    int publish(const std::string &temp, const std::string &target, bool replace);

    int transfer(int in, int out, const struct stat &st, const ChunkHook &onChunk);
    // Copies the data extents only, so holes stay holes (as cp does).
    int transferSparse(int in, int out, const ChunkHook &onChunk);
    // length bytes (or to the end) from the current positions, by the fastest path.
    int transferRange(int in, int out, uint64_t length, const ChunkHook &onChunk);
    // One kernel copy path over length bytes: 0, an errno value, or kNotApplicable
    // (nothing copied; the path is switched off).
    int kernelCopy(bool &enabled, const std::function<ssize_t(size_t)> &step, uint64_t length,
                   const ChunkHook &onChunk);
    int transferByReadWrite(int in, int out, uint64_t length, const ChunkHook &onChunk);
    static constexpr int kNotApplicable = -1;

    FileIo &m_io;
    const std::string m_tempStem; // ".nx7-<pid>-"
    // Folders already cleared of stale temporaries (StaleTemporaries.h) in this run.
    std::set<std::string> m_sweptFolders;
    // Fast paths are dropped for the rest of the run once the kernel refuses them.
    bool m_tryUnnamed = true;
    bool m_tryClone = true;
    bool m_tryCopyRange = true;
    bool m_trySendFile = true;
};

} // namespace FileOps
