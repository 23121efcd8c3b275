#include "ProgramStart.h"

#include "Path.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Launch {
namespace {

bool isExecutableFile(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Runs in the forked child: only async-signal-safe calls. Reports errno on the pipe
// when the program cannot be started.
[[noreturn]] void execChild(const char *program, char *const argv[], const char *folder, int report)
{
    ::setsid();
    // Descriptors this process opened without close-on-exec stay with it.
    ::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    int err = 0;
    if (::chdir(folder) != 0)
        err = errno;
    else {
        ::execv(program, argv);
        err = errno;
    }
    [[maybe_unused]] ssize_t n = ::write(report, &err, sizeof err);
    ::_exit(127);
}

} // namespace

bool IsProgram(const std::string &path)
{
    if (!isExecutableFile(path))
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    char head[4] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return (n >= 2 && head[0] == '#' && head[1] == '!') || (n == 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0);
}

std::string FindProgram(const std::string &word, const std::string &folder)
{
    if (word.empty())
        return {};
    if (word.find('/') != std::string::npos) // a path: its start says what is wrong with it
        return word.front() == '/' ? word : MainB::AddPathSeparator(folder) + word;
    const char *pathVariable = std::getenv("PATH");
    const std::string searchPath = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(':', start);
        if (end == std::string::npos)
            end = searchPath.size();
        const std::string dir = searchPath.substr(start, end - start);
        // An empty entry would mean the process's working folder: not a place to look.
        if (!dir.empty() && dir.front() == '/') {
            const std::string candidate = MainB::AddPathSeparator(dir) + word;
            if (isExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    const std::string local = MainB::AddPathSeparator(folder) + word;
    return isExecutableFile(local) ? local : std::string();
}

Started StartProgram(const std::vector<std::string> &args, const std::string &folder, Ownership ownership)
{
    if (args.empty())
        return {ENOENT, -1};
    // Everything the child needs is prepared before the fork.
    const std::string program = FindProgram(args.front(), folder);
    if (program.empty())
        return {ENOENT, -1};
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    // The report pipe closes on a successful exec; a failure writes its errno first.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return {errno, -1};
    const pid_t child = ::fork();
    if (child < 0) {
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        return {err, -1};
    }
    if (child == 0) {
        ::close(report[0]);
        if (ownership == Ownership::Owned)
            execChild(program.c_str(), argv.data(), folder.c_str(), report[1]);
        // Detached: a grandchild runs the program; this child ends at once and is
        // reaped below, so the program's parent becomes the system's reaper.
        if (::fork() == 0)
            execChild(program.c_str(), argv.data(), folder.c_str(), report[1]);
        ::_exit(0);
    }
    ::close(report[1]);
    int err = 0;
    ssize_t n;
    do
        n = ::read(report[0], &err, sizeof err);
    while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (ownership == Ownership::Detached || n > 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (n > 0)
        return {err, -1};
    return {0, ownership == Ownership::Owned ? child : -1};
}

} // namespace Launch
