/*
 * Picks a decoder for an LZH member by its five-character method name and runs it over the packed
 * bytes, with every decoder writing into the same sink. Stored methods are copied straight
 * through, the methods in the table get their own decoder, and any other name is tried as a
 * parameterised static-Huffman method before it is reported as Unsupported.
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

DecodeStatus copyStored(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink)
{
    // Stored data must hold at least the original size; any packed bytes past that size are left
    // unread.
    if (packedSize < originalSize)
        return DecodeStatus::Damaged;
    // The bytes go to the sink in slices of at most 1 MiB, so 2.5 MiB is handed on as 1, 1 and 0.5
    // MiB; an original size of 0 never calls the sink and gives Ok.
    constexpr size_t kChunk = size_t(1) << 20;
    for (uint64_t done = 0; done < originalSize;) {
        const size_t size = size_t(std::min<uint64_t>(kChunk, originalSize - done));
        if (!sink(packed + done, size))
            return DecodeStatus::SinkFailed;
        done += size;
    }
    return DecodeStatus::Ok;
}

using Decoder = DecodeStatus (*)(const uint8_t *packed, size_t packedSize, uint64_t originalSize,
                                 const ByteSink &sink);

struct MethodDecoder
{
    std::string_view method;
    Decoder decode;
};

// The methods with a decoder of their own; the static-Huffman family (-lh4- to
// -lh7-, -lhx-, -lk7-) shares one with parameters.
constexpr MethodDecoder kDecoders[] = {
    {"-lh0-", copyStored}, {"-lz4-", copyStored}, {"-pm0-", copyStored}, {"-lzs-", decodeLzs},
    {"-lz5-", decodeLz5},  {"-lh1-", decodeLh1},  {"-lh2-", decodeLh2},  {"-lh3-", decodeLh3},
    {"-pm1-", decodePm1},  {"-pm2-", decodePm2},
};

} // namespace

DecodeStatus decodeMember(std::string_view method, const uint8_t *packed, size_t packedSize,
                          uint64_t originalSize, const ByteSink &sink)
{
    // The table is searched first, so a method listed in it never reaches lhParametersFor.
    for (const MethodDecoder &decoder : kDecoders)
        if (decoder.method == method)
            return decoder.decode(packed, packedSize, originalSize, sink);
    LhParameters parameters;
    // lhParametersFor receives only a pointer, so the length of the name is checked here.
    if (method.size() != 5 || !lhParametersFor(method.data(), parameters))
        return DecodeStatus::Unsupported;
    return decodeLh(parameters, packed, packedSize, originalSize, sink);
}

} // namespace Lzh
