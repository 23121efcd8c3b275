// Start-up: from starting the program to the first folder on screen, for folders of
// 1,000 and 100,000 entries on the offscreen platform; median of several runs (caches
// warm), in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the program once; returns the milliseconds until it printed "shown", or -1.
double runOnce(const std::string &folder)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        execl(NX7_PROGRAM, "nx7", folder.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    char buf[64];
    std::string seen;
    ssize_t n;
    while (seen.find("shown") == std::string::npos && (n = read(out[0], buf, sizeof buf)) > 0)
        seen.append(buf, size_t(n));
    const auto t1 = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (seen.find("shown") == std::string::npos)
        return -1;
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// Makes a folder of n empty files.
std::string makeFolder(const std::string &base, const char *name, int n)
{
    const std::string folder = base + "/" + name;
    mkdir(folder.c_str(), 0755);
    for (int i = 0; i < n; ++i) {
        const int fd = open((folder + "/entry" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            close(fd);
    }
    return folder;
}

// The median of runs starts; -1 when the program once failed to show the folder.
double medianStart(const std::string &folder, int runs)
{
    runOnce(folder); // loads the libraries and the folder into the caches
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = runOnce(folder);
        if (ms < 0)
            return -1;
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    char root[] = "/tmp/nx7-startup-XXXXXX";
    if (!mkdtemp(root))
        return 1;
    const std::string base = root;
    const std::string small = makeFolder(base, "folder", 1000);
    const std::string large = makeFolder(base, "large", 100000);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    setenv("NX7_REPORT_SHOWN", "quit", 1);

    const double smallMs = medianStart(small, 9);
    const double largeMs = smallMs < 0 ? -1 : medianStart(large, 5);
    if (largeMs < 0) {
        std::fprintf(stderr, "the program did not show the folder\n");
        return 1;
    }
    std::printf("startup_ms: %.0f\n", smallMs);
    std::printf("startup_100k_ms: %.0f\n", largeMs);
    std::system(("rm -rf '" + base + "'").c_str());
    return 0;
}
