/*
 * Writes and reads desktop entry files that stand for shortcuts. KelMakeShortCut builds the entry
 * text, with the program quoted by DesktopExecOf. It writes that text to a temporary file in the
 * target folder and renames it into place only if no file has that name. KelGetShortCut reads at
 * most kMaxEntryBytes of a file and takes its "Desktop Entry" group through DesktopEntry. It then
 * finds the Exec line's program the way ProgramStart would find it.
 */
#include "DesktopShortcut.h"

#include "DesktopApps.h"
#include "DesktopEntry.h"
#include "NameCodec.h"
#include "Path.h"
#include "ProgramStart.h"
#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Launch {
namespace {

bool writeAll(int fd, const std::string &text)
{
    size_t done = 0;
    // Loops because write may take only part of the text; EINTR retries, and an error or a
    // zero-byte write ends with false.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool fitsInEntry(const std::string &text)
{
    // A line break would end the value and let the rest be read as another key, so CR and LF are
    // refused; the entry file is UTF-8 text.
    return NameCodec::isValidUtf8(text) && text.find_first_of("\r\n") == std::string::npos;
}

// A desktop entry is a few hundred bytes; anything past this is no shortcut.
constexpr size_t kMaxEntryBytes = 1 << 20;

bool readSmallFile(const std::string &path, QByteArray &bytes)
{
    struct stat st {};
    std::string reason;
    const int fd = RegularFile::open(path, st, reason);
    if (fd < 0)
        return false;
    // Sized to the file's reported length, capped at kMaxEntryBytes; a larger file is read only up
    // to the cap.
    bytes.resize(qsizetype(std::min<uint64_t>(uint64_t(st.st_size), kMaxEntryBytes)));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    // Trims to what was read, so a file that shrank or a read that failed partway still yields its
    // first bytes and true.
    bytes.truncate(done);
    return true;
}

} // namespace

std::string DesktopExecOf(const std::string &program)
{
    // Inside the quotes ", `, $ and \ take a backslash; then the string value's own
    // escaping doubles every backslash, and a field code's % is written %%.
    std::string quoted = "\"";
    // Example: program /opt/a"b becomes "/opt/a\"b" with the quotes, then "/opt/a\\"b" as the
    // value; a % in the path becomes %%.
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (const char c : quoted) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '%')
            value += "%%";
        else
            value += c;
    }
    return value;
}

bool KelMakeShortCut(const std::string &folder, const std::string &program, const std::string &title)
{
    // The title becomes the file name, so an empty one or one with a slash is refused before
    // anything is written.
    if (title.empty() || title.find('/') != std::string::npos || !fitsInEntry(program) || !fitsInEntry(title))
        return false;
    const std::string text = "[Desktop Entry]\nType=Application\nName=" + title + "\nExec=" + DesktopExecOf(program) + "\n";

    // Written beside its final name, then renamed without replacing: an existing file
    // stays, and a half-written entry never shows under the final name.
    std::string temp = MainB::AddPathSeparator(folder) + ".nx7-shortcut-XXXXXX";
    // mkostemp replaces the six X's in place and creates the file, so temp then holds the real
    // name that the rename and unlink below use.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // Mode 0755 marks the entry executable; fsync puts the text on disk before the rename makes it
    // visible under its final name.
    const bool written = writeAll(fd, text) && ::fchmod(fd, 0755) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    const std::string final = MainB::AddPathSeparator(folder) + title + ".desktop";
    // RENAME_NOREPLACE makes the rename fail when final exists; then, as after any earlier
    // failure, the temporary file is removed and false returned.
    if (written && closed && ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, final.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}


std::optional<ShortCut> KelGetShortCut(const std::string &path)
{
    QByteArray bytes;
    if (!readSmallFile(path, bytes))
        return std::nullopt;
    auto values = DesktopEntry::ReadGroup(bytes, QStringLiteral("Desktop Entry"));
    // operator[] yields an empty value for a missing key, so a file without Type is refused like
    // any other type.
    const QString type = values[QStringLiteral("Type")];
    if (type != QLatin1String("Application") && type != QLatin1String("Link"))
        return std::nullopt;
    ShortCut shortcut;
    shortcut.title = DesktopEntry::LocalName(values);
    shortcut.folder = DesktopEntry::UnescapeValue(values[QStringLiteral("Path")]);
    shortcut.commandLine = DesktopEntry::UnescapeValue(values[QStringLiteral("Exec")]);
    shortcut.iconFile = DesktopEntry::UnescapeValue(values[QStringLiteral("Icon")]);
    if (type == QLatin1String("Link")) {
        // A Link has no program to find; its target is the URL value.
        shortcut.target = DesktopEntry::UnescapeValue(values[QStringLiteral("URL")]).toStdString();
        return shortcut;
    }
    // Only the first word of the argv that DesktopApps::commandFor builds from the Exec line is
    // used; a relative word is resolved against Path, or against "/" when Path is empty.
    const std::vector<std::string> argv = DesktopApps::commandFor(DesktopApp{{}, shortcut.title, shortcut.commandLine, {}}, {});
    if (!argv.empty()) {
        const std::string found = FindProgram(argv.front(), shortcut.folder.isEmpty() ? "/" : shortcut.folder.toStdString());
        // When no executable file is found, the bare first word is shown as the target.
        shortcut.target = found.empty() ? argv.front() : found;
    }
    return shortcut;
}

} // namespace Launch
