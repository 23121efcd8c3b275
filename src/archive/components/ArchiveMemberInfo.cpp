/*
 * Turns MemberFacts into the packed 558-byte record. Sizes are clamped to 32 bits, the ratio is
 * computed from the full 64-bit sizes, the DOS stamp is split into its two halves, and texts are
 * cut to fit their fields.
 */
#include "ArchiveMemberInfo.h"

#include <algorithm>
#include <cstring>

namespace {

void copyText(char *field, size_t size, const std::string &text)
{
    // size - 1 leaves room for the terminator, so an 8-byte field keeps at most 7 bytes of a
    // longer text.
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

uint32_t clamp32(uint64_t value)
{
    return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(value);
}

} // namespace

ArchiveMemberInfo makeMemberInfo(const MemberFacts &facts)
{
    ArchiveMemberInfo info;
    // Zeroing first leaves flag and reserved at 0, and fills each text field past its terminator
    // with NULs.
    std::memset(&info, 0, sizeof info);
    info.originalSize = clamp32(facts.originalSize);
    info.packedSize = clamp32(facts.packedSize);
    info.crc = facts.crc;
    info.osType = facts.osType;
    // A member with packed 250 and original 1000 gives 250 * 1000 / 1000 = 250, shown as 25.0 %.
    // An empty member gives 0 instead of dividing by zero.
    const uint64_t ratio = facts.originalSize == 0 ? 0 : facts.packedSize * 1000 / facts.originalSize;
    info.ratio = uint16_t(std::min<uint64_t>(ratio, 0xFFFF));
    info.date = uint16_t(facts.dosDateTime >> 16);
    info.time = uint16_t(facts.dosDateTime & 0xFFFF);
    copyText(info.fileName, sizeof info.fileName, facts.path);
    copyText(info.attribute, sizeof info.attribute, facts.attribute);
    copyText(info.mode, sizeof info.mode, facts.method);
    return info;
}
