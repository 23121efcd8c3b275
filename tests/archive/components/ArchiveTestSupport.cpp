/*
 * Gives the archive tests their file, process and archive helpers. prepareEnvironment belongs in
 * set-up, before anything else: it sets HOME, XDG_CONFIG_HOME, TZ and the character-type locale
 * for the whole process. Files are written and read as raw bytes. treeOf and libarchiveLzhContents
 * turn a folder and an LZH archive into the same path-to-bytes map, so the two can be compared
 * directly. storedMember and makeCabinet build archive bytes by hand, while writeZip goes through
 * libarchive.
 */
#include "ArchiveTestSupport.h"

#include "lzh/ByteIo.h"
#include "lzh/Crc16.h"
#include "lzh/LzhWriter.h"
#include "lzh/Unlha32.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <clocale>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace TestSupport {

void prepareEnvironment(const QTemporaryDir &dir)
{
    // Everything the program under test writes to HOME or its config folder stays inside dir.
    const QByteArray home = (dir.path() + "/home").toUtf8();
    QDir().mkpath(QString::fromUtf8(home));
    setenv("HOME", home.constData(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
    setenv("TZ", "UTC", 1);
    // tzset makes the C library apply the new TZ at once.
    tzset();
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string path(const QTemporaryDir &dir, const std::string &relative)
{
    return dir.path().toStdString() + "/" + relative;
}

void writeFile(const std::string &path, const QByteArray &bytes)
{
    const size_t slash = path.rfind('/');
    // Parent folders are created first, so a path inside a new folder can be written directly.
    QDir().mkpath(QString::fromStdString(path.substr(0, slash)));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
}

QByteArray readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    return QByteArray(text.data(), qsizetype(text.size()));
}

bool exists(const std::string &path)
{
    struct stat info;
    // lstat does not follow links, so a symbolic link counts as existing even when its target is
    // missing.
    return lstat(path.c_str(), &info) == 0;
}

QByteArray randomBytes(int size, unsigned seed)
{
    // The standard fixes the mt19937 sequence for each seed, so the bytes match on every platform.
    // Each byte keeps the low 8 bits of one 32-bit draw.
    std::mt19937 random(seed);
    QByteArray data(size, '\0');
    for (char &c : data)
        c = char(random());
    return data;
}

bool toolInstalled(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

ToolRun runTool(const QString &program, const QStringList &arguments, const std::string &folder)
{
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(folder));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun result;
    // The program gets 10 s to start and 300 s to finish. If it cannot start, started stays false
    // and exitCode stays -1.
    result.started = process.waitForStarted(10000);
    if (!result.started)
        return result;
    process.waitForFinished(300000);
    // A crash reports -1, whatever exit code the process had.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAll();
    return result;
}

namespace {

void collect(const std::string &root, const std::string &relative, std::map<std::string, QByteArray> &tree)
{
    // A folder that cannot be opened adds nothing to the map.
    DIR *dir = opendir((root + "/" + relative).c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (const dirent *entry = readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.push_back(entry->d_name);
    // Names are gathered and the folder closed before recursing, so only one directory handle is
    // open at any depth.
    closedir(dir);
    for (const std::string &name : names) {
        const std::string child = relative.empty() ? name : relative + "/" + name;
        struct stat info;
        // Links are not followed as folders, and an entry that vanished since readdir is skipped.
        if (lstat((root + "/" + child).c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            // Folders get a key ending in "/" with empty bytes, so empty folders show up too:
            // "a/b/" next to "a/b/c.txt".
            tree[child + "/"] = QByteArray();
            collect(root, child, tree);
        } else {
            tree[child] = readFile(root + "/" + child);
        }
    }
}

} // namespace

std::map<std::string, QByteArray> treeOf(const std::string &root)
{
    std::map<std::string, QByteArray> tree;
    collect(root, "", tree);
    return tree;
}

std::map<std::string, QByteArray> libarchiveLzhContents(const std::string &archivePath, QString *error)
{
    // error must point to a QString. It receives the last failure and is left untouched when
    // everything reads.
    std::map<std::string, QByteArray> contents;
    struct archive *a = archive_read_new();
    archive_read_support_format_lha(a);
    // libarchive converts names from CP932 to UTF-8, matching treeOf's keys for names written on
    // this system.
    archive_read_set_format_option(a, "lha", "hdrcharset", "CP932");
    if (archive_read_open_filename(a, archivePath.c_str(), 65536) != ARCHIVE_OK) {
        *error = QString::fromUtf8(archive_error_string(a));
        archive_read_free(a);
        return contents;
    }
    struct archive_entry *entry;
    int status;
    // ARCHIVE_WARN entries are still read, so a recoverable header problem does not hide a member.
    while ((status = archive_read_next_header(a, &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        const char *name = archive_entry_pathname_utf8(entry);
        // Every name that cannot be converted shares one key, so a later such member replaces an
        // earlier one.
        std::string path = name ? name : "(undecodable)";
        if (archive_entry_filetype(entry) == AE_IFDIR) {
            if (path.back() != '/')
                path += "/";
            contents[path] = QByteArray();
            continue;
        }
        QByteArray data;
        char buffer[65536];
        la_ssize_t n;
        while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0)
            data.append(buffer, qsizetype(n));
        // A data error is recorded, but reading goes on with the next header.
        if (n < 0)
            *error = QString::fromUtf8(archive_error_string(a));
        contents[path] = data;
    }
    // Any end other than ARCHIVE_EOF records libarchive's message.
    if (status != ARCHIVE_EOF)
        *error = QString::fromUtf8(archive_error_string(a));
    archive_read_free(a);
    return contents;
}

QByteArray storedMember(const std::string &path, const QByteArray &data, const std::string &linkTarget)
{
    Lzh::NewMember member;
    member.path = path;
    member.linkTarget = linkTarget;
    // A fixed time, so the bytes are the same on every run.
    member.modified = 1704164646;
    const auto *bytes = reinterpret_cast<const uint8_t *>(data.constData());
    // A link uses -lhd-. Stored data has equal packed and original sizes, and the CRC-16 covers
    // the data.
    const std::string header = Lzh::makeLevel2Header(member, linkTarget.empty() ? "-lh0-" : "-lhd-",
                                                     size_t(data.size()), size_t(data.size()),
                                                     Lzh::Crc16::of(bytes, size_t(data.size())));
    return QByteArray(header.data(), qsizetype(header.size())) + data;
}

// An uncompressed cabinet with the given files (one folder, one data block each).
QByteArray makeCabinet(const std::vector<std::pair<std::string, QByteArray>> &files)
{
    std::string fileRecords, data;
    uint32_t offset = 0;
    for (const auto &[name, contents] : files) {
        // Each record has 16 bytes of fields, then the NUL-terminated name. Offset is the file's
        // start within the uncompressed folder.
        ByteIo::put32(fileRecords, uint32_t(contents.size()));
        ByteIo::put32(fileRecords, offset);
        ByteIo::put16(fileRecords, 0);      // folder
        ByteIo::put16(fileRecords, 0x5822); // 2024-01-02
        ByteIo::put16(fileRecords, 0x1883); // 03:04:06
        ByteIo::put16(fileRecords, 0x20);
        fileRecords += name + '\0';
        offset += uint32_t(contents.size());
    }
    std::string all;
    for (const auto &file : files)
        all += file.second.toStdString();
    // For files "a" (5 bytes) and "bc" (3 bytes), the records take 18 + 19 = 37 bytes, so
    // dataStart is 36 + 8 + 37 = 81. The block is 8 + 8 bytes, so the cabinet is 97 bytes.
    const uint32_t headerSize = 36, folderSize = 8;
    const uint32_t dataStart = headerSize + folderSize + uint32_t(fileRecords.size());
    ByteIo::put32(data, 0);                    // no checksum
    // Both sizes are the total of all files, since nothing is compressed.
    ByteIo::put16(data, uint16_t(all.size())); // packed
    ByteIo::put16(data, uint16_t(all.size())); // unpacked
    data += all;
    std::string cab = "MSCF";
    ByteIo::put32(cab, 0);
    // The size of the whole cabinet.
    ByteIo::put32(cab, dataStart + uint32_t(data.size()));
    ByteIo::put32(cab, 0);
    // The first file record sits right after header and folder, at byte 44.
    ByteIo::put32(cab, headerSize + folderSize);
    ByteIo::put32(cab, 0);
    cab += char(3);
    cab += char(1);
    ByteIo::put16(cab, 1);
    ByteIo::put16(cab, uint16_t(files.size()));
    ByteIo::put16(cab, 0);
    ByteIo::put16(cab, 1234);
    ByteIo::put16(cab, 0);
    // The folder entry: where its one data block starts, one block, no compression.
    ByteIo::put32(cab, dataStart);
    ByteIo::put16(cab, 1);
    ByteIo::put16(cab, 0); // stored
    cab += fileRecords + data;
    return QByteArray(cab.data(), qsizetype(cab.size()));
}

void writeZip(const std::string &archivePath, const std::vector<ZipEntry> &entries)
{
    struct archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    // Entries are written in the order given. Each header must come before its data, as libarchive
    // requires.
    archive_write_open_filename(a, archivePath.c_str());
    for (const ZipEntry &e : entries) {
        struct archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        archive_entry_set_perm(entry, 0644);
        if (e.linkTarget.empty()) {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, e.data.size());
        } else {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.linkTarget.c_str());
        }
        archive_write_header(a, entry);
        // A link gets a header only, with no data.
        if (e.linkTarget.empty())
            archive_write_data(a, e.data.constData(), size_t(e.data.size()));
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
}

int unlha(const std::string &command, std::string *output)
{
    // A 1 MiB buffer for the component's text. output receives it up to the first NUL.
    std::vector<char> buffer(1 << 20);
    const int result = Unlha(nullptr, command, buffer.data(), buffer.size());
    if (output)
        *output = buffer.data();
    return result;
}

} // namespace TestSupport
