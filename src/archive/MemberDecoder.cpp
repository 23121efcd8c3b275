/*
 * Turns one packed LZH member into its original bytes, with the method name choosing the decoder.
 * Stored methods are copied as they are, and a fixed set of names goes to dedicated decoders. Any
 * other five-character name is looked up for LH parameters. Each decoder gets the packed span, the
 * expected original size and the sink, and an unrecognised name gives Unsupported.
 */
#include "MemberDecoder.h"

#include "AdaptiveDecoder.h"
#include "LarcDecoder.h"
#include "Lh3Decoder.h"
#include "LhDecoder.h"
#include "PmarcDecoder.h"

#include <algorithm>

namespace Lzh {
namespace {

bool isStored(std::string_view method) { return method == "-lh0-" || method == "-lz4-" || method == "-pm0-"; }

DecodeStatus copyStored(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink)
{
    // A member shorter than its original size is Damaged before anything reaches the sink; packed
    // bytes beyond originalSize are ignored.
    if (packedSize < originalSize)
        return DecodeStatus::Damaged;
    // The sink gets pieces of at most 1 MiB, so 2.5 MiB goes out as 1, 1 and 0.5 MiB and a failing
    // sink stops the copy at the next piece.
    constexpr size_t kChunk = size_t(1) << 20;
    for (uint64_t done = 0; done < originalSize;) {
        const size_t size = size_t(std::min<uint64_t>(kChunk, originalSize - done));
        if (!sink(packed + done, size))
            return DecodeStatus::SinkFailed;
        done += size;
    }
    return DecodeStatus::Ok;
}

} // namespace

DecodeStatus decodeMember(std::string_view method, const uint8_t *packed, size_t packedSize,
                          uint64_t originalSize, const ByteSink &sink)
{
    if (isStored(method))
        return copyStored(packed, packedSize, originalSize, sink);
    if (method == "-lzs-")
        return decodeLzs(packed, packedSize, originalSize, sink);
    if (method == "-lz5-")
        return decodeLz5(packed, packedSize, originalSize, sink);
    if (method == "-lh1-")
        return decodeLh1(packed, packedSize, originalSize, sink);
    if (method == "-lh2-")
        return decodeLh2(packed, packedSize, originalSize, sink);
    if (method == "-lh3-")
        return decodeLh3(packed, packedSize, originalSize, sink);
    if (method == "-pm1-")
        return decodePm1(packed, packedSize, originalSize, sink);
    if (method == "-pm2-")
        return decodePm2(packed, packedSize, originalSize, sink);
    LhParameters parameters;
    // lhParametersFor gets only a pointer, so the length check guarantees it five characters to
    // read.
    if (method.size() != 5 || !lhParametersFor(method.data(), parameters))
        return DecodeStatus::Unsupported;
    return decodeLh(parameters, packed, packedSize, originalSize, sink);
}

} // namespace Lzh
