/*
 * Reads build each value from the lowest-addressed byte up, writes append the low byte first to a
 * std::string, and set16 rewrites two bytes already in it.
 */
#pragma once
// Little-endian field access on byte buffers, shared by the archive formats.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ByteIo {

inline uint16_t get16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t get32(const uint8_t *p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
// The four bytes at p form the low half and the next four the high half, so eight bytes must be
// readable.
inline uint64_t get64(const uint8_t *p) { return get32(p) | (uint64_t(get32(p + 4)) << 32); }

inline void put16(std::string &out, uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}
inline void put32(std::string &out, uint32_t v)
{
    put16(out, uint16_t(v & 0xFFFF));
    put16(out, uint16_t(v >> 16));
}
inline void set16(std::string &out, size_t at, uint16_t v)
{
    out[at] = char(v & 0xFF);
    out[at + 1] = char(v >> 8);
}

} // namespace ByteIo
