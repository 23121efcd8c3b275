// The file search and the folder size on a generated tree of 200,000 files in 20,000
// folders, each against its command-line counterpart on the same tree in the same run,
// warm, several rounds alternating: find_ratio (KelFindFile against find -iname) and
// du_ratio (KelGetDirSize against du -s). The tree is made in a temporary folder and
// removed at the end.
#include "DirSize.h"
#include "FindFile.h"
#include "Wildcard.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int kTopFolders = 200;
constexpr int kSubfoldersEach = 99; // 200 + 200 * 99 = 20,000 folders
constexpr int kFilesPerFolder = 10; // 200,000 files, one in ten a ".txt"
constexpr int kRounds = 9;

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void fillFolder(const std::string &folder)
{
    static const char *const extensions[kFilesPerFolder] = {".txt", ".dat", ".c", ".h", ".png",
                                                            ".jpg", ".log", ".md", ".o", ".json"};
    for (int i = 0; i < kFilesPerFolder; ++i) {
        const std::string path = folder + "/File" + std::to_string(i) + extensions[i];
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (::write(fd, "x", 1) != 1)
                std::perror(path.c_str());
            ::close(fd);
        }
    }
}

void makeTree(const std::string &root)
{
    for (int t = 0; t < kTopFolders; ++t) {
        const std::string top = root + "/top" + std::to_string(t);
        ::mkdir(top.c_str(), 0755);
        fillFolder(top);
        for (int s = 0; s < kSubfoldersEach; ++s) {
            const std::string sub = top + "/sub" + std::to_string(s);
            ::mkdir(sub.c_str(), 0755);
            fillFolder(sub);
        }
    }
}

// Runs a command with its output thrown away; the time it took.
double timeCommand(std::vector<std::string> words)
{
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return seconds(std::chrono::steady_clock::now() - start);
}

template <typename Work>
double timeWork(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return seconds(std::chrono::steady_clock::now() - start);
}

} // namespace

int main()
{
    char pattern[] = "/tmp/nx7-bench-find-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string root = pattern;
    makeTree(root);

    const Wildcard txt(QStringLiteral("*.txt"));
    size_t hits = 0;
    InfoSystem::DirSize size;
    const auto search = [&] { hits = InfoSystem::KelFindFile(root, txt, 0).hits.size(); };
    const auto dirSize = [&] { size = InfoSystem::KelGetDirSize(root); };
    const std::vector<std::string> find{"find", root, "-iname", "*.txt"};
    const std::vector<std::string> du{"du", "-s", root};

    // Warm the caches once, then alternate.
    search();
    dirSize();
    timeCommand(find);
    timeCommand(du);
    std::vector<double> ours, theirs, oursDu, theirsDu;
    // Which one goes first changes every round, so a burst of other load on the
    // machine does not always fall on the same side.
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) {
            ours.push_back(timeWork(search));
            theirs.push_back(timeCommand(find));
            oursDu.push_back(timeWork(dirSize));
            theirsDu.push_back(timeCommand(du));
        } else {
            theirs.push_back(timeCommand(find));
            ours.push_back(timeWork(search));
            theirsDu.push_back(timeCommand(du));
            oursDu.push_back(timeWork(dirSize));
        }
    }

    std::printf("tree: %d folders, %d files; hits: %zu; folder size: %llu files, %llu folders\n",
                kTopFolders * (kSubfoldersEach + 1), kTopFolders * (kSubfoldersEach + 1) * kFilesPerFolder, hits,
                static_cast<unsigned long long>(size.files), static_cast<unsigned long long>(size.folders));
    std::printf("search %.1f ms, find -iname %.1f ms\n", median(ours) * 1000, median(theirs) * 1000);
    std::printf("find_ratio: %.2f (goal <= 0.7)\n", median(ours) / median(theirs));
    std::printf("size %.1f ms, du -s %.1f ms\n", median(oursDu) * 1000, median(theirsDu) * 1000);
    std::printf("du_ratio: %.2f (goal <= 0.8)\n", median(oursDu) / median(theirsDu));

    nftw(root.c_str(), [](const char *path, const struct stat *, int, FTW *) { return ::remove(path); }, 64,
         FTW_DEPTH | FTW_PHYS);
    return 0;
}
