/*
 * Reads, creates and splits the jobs of the backup information file. ReadBackupInfo takes the
 * whole file in, decodes all of it as UTF-8 or else as CP932, and keeps the text before and after
 * the first comma of each line that is not a comment. SplitBackupRest cuts that rest again at
 * display time. CreateBackupInfo makes the folders along the path and writes a new file only where
 * none exists yet.
 */
#include "BackupJobs.h"

#include "NameCodec.h"

#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegB {
namespace {

// Written by CreateBackupInfo without its closing NUL. Every non-empty line starts with "'", so
// reading a new file gives no jobs.
const char kNewFile[] = "'バックアップ情報\n"
                        "\n"
                        "'ﾃﾞｲﾘｰ ﾊﾞｯｸｱｯﾌﾟ HD->MO,/home/user/Work97,/media/user/MO\n";

int readAll(const std::string &path, std::string &bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, size_t(n));
    const int err = n < 0 ? errno : 0;
    ::close(fd);
    return err;
}

void makeParentFolders(const std::string &path)
{
    // Makes each prefix that ends before a slash, shortest first. "/a/b/OBackup" makes "/a", then
    // "/a/b". Starting the search at 1 skips the root's own slash. Folders that already exist make
    // mkdir fail, and that is not checked.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

} // namespace

BackupFileState ReadBackupInfo(const std::string &path, std::vector<BackupJob> &jobs, int &errorNumber)
{
    jobs.clear();
    std::string bytes;
    if (const int err = readAll(path, bytes)) {
        errorNumber = err;
        return err == ENOENT ? BackupFileState::Missing : BackupFileState::Unreadable;
    }
    if (bytes.empty())
        return BackupFileState::Empty;
    // The choice is made once for the whole file, so a file that is valid UTF-8 is never partly
    // read as CP932.
    const QString text = NameCodec::isValidUtf8(bytes) ? QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))
                                                       : NameCodec::fromCp932(bytes);
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'\''))
            continue;
        const qsizetype comma = line.indexOf(u',');
        // A comma at the start (empty name) or at the end (empty rest) drops the line. "x," and
        // ",y" are both skipped, and so is a line with no comma (-1).
        if (comma <= 0 || comma + 1 >= line.size())
            continue;
        jobs.push_back({line.left(comma), line.mid(comma + 1)});
    }
    return BackupFileState::Read;
}

int CreateBackupInfo(const std::string &path)
{
    makeParentFolders(path);
    // O_EXCL makes the open fail with EEXIST when the file exists, so an existing file is never
    // overwritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    const size_t size = sizeof kNewFile - 1;
    // A write that falls short counts as a failure. The partly written file is then unlinked, so
    // no half file is left behind.
    int err = ::write(fd, kNewFile, size) == ssize_t(size) ? 0 : (errno ? errno : ENOSPC);
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0)
        ::unlink(path.c_str());
    return err;
}

bool SplitBackupRest(const QString &rest, QString &source, QString &destination)
{
    const qsizetype comma = rest.indexOf(u',');
    source = comma >= 0 ? rest.left(comma).trimmed() : QString();
    destination = comma >= 0 ? rest.mid(comma + 1).trimmed() : QString();
    return comma >= 0;
}

} // namespace RegB
