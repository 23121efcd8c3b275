/*
 * Opens an LZH archive, mapped from a file or given in memory, by reading member headers one after
 * another from the archive start. decode runs a member through decodeMember into a sink and
 * computes a CRC-16 on the way. Members that may carry a MacBinary header pass through
 * MacBinaryFilter before reaching the caller's sink.
 */
#include "LzhArchive.h"

#include "Crc16.h"
#include "MacBinary.h"
#include "MemberDecoder.h"
#include "SfxTrailer.h"

#include <algorithm>
#include <cstring>

namespace Lzh {

bool LzhArchive::open(const std::string &path, std::string &error)
{
    if (!m_file.open(path)) {
        error = m_file.error();
        return false;
    }
    return openBuffer(m_file.data(), m_file.size(), error);
}

bool LzhArchive::openBuffer(const uint8_t *data, size_t size, std::string &error)
{
    m_data = data;
    m_size = size;
    m_members.clear();
    m_damage.clear();
    // A nonzero start means the archive follows a self-extractor, and its trailer is then cut from
    // the size the headers may span.
    size_t offset = archiveStart(data, size);
    if (offset != 0)
        m_size = size = size - kSfxTrailerSize;
    MemberHeader header;
    for (;;) {
        std::string reason;
        const HeaderStatus status = readHeader(data, size, offset, header, reason);
        if (status == HeaderStatus::End)
            return true;
        if (status == HeaderStatus::Damaged) {
            // A damaged first header means the bytes are no readable archive; a later one only
            // ends the member list.
            if (m_members.empty()) {
                error = "not an LZH archive, or a damaged one: " + reason;
                return false;
            }
            m_damage = reason;
            return true;
        }
        // The next header follows this member's packed data.
        offset = header.dataOffset + header.packedSize;
        m_members.push_back(std::move(header));
    }
}

DecodeStatus LzhArchive::decode(const MemberHeader &member, const ByteSink &sink) const
{
    // The CRC covers the member as stored, a MacBinary header included.
    MacBinaryFilter dataFork(member, sink);
    const ByteSink &output = MacBinaryFilter::mayWrap(member) ? ByteSink(std::ref(dataFork)) : sink;
    Crc16 crc;
    const ByteSink checked = [&](const uint8_t *data, size_t size) {
        crc.update(data, size);
        return output(data, size);
    };
    const DecodeStatus status = decodeMember(member.method, m_data + member.dataOffset, size_t(member.packedSize),
                                             member.originalSize, checked);
    // The CRC is compared only after a complete decode; other statuses pass through unchanged.
    if (status == DecodeStatus::Ok && crc.value() != member.crc)
        return DecodeStatus::CrcMismatch;
    return status;
}

uint64_t LzhArchive::unpackedSize(const MemberHeader &member) const
{
    if (!MacBinaryFilter::mayWrap(member))
        return member.originalSize;
    // Only the MacBinary header tells: decode as far as it.
    MacBinaryFilter::Header header{};
    size_t held = 0;
    decodeMember(member.method, m_data + member.dataOffset, size_t(member.packedSize), member.originalSize,
                 [&](const uint8_t *data, size_t size) {
                     const size_t taken = std::min(size, header.size() - held);
                     std::memcpy(header.data() + held, data, taken);
                     held += taken;
                     // Returning false once the header is full stops the decoding; its status is
                     // not needed.
                     return held < header.size();
                 });
    if (held < header.size())
        return member.originalSize;
    return MacBinaryFilter::forkSize(member, header).value_or(member.originalSize);
}

const char *describe(DecodeStatus status)
{
    switch (status) {
    case DecodeStatus::Ok: return "ok";
    case DecodeStatus::Damaged: return "the packed data is damaged";
    case DecodeStatus::Unsupported: return "the packing method is not supported";
    case DecodeStatus::SinkFailed: return "the file could not be written";
    case DecodeStatus::CrcMismatch: return "CRC error: the unpacked data is damaged";
    }
    // Reached only for a value outside the enumerators.
    return "unknown failure";
}

} // namespace Lzh
