/*
 * Runs a program through a double fork. The parent reaps only the short-lived middle child, while
 * the grandchild, in its own session, execs the program. A close-on-exec pipe carries an errno
 * back if exec fails.
 */
#include "StartDetached.h"

#include <QStandardPaths>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace MainB {

int StartDetached(const std::vector<std::string> &args)
{
    if (args.empty())
        return ENOENT;
    // Resolved before the fork: the child only makes calls that are safe there.
    const QString program = QStandardPaths::findExecutable(QString::fromStdString(args[0]));
    if (program.isEmpty())
        return ENOENT;
    const std::string programPath = program.toStdString();
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    // A pipe that the successful exec closes tells whether the program started.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return errno;
    const pid_t child = ::fork();
    if (child < 0) {
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        return err;
    }
    // The middle child exits at once, so the waitpid below returns promptly and the grandchild is
    // left to init.
    if (child == 0) {
        ::setsid();
        if (::fork() == 0) {
            ::execv(programPath.c_str(), argv.data());
            const int err = errno;
            [[maybe_unused]] ssize_t n = ::write(report[1], &err, sizeof err);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    int err = 0;
    // The write end was closed above, so after a successful exec read sees end of file and the
    // function returns 0. A failed exec delivers its errno instead.
    const ssize_t n = ::read(report[0], &err, sizeof err);
    ::close(report[0]);
    return n == sizeof err ? err : 0;
}

} // namespace MainB
