/*
 * Parses one LZH member header at an offset into a MemberHeader, handling the fixed layouts of
 * levels 0, 1 and 2 and the extended-header chain of levels 1 and 2. Levels 0 and 1 are checked by
 * their byte sum, and any level by CRC-16 when the chain has a type-0 entry. Name parts are first
 * gathered raw, then turned into one '/' path with Unicode names preferred, and symlink and
 * directory flags are derived from the method and the Unix mode. It returns End at the end marker
 * or the end of data, Damaged with a reason in error, or Member with dataOffset and packedSize
 * checked to lie inside the buffer.
 */
#include "LzhHeader.h"

#include "ByteIo.h"
#include "Crc16.h"
#include "ArchivedName.h"

#include <QString>
#include <cstring>

using ByteIo::get16;
using ByteIo::get32;
using ByteIo::get64;

namespace Lzh {
namespace {

constexpr uint8_t kDirectorySeparator = 0xFF;
// The Unix epoch as a FILETIME, in 100-nanosecond units.
constexpr int64_t kFiletimeUnixEpoch = 116444736000000000LL;

// Name parts as the header stores them, before decoding.
struct RawNames
{
    std::string directory; // 0xFF-separated (levels 1, 2; level 0 has the whole path in name)
    std::string name;
    std::u16string unicodeDirectory;
    std::u16string unicodeName;
    uint32_t codePage = 0;
};

std::string fromUtf16(const std::u16string &text)
{
    const QByteArray utf8 = QString::fromUtf16(text.data(), qsizetype(text.size())).toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

std::u16string utf16Field(const uint8_t *p, size_t size)
{
    std::u16string text;
    // Reads two bytes per character with get16; an odd last byte is dropped.
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(char16_t(get16(p + i)));
    return text;
}

// Names carry no encoding mark unless the header gives a code page.
std::string decodeName(const std::string &bytes, uint32_t codePage)
{
    // Only code page 65001 keeps the bytes unchanged; any other page, including 0 when none is
    // given, goes through ArchivedName::toDisk.
    return codePage == 65001 ? bytes : ArchivedName::toDisk(bytes);
}

void assemblePath(const RawNames &raw, MemberHeader &header)
{
    std::string path;
    // Either Unicode part wins over both byte parts, and 0xFFFF separators in the Unicode
    // directory become '/'.
    if (!raw.unicodeDirectory.empty() || !raw.unicodeName.empty()) {
        std::u16string directory = raw.unicodeDirectory;
        for (char16_t &c : directory)
            if (c == 0xFFFF)
                c = u'/';
        path = fromUtf16(directory) + "/" + fromUtf16(raw.unicodeName);
    } else {
        std::string directory;
        size_t start = 0;
        // Each 0xFF-separated part is decoded on its own and followed by '/', so "a", 0xFF, "b"
        // with name "c" gives "a/b/c".
        while (start < raw.directory.size()) {
            size_t end = raw.directory.find(char(kDirectorySeparator), start);
            if (end == std::string::npos)
                end = raw.directory.size();
            directory += decodeName(raw.directory.substr(start, end - start), raw.codePage) + "/";
            start = end + 1;
        }
        path = directory + decodeName(raw.name, raw.codePage);
    }
    // A backslash is a separator in every level (level 0 uses it, broken archives too).
    for (char &c : path)
        if (c == '\\')
            c = '/';
    if (header.isSymlink) {
        // A symlink stores "path|target"; the split is at the first '|'.
        const size_t bar = path.find('|');
        if (bar != std::string::npos) {
            header.linkTarget = path.substr(bar + 1);
            path.resize(bar);
        }
    }
    // Trailing slashes are dropped, so a directory stored as "dir\" ends as "dir".
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    header.path = path;
}

// The extended headers of levels 1 and 2: a chain of (size, type, data) whose first
// size is at sizeField, inside [0, limit). Returns the offset after the chain, or 0 if it is broken.
size_t readExtendedHeaders(const uint8_t *base, size_t limit, size_t sizeField, MemberHeader &header,
                           RawNames &raw, size_t &crcOffset, std::string &error)
{
    size_t at = sizeField + 2;
    // Each entry holds a type byte, its data, and the 2-byte size of the next entry at its end, so
    // its data length is size - 3; a size of 0 ends the chain.
    size_t next = get16(base + sizeField);
    while (next != 0) {
        // Sizes below 3 cannot hold the type and next-size bytes; since at is never below 2, a
        // return of 0 can only mean failure.
        if (next < 3 || at + next > limit) {
            error = "an extended header runs past the member header";
            return 0;
        }
        const uint8_t type = base[at];
        const uint8_t *data = base + at + 1;
        const size_t length = next - 3;
        switch (type) {
        // Only the offset of the CRC field is noted here, and readHeader checks it once the whole
        // header is known.
        case 0x00: if (length >= 2) crcOffset = at + 1; break;
        case 0x01: raw.name.assign(reinterpret_cast<const char *>(data), length); break;
        case 0x02: raw.directory.assign(reinterpret_cast<const char *>(data), length); break;
        case 0x40: if (length >= 1) header.attribute = data[0]; break;
        case 0x41:
            if (length >= 24) {
                // Takes the 8 bytes at offset 8 of the 24 and converts them to Unix seconds only
                // when they lie after the epoch.
                const int64_t filetime = int64_t(get64(data + 8));
                if (filetime > kFiletimeUnixEpoch)
                    header.unixTime = (filetime - kFiletimeUnixEpoch) / 10000000;
            }
            break;
        case 0x42:
            if (length >= 16) {
                header.packedSize = get64(data);
                header.originalSize = get64(data + 8);
            }
            break;
        case 0x44: raw.unicodeName = utf16Field(data, length); break;
        case 0x45: raw.unicodeDirectory = utf16Field(data, length); break;
        case 0x46: if (length >= 4) raw.codePage = get32(data); break;
        case 0x50: if (length >= 2) header.unixMode = get16(data); break;
        // Later entries overwrite earlier ones, so the order of 0x41 and 0x54 in the chain decides
        // unixTime.
        case 0x54: if (length >= 4) header.unixTime = int64_t(get32(data)); break;
        default: break; // unknown types are skipped
        }
        at += next;
        next = get16(base + at - 2);
    }
    return at;
}

bool checkHeaderCrc(const uint8_t *base, size_t length, size_t crcOffset)
{
    // Works on a copy so that zeroing the CRC field leaves the input untouched.
    std::string copy(reinterpret_cast<const char *>(base), length);
    const uint16_t stored = get16(base + crcOffset);
    copy[crcOffset] = copy[crcOffset + 1] = 0;
    return Crc16::of(reinterpret_cast<const uint8_t *>(copy.data()), copy.size()) == stored;
}

uint8_t byteSum(const uint8_t *p, size_t size)
{
    unsigned sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += p[i];
    // The sum is taken modulo 256 by the cast.
    return uint8_t(sum);
}

HeaderStatus damaged(std::string &error, const char *reason)
{
    error = reason;
    return HeaderStatus::Damaged;
}

} // namespace

HeaderStatus readHeader(const uint8_t *data, size_t size, size_t offset, MemberHeader &header, std::string &error)
{
    header = MemberHeader();
    header.headerOffset = offset;
    // A zero first byte is the end marker, because levels 0 and 1 keep their size there.
    if (offset >= size || data[offset] == 0)
        return HeaderStatus::End;
    // Every level reads fixed fields up to byte 23, so 24 bytes are needed before any of them.
    if (size - offset < 24)
        return damaged(error, "the archive ends inside a member header");
    const uint8_t *base = data + offset;
    const size_t available = size - offset;
    // The method id fills bytes 2 to 6, as in "-lh5-".
    header.method.assign(reinterpret_cast<const char *>(base + 2), 5);
    if (base[2] != '-' || base[6] != '-')
        return damaged(error, "a member header has no valid method id");
    header.level = base[20];
    // A 32-bit size here; for levels 1 and 2, a 0x42 entry may replace it with a 64-bit one.
    header.originalSize = get32(base + 11);
    RawNames raw;
    size_t crcOffset = 0;
    size_t headerLength = 0;

    if (header.level == 0 || header.level == 1) {
        // The stored size leaves out the size and checksum bytes, hence + 2.
        headerLength = size_t(base[0]) + 2;
        const size_t nameLength = base[21];
        // Level 1 adds a 2-byte CRC, a 1-byte OS id and the first 2-byte next-size field after the
        // name: 5 bytes.
        const size_t minimum = 22 + nameLength + (header.level == 1 ? 5 : 0);
        if (headerLength > available || headerLength < minimum)
            return damaged(error, "a member header has an impossible length");
        // The bytes from offset 2 to the end must sum, modulo 256, to the checksum at byte 1.
        if (byteSum(base + 2, headerLength - 2) != base[1])
            return damaged(error, "a member header fails its checksum");
        header.dosTime = get32(base + 15);
        raw.name.assign(reinterpret_cast<const char *>(base + 22), nameLength);
        if (header.level == 0) {
            header.attribute = base[19];
            header.packedSize = get32(base + 7);
            // Level 0 has the CRC only when the header leaves room for it.
            if (22 + nameLength + 2 <= headerLength)
                header.crc = get16(base + 22 + nameLength);
            const size_t extension = 24 + nameLength;
            // The optional 'U' extension needs 12 bytes, with the Unix time at +2 and the mode at
            // +6.
            if (headerLength >= extension + 12 && base[extension] == 'U') {
                header.unixTime = int64_t(get32(base + extension + 2));
                header.unixMode = get16(base + extension + 6);
            }
        } else {
            header.crc = get16(base + 22 + nameLength);
            header.osId = base[24 + nameLength];
            // At level 1 this field covers the extended headers and the data together.
            const uint64_t skipSize = get32(base + 7);
            // The chain starts at the last two bytes of the base header and may run past it, up to
            // the end of the buffer.
            const size_t chainEnd = readExtendedHeaders(base, available, headerLength - 2, header, raw, crcOffset, error);
            if (chainEnd == 0)
                return HeaderStatus::Damaged;
            const uint64_t extendedSize = chainEnd - headerLength;
            if (header.packedSize == 0) {
                if (extendedSize > skipSize)
                    return damaged(error, "a member header's sizes contradict each other");
                // Skip size 1000 with a 30-byte chain gives 970 packed bytes; a size set by a 0x42
                // entry is kept instead.
                header.packedSize = skipSize - extendedSize;
            }
            // The header now ends after the chain, so dataOffset and the CRC cover it too.
            headerLength = chainEnd;
        }
    } else if (header.level == 2) {
        // At level 2 the first two bytes give the whole length, extended headers included, and the
        // chain must stay inside it.
        headerLength = get16(base);
        if (headerLength < 26 || headerLength > available)
            return damaged(error, "a member header has an impossible length");
        header.packedSize = get32(base + 7);
        // At level 2 this field is Unix seconds, not an MS-DOS time.
        header.unixTime = int64_t(get32(base + 15));
        header.crc = get16(base + 21);
        header.osId = base[23];
        const size_t chainEnd = readExtendedHeaders(base, headerLength, 24, header, raw, crcOffset, error);
        if (chainEnd == 0)
            return HeaderStatus::Damaged;
    } else {
        return damaged(error, "a member header has an unknown header level");
    }

    // The CRC is checked only when a type-0 entry was found.
    if (crcOffset != 0 && !checkHeaderCrc(base, headerLength, crcOffset))
        return damaged(error, "a member header fails its CRC");
    header.isDirectory = header.method == "-lhd-";
    // A -lhd- member whose Unix mode has file type 0120000 under the mask 0170000 is a symlink and
    // not a directory.
    header.isSymlink = header.isDirectory && header.unixMode && (*header.unixMode & 0170000) == 0120000;
    if (header.isSymlink)
        header.isDirectory = false;
    // Level 0 keeps the whole path in one "\"-separated field.
    if (header.level == 0 && !raw.name.empty() && raw.name.back() == '\\')
        header.isDirectory = true;
    assemblePath(raw, header);
    header.dataOffset = offset + headerLength;
    // headerLength never exceeds what is available, so dataOffset is at most size and this
    // subtraction cannot wrap.
    if (header.packedSize > size - header.dataOffset)
        return damaged(error, "the archive ends inside a member's data");
    return HeaderStatus::Member;
}

} // namespace Lzh
