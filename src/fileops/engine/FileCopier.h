#pragma once
// Copies one file or symbolic link so that its final name only ever holds a complete
// copy: the data goes to a temporary name in the destination folder, gets the
// source's permissions, owner and times, and is renamed into place when whole.
#include <cstdint>
#include <functional>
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
    // target is never overwritten (EEXIST). With durable true the data and the new
    // name are flushed to the disk before returning (a move removes the source next).
    // Returns 0 or an errno value; ECANCELED when the hook stopped the copy. On any
    // failure nothing is left under the temporary name and the target is untouched.
    int copy(const std::string &source, const struct stat &st, const std::string &target,
             bool replace, bool durable, const ChunkHook &onChunk);

    // The temporary names this engine writes: a crash may leave one behind.
    static bool isTemporaryName(const std::string &name);

private:
    int copyRegular(const std::string &source, const struct stat &st, const std::string &temp,
                    bool durable, const ChunkHook &onChunk);
    int transfer(int in, int out, const ChunkHook &onChunk);
    // One kernel copy path to the end of the file: 0, an errno value, or kNotApplicable
    // (nothing copied; the path is switched off).
    int kernelCopy(bool &enabled, const std::function<ssize_t()> &step, const ChunkHook &onChunk);
    int transferByReadWrite(int in, int out, const ChunkHook &onChunk);
    static constexpr int kNotApplicable = -1;
    void applyOwnerAndMode(int out, const struct stat &st);
    std::string temporaryName(const std::string &target) const;

    FileIo &m_io;
    // Fast paths are dropped for the rest of the run once the kernel refuses them.
    bool m_tryClone = true;
    bool m_tryCopyRange = true;
    bool m_trySendFile = true;
};

} // namespace FileOps
