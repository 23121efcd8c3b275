#pragma once
// Writes a bit stream most-significant bit first, as the LZH methods store it.
#include <cstdint>
#include <string>

namespace Lzh {

class BitWriter
{
public:
    explicit BitWriter(std::string &out) : m_out(out) {}

    // Appends the low n bits of value (n <= 32), highest first.
    void put(uint32_t value, int n)
    {
        if (n == 0)
            return;
        m_buffer = (m_buffer << n) | (value & ((uint64_t(1) << n) - 1));
        m_count += n;
        while (m_count >= 8) {
            m_count -= 8;
            m_out.push_back(char(uint8_t(m_buffer >> m_count)));
        }
    }
    // Pads the last byte with zero bits.
    void flush()
    {
        if (m_count > 0)
            put(0, 8 - m_count);
    }

private:
    std::string &m_out;
    uint64_t m_buffer = 0;
    int m_count = 0;
};

} // namespace Lzh
