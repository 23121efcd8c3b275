#include "FuzzEntries.h"

#include "ish/IshDecoder.h"
#include "lzh/LhDecoder.h"
#include "lzh/LzhArchive.h"

#include <string>
#include <string_view>

namespace FuzzEntries {
namespace {

// Members that claim more than this are skipped: a few bytes may legally unpack
// to gigabytes, which only slows the search down.
constexpr uint64_t kMaxOutput = uint64_t(1) << 20;

bool discard(const uint8_t *, size_t)
{
    return true;
}

} // namespace

void lzhReader(const uint8_t *data, size_t size)
{
    Lzh::LzhArchive archive;
    std::string error;
    if (!archive.openBuffer(data, size, error))
        return;
    for (const Lzh::MemberHeader &member : archive.members())
        if (member.originalSize <= kMaxOutput)
            archive.decode(member, discard);
}

void lh5Decoder(const uint8_t *data, size_t size)
{
    if (size < 2)
        return;
    Lzh::LhParameters parameters;
    Lzh::lhParametersFor("-lh5-", parameters);
    const uint64_t outputSize = uint64_t(data[0]) << 8 | data[1];
    Lzh::decodeLh(parameters, data + 2, size - 2, outputSize, discard);
}

void ishDecoder(const uint8_t *data, size_t size)
{
    Ish::decodeIsh(std::string_view(reinterpret_cast<const char *>(data), size));
}

} // namespace FuzzEntries
