// Start-up: from starting the program to the first folder on screen, for a folder of
// 1,000 entries on the offscreen platform; median of several runs, in milliseconds.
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

} // namespace

int main()
{
    char root[] = "/tmp/nx7-startup-XXXXXX";
    if (!mkdtemp(root))
        return 1;
    const std::string base = root;
    const std::string folder = base + "/folder";
    mkdir(folder.c_str(), 0755);
    for (int i = 0; i < 1000; ++i) {
        const int fd = open((folder + "/entry" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            close(fd);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    setenv("NX7_REPORT_SHOWN", "quit", 1);

    runOnce(folder); // loads the libraries into the page cache
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        const double ms = runOnce(folder);
        if (ms < 0) {
            std::fprintf(stderr, "the program did not show the folder\n");
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("startup_ms: %.0f\n", times[times.size() / 2]);
    std::system(("rm -rf '" + base + "'").c_str());
    return 0;
}
