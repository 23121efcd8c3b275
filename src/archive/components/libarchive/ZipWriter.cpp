/*
 * Packs files, folders and links into a new ZIP in three stages. Collector walks the sources with
 * lstat and gathers Candidates in order, reporting and counting what it cannot take.
 * everyNameInCp932 then picks one name charset for the whole archive. A Writer then streams each
 * candidate through libarchive into an OutputFile created beside the archive. packZip commits that
 * file under the archive's name only when the open, every add and the close succeeded. The cancel
 * flag is polled during collection, between members and before each data block.
 */
#include "ZipWriter.h"

#include "FolderEntries.h"
#include "NameCodec.h"
#include "OutputFile.h"
#include "Path.h"

#include <QString>
#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace Zip {
namespace {

struct Candidate
{
    std::string diskPath;
    std::string storedPath; // as the disk names it, "/"-separated below the base folder
    std::string linkTarget;
    // Filled by lstat, so a link describes itself and not its target.
    struct stat info = {};
};

// A request without a cancel flag is never cancelled.
bool cancelled(const ZipPackRequest &request)
{
    return request.cancel && request.cancel->load();
}

// Walks the sources; links are taken as links, folders with their trees.
class Collector
{
public:
    Collector(const ZipPackRequest &request, ArchiverOutput &output) : m_request(request), m_output(output)
    {
        struct stat archive;
        // The archive is remembered by device and inode, so the walk can leave it out even when it
        // is reached under another name; if no archive exists yet, there is nothing to compare.
        if (stat(request.archivePath.c_str(), &archive) == 0)
            m_archive = archive;
    }

    void add(const std::string &diskPath, const std::string &stored)
    {
        if (cancelled(m_request))
            return;
        Candidate candidate{diskPath, stored, {}, {}};
        if (lstat(diskPath.c_str(), &candidate.info) != 0) {
            skip(stored, std::strerror(errno));
            return;
        }
        const struct stat &info = candidate.info;
        if (m_archive && info.st_dev == m_archive->st_dev && info.st_ino == m_archive->st_ino)
            return; // never pack the archive into itself
        if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t length = readlink(diskPath.c_str(), target, sizeof target);
            if (length <= 0) {
                skip(stored, std::strerror(errno));
                return;
            }
            // readlink does not end the text with a NUL, so the target is taken by the returned
            // length.
            candidate.linkTarget.assign(target, size_t(length));
        } else if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) {
            skip(stored, "not a regular file (a FIFO, device or socket)");
            return;
        }
        // A folder goes in before its entries, so every parent is written ahead of its children.
        m_found.push_back(candidate);
        if (S_ISDIR(info.st_mode)) {
            if (m_request.onItem)
                m_request.onItem(diskPath);
            // A child's stored name is the parent's stored name, a slash and the entry name:
            // folder a with entry b gives a/b.
            for (const std::string &name : sortedFolderEntries(diskPath))
                add(MainB::AddPathSeparator(diskPath) + name, stored + "/" + name);
        }
    }

    const std::vector<Candidate> &found() const { return m_found; }
    int skipped() const { return m_skipped; }

    // Each skip adds to the failures that packZip reports at the end.
    void skip(const std::string &stored, const std::string &reason)
    {
        ++m_skipped;
        m_output.line("  " + stored + "  skipped: " + reason);
    }

private:
    const ZipPackRequest &m_request;
    ArchiverOutput &m_output;
    std::optional<struct stat> m_archive;
    std::vector<Candidate> m_found;
    int m_skipped = 0;
};

// A name as text: its bytes as UTF-8, else as CP932; false when neither reads them.
bool nameText(const std::string &bytes, QString &text)
{
    if (NameCodec::isValidUtf8(bytes)) {
        text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        return true;
    }
    bool ok = false;
    text = NameCodec::fromCp932(bytes, &ok);
    return ok;
}

// One name that cannot be read, or that has no CP932 form, sends the whole archive to UTF-8.
bool everyNameInCp932(const std::vector<Candidate> &candidates)
{
    return std::all_of(candidates.begin(), candidates.end(), [](const Candidate &candidate) {
        QString text;
        bool ok = false;
        if (nameText(candidate.storedPath, text))
            NameCodec::toCp932(text, &ok);
        return ok;
    });
}

// The write callback for libarchive: on a failed write it records errno as the archive's error and
// returns -1, so the write fails with that message.
la_ssize_t writeToOutput(struct archive *archive, void *client, const void *buffer, size_t length)
{
    if (!static_cast<OutputFile *>(client)->write(static_cast<const uint8_t *>(buffer), length)) {
        archive_set_error(archive, errno, "%s", std::strerror(errno));
        return -1;
    }
    return la_ssize_t(length);
}

// libarchive converts names from the thread's locale and sets the UTF-8 flag by it:
// the writer runs in C.UTF-8 whatever the program's locale is.
class Utf8Locale
{
public:
    // uselocale changes only the calling thread. If C.UTF-8 cannot be made, the locale stays as it
    // was and the destructor does nothing.
    Utf8Locale() : m_locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0)))
    {
        if (m_locale)
            m_previous = uselocale(m_locale);
    }
    ~Utf8Locale()
    {
        if (m_locale) {
            uselocale(m_previous);
            freelocale(m_locale);
        }
    }

private:
    locale_t m_locale;
    locale_t m_previous = locale_t(0);
};

class Writer
{
public:
    Writer(ArchiverOutput &output) : m_output(output), m_archive(archive_write_new()) {}
    ~Writer() { archive_write_free(m_archive); }

    bool open(OutputFile &file, bool cp932)
    {
        archive_write_set_format_zip(m_archive);
        // Not padded to a whole block: the end record must be the file's last bytes.
        archive_write_set_bytes_in_last_block(m_archive, 1);
        // The charset is set after the format and before opening; from then on the archive writes
        // into file through writeToOutput.
        if (archive_write_set_format_option(m_archive, "zip", "hdrcharset", cp932 ? "CP932" : "UTF-8") != ARCHIVE_OK
            || archive_write_open(m_archive, &file, nullptr, writeToOutput, nullptr) != ARCHIVE_OK)
            return fail();
        return true;
    }

    // False when the archive cannot be written on; a member that cannot be read is
    // reported and left out.
    bool add(const Candidate &candidate, int &failed)
    {
        QString name;
        if (!nameText(candidate.storedPath, name)) {
            ++failed;
            m_output.line("  " + candidate.storedPath + "  skipped: the name is neither UTF-8 nor Shift-JIS");
            return true;
        }
        int fd = -1;
        if (S_ISREG(candidate.info.st_mode)) {
            // O_NOFOLLOW makes the open fail if the file was replaced by a link after it was
            // collected.
            fd = ::open(candidate.diskPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                ++failed;
                m_output.line("  " + candidate.storedPath + "  cannot read: " + std::strerror(errno));
                return true;
            }
        }
        struct stat info = candidate.info;
        // Taking the stat of the open file keeps the header's size and mode in step with the bytes
        // about to be read.
        if (fd >= 0)
            fstat(fd, &info);
        struct archive_entry *entry = archive_entry_new();
        // The name is always handed over as UTF-8; the hdrcharset chosen in open decides how it is
        // stored.
        archive_entry_copy_pathname(entry, name.toUtf8().constData());
        archive_entry_set_mode(entry, info.st_mode);
        archive_entry_set_mtime(entry, info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
        if (S_ISLNK(info.st_mode)) {
            QString target;
            archive_entry_copy_symlink(entry, nameText(candidate.linkTarget, target) ? target.toUtf8().constData()
                                                                                      : candidate.linkTarget.c_str());
        }
        archive_entry_set_size(entry, S_ISREG(info.st_mode) ? info.st_size : 0);
        const int header = archive_write_header(m_archive, entry);
        archive_entry_free(entry);
        // A warning still counts as a written header; a failed header or data copy abandons the
        // whole archive through fail.
        bool ok = header >= ARCHIVE_WARN;
        if (ok && fd >= 0)
            ok = copyData(fd, candidate.storedPath);
        if (fd >= 0)
            ::close(fd);
        if (!ok)
            return fail();
        // A folder is shown with a trailing slash, and every member that is not a regular file
        // with size 0.
        m_output.line("  " + candidate.storedPath + (S_ISDIR(info.st_mode) ? "/" : "") + "  "
                      + std::to_string(S_ISREG(info.st_mode) ? info.st_size : 0));
        return true;
    }

    bool close() { return archive_write_close(m_archive) == ARCHIVE_OK || fail(); }

    bool stopped() const { return m_stopped; }
    void stopWhen(const std::atomic<bool> *cancel) { m_cancel = cancel; }

private:
    bool copyData(int fd, const std::string &stored)
    {
        std::vector<char> buffer(1 << 16);
        for (;;) {
            // Checked before every 64 KiB block; m_stopped keeps fail quiet, since packZip reports
            // the cancel itself.
            if (m_cancel && m_cancel->load()) {
                m_stopped = true;
                return false;
            }
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                m_output.line("  " + stored + "  cannot read: " + std::strerror(errno));
                return false;
            }
            if (got == 0)
                return true;
            if (archive_write_data(m_archive, buffer.data(), size_t(got)) < 0)
                return false;
        }
    }

    bool fail()
    {
        if (!m_stopped)
            m_output.line(std::string("Cannot write the archive: ")
                          + (archive_error_string(m_archive) ? archive_error_string(m_archive) : "unknown error"));
        return false;
    }

    ArchiverOutput &m_output;
    struct archive *m_archive;
    const std::atomic<bool> *m_cancel = nullptr;
    bool m_stopped = false;
};

// a/b.zip gives a, /b.zip gives / and b.zip gives the current folder, ".".
std::string folderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

ArchiverResult packZip(const ZipPackRequest &request, ArchiverOutput &output)
{
    Collector collector(request, output);
    for (const std::string &source : request.sources)
        collector.add(MainB::AddPathSeparator(request.baseFolder) + source, source);
    if (cancelled(request)) {
        output.line("Cancelled; nothing was written.");
        return ArchiverCancelled;
    }
    if (collector.found().empty()) {
        output.line("Nothing to pack into \"" + request.archivePath + "\".");
        return ArchiverNothingToDo;
    }

    // Lives until the function ends, so C.UTF-8 covers every libarchive call from here on and is
    // restored afterwards.
    const Utf8Locale locale;
    const bool cp932 = everyNameInCp932(collector.found());
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path becomes the name.
    const std::string archiveName = request.archivePath.substr(request.archivePath.rfind('/') + 1);
    // The folder is opened so the output file can be created beside the archive's final name.
    const int folder = ::open(folderOf(request.archivePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    OutputFile file;
    if (folder < 0 || !file.create(folder, archiveName)) {
        output.line("Cannot create \"" + request.archivePath + "\": " + std::strerror(errno));
        if (folder >= 0)
            ::close(folder);
        return ArchiverCannotWrite;
    }
    output.line("Packing into \"" + request.archivePath + "\" (names in " + (cp932 ? "Shift-JIS" : "UTF-8") + ")");

    // Members skipped while collecting already count as failed.
    int failed = collector.skipped();
    int packed = 0;
    bool written;
    {
        Writer writer(output);
        writer.stopWhen(request.cancel);
        written = writer.open(file, cp932);
        for (const Candidate &candidate : collector.found()) {
            if (!written || cancelled(request))
                break;
            if (request.onItem)
                request.onItem(candidate.diskPath);
            const int before = failed;
            written = writer.add(candidate, failed);
            // A member counts as packed only when the archive stayed writable and add reported no
            // failure of its own.
            packed += written && failed == before;
        }
        written = written && !cancelled(request) && writer.close();
    }
    struct stat old;
    const bool replacing = stat(request.archivePath.c_str(), &old) == 0;
    // An existing archive's mode is passed on, so the replacement keeps its permissions.
    const bool committed = written && file.commit(std::nullopt, replacing ? std::optional<mode_t>(old.st_mode) : std::nullopt);
    // errno is saved at once, before discard and close can change it.
    const int commitError = errno;
    file.discard();
    ::close(folder);
    if (cancelled(request)) {
        output.line("Cancelled; nothing was written.");
        return ArchiverCancelled;
    }
    if (!committed) {
        // When written is false, the writer has already printed the reason.
        if (written)
            output.line("Cannot write \"" + request.archivePath + "\": " + std::strerror(commitError));
        return ArchiverCannotWrite;
    }
    output.line(std::to_string(packed) + " packed, " + std::to_string(failed) + " failed.");
    // Any skipped or failed member makes the result ArchiverMemberFailed, even though the archive
    // was written.
    return failed > 0 ? ArchiverMemberFailed : ArchiverSuccess;
}

} // namespace Zip
