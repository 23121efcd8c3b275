#pragma once
// History and output of the sliding-window decoders in one ring: bytes go to the
// sink a half ring at a time, so the other half always holds a full window of
// history. Every index is masked, so no distance, however damaged, reads outside,
// and copies stop at the member's size.
#include "BitReader.h"
#include "DecodeTypes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Lzh {

class HistoryRing
{
public:
    // windowBits: log2 of the longest distance the method refers back; size: the
    // member's unpacked size.
    HistoryRing(int windowBits, uint64_t size, const ByteSink &sink)
        : m_ring(std::max(size_t(2) << windowBits, kSmallestRing), 0x20), m_mask(m_ring.size() - 1)
        , m_half(m_ring.size() / 2), m_size(size), m_sink(sink)
    {
    }

    bool full() const { return m_position >= m_size; }
    // True once the sink refused bytes; put and copy then return false.
    bool sinkFailed() const { return m_sinkFailed; }

    bool put(uint8_t byte)
    {
        m_ring[m_position & m_mask] = byte;
        ++m_position;
        return ((m_position & (m_half - 1)) != 0 || finish()) && !m_sinkFailed;
    }
    // Copies length bytes from distance back (1 = the byte just written), one at a
    // time, so an overlapping copy repeats a pattern; never past the member's size.
    bool copy(uint64_t distance, uint32_t length)
    {
        for (uint32_t i = 0; i < length && !full(); ++i)
            if (!put(at(distance)))
                return false;
        return true;
    }
    // The byte distance back from the next one.
    uint8_t at(uint64_t distance) const { return m_ring[(m_position - distance) & m_mask]; }
    // Hands the bytes not yet given to the sink.
    bool finish()
    {
        const size_t pending = size_t(m_position - m_flushed);
        const size_t start = size_t(m_flushed & m_mask);
        m_flushed = m_position;
        if (pending != 0 && !m_sink(m_ring.data() + start, pending))
            m_sinkFailed = true;
        return !m_sinkFailed;
    }
    uint64_t position() const { return m_position; }

private:
    // Small windows still hand the sink 64 KiB at a time, so a file is written in few calls.
    static constexpr size_t kSmallestRing = size_t(1) << 17;

    std::vector<uint8_t> m_ring;
    const uint64_t m_mask;
    const uint64_t m_half;
    const uint64_t m_size;
    const ByteSink &m_sink;
    uint64_t m_position = 0;
    uint64_t m_flushed = 0;
    bool m_sinkFailed = false;
};

// The loop of every decoder on a HistoryRing: tokens until the member is complete.
// token() returns false for a stream that cannot be right (or a refused write); a
// stream read more than slackBits past its end is damaged too.
template<typename Token>
DecodeStatus decodeTokens(const BitReader &bits, HistoryRing &ring, Token token, int64_t slackBits = 0)
{
    while (!ring.full()) {
        if (!token())
            return ring.sinkFailed() ? DecodeStatus::SinkFailed : DecodeStatus::Damaged;
        if (bits.bitsPastEnd() > slackBits)
            return DecodeStatus::Damaged;
    }
    return ring.finish() ? DecodeStatus::Ok : DecodeStatus::SinkFailed;
}

} // namespace Lzh
