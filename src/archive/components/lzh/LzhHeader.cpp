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
constexpr int64_t kFiletimeUnixEpoch = 116444736000000000LL;
constexpr uint8_t kOsOs9 = '9';
constexpr uint8_t kOsOs9For68k = 'K';
constexpr uint8_t kOsUnix = 'U';
constexpr uint8_t kOsLhark = ' ';
constexpr size_t kLevel2FixedSize = 26;
constexpr size_t kLevel3FixedSize = 32;
constexpr size_t kLevel3LongestHeader = size_t(1) << 20;
constexpr size_t kOs9AreaSize = 22; // the level-0 extended area of OS-9 archivers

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
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(char16_t(get16(p + i)));
    return text;
}

// Names carry no encoding mark unless the header gives a code page.
std::string decodeName(const std::string &bytes, uint32_t codePage)
{
    return codePage == 65001 ? bytes : ArchivedName::toDisk(bytes);
}

// Amiga archivers store the file's comment after the name, behind a zero byte.
std::string nameField(const uint8_t *p, size_t size)
{
    const void *zero = std::memchr(p, 0, size);
    return std::string(reinterpret_cast<const char *>(p), zero ? size_t(static_cast<const uint8_t *>(zero) - p) : size);
}

// OS-9 keeps owner and public read/write/execute bits (and a directory bit); public
// stands for both group and others.
uint16_t unixModeFromOs9(uint16_t os9)
{
    const unsigned owner = os9 & 07, world = (os9 >> 3) & 07;
    const auto reversed = [](unsigned rwx) { return ((rwx & 1) << 2) | (rwx & 2) | ((rwx & 4) >> 2); };
    return uint16_t(((os9 & 0x80) ? 0040000 : 0) | (reversed(owner) << 6) | (reversed(world) << 3) | reversed(world));
}

void assemblePath(const RawNames &raw, MemberHeader &header)
{
    std::string path;
    if (!raw.unicodeDirectory.empty() || !raw.unicodeName.empty()) {
        std::u16string directory = raw.unicodeDirectory;
        for (char16_t &c : directory)
            if (c == 0xFFFF)
                c = u'/';
        path = fromUtf16(directory);
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += fromUtf16(raw.unicodeName);
    } else {
        std::string directory;
        size_t start = 0;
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
        const size_t bar = path.find('|');
        if (bar != std::string::npos) {
            header.linkTarget = path.substr(bar + 1);
            path.resize(bar);
        }
    }
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    // "\sub\file" (and a directory field that begins with a separator) names a
    // path from the root of wherever the archive is unpacked.
    const size_t start = path.find_first_not_of('/');
    header.fromRoot = start != 0 && start != std::string::npos;
    header.path = start == std::string::npos ? std::string() : path.substr(start);
}

// The extended headers of levels 1 to 3: a chain of (size, type, data) whose first
// size is at sizeField, inside [0, limit); sizes are sizeWidth bytes (4 in level 3).
// Returns the offset after the chain, or 0 if it is broken.
size_t readExtendedHeaders(const uint8_t *base, size_t limit, size_t sizeField, size_t sizeWidth,
                           MemberHeader &header, RawNames &raw, size_t &crcOffset, std::string &error)
{
    const auto sizeAt = [&](size_t at) -> size_t { return sizeWidth == 4 ? get32(base + at) : get16(base + at); };
    size_t at = sizeField + sizeWidth;
    size_t next = sizeAt(sizeField);
    while (next != 0) {
        if (next < 1 + sizeWidth || at > limit || next > limit - at) {
            error = "an extended header runs past the member header";
            return 0;
        }
        const uint8_t type = base[at];
        const uint8_t *data = base + at + 1;
        const size_t length = next - 1 - sizeWidth;
        switch (type) {
        case 0x00: if (length >= 2) crcOffset = at + 1; break;
        case 0x01: raw.name = nameField(data, length); break;
        case 0x02: raw.directory.assign(reinterpret_cast<const char *>(data), length); break;
        case 0x40: if (length >= 1) header.attribute = data[0]; break;
        case 0x41:
            if (length >= 24) {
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
        case 0x54: if (length >= 4) header.unixTime = int64_t(get32(data)); break;
        default: break; // unknown types are skipped
        }
        at += next;
        next = sizeAt(at - sizeWidth);
    }
    return at;
}

bool checkHeaderCrc(const uint8_t *base, size_t length, size_t crcOffset)
{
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
    return uint8_t(sum);
}

// The optional area after a level-0 header's CRC. Unix archivers and LHA for
// OS-9/68K keep time and mode there (the latter with the time twice, so the mode is
// read from the end); OS-9 archivers keep their own permission bits.
void readLevel0Area(const uint8_t *base, size_t start, size_t headerLength, MemberHeader &header)
{
    if (headerLength < start + 12)
        return;
    const uint8_t *area = base + start;
    const size_t size = headerLength - start;
    if ((area[0] == kOsUnix || area[0] == kOsOs9For68k) && area[1] == 0) {
        header.osId = area[0];
        header.unixTime = int64_t(get32(area + 2));
        header.unixMode = get16(base + headerLength - 6);
    } else if (area[0] == kOsOs9 && size >= kOs9AreaSize && area[9] == 0xCC && area[1] == area[17]
               && area[2] == area[18]) {
        header.osId = kOsOs9;
        header.unixMode = unixModeFromOs9(get16(area + 1));
    }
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
    if (offset >= size || data[offset] == 0)
        return HeaderStatus::End;
    if (size - offset < 24)
        return damaged(error, "the archive ends inside a member header");
    const uint8_t *base = data + offset;
    const size_t available = size - offset;
    header.method.assign(reinterpret_cast<const char *>(base + 2), 5);
    if (base[2] != '-' || base[6] != '-')
        return damaged(error, "a member header has no valid method id");
    header.level = base[20];
    header.originalSize = get32(base + 11);
    RawNames raw;
    size_t crcOffset = 0;
    size_t headerLength = 0;

    if (header.level == 0 || header.level == 1) {
        headerLength = size_t(base[0]) + 2;
        const size_t nameLength = base[21];
        const size_t minimum = 22 + nameLength + (header.level == 1 ? 5 : 0);
        if (headerLength > available || headerLength < minimum)
            return damaged(error, "a member header has an impossible length");
        if (byteSum(base + 2, headerLength - 2) != base[1])
            return damaged(error, "a member header fails its checksum");
        header.dosTime = get32(base + 15);
        raw.name = nameField(base + 22, nameLength);
        if (header.level == 0) {
            header.attribute = base[19];
            header.packedSize = get32(base + 7);
            if (22 + nameLength + 2 <= headerLength)
                header.crc = get16(base + 22 + nameLength);
            if (header.method.compare(0, 3, "-pm") != 0) // PMarc keeps a comment there
                readLevel0Area(base, 24 + nameLength, headerLength, header);
        } else {
            header.crc = get16(base + 22 + nameLength);
            header.osId = base[24 + nameLength];
            const uint64_t skipSize = get32(base + 7);
            const size_t chainEnd =
                readExtendedHeaders(base, available, headerLength - 2, 2, header, raw, crcOffset, error);
            if (chainEnd == 0)
                return HeaderStatus::Damaged;
            if (header.osId == kOsLhark && header.method == "-lh7-")
                header.method = "-lk7-"; // LHARK wrote its own method under the -lh7- id
            const uint64_t extendedSize = chainEnd - headerLength;
            if (header.packedSize == 0) {
                if (extendedSize > skipSize)
                    return damaged(error, "a member header's sizes contradict each other");
                header.packedSize = skipSize - extendedSize;
            }
            headerLength = chainEnd;
        }
    } else if (header.level == 2 || header.level == 3) {
        header.packedSize = get32(base + 7);
        header.unixTime = int64_t(get32(base + 15));
        header.crc = get16(base + 21);
        header.osId = base[23];
        size_t sizeField = 24, sizeWidth = 2, fixedSize = kLevel2FixedSize;
        if (header.level == 2) {
            headerLength = get16(base);
            // LHA for OS-9/68K counts the header without its own two-byte length field.
            if (header.osId == kOsOs9For68k)
                headerLength += 2;
        } else {
            if (get16(base) != 4 || available < kLevel3FixedSize)
                return damaged(error, "a member header has an impossible length");
            headerLength = get32(base + 24);
            if (headerLength > kLevel3LongestHeader)
                return damaged(error, "a member header has an impossible length");
            sizeField = 28;
            sizeWidth = 4;
            fixedSize = kLevel3FixedSize;
        }
        if (headerLength < fixedSize || headerLength > available)
            return damaged(error, "a member header has an impossible length");
        if (readExtendedHeaders(base, headerLength, sizeField, sizeWidth, header, raw, crcOffset, error) == 0)
            return HeaderStatus::Damaged;
    } else {
        return damaged(error, "a member header has an unknown header level");
    }

    if (crcOffset != 0 && !checkHeaderCrc(base, headerLength, crcOffset))
        return damaged(error, "a member header fails its CRC");
    // LHA for OS-9/68K writes OS-9 permission bits where Unix archivers write the mode.
    if (header.osId == kOsOs9For68k && header.unixMode)
        header.unixMode = unixModeFromOs9(*header.unixMode);
    header.isDirectory = header.method == "-lhd-";
    header.isSymlink = header.isDirectory && header.unixMode && (*header.unixMode & 0170000) == 0120000;
    if (header.isSymlink)
        header.isDirectory = false;
    // Level 0 keeps the whole path in one "\"-separated field.
    if (header.level == 0 && !raw.name.empty() && raw.name.back() == '\\')
        header.isDirectory = true;
    header.storedName = raw.name.substr(raw.name.find_last_of("\\/") + 1);
    assemblePath(raw, header);
    header.dataOffset = offset + headerLength;
    if (header.packedSize > size - header.dataOffset)
        return damaged(error, "the archive ends inside a member's data");
    return HeaderStatus::Member;
}

} // namespace Lzh
