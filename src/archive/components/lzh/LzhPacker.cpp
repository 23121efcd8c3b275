/*
 * Carries out packing. packFiles checks the target archive, opens it when it already has bytes,
 * and lets a Collector turn each source into candidates keyed by stored path. The writer then
 * copies each existing member whose path no candidate takes, byte for byte. After them it writes
 * the candidates in the map's sorted order, so a folder's entry ("sub") comes before the entries
 * inside it ("sub/x"). Skipped sources and unreadable files are counted as failures but do not
 * stop packing; a write error ends it at once, before finish() is reached.
 */
#include "LzhPacker.h"

#include "CommandLine.h"
#include "FolderEntries.h"
#include "Path.h"

#include "LzhArchive.h"
#include "LzhWriter.h"
#include "MappedFile.h"
#include "Wildcard.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace Lzh {
namespace {

// One member to be packed: where it is read from, the path it is stored under, and the stat result
// taken when it was found; a non-empty linkTarget marks a symbolic link.
struct Candidate
{
    std::string diskPath;
    std::string storedPath;
    bool isDirectory = false;
    std::string linkTarget;
    struct stat info = {};
};

bool hasWildcard(const std::string &name)
{
    return name.find_first_of("*?") != std::string::npos;
}

std::string joinPath(const std::string &folder, const std::string &name)
{
    return MainB::AddPathSeparator(folder) + name;
}

class Collector
{
public:
    // Request and output are held by reference, so both must outlive the collector; archive is the
    // archive's stat result, compared only when archiveExists is true.
    Collector(const PackRequest &request, const struct stat &archive, bool archiveExists, ArchiverOutput &output)
        : m_request(request), m_archive(archive), m_archiveExists(archiveExists), m_output(output)
    {
    }

    // Adds what one source names; a source that names nothing is reported as skipped.
    void addSource(const std::string &written)
    {
        const std::string source = withSlashSeparators(written);
        // A source that is empty after conversion counts as absolute.
        const bool relative = !source.empty() && source[0] != '/';
        // With base folder /data and source docs/a.txt, the file is read from /data/docs/a.txt and
        // stored as docs/a.txt; with no base folder, or with an absolute source, only a.txt is
        // kept.
        const std::string diskPath = relative ? joinPath(m_request.baseFolder, source) : source;
        // The stored path of a source is its path below the base folder (or its name).
        const std::string storedPath = relative && !m_request.baseFolder.empty() ? source : lastComponent(source);
        // Comparing the map's size before and after is how a wildcard source is judged to have
        // matched something.
        const size_t before = m_found.size();
        const std::string name = lastComponent(diskPath);
        if (hasWildcard(name)) {
            const std::string folder = diskPath.substr(0, diskPath.size() - name.size());
            const std::string storedFolder = storedPath.substr(0, storedPath.size() - std::min(storedPath.size(), name.size()));
            struct stat info;
            // With -x -r the folder the wildcard looks into is a member too.
            if (m_request.keepPaths && m_request.recurse && !trimSlashes(storedFolder).empty()
                && stat(folder.c_str(), &info) == 0)
                add(folder, trimSlashes(storedFolder), info);
            // Matching is by entry name only; sub-folders are searched only with -r, and with -x
            // the matches keep their path below storedFolder.
            addMatches(folder, storedFolder, Wildcard(QString::fromUtf8(name.c_str())), m_request.keepPaths,
                       m_request.recurse);
            if (m_found.size() == before)
                skip(diskPath, "nothing matches");
        } else {
            struct stat info;
            // stat follows a symbolic link named directly, so its target is packed, unlike links
            // found inside a tree.
            if (stat(diskPath.c_str(), &info) != 0) {
                skip(diskPath, std::strerror(errno));
                return;
            }
            const std::string stored = trimSlashes(storedPath);
            if (S_ISDIR(info.st_mode)) {
                // A folder named by itself is packed with its whole tree.
                const std::string folderName = lastComponent(stored);
                // The folder is stored under its last name alone, whatever the base folder, and
                // its tree is walked with paths kept and recursion on regardless of -x and -r: for
                // docs/sub the members are sub, sub/a and so on.
                add(diskPath, folderName, info);
                addMatches(diskPath, folderName, Wildcard(QStringLiteral("*")), true, true);
            } else {
                add(diskPath, stored, info);
            }
        }
    }

    // Keyed by stored path: a later candidate with the same path replaces the earlier one, and
    // iteration runs in byte order of the paths.
    const std::map<std::string, Candidate> &found() const { return m_found; }
    // Named sources and files in named folders that could not be taken.
    int skipped() const { return m_skipped; }

private:
    static std::string trimSlashes(std::string path)
    {
        while (!path.empty() && path.back() == '/')
            path.pop_back();
        return path;
    }
    // For a/b/ this gives b, for a path without a slash the whole trimmed path, and for / an empty
    // string, which add() ignores.
    static std::string lastComponent(const std::string &path)
    {
        const std::string trimmed = trimSlashes(path);
        const size_t slash = trimmed.rfind('/');
        return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    }

    // Without keepPaths each match is stored by its bare name, so same-named files from different
    // sub-folders end up as one entry.
    static std::string storedFor(const std::string &storedFolder, const std::string &name, bool keepPaths)
    {
        if (!keepPaths)
            return name;
        return trimSlashes(storedFolder).empty() ? name : trimSlashes(storedFolder) + "/" + name;
    }

    void addMatches(const std::string &folder, const std::string &storedFolder, const Wildcard &pattern,
                    bool keepPaths, bool recurse)
    {
        for (const std::string &name : sortedFolderEntries(folder)) {
            const std::string path = joinPath(folder, name);
            struct stat info;
            // An entry whose lstat fails is passed over without being counted as skipped.
            if (lstat(path.c_str(), &info) != 0)
                continue;
            const std::string stored = storedFor(storedFolder, name, keepPaths);
            if (S_ISLNK(info.st_mode)) {
                // Links inside a tree stay links; they are never followed.
                if (pattern.matches(std::string_view(name)))
                    addLink(path, stored, info);
                continue;
            }
            if (S_ISDIR(info.st_mode)) {
                if (!recurse)
                    continue;
                // With -x a sub-folder is added whether or not its name matches the pattern, so
                // empty folders are kept.
                if (keepPaths)
                    add(path, stored, info);
                addMatches(path, stored, pattern, keepPaths, recurse);
            } else if (pattern.matches(std::string_view(name))) {
                add(path, stored, info);
            }
        }
    }

    void skip(const std::string &diskPath, const std::string &reason)
    {
        // Each skip counts toward the final failed total and prints its own line.
        ++m_skipped;
        m_output.line("  " + diskPath + "  skipped: " + reason);
    }

    void addLink(const std::string &diskPath, const std::string &stored, const struct stat &info)
    {
        char target[4096];
        const ssize_t length = readlink(diskPath.c_str(), target, sizeof target);
        // A failed readlink drops the link without a report; readlink writes no terminator, so
        // length bounds the target string.
        if (length <= 0)
            return;
        m_found[stored] = {diskPath, stored, false, std::string(target, size_t(length)), info};
    }

    void add(const std::string &diskPath, const std::string &stored, const struct stat &info)
    {
        if (stored.empty())
            return;
        // Comparing device and inode catches the archive under any path that leads to it.
        if (m_archiveExists && info.st_dev == m_archive.st_dev && info.st_ino == m_archive.st_ino)
            return; // never pack the archive into itself
        // FIFOs, devices and sockets are reported and counted; only folders and regular files
        // reach the map.
        if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) {
            skip(diskPath, "not a regular file (a FIFO, device or socket)");
            return;
        }
        m_found[stored] = {diskPath, stored, S_ISDIR(info.st_mode), {}, info};
    }

    const PackRequest &m_request;
    struct stat m_archive;
    bool m_archiveExists;
    ArchiverOutput &m_output;
    std::map<std::string, Candidate> m_found;
    int m_skipped = 0;
};

std::string ratioText(uint64_t packed, uint64_t original)
{
    // An empty file has no ratio; packed 250 of original 1000 gives " (25.0%)".
    if (original == 0)
        return "";
    char text[32];
    std::snprintf(text, sizeof text, " (%.1f%%)", 100.0 * double(packed) / double(original));
    return text;
}

} // namespace

ArchiverResult packFiles(const PackRequest &request, ArchiverOutput &output)
{
    struct stat archiveInfo = {};
    const bool archiveExists = stat(request.archivePath.c_str(), &archiveInfo) == 0;
    LzhArchive existing;
    std::string error;
    // A path that exists but is a folder or device is refused before anything is written.
    if (archiveExists && !S_ISREG(archiveInfo.st_mode)) {
        output.line("Cannot add to \"" + request.archivePath + "\": not a regular file");
        return ArchiverBadArchive;
    }
    // An existing empty file is not opened, so it is replaced by a fresh archive rather than
    // rejected.
    if (archiveExists && archiveInfo.st_size > 0 && !existing.open(request.archivePath, error)) {
        output.line("Cannot add to \"" + request.archivePath + "\": " + error);
        return ArchiverBadArchive;
    }

    Collector collector(request, archiveInfo, archiveExists, output);
    for (const std::string &source : request.sources)
        collector.addSource(source);
    // When no candidates remain nothing is created, so an existing archive is left as it was.
    if (collector.found().empty()) {
        output.line("Nothing to pack into \"" + request.archivePath + "\".");
        return ArchiverNothingToDo;
    }

    LzhWriter writer;
    if (!writer.create(request.archivePath, error)) {
        output.line("Cannot create \"" + request.archivePath + "\": " + error);
        return ArchiverCannotWrite;
    }
    output.line("Packing into \"" + request.archivePath + "\"");
    // Members of the existing archive stay, unless a new file takes their name.
    for (const MemberHeader &old : existing.members()) {
        // Replacement needs the old member's path to equal the new stored path exactly; any other
        // spelling keeps both.
        if (collector.found().count(old.path))
            continue;
        // A member spans from its header to the end of its packed data, copied unchanged, so its
        // method and CRC carry over.
        const size_t end = old.dataOffset + size_t(old.packedSize);
        if (!writer.copyRaw(existing.bytes() + old.headerOffset, end - old.headerOffset)) {
            output.line("Cannot write \"" + request.archivePath + "\": " + std::strerror(errno));
            return ArchiverCannotWrite;
        }
    }
    // failed starts with the skips reported while collecting.
    int packed = 0, failed = collector.skipped();
    for (const auto &[stored, candidate] : collector.found()) {
        NewMember member;
        member.path = stored;
        member.isDirectory = candidate.isDirectory;
        member.linkTarget = candidate.linkTarget;
        member.modified = int64_t(candidate.info.st_mtim.tv_sec);
        // Only permission, setuid, setgid and sticky bits are kept; the header writer adds the
        // file type.
        member.unixMode = uint16_t(candidate.info.st_mode & 07777);
        bool ok;
        std::string method = "-lhd-";
        uint64_t size = 0;
        uint64_t packedSize = 0;
        // Folders and links keep method "-lhd-" and sizes 0, printed as "-lhd-  0 -> 0" with no
        // ratio.
        if (candidate.isDirectory || !candidate.linkTarget.empty()) {
            ok = writer.addEntry(member);
        } else {
            MappedFile file;
            if (!file.open(candidate.diskPath)) {
                // An unreadable file is reported and counted but packing goes on; only a write
                // error aborts.
                ++failed;
                output.line("  " + stored + "  cannot read: " + file.error());
                continue;
            }
            ok = writer.addFile(member, file.data(), file.size(), method, packedSize);
            size = file.size();
        }
        if (!ok) {
            output.line("  " + stored + "  cannot write the archive: " + std::strerror(errno));
            // Returning here leaves finish() uncalled, so the writer's destructor discards the
            // unfinished file.
            return ArchiverCannotWrite;
        }
        ++packed;
        output.line("  " + stored + (candidate.isDirectory ? "/" : "") + "  " + method + "  " + std::to_string(size)
                    + " -> " + std::to_string(packedSize) + ratioText(packedSize, size));
    }
    if (!writer.finish(error)) {
        output.line("Cannot write \"" + request.archivePath + "\": " + error);
        return ArchiverCannotWrite;
    }
    output.line(std::to_string(packed) + " packed, " + std::to_string(failed) + " failed.");
    // Any skip or unreadable file makes the result ArchiverMemberFailed even though the archive
    // was written.
    return failed > 0 ? ArchiverMemberFailed : ArchiverSuccess;
}

} // namespace Lzh
