/*
 * Maps a folder kind to a fixed system path, to the temporary folder, or to a newly created empty
 * temporary file.
 */
#include "SpecialFolder.h"

#include "Path.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MainB {
namespace {

std::string temporaryFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    struct stat st {};
    // TMPDIR is used only when it is absolute and names an existing folder; otherwise "/tmp" is
    // returned.
    if (tmp && *tmp == '/' && ::stat(tmp, &st) == 0 && S_ISDIR(st.st_mode))
        return WithoutTrailingSlash(tmp);
    return "/tmp";
}

} // namespace

std::string SpecialFolder(int kind)
{
    switch (kind) {
    case SystemSettingsFolder: return "/etc";
    case SystemProgramsFolder: return "/usr/bin";
    case TemporaryFolder: return temporaryFolder();
    case NewTemporaryFile: {
        std::string path = AddPathSeparator(temporaryFolder()) + "@@@XXXXXX";
        // mkostemp replaces XXXXXX and creates the file exclusively. The descriptor is closed, so
        // only the empty file's path is returned.
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0)
            return {};
        ::close(fd);
        return path;
    }
    default: return {};
    }
}

} // namespace MainB
