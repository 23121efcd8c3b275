#pragma once
// One member header of an LZH archive (header levels 0 to 3), read from the
// archive's bytes with every size and offset checked against the buffer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Lzh {

struct MemberHeader
{
    std::string method;     // the five-byte method id, "-lh5-"; LHARK's "-lh7-" reads as "-lk7-"
    std::string path;       // "/"-separated, UTF-8 when the name could be decoded, else its bytes
    std::string storedName; // the file name's bytes (without folders) as the header stores them
    bool fromRoot = false;  // the archive stored the path with a leading separator ("\sub\file")
    std::string linkTarget; // for a symbolic link
    bool isDirectory = false;
    bool isSymlink = false;
    uint64_t packedSize = 0;
    uint64_t originalSize = 0;
    uint16_t crc = 0;
    int level = 0;
    uint8_t osId = 0;
    uint8_t attribute = 0x20;
    uint32_t dosTime = 0;             // MS-DOS date and time (local), when the header has one
    std::optional<int64_t> unixTime;  // seconds since 1970 (UTC), when the header has one
    std::optional<uint16_t> unixMode;
    size_t headerOffset = 0;
    size_t dataOffset = 0;
};

enum class HeaderStatus { Member, End, Damaged };

// Reads the header at offset. End for the end marker or the end of the buffer;
// Damaged (with a reason in error) for anything that does not check out.
HeaderStatus readHeader(const uint8_t *data, size_t size, size_t offset, MemberHeader &header, std::string &error);

} // namespace Lzh
