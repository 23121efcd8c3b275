#pragma once
// Reads a bit stream most-significant bit first, as the LZH methods store it.
// Reading past the end yields zero bits and marks the stream as overrun, so a
// damaged stream ends the decoder instead of reading outside the buffer.
#include <cstddef>
#include <cstdint>

namespace Lzh {

class BitReader
{
public:
    BitReader(const uint8_t *data, size_t size) : m_next(data), m_end(data + size) { refill(); }

    // The next n bits (n <= 32) without consuming them.
    uint32_t peek(int n) const { return n == 0 ? 0 : uint32_t(m_buffer >> (64 - n)); }
    void skip(int n)
    {
        m_buffer <<= n;
        m_count -= n;
        if (m_count <= 32)
            refill();
    }
    uint32_t read(int n)
    {
        const uint32_t value = peek(n);
        skip(n);
        return value;
    }
    // True once more bits were consumed than the stream holds.
    bool overrun() const { return bitsPastEnd() > 0; }
    // How many of the bits consumed lie beyond the end of the stream.
    int64_t bitsPastEnd() const { return m_padBytes * 8 - m_count; }

private:
    void refill()
    {
        while (m_count <= 56) {
            uint64_t byte = 0;
            if (m_next < m_end)
                byte = *m_next++;
            else
                ++m_padBytes;
            m_buffer |= byte << (56 - m_count);
            m_count += 8;
        }
    }

    const uint8_t *m_next;
    const uint8_t *m_end;
    uint64_t m_buffer = 0;
    int m_count = 0;        // bits held in m_buffer, left-aligned
    int64_t m_padBytes = 0; // zero bytes fed after the end
};

} // namespace Lzh
