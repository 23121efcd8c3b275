/*
 * Builds the process list from /proc: each numeric folder is a process whose cmdline gives the
 * name shown.
 */
#include "RunningPrograms.h"

#include "NameCodec.h"

#include <cctype>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace Launch {
namespace {

std::string readSmallFile(const std::string &path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    ssize_t n;
    // Stops reading once 64 KiB are held; a cmdline can be long, and only its first field is used.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < 65536)
        text.append(buffer, size_t(n));
    ::close(fd);
    return text;
}

} // namespace

QString RunningProgramsText()
{
    QString text;
    DIR *dir = ::opendir("/proc");
    if (!dir)
        return text;
    while (const dirent *entry = ::readdir(dir)) {
        // Only folders whose name begins with a digit are processes.
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
            continue;
        const std::string base = std::string("/proc/") + entry->d_name;
        const std::string cmdline = readSmallFile(base + "/cmdline");
        if (cmdline.empty())
            continue; // a kernel thread, or a process that ended meanwhile
        std::string program = cmdline.substr(0, cmdline.find('\0'));
        // rfind gives npos when there is no slash, and npos + 1 wraps to 0, which keeps the whole
        // word; "/usr/bin/bash" gives "bash".
        program = program.substr(program.rfind('/') + 1);
        // An argv[0] that is empty or ends in "/" falls back to comm, without its trailing
        // newline.
        if (program.empty()) {
            program = readSmallFile(base + "/comm");
            if (!program.empty() && program.back() == '\n')
                program.pop_back();
        }
        text += NameCodec::display(program) + QLatin1Char('\n');
    }
    ::closedir(dir);
    return text;
}

} // namespace Launch
