// Reading a 100,000-entry folder: ReadFolder against a bare one-thread readdir + statx
// loop in the same run, several rounds alternating; prints the median time ratio warm
// and, as root, with the caches dropped before each read; the time of the name sort
// within the read; and the memory the table holds per entry.
#include "FileList.h"
#include "NameOrder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kEntries = 100000;
constexpr int kRounds = 7;
constexpr int kColdRounds = 3;

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The reference: what any listing must do at the least.
size_t bareLoop(const std::string &folder)
{
    DIR *dir = opendir(folder.c_str());
    size_t n = 0;
    while (dirent *d = readdir(dir)) {
        struct statx st {};
        if (statx(dirfd(dir), d->d_name, AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &st) == 0)
            ++n;
    }
    closedir(dir);
    return n;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Empties the page, dentry and inode caches; false when not allowed (not root).
bool dropCaches()
{
    sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY);
    if (fd < 0)
        return false;
    const bool done = ::write(fd, "3", 1) == 1;
    ::close(fd);
    return done;
}

template <typename F>
double timed(F &&f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return seconds(std::chrono::steady_clock::now() - t0);
}

} // namespace

int main(int argc, char **argv)
{
    char pattern[] = "/tmp/nx7-bench-XXXXXX";
    const std::string folder = argc > 1 ? argv[1] : mkdtemp(pattern);
    for (int i = 0; i < kEntries; ++i) {
        const std::string path = folder + "/file" + std::to_string(i) + ".dat";
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            ::close(fd);
    }

    FileList &files = MainB::Files();
    bareLoop(folder); // warm the caches alike for both
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        size_t bare = 0;
        const double reference = timed([&] { bare = bareLoop(folder); });
        const double read = timed([&] { files.ReadFolder(folder, [] {}); });
        if (bare != size_t(files.count())) {
            std::fprintf(stderr, "counts differ: %zu vs %d\n", bare, files.count());
            return 1;
        }
        ratios.push_back(read / reference);
    }

    // The name sort alone, on the names just read.
    std::vector<const std::string *> names;
    for (const FileEntry &e : files.entries())
        names.push_back(&e.name);
    const double sortSeconds = timed([&] { NameOrder::sortedIndexes(names); });

    std::vector<double> coldRatios;
    for (int round = 0; round < kColdRounds && dropCaches(); ++round) {
        const double reference = timed([&] { bareLoop(folder); });
        dropCaches();
        const double read = timed([&] { files.ReadFolder(folder, [] {}); });
        coldRatios.push_back(read / reference);
    }

    // Memory held by a table that read the folder: heap in use after the read less
    // heap in use before it.
    FileList table;
    const size_t before = mallinfo2().uordblks;
    table.ReadFolder(folder);
    const size_t after = mallinfo2().uordblks;
    const int count = table.count();

    std::printf("entries: %d\n", count);
    std::printf("ratio: %.3f\n", median(ratios));
    std::printf("warm_ratio: %.3f\n", median(ratios));
    if (coldRatios.empty())
        std::printf("cold_ratio: skipped (dropping the caches needs root)\n");
    else
        std::printf("cold_ratio: %.3f\n", median(coldRatios));
    std::printf("sort_ms: %.1f\n", sortSeconds * 1000);
    std::printf("bytes_per_entry: %zu\n", (after - before) / size_t(count));
    if (argc <= 1)
        std::system(("rm -rf '" + folder + "'").c_str());
    return 0;
}
