#pragma once
// An LZH archive opened for reading: its member headers, and each member's bytes
// decoded and checked against its CRC.
#include "DecodeTypes.h"
#include "LzhHeader.h"
#include "MappedFile.h"

#include <string>
#include <vector>

namespace Lzh {

class LzhArchive
{
public:
    // Reads every member header. False (with the reason in error) when the file
    // cannot be read or its first header is damaged; a damaged header further on
    // ends the member list and is kept as damage().
    bool open(const std::string &path, std::string &error);
    // The same on bytes already in memory (the buffer must outlive the archive).
    bool openBuffer(const uint8_t *data, size_t size, std::string &error);

    const std::vector<MemberHeader> &members() const { return m_members; }
    // The archive's bytes; a member spans headerOffset .. dataOffset + packedSize.
    const uint8_t *bytes() const { return m_data; }
    // Why reading stopped before the end of the archive; empty when it did not.
    const std::string &damage() const { return m_damage; }

    DecodeStatus decode(const MemberHeader &member, const ByteSink &sink) const;
    // How many bytes decode() gives: the original size, or the fork size of a
    // MacBinary member.
    uint64_t unpackedSize(const MemberHeader &member) const;

private:
    MappedFile m_file;
    const uint8_t *m_data = nullptr;
    size_t m_size = 0;
    std::vector<MemberHeader> m_members;
    std::string m_damage;
};

// A sentence for a decoding result other than Ok.
const char *describe(DecodeStatus status);

} // namespace Lzh
