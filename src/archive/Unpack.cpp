#include "Unpack.h"

#include "ArchiveSteps.h"
#include "FileList.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "Path.h"
#include "RunError.h"
#include "ish/Ish32.h"
#include "libarchive/Cab32.h"
#include "libarchive/Unzip32.h"
#include "lzh/Unlha32.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ArcB {
namespace {

constexpr int kBadFileName = 52;

ArchiveType detectType(const std::string &path)
{
    ArchiveType type = ArchiveType::None;
    RunArchiverWork([&] { type = GetArchiveType(path); });
    return type;
}

// A double quote cannot travel inside the components' command lines: such a path is
// refused with its message rather than misread.
bool refusedForQuote(const std::string &path)
{
    if (path.find('"') == std::string::npos)
        return false;
    MainB::ShowItemMessage(kBadFileName, path);
    return true;
}

// Asks where the files of archivePath go, makes that folder when it is missing,
// extracts, and says whether the shown folder changed.
bool unpackInto(const std::string &archivePath, ArchiveType type, const QString &operation)
{
    const std::string shown = MainB::Files().currentFolder;
    const std::string answer = AskDestFolder(operation);
    if (answer.empty())
        return false;
    const std::string dest = MainB::AbsolutePath(answer, shown);
    const bool existed = MainB::PathExists(dest, 16);
    if (!EnsureFolder(dest))
        return false;
    ExtractArchive(archivePath, dest, type);
    return ShowsFolder(dest) || (!existed && ShowsFolder(MainB::ParentFolderOf(MainB::WithoutTrailingSlash(dest))));
}

// The clipboard's text as the bytes of a file: ISH text in 8-bit forms came as
// Shift-JIS, so CP932 when every character has a counterpart there, else UTF-8.
std::string clipboardBytes(const QString &text)
{
    bool ok = false;
    std::string bytes = NameCodec::toCp932(text, &ok);
    return ok ? bytes : text.toStdString();
}

// A file only this user can read, removed when this goes out of scope.
class PrivateTemporaryFile
{
public:
    PrivateTemporaryFile()
    {
        std::string pattern = MainB::AddPathSeparator(QDir::tempPath().toStdString()) + "@@@XXXXXX";
        m_fd = ::mkstemp(pattern.data());
        if (m_fd >= 0)
            m_path = pattern;
    }
    ~PrivateTemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    PrivateTemporaryFile(const PrivateTemporaryFile &) = delete;
    PrivateTemporaryFile &operator=(const PrivateTemporaryFile &) = delete;

    const std::string &path() const { return m_path; }

    // Writes bytes and closes the file; 0, or the errno of the failure.
    int write(const std::string &bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno;
            done += size_t(n);
        }
        const int closed = ::close(m_fd);
        m_fd = -1;
        return closed == 0 ? 0 : errno;
    }

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace

int ExtractArchive(const std::string &archivePath, const std::string &destFolder, ArchiveType type)
{
    if (refusedForQuote(archivePath) || refusedForQuote(destFolder))
        return kBadFileName;
    const std::string dest = MainB::AddPathSeparator(destFolder);
    const std::string quoted = "\"" + archivePath + "\" ";
    // Spaces, as the components' callers have always handed them.
    std::string output(kArchiverOutputSize, ' ');
    int result = 0;
    RunArchiverWork([&] {
        switch (type) {
        case ArchiveType::Lzh:
            result = Unlha(nullptr, "x " + quoted + dest, output.data(), output.size());
            break;
        case ArchiveType::Zip:
            result = UnZip(nullptr, "-x " + quoted + dest, output.data(), output.size());
            break;
        case ArchiveType::Cab:
            result = Cab(nullptr, "-x " + quoted + dest, output.data(), output.size());
            break;
        case ArchiveType::Ish:
            result = IshEx(archivePath + " /f=" + dest, output.data(), output.size());
            break;
        case ArchiveType::None:
            break;
        }
    });
    ShowArchiverOutput(output, ArchiveTitle(type));
    return result;
}

bool UnpackCursorFile()
{
    const FileList &files = MainB::Files();
    if (files.markCount() > 0) {
        MainB::ShowMessage(-7);
        return false;
    }
    if (files.count() == 0 || MainB::EntryKind(files.cursor) != 0)
        return false;
    const std::string path = MainB::CursorPath();
    // A FIFO or a device is no archive, and opening one could wait forever.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        MainB::ShowMessage(-8);
        return false;
    }
    if (refusedForQuote(path))
        return false;
    const ArchiveType type = detectType(path);
    if (type == ArchiveType::None) {
        MainB::ShowMessage(-8);
        return false;
    }
    return unpackInto(path, type, QStringLiteral("復元"));
}

bool RestoreIshFromClipboard(const QString &text)
{
    if (text.isEmpty())
        return false;
    PrivateTemporaryFile file;
    if (file.path().empty()) {
        MainB::ShowMessage(RunError::fromErrno(errno));
        return false;
    }
    if (const int error = file.write(clipboardBytes(text))) {
        MainB::ShowMessage(RunError::fromErrno(error));
        return false;
    }
    if (detectType(file.path()) != ArchiveType::Ish) {
        MainB::ShowMessage(-9);
        return false;
    }
    return unpackInto(file.path(), ArchiveType::Ish, QStringLiteral("ISH作成"));
}

} // namespace ArcB
