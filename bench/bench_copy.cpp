// Copy speed of the file-operation engine against `cp -a`, measured in the same run:
// (a) one 1 GiB file, (b) a tree of 20,000 small files. The two take turns, several
// rounds; the medians of the per-round ratios engine/cp are printed as
//   ratio_big: X
//   ratio_small: Y
// Usage: bench_copy [--dir FOLDER] [--rounds N] [--flags F]
//   (default: $TMPDIR or /tmp, 3 rounds, flags 0x14 as a drop copies; 0x10 counts the
//   totals for a progress window beside the copy, as the copy command does)
#include "OperationRunner.h"
#include "TreeRemover.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr uint64_t kBigSize = 1ull << 30;
constexpr int kSmallFiles = 20000;
constexpr int kFilesPerFolder = 100;

void writeFile(const std::string &path, const std::string &block, uint64_t size)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    for (uint64_t done = 0; done < size;) {
        const size_t n = size_t(std::min<uint64_t>(block.size(), size - done));
        if (write(fd, block.data(), n) != ssize_t(n)) {
            std::perror("write");
            std::exit(1);
        }
        done += n;
    }
    close(fd);
}

void makeFixtures(const std::string &root)
{
    std::mt19937_64 rng(1);
    std::string block(1u << 20, '\0');
    for (char &c : block)
        c = char(rng());
    mkdir((root + "/big").c_str(), 0755);
    writeFile(root + "/big/file.bin", block, kBigSize);
    const std::string tree = root + "/small";
    mkdir(tree.c_str(), 0755);
    for (int i = 0; i < kSmallFiles; ++i) {
        const std::string folder = tree + "/d" + std::to_string(i / kFilesPerFolder);
        if (i % kFilesPerFolder == 0)
            mkdir(folder.c_str(), 0755);
        writeFile(folder + "/f" + std::to_string(i) + ".txt", block.substr(size_t(rng() % 4096)), rng() % 8192);
    }
    sync();
}

double seconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

unsigned g_flags = 0x14;

void engineCopy(const std::string &source, const std::string &dest)
{
    if (FileOps::RunFileOperation({FileOps::Operation::Copy, {source}, dest, g_flags}) != 0) {
        std::fprintf(stderr, "engine copy failed\n");
        std::exit(1);
    }
}

void cpCopy(const std::string &source, const std::string &dest)
{
    std::vector<char *> argv{const_cast<char *>("cp"), const_cast<char *>("-a"),
                             const_cast<char *>(source.c_str()), const_cast<char *>(dest.c_str()), nullptr};
    pid_t pid;
    int status = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) < 0
        || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cp -a failed\n");
        std::exit(1);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One case: rounds of engine and cp in turn (the first alternating), each into an
// empty folder that is removed and flushed outside the timing.
double ratioOf(const char *name, const std::string &source, const std::string &root, int rounds)
{
    const std::string dest = root + "/out";
    const auto timed = [&](const std::function<void(const std::string &, const std::string &)> &copy) {
        mkdir(dest.c_str(), 0755);
        const double t = seconds([&] { copy(source, dest); });
        HelperLib::TavKillDir(dest, -1);
        sync();
        return t;
    };
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double engine, cp;
        if (round % 2 == 0) {
            engine = timed(engineCopy);
            cp = timed(cpCopy);
        } else {
            cp = timed(cpCopy);
            engine = timed(engineCopy);
        }
        ratios.push_back(engine / cp);
        std::printf("%s round %d: engine %.3f s, cp -a %.3f s, ratio %.3f\n", name, round + 1, engine, cp, engine / cp);
        std::fflush(stdout);
    }
    return median(ratios);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the engine runs on its worker thread, as in the program
    const char *tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    int rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--dir")
            base = argv[i + 1];
        else if (std::string(argv[i]) == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::string(argv[i]) == "--flags")
            g_flags = unsigned(std::strtoul(argv[i + 1], nullptr, 0));
    }
    std::string root = base + "/nx7-bench-XXXXXX";
    if (!mkdtemp(root.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    makeFixtures(root);
    // One untimed copy of each case first, so that the first timed run is not special.
    for (const char *name : {"/small", "/big"}) {
        cpCopy(root + name, root + "/warm");
        HelperLib::TavKillDir(root + "/warm", -1);
    }
    sync();

    const double big = ratioOf("big", root + "/big/file.bin", root, rounds);
    const double small = ratioOf("small", root + "/small", root, rounds);
    HelperLib::TavKillDir(root, -1);
    std::printf("ratio_big: %.3f\nratio_small: %.3f\n", big, small);
    return 0;
}
