/*
 * Wraps one libarchive read handle on one file descriptor; the reader owns both and its destructor
 * releases them. open must succeed first. Each next then reads the following member header into a
 * fresh MemberEntry, and readData streams that member's bytes to a sink block by block.
 */
#include "LibarchiveReader.h"

#include "ArchivedName.h"
#include "RegularFile.h"

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

namespace {

std::string methodOf(const char *formatName)
{
    // A null format name gives empty text, and a name without a space comes back whole; otherwise
    // only its first word is kept.
    const std::string name = formatName ? formatName : "";
    if (name.find("deflat") != std::string::npos)
        return "deflate";
    if (name.find("uncompressed") != std::string::npos)
        return "stored";
    return name.substr(0, name.find(' '));
}

} // namespace

LibarchiveReader::~LibarchiveReader()
{
    if (m_archive)
        archive_read_free(m_archive);
    if (m_fd >= 0)
        close(m_fd);
}

bool LibarchiveReader::open(const std::string &path, std::string &error)
{
    m_archive = archive_read_new();
    // Only one format is enabled, so a ZIP reader refuses a CAB file and the reverse.
    const char *formatName = m_format == LibarchiveFormat::Zip ? "zip" : "cab";
    if (m_format == LibarchiveFormat::Zip)
        archive_read_support_format_zip(m_archive);
    else
        archive_read_support_format_cab(m_archive);
    archive_read_set_format_option(m_archive, formatName, "hdrcharset", "CP932");
    struct stat info;
    m_fd = RegularFile::open(path, info, error);
    if (m_fd < 0)
        return false;
    // Reads in 64 KiB blocks; a failure here keeps libarchive's own message when it has one.
    if (archive_read_open_fd(m_archive, m_fd, 64 * 1024) != ARCHIVE_OK) {
        error = archive_error_string(m_archive) ? archive_error_string(m_archive) : "cannot open the archive";
        return false;
    }
    return true;
}

bool LibarchiveReader::next(MemberEntry &entry, std::string &method, std::string &error)
{
    struct archive_entry *header = nullptr;
    const int status = archive_read_next_header(m_archive, &header);
    // The end of the archive leaves error untouched, which is how callers tell the end from
    // damage.
    if (status == ARCHIVE_EOF)
        return false;
    // A warning still yields the member; any other status counts as damage.
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
        const char *text = archive_error_string(m_archive);
        error = text ? text : "the archive is damaged";
        return false;
    }
    // The reset keeps an optional time, mode or link target from the previous member out of this
    // one.
    entry = MemberEntry();
    const char *utf8 = archive_entry_pathname_utf8(header);
    const char *raw = archive_entry_pathname(header);
    // The UTF-8 form is there when libarchive could convert the name; otherwise the raw bytes go
    // through ArchivedName::toDisk.
    entry.path = utf8 ? std::string(utf8) : ArchivedName::toDisk(raw ? raw : "");
    switch (archive_entry_filetype(header)) {
    case AE_IFDIR: entry.kind = MemberEntry::Kind::Folder; break;
    case AE_IFLNK:
        entry.kind = MemberEntry::Kind::Link;
        entry.linkTarget = archive_entry_symlink(header) ? archive_entry_symlink(header) : "";
        break;
    default: entry.kind = MemberEntry::Kind::File; break;
    }
    entry.size = archive_entry_size_is_set(header) ? uint64_t(archive_entry_size(header)) : 0;
    if (archive_entry_mtime_is_set(header))
        entry.modified = int64_t(archive_entry_mtime(header));
    // Only the permission bits are kept, and all-zero permissions leave mode unset rather than 0.
    const mode_t permissions = archive_entry_perm(header) & 0777;
    if (permissions != 0)
        entry.mode = permissions;
    method = methodOf(archive_format_name(m_archive));
    return true;
}

std::string LibarchiveReader::readData(const MemberWriter::Sink &sink)
{
    for (;;) {
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(m_archive, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return {};
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
            const char *text = archive_error_string(m_archive);
            return text ? text : "the member's data is damaged";
        }
        if (size > 0 && !sink(static_cast<const uint8_t *>(block), size))
            return {}; // the writer reports its own failure
    }
}
