/*
 * Recognises classic-Mac members whose data is a MacBinary image and, while streaming, reduces
 * them to one fork. mayWrap() screens by OS id and size. The call operator gathers the first
 * kHeaderSize bytes across calls and asks forkSize() whether they form a MacBinary header matching
 * this member; if so only that fork's bytes go on. Otherwise the held header and everything after
 * pass through, still limited by m_left.
 */
#include "MacBinary.h"

#include <algorithm>
#include <cstring>

namespace Lzh {
namespace {

constexpr uint8_t kOsClassicMac = 'm';
constexpr size_t kNameLength = 1;
constexpr size_t kName = 2;
constexpr size_t kLongestName = 63;
constexpr size_t kDataForkLength = 0x53;
constexpr size_t kResourceForkLength = 0x57;
constexpr size_t kModified = 0x5F;
constexpr uint32_t kMacEpochToUnix = 2082844800; // seconds from 1904 to 1970
// Fields MacBinary I requires to be zero, and the comment length and MacBinary II
// fields the Mac archivers leave at zero.
constexpr size_t kZeroBytes[] = {0x00, 0x4A, 0x52};
constexpr size_t kZeroTail = 0x63;

uint32_t bigEndian32(const uint8_t *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool allZero(const uint8_t *p, size_t size)
{
    return std::all_of(p, p + size, [](uint8_t b) { return b == 0; });
}

} // namespace

bool MacBinaryFilter::mayWrap(const MemberHeader &member)
{
    return member.osId == kOsClassicMac && member.originalSize >= kHeaderSize;
}

std::optional<uint64_t> MacBinaryFilter::forkSize(const MemberHeader &member, const Header &header)
{
    const uint8_t *h = header.data();
    for (size_t at : kZeroBytes)
        if (h[at] != 0)
            return std::nullopt;
    // Only a header whose name equals the member's stored name byte for byte, zero-padded to 63
    // bytes, with a time no earlier than 1970 is accepted.
    const size_t nameLength = h[kNameLength];
    const std::string &name = member.storedName;
    if (!allZero(h + kZeroTail, kHeaderSize - kZeroTail) || nameLength > kLongestName || nameLength != name.size()
        || std::memcmp(h + kName, name.data(), nameLength) != 0
        || !allZero(h + kName + nameLength, kLongestName - nameLength)
        || bigEndian32(h + kModified) < kMacEpochToUnix)
        return std::nullopt;
    // The header and the forks, padded to a multiple of 128 bytes, make up the member.
    const uint32_t dataFork = bigEndian32(h + kDataForkLength), resourceFork = bigEndian32(h + kResourceForkLength);
    const uint64_t whole = kHeaderSize + uint64_t(dataFork) + resourceFork;
    // Data fork 300 and no resource fork give 128 + 300 = 428 bytes, padded to 512, so the member
    // must be exactly 512 bytes.
    if ((whole + kHeaderSize - 1) / kHeaderSize * kHeaderSize != member.originalSize)
        return std::nullopt;
    // The data fork wins when it has bytes; padding and the other fork then fall past m_left and
    // are dropped.
    return dataFork > 0 ? dataFork : resourceFork;
}

bool MacBinaryFilter::operator()(const uint8_t *data, size_t size)
{
    if (m_held < kHeaderSize) {
        const size_t taken = std::min(size, kHeaderSize - m_held);
        std::memcpy(m_header.data() + m_held, data, taken);
        m_held += taken;
        data += taken;
        size -= taken;
        if (m_held < kHeaderSize)
            return true;
        if (const std::optional<uint64_t> fork = forkSize(m_member, m_header))
            m_left = *fork;
        else if (!pass(m_header.data(), kHeaderSize))
            return false;
    }
    return pass(data, size);
}

bool MacBinaryFilter::pass(const uint8_t *data, size_t size)
{
    // Bytes past m_left are swallowed and the call still succeeds; the sink is not called when
    // nothing is handed on.
    const size_t handed = size_t(std::min<uint64_t>(size, m_left));
    m_left -= handed;
    return handed == 0 || m_sink(data, handed);
}

} // namespace Lzh
