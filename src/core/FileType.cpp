/*
 * Finds a file's desktop type from its name and, for FileTypeOf, its first bytes; the name is
 * converted through NameCodec for matching.
 */
#include "FileType.h"

#include "NameCodec.h"

#include <QMimeDatabase>
#include <fcntl.h>
#include <unistd.h>

namespace MainB {
namespace {

QString displayNameOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return NameCodec::display(slash == std::string::npos ? path : path.substr(slash + 1));
}

} // namespace

QMimeType FileTypeOf(const std::string &path)
{
    QByteArray head(512, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    ssize_t n = 0;
    if (fd >= 0) {
        n = ::read(fd, head.data(), size_t(head.size()));
        ::close(fd);
    }
    // When the open or read fails, n is at most 0, so the buffer is emptied and the type rests on
    // the name alone.
    head.truncate(int(qMax<ssize_t>(n, 0)));
    return QMimeDatabase().mimeTypeForFileNameAndData(displayNameOf(path), head);
}

QMimeType FileTypeOfName(std::string_view name)
{
    return QMimeDatabase().mimeTypeForFile(NameCodec::display(name), QMimeDatabase::MatchExtension);
}

} // namespace MainB
