#pragma once
// Writes an LZH archive: level-2 headers (OS id 'M', header CRC, Unix time and
// permissions), -lh5- data, or -lh0- when packing does not make it smaller.
// Names go in Shift-JIS when every character has a Shift-JIS form, as the
// Japanese tools expect; otherwise in UTF-8, marked with code page 65001.
#include "OutputFile.h"

#include <cstdint>
#include <string>

namespace Lzh {

struct NewMember
{
    std::string path;       // "/"-separated bytes of the stored path, no leading or trailing "/"
    bool isDirectory = false;
    std::string linkTarget; // for a symbolic link (stored as "-lhd-" with "name|target")
    int64_t modified = 0;   // Unix time
    uint16_t unixMode = 0644;
};

// The level-2 header of a member.
std::string makeLevel2Header(const NewMember &member, const char *method, uint64_t packedSize,
                             uint64_t originalSize, uint16_t crc);

class LzhWriter
{
public:
    LzhWriter() = default;
    LzhWriter(const LzhWriter &) = delete;
    LzhWriter &operator=(const LzhWriter &) = delete;
    ~LzhWriter();

    // Starts the archive file; the archive appears under its name only at finish().
    bool create(const std::string &archivePath, std::string &error);
    // Copies members of an earlier archive as they are (header and data).
    bool copyRaw(const uint8_t *data, size_t size);
    // A folder or a symbolic link: a header without data.
    bool addEntry(const NewMember &member);
    // Packs one file; method and packedSize receive what was stored.
    bool addFile(const NewMember &member, const uint8_t *data, size_t size, std::string &method, uint64_t &packedSize);
    // Writes the end marker and gives the archive its name.
    bool finish(std::string &error);

private:
    bool put(const std::string &bytes) { return put(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()); }
    bool put(const uint8_t *data, size_t size);

    OutputFile m_file;
    int m_folder = -1;
};

} // namespace Lzh
