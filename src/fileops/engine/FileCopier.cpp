/*
 * Copies one regular file or symbolic link into a new file that takes the target's name only after
 * its data, owner, permissions and times are in place. copy dispatches on the lstat mode.
 * copyRegular gets its output from openOutput, which makes an unnamed file where the file system
 * allows it and otherwise a temporary name from createUnderTemporaryName. It fills that output
 * through fill and transfer, then names it with nameUnnamed or publish. transfer tries a reflink
 * clone, then an extent walk for sparse files, then copy_file_range, sendfile and read/write. The
 * m_try flags persist across calls, so a path the kernel refused stays off for this object's later
 * copies.
 */
#include "FileCopier.h"

#include "FileIo.h"
#include "Path.h"
#include "StaleTemporaries.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <unistd.h>

namespace FileOps {
namespace {

// A 20 GiB file thus gives the hook about 2560 calls (20 GiB / 8 MiB).
constexpr size_t kChunk = 8u << 20;        // kernel copies: progress and cancel every 8 MiB
constexpr size_t kBufferSize = 256u << 10; // read/write fallback
// As a length this never counts down to zero in practice, so the copy loops end only when a step
// returns 0 at end of input.
constexpr uint64_t kToEnd = UINT64_MAX;
constexpr size_t kSparseMinimum = 64u << 10; // smaller files are copied whole

const std::string kTempPrefix = ".nx7-";
const std::string kTempSuffix = ".part";

// Shared by every FileCopier in the process; the atomic fetch_add keeps two threads from drawing
// the same number.
std::atomic<unsigned> g_tempCounter{0};

// errno values that mean "this fast path does not apply here", not a failure.
bool fastPathUnsupported(int err)
{
    // Callers fall back to a slower path on these; any other errno ends the copy as a failure.
    return err == EXDEV || err == ENOSYS || err == EOPNOTSUPP || err == ENOTTY || err == EINVAL
        || err == EBADF || err == ETXTBSY;
}

std::string folderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    // Examples: "a/b/c" gives "a/b", "/c" gives "/", and "c" gives ".".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

FileCopier::FileCopier(FileIo &io)
    : m_io(io)
    , m_tempStem(kTempPrefix + std::to_string(getpid()) + "-")
{
}

bool FileCopier::isTemporaryName(const std::string &name)
{
    return name.starts_with(kTempPrefix) && name.ends_with(kTempSuffix);
}

int FileCopier::copy(const std::string &source, const struct stat &st, const std::string &target,
                     bool replace, const ChunkHook &onChunk)
{
    // Only symbolic links take copyLink; every other mode goes to copyRegular, and FileOperation
    // rejects special files before calling this.
    return S_ISLNK(st.st_mode) ? copyLink(source, st, target, replace)
                               : copyRegular(source, st, target, replace, onChunk);
}

int FileCopier::copyLink(const std::string &source, const struct stat &st, const std::string &target, bool replace)
{
    std::string linkTarget, temp;
    if (m_io.readlink(source, linkTarget) != 0)
        return errno;
    // The link is made under a temporary name and renamed, so the target never holds a half-made
    // link.
    const int err = createUnderTemporaryName(target, temp, [&](const std::string &name) {
        return m_io.symlink(linkTarget, name) == 0 ? 0 : errno;
    });
    if (err != 0)
        return err;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    m_io.setTimes(temp, times); // a link's own times, where the file system keeps them
    return publish(temp, target, replace);
}

int FileCopier::copyRegular(const std::string &source, const struct stat &st, const std::string &target,
                            bool replace, const ChunkHook &onChunk)
{
    const int in = m_io.openRead(source);
    if (in < 0)
        return errno;
    std::string temp;
    const int out = openOutput(target, temp);
    if (out < 0) {
        // Saved first because close may overwrite errno.
        const int err = errno;
        m_io.close(in);
        return err;
    }
    // An empty temp right after openOutput means the unnamed-file path was taken.
    const bool unnamed = temp.empty();
    int err = fill(in, out, st, onChunk);
    // Naming comes before close, because an unnamed file vanishes when its descriptor closes.
    if (err == 0 && unnamed)
        err = nameUnnamed(out, target, replace, temp);
    // A network file system may report a failed write only here.
    if (m_io.close(out) != 0 && err == 0)
        err = errno;
    m_io.close(in);
    if (err != 0) {
        if (!temp.empty())
            m_io.unlink(temp);
        return err;
    }
    // An empty temp here means the unnamed file was linked straight to target. Otherwise the named
    // file, or the unnamed one linked beside the target, is renamed into place.
    return temp.empty() ? 0 : publish(temp, target, replace);
}

int FileCopier::openOutput(const std::string &target, std::string &temp)
{
    if (m_tryUnnamed) {
        // Mode 0600 keeps other users out until fill applies the source's permissions.
        const int fd = m_io.createUnnamed(folderOf(target), 0600);
        // Errors other than these three, such as EACCES, are returned as they are, without trying
        // a named file.
        if (fd >= 0 || !(errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
            return fd;
        m_tryUnnamed = false;
    }
    int fd = -1;
    const int err = createUnderTemporaryName(target, temp, [&](const std::string &name) {
        fd = m_io.createExclusive(name, 0600);
        return fd < 0 ? errno : 0;
    });
    if (err != 0) {
        temp.clear();
        // errno is restored so the caller can read the failure as it would after a system call.
        errno = err;
        return -1;
    }
    return fd;
}

int FileCopier::fill(int in, int out, const struct stat &st, const ChunkHook &onChunk)
{
    if (const int err = transfer(in, out, st, onChunk))
        return err;
    // Keeping the owner works for root only; others keep their own, as cp -p does.
    // It comes before the permissions, which a change of owner may clear.
    if (st.st_uid != geteuid() || st.st_gid != getegid())
        m_io.fchown(out, st.st_uid, st.st_gid);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits. The times are set last, so nothing later changes them.
    if (m_io.fchmod(out, st.st_mode & 07777) != 0 || m_io.futimens(out, times) != 0)
        return errno;
    return 0;
}

int FileCopier::nameUnnamed(int out, const std::string &target, bool replace, std::string &temp)
{
    if (!replace)
        return m_io.linkUnnamed(out, target) == 0 ? 0 : errno;
    // A link cannot replace: name it beside the target, then rename over it.
    return createUnderTemporaryName(target, temp, [&](const std::string &name) {
        return m_io.linkUnnamed(out, name) == 0 ? 0 : errno;
    });
}

int FileCopier::createUnderTemporaryName(const std::string &target, std::string &temp,
                                         const std::function<int(const std::string &)> &create)
{
    const std::string folder = folderOf(target);
    // The first temporary name of this operation in a folder: what crashed copies left there goes.
    if (m_sweptFolders.insert(folder).second)
        RemoveStaleTemporaries(m_io, folder);
    const std::string stem = MainB::AddPathSeparator(folder) + m_tempStem;
    // Only EEXIST leads to a retry with a fresh counter value; after 100 collisions the copy gives
    // up with EEXIST and an empty temp.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = stem + std::to_string(g_tempCounter.fetch_add(1)) + kTempSuffix;
        const int err = create(temp);
        if (err != EEXIST) {
            if (err != 0)
                temp.clear(); // the name is not ours
            return err;
        }
    }
    temp.clear();
    return EEXIST;
}

int FileCopier::publish(const std::string &temp, const std::string &target, bool replace)
{
    // With replace false this fails with EEXIST if the target appeared meanwhile; the temporary is
    // then removed.
    if (m_io.rename(temp, target, replace) == 0)
        return 0;
    const int err = errno;
    m_io.unlink(temp);
    return err;
}

int FileCopier::transfer(int in, int out, const struct stat &st, const ChunkHook &onChunk)
{
    if (m_tryClone) {
        if (m_io.cloneFile(out, in) == 0)
            return onChunk(0) ? 0 : ECANCELED; // shared extents: no bytes moved
        if (!fastPathUnsupported(errno))
            return errno;
        m_tryClone = false;
    }
    // Fewer blocks than bytes: the file has holes, which a plain copy would fill.
    if (st.st_size >= off_t(kSparseMinimum) && uint64_t(st.st_blocks) * 512 < uint64_t(st.st_size))
        return transferSparse(in, out, onChunk);
    return transferRange(in, out, kToEnd, onChunk);
}

int FileCopier::transferSparse(int in, int out, const ChunkHook &onChunk)
{
    for (off_t position = 0;;) {
        // Each pass copies one data extent, from its start to the next hole, at the same offset in
        // the output. The skipped ranges stay unwritten and therefore become holes.
        const off_t data = m_io.seek(in, position, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break; // no data after position: the rest is a hole
        if (data < 0)
            return position == 0 && fastPathUnsupported(errno) ? transferRange(in, out, kToEnd, onChunk) : errno;
        const off_t hole = m_io.seek(in, data, SEEK_HOLE);
        if (hole < 0 || m_io.seek(in, data, SEEK_SET) < 0 || m_io.seek(out, data, SEEK_SET) < 0)
            return errno;
        if (const int err = transferRange(in, out, uint64_t(hole - data), onChunk))
            return err;
        position = hole;
    }
    // A trailing hole has no data to write: the size says it.
    struct stat now;
    // The output is set to the input's current size, so a trailing hole still counts toward the
    // size.
    if (m_io.fstat(in, now) != 0 || m_io.truncate(out, now.st_size) != 0)
        return errno;
    return 0;
}

int FileCopier::transferRange(int in, int out, uint64_t length, const ChunkHook &onChunk)
{
    // The paths are tried in order: copy_file_range, then sendfile, then read/write.
    // kNotApplicable guarantees nothing moved, so the next path starts at the same positions.
    if (m_tryCopyRange) {
        const int rc = kernelCopy(m_tryCopyRange, [&](size_t size) { return m_io.copyFileRange(in, out, size); },
                                  length, onChunk);
        if (rc != kNotApplicable)
            return rc;
    }
    if (m_trySendFile) {
        const int rc = kernelCopy(m_trySendFile, [&](size_t size) { return m_io.sendFile(out, in, size); },
                                  length, onChunk);
        if (rc != kNotApplicable)
            return rc;
    }
    return transferByReadWrite(in, out, length, onChunk);
}

int FileCopier::kernelCopy(bool &enabled, const std::function<ssize_t(size_t)> &step, uint64_t length,
                           const ChunkHook &onChunk)
{
    bool started = false;
    while (length > 0) {
        const ssize_t n = step(size_t(std::min<uint64_t>(kChunk, length)));
        // A zero return means end of input and is success, even if length is not used up.
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // A fallback is allowed only before any byte has moved; after that, switching paths
            // would resend data.
            if (!started && fastPathUnsupported(errno)) {
                // enabled refers to the caller's m_try flag, so the path stays off for later files
                // too.
                enabled = false;
                return kNotApplicable;
            }
            return errno;
        }
        started = true;
        length -= uint64_t(n);
        if (!onChunk(uint64_t(n)))
            return ECANCELED;
    }
    return 0;
}

int FileCopier::transferByReadWrite(int in, int out, uint64_t length, const ChunkHook &onChunk)
{
    const std::unique_ptr<char[]> buffer(new char[kBufferSize]);
    while (length > 0) {
        const ssize_t n = m_io.read(in, buffer.get(), size_t(std::min<uint64_t>(kBufferSize, length)));
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Short writes are repeated until all n bytes read are written.
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = m_io.write(out, buffer.get() + written, size_t(n - written));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            written += w;
        }
        length -= uint64_t(n);
        if (!onChunk(uint64_t(n)))
            return ECANCELED;
    }
    return 0;
}

} // namespace FileOps
