#pragma once
// Classic Mac OS archivers store a member as MacBinary: a 128-byte header (name,
// fork lengths, Finder data), the data fork, then the resource fork. Unpacked here
// the member is its data fork (its resource fork when it has no data fork), as the
// non-Mac form of those archivers stores it. The header is recognised strictly (its
// name and lengths must agree with the member's), so a .bin file archived on
// purpose stays whole.
#include "DecodeTypes.h"
#include "LzhHeader.h"

#include <array>
#include <optional>

namespace Lzh {

class MacBinaryFilter
{
public:
    static constexpr size_t kHeaderSize = 128;
    using Header = std::array<uint8_t, kHeaderSize>;

    // True for a member that may carry a MacBinary header.
    static bool mayWrap(const MemberHeader &member);
    // The size of the fork a member unpacks to when its first bytes are a MacBinary
    // header that agrees with it; nothing when they are not.
    static std::optional<uint64_t> forkSize(const MemberHeader &member, const Header &header);

    MacBinaryFilter(const MemberHeader &member, const ByteSink &sink) : m_member(member), m_sink(sink) {}

    // Takes the decoded bytes in order, like a sink.
    bool operator()(const uint8_t *data, size_t size);

private:
    bool pass(const uint8_t *data, size_t size);

    const MemberHeader &m_member;
    const ByteSink &m_sink;
    Header m_header{};
    size_t m_held = 0;
    uint64_t m_left = UINT64_MAX; // bytes still to hand on
};

} // namespace Lzh
