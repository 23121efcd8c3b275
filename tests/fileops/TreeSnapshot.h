#pragma once
// Test fixtures on real folders, with POSIX calls so that names stay bytes: random
// trees to copy, and a snapshot of a tree (file contents, link targets, folders).
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

struct TreeSnapshot
{
    std::map<std::string, std::string> files;  // relative path -> content
    std::map<std::string, std::string> links;  // relative path -> link target
    std::set<std::string> folders;
    std::vector<std::string> temporaries;      // the engine's temporary names found
};

// A fresh folder under the temporary folder (or under base), removed with everything
// in it at the end; unlike QTemporaryDir it removes names that are not valid UTF-8.
class ScratchFolder
{
public:
    explicit ScratchFolder(const std::string &base = {});
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    bool isValid() const { return !m_path.empty(); }
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};

// /dev/shm where it can be written (tmpfs: fast for tests that write hundreds of
// trees), else empty: ScratchFolder's default base.
std::string FastScratchBase();

TreeSnapshot SnapshotTree(const std::string &root);

void WriteFile(const std::string &path, const std::string &content, unsigned mode = 0644);
bool Exists(const std::string &path);
std::string RandomBytes(std::mt19937 &rng, size_t size);

// A tree of a few files of random sizes up to maxSize (one with a name that is not
// valid UTF-8), a sub-folder with files, a symbolic link and an empty folder.
void MakeRandomTree(const std::string &root, std::mt19937 &rng, size_t maxSize);
