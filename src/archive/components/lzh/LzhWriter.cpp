/*
 * Builds level-2 member headers and writes them, with member data, to a new file that takes the
 * archive's name only in finish(). makeLevel2Header splits the stored path into a file-name
 * extension and a folder extension, chains the extended headers through their size fields, then
 * patches the total size and the header CRC. Calls go create(), any copyRaw(), addEntry() and
 * addFile() calls, then finish(); on an early exit the destructor discards the file.
 */
#include "LzhWriter.h"

#include "ArchivedName.h"
#include "ByteIo.h"
#include "Crc16.h"
#include "LhEncoder.h"

#include <cerrno>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

using ByteIo::put16;
using ByteIo::put32;

namespace Lzh {
namespace {

constexpr uint8_t kOsMsDos = 'M';

void putExtension(std::string &header, uint8_t type, const std::string &data)
{
    header.push_back(char(type));
    header += data;
    // The chain ends at the first zero size, so the last extension needs no patch.
    put16(header, 0); // the next size, patched when another one follows
}

} // namespace

std::string makeLevel2Header(const NewMember &member, const char *method, uint64_t packedSize,
                             uint64_t originalSize, uint16_t crc)
{
    bool utf8 = false; // true when the name needs the code-page mark
    const std::string stored = ArchivedName::toArchive(member.path, &utf8);
    std::string directory, fileName = stored;
    // A folder's whole path goes into the folder extension with an empty file name; for a file
    // a/b/c.txt, a/b/ is the folder and c.txt the name.
    if (member.isDirectory) {
        directory = stored + "/";
        fileName.clear();
    } else if (const size_t slash = stored.rfind('/'); slash != std::string::npos) {
        directory = stored.substr(0, slash + 1);
        fileName = stored.substr(slash + 1);
    }
    // Level-2 folder extensions separate components with 0xFF instead of "/".
    for (char &c : directory)
        if (c == '/')
            c = char(0xFF);
    if (!member.linkTarget.empty())
        fileName += "|" + ArchivedName::toArchive(member.linkTarget);

    std::string header;
    // The fixed part is 24 bytes: size, method, packed size, original size, Unix time, attribute,
    // level, CRC and OS id; the first extension's two-byte size brings it to 26.
    put16(header, 0); // total size, set below
    header.append(method, 5);
    put32(header, uint32_t(packedSize));
    put32(header, uint32_t(originalSize));
    put32(header, uint32_t(member.modified));
    header.push_back(0x20);
    header.push_back(2);
    put16(header, crc);
    header.push_back(char(kOsMsDos));

    // Extended headers: each is announced by the two bytes before it.
    std::vector<std::pair<uint8_t, std::string>> extensions;
    // The header CRC extension: its type byte lands at offset 26 and its two zero bytes at 27,
    // where the CRC is set once the whole header exists.
    extensions.push_back({0x00, std::string(2, '\0')});
    extensions.push_back({0x01, fileName});
    if (!directory.empty())
        extensions.push_back({0x02, directory});
    if (utf8) {
        std::string codePage;
        put32(codePage, 65001);
        extensions.push_back({0x46, codePage});
    }
    std::string mode, time;
    const uint16_t type = member.isDirectory ? 0040000 : !member.linkTarget.empty() ? 0120000 : 0100000;
    put16(mode, uint16_t(type | (member.unixMode & 07777)));
    extensions.push_back({0x50, mode});
    put32(time, uint32_t(member.modified));
    extensions.push_back({0x54, time});
    // The 32-bit fields above keep only the low halves; this extension carries both full sizes as
    // low and high words.
    if (packedSize > 0xFFFFFFFFu || originalSize > 0xFFFFFFFFu) {
        std::string sizes;
        put32(sizes, uint32_t(packedSize));
        put32(sizes, uint32_t(packedSize >> 32));
        put32(sizes, uint32_t(originalSize));
        put32(sizes, uint32_t(originalSize >> 32));
        extensions.push_back({0x42, sizes});
    }
    // Final length is 26 plus type, data and next-size bytes per extension; a total of 256 ends in
    // a zero byte, and the two-byte 0x40 extension makes it 261.
    size_t total = 26;
    for (const auto &e : extensions)
        total += e.second.size() + 3;
    // A total whose low byte is 0 would read as the end marker: one more (harmless)
    // extended header avoids that without the padding byte some readers mishandle.
    if ((total & 0xFF) == 0)
        extensions.push_back({0x40, std::string(1, member.isDirectory ? '\x10' : '\x20') + '\0'});
    // Each extension's size sits in the two bytes before it: the first is written here, each later
    // one patched into the previous extension's tail.
    put16(header, uint16_t(extensions.front().second.size() + 3));
    for (size_t i = 0; i < extensions.size(); ++i) {
        putExtension(header, extensions[i].first, extensions[i].second);
        if (i + 1 < extensions.size())
            ByteIo::set16(header, header.size() - 2, uint16_t(extensions[i + 1].second.size() + 3));
    }
    ByteIo::set16(header, 0, uint16_t(header.size()));
    // The CRC covers the whole header while its own field is still zero.
    const uint16_t headerCrc = Crc16::of(reinterpret_cast<const uint8_t *>(header.data()), header.size());
    ByteIo::set16(header, 27, headerCrc);
    return header;
}

LzhWriter::~LzhWriter()
{
    m_file.discard(); // while m_folder, which names its folder, is still open
    if (m_folder >= 0)
        ::close(m_folder);
}

bool LzhWriter::create(const std::string &archivePath, std::string &error)
{
    const size_t slash = archivePath.rfind('/');
    // With no slash the folder is "." and the name is the whole path, since npos + 1 wraps to 0;
    // for /x the folder is "/".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : archivePath.substr(0, slash);
    m_folder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0 || !m_file.create(m_folder, archivePath.substr(slash + 1))) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool LzhWriter::put(const uint8_t *data, size_t size)
{
    return m_file.write(data, size);
}

bool LzhWriter::copyRaw(const uint8_t *data, size_t size)
{
    return put(data, size);
}

bool LzhWriter::addEntry(const NewMember &member)
{
    return put(makeLevel2Header(member, "-lhd-", 0, 0, 0));
}

bool LzhWriter::addFile(const NewMember &member, const uint8_t *data, size_t size, std::string &method,
                        uint64_t &packedSize)
{
    // The CRC is of the original bytes, whichever method stores them.
    const uint16_t crc = Crc16::of(data, size);
    std::string packed;
    // An empty file skips encoding, which also keeps size - 1 from wrapping; otherwise the result
    // must fit in size - 1 bytes or the data is stored as -lh0-.
    if (size > 0 && encodeLh5(data, size, packed, size - 1)) {
        method = "-lh5-";
        packedSize = packed.size();
        return put(makeLevel2Header(member, "-lh5-", packed.size(), size, crc)) && put(packed);
    }
    method = "-lh0-";
    packedSize = size;
    return put(makeLevel2Header(member, "-lh0-", size, size, crc)) && put(data, size);
}

bool LzhWriter::finish(std::string &error)
{
    const uint8_t endMarker = 0;
    // A single zero byte ends the archive, read as a header size of zero; 0644 is passed to
    // commit.
    const bool ok = put(&endMarker, 1) && m_file.commit(std::nullopt, 0644);
    if (!ok) {
        error = std::strerror(errno);
        m_file.discard();
    }
    ::close(m_folder);
    // Reset so the destructor does not close the folder a second time.
    m_folder = -1;
    return ok;
}

} // namespace Lzh
