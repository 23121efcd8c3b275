/*
 * Real-folder fixtures built on POSIX calls so names stay raw bytes: ScratchFolder makes a unique
 * folder and removes it on destruction, WriteFile and MakeRandomTree fill a tree, and SnapshotTree
 * walks a tree recursively into sorted maps and sets that two trees can be compared by with ==.
 */
#include "TreeSnapshot.h"

#include "FileCopier.h"
#include "TestEnvironment.h"
#include "TreeRemover.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

namespace {

// Recurses with paths relative to root; a folder that cannot be opened adds nothing and is not
// reported.
void walk(const std::string &root, const std::string &relative, TreeSnapshot &snapshot)
{
    const std::string folder = relative.empty() ? root : root + "/" + relative;
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string rel = relative.empty() ? name : relative + "/" + name;
        const std::string full = root + "/" + rel;
        struct stat st;
        // lstat so links are recorded as links rather than followed; an entry that vanishes
        // between readdir and lstat is skipped.
        if (lstat(full.c_str(), &st) != 0)
            continue;
        // Tested before the type, so a temporary folder is listed but never descended into.
        if (FileOps::FileCopier::isTemporaryName(name)) {
            snapshot.temporaries.push_back(rel);
        } else if (S_ISDIR(st.st_mode)) {
            snapshot.folders.insert(rel);
            walk(root, rel, snapshot);
        } else if (S_ISLNK(st.st_mode)) {
            char target[PATH_MAX];
            const ssize_t n = readlink(full.c_str(), target, sizeof target);
            // A failed readlink returns -1, which is turned into an empty target rather than a
            // negative length.
            snapshot.links[rel] = std::string(target, size_t(n > 0 ? n : 0));
        } else {
            snapshot.files[rel] = readFile(full);
        }
    }
    closedir(dir);
}

} // namespace

ScratchFolder::ScratchFolder(const std::string &base)
{
    const char *tmp = getenv("TMPDIR");
    // mkdtemp replaces the six X's in place; when it fails m_path stays empty and isValid() is
    // false.
    std::string pattern = (base.empty() ? std::string(tmp && *tmp ? tmp : "/tmp") : base) + "/nx7-test-XXXXXX";
    if (mkdtemp(pattern.data()))
        m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    if (!m_path.empty()) {
        // Gives the owner full rights on the top folder again before removal, in case a test left
        // it unreadable or unwritable.
        chmod(m_path.c_str(), 0700);
        HelperLib::TavKillDir(m_path, -1);
    }
}

std::string FastScratchBase()
{
    return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::string();
}

TreeSnapshot SnapshotTree(const std::string &root)
{
    TreeSnapshot snapshot;
    walk(root, {}, snapshot);
    return snapshot;
}

void WriteFile(const std::string &path, const std::string &content, unsigned mode)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        throw std::runtime_error("cannot create " + path);
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    close(fd);
    // open's mode is reduced by the umask and ignored for a file that already existed, so the mode
    // is set again after writing.
    fchmodat(AT_FDCWD, path.c_str(), mode, 0);
}

bool Exists(const std::string &path)
{
    struct stat st;
    // lstat, so a dangling symbolic link still counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

std::string RandomBytes(std::mt19937 &rng, size_t size)
{
    std::string bytes(size, '\0');
    // Each rng call supplies four bytes, lowest byte first; for size 6 two words are drawn and the
    // top two bytes of the second are dropped.
    for (size_t i = 0; i < size; i += 4) {
        const uint32_t word = uint32_t(rng());
        for (size_t k = 0; k < 4 && i + k < size; ++k)
            bytes[i + k] = char(word >> (8 * k));
    }
    return bytes;
}

void MakeRandomTree(const std::string &root, std::mt19937 &rng, size_t maxSize)
{
    mkdir(root.c_str(), 0755);
    // Each call draws a size from 0 to maxSize inclusive, e.g. rng() % 101 for maxSize 100.
    const auto size = [&] { return size_t(rng() % (maxSize + 1)); };
    WriteFile(root + "/a.txt", RandomBytes(rng, size()));
    WriteFile(root + "/b.bin", RandomBytes(rng, size()), 0600);
    WriteFile(root + "/\x82\xa0\x82\xa2.dat", RandomBytes(rng, size()));  // Shift-JIS bytes
    WriteFile(root + "/empty", {});
    mkdir((root + "/sub").c_str(), 0750);
    WriteFile(root + "/sub/c.txt", RandomBytes(rng, size()));
    WriteFile(root + "/sub/d\xff.txt", RandomBytes(rng, size()));
    mkdir((root + "/sub/deeper").c_str(), 0755);
    WriteFile(root + "/sub/deeper/e", RandomBytes(rng, size()));
    mkdir((root + "/hollow").c_str(), 0700);
    symlink("a.txt", (root + "/link").c_str());
}
