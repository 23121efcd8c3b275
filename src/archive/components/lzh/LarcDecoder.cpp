/*
 * Both decoders write into a LarcRing, which stores each byte at a running index in a power-of-two
 * ring and gathers output in 64 KiB chunks for the sink. Matches name an absolute ring index, not
 * a distance. decodeLzs reads a bit stream; decodeLz5 reads bytes under flag bytes.
 */
#include "LarcDecoder.h"

#include "BitReader.h"

#include <string>
#include <vector>

namespace Lzh {
namespace {

// The ring of an LArc method and the output it hands on in chunks.
class LarcRing
{
public:
    LarcRing(std::vector<uint8_t> initial, size_t writePosition, uint64_t originalSize, const ByteSink &sink)
        : m_ring(std::move(initial)), m_mask(m_ring.size() - 1), m_write(writePosition)
        , m_left(originalSize), m_sink(sink)
    {
    }

    bool done() const { return m_left == 0; }
    bool put(uint8_t byte)
    {
        m_ring[m_write] = byte;
        m_write = (m_write + 1) & m_mask;
        m_chunk.push_back(char(byte));
        --m_left;
        // Callers check done() or m_left first, so m_left never wraps. A full chunk goes to the
        // sink at once.
        return m_chunk.size() < kChunk || flush();
    }
    bool copy(size_t from, unsigned length)
    {
        for (unsigned i = 0; i < length && m_left > 0; ++i)
            if (!put(m_ring[(from + i) & m_mask]))
                return false;
        return true;
    }
    bool flush()
    {
        const bool ok = m_chunk.empty() || m_sink(reinterpret_cast<const uint8_t *>(m_chunk.data()), m_chunk.size());
        // The chunk is cleared even when the sink refuses; callers stop at the first false.
        m_chunk.clear();
        return ok;
    }

private:
    static constexpr size_t kChunk = 1 << 16;
    std::vector<uint8_t> m_ring;
    size_t m_mask;
    size_t m_write;
    uint64_t m_left;
    const ByteSink &m_sink;
    std::string m_chunk;
};

std::vector<uint8_t> lz5InitialRing()
{
    std::vector<uint8_t> ring;
    ring.reserve(4096);
    for (int v = 0; v < 256; ++v)
        ring.insert(ring.end(), 13, uint8_t(v));
    for (int v = 0; v < 256; ++v)
        ring.push_back(uint8_t(v));
    for (int v = 255; v >= 0; --v)
        ring.push_back(uint8_t(v));
    ring.insert(ring.end(), 128, 0);
    ring.insert(ring.end(), 110, 0x20);
    // The last 18 bytes are zero: 3328 + 256 + 256 + 128 + 110 = 4078 bytes precede them, which is
    // where decodeLz5 starts writing.
    ring.resize(4096, 0);
    return ring;
}

} // namespace

DecodeStatus decodeLzs(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink)
{
    BitReader bits(packed, packedSize);
    LarcRing ring(std::vector<uint8_t>(2048, 0x20), 2048 - 17, originalSize, sink);
    while (!ring.done()) {
        bool ok;
        if (bits.read(1) == 1) {
            ok = ring.put(uint8_t(bits.read(8)));
        } else {
            const size_t from = bits.read(11);
            // A match has an 11-bit ring index and a 4-bit length plus 2, which gives 2 to 17
            // bytes.
            ok = ring.copy(from, bits.read(4) + 2);
        }
        if (!ok)
            return DecodeStatus::SinkFailed;
        // Missing input reads as zero bits, so this check after each token ends a truncated
        // stream.
        if (bits.overrun())
            return DecodeStatus::Damaged;
    }
    return ring.flush() ? DecodeStatus::Ok : DecodeStatus::SinkFailed;
}

DecodeStatus decodeLz5(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink)
{
    size_t in = 0;
    LarcRing ring(lz5InitialRing(), 4096 - 18, originalSize, sink);
    while (!ring.done()) {
        if (in >= packedSize)
            return DecodeStatus::Damaged;
        const uint8_t flags = packed[in++];
        // Flag bits go lowest first, and 1 means a literal. Decoding can stop partway through a
        // flag byte once the size is reached.
        for (int bit = 0; bit < 8 && !ring.done(); ++bit) {
            bool ok;
            if (flags & (1 << bit)) {
                if (in >= packedSize)
                    return DecodeStatus::Damaged;
                ok = ring.put(packed[in++]);
            } else {
                if (in + 2 > packedSize)
                    return DecodeStatus::Damaged;
                const uint8_t b0 = packed[in++], b1 = packed[in++];
                // The index comes from b0 and b1's high nibble, and the length from b1's low
                // nibble plus 3. For example, b0 0x34 and b1 0x5A copy 13 bytes from index 0x534.
                ok = ring.copy(size_t(b0 | ((b1 & 0xF0) << 4)), (b1 & 0x0F) + 3u);
            }
            if (!ok)
                return DecodeStatus::SinkFailed;
        }
    }
    return ring.flush() ? DecodeStatus::Ok : DecodeStatus::SinkFailed;
}

} // namespace Lzh
