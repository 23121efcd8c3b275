/*
 * Converts between fixed-length binary records and printable text lines in four forms. RecordBits
 * reads or writes a record as a bit stream, least significant bit first, cut into groups that are
 * spelled as characters of small alphabets built once in Tables. LineReader maps characters back
 * to alphabet indexes and remembers any failure. encodeLine and decodeLine pick the form's routine
 * by variant, and crc16 and recordCrcValid check the two-byte CRC at the end of each record.
 */
#include "IshLineCodec.h"

#include <array>

namespace Ish {
namespace {

const uint8_t kA128[128] = {
    0x23, 0x25, 0x26, 0x27, 0x29, 0x2B, 0x2C, 0x3F, 0x2F, 0x32, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,
    0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4B, 0x4C,
    0x4E, 0x4F, 0x52, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x61, 0x62,
    0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x70, 0x71, 0x72, 0x73,
    0x74, 0x75, 0x76, 0x78, 0x79, 0x7A, 0x7C, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9,
    0xAA, 0xAB, 0xAC, 0xAE, 0xAF, 0xB0, 0xB1, 0xB2, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB,
    0xBC, 0xBD, 0xBE, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC,
    0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE,
};
const uint8_t kS1[182] = {
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70,
    0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x27, 0x28,
    0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91,
    0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x30, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xA1, 0xA2,
    0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB1, 0xB2,
    0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xC1, 0xC2,
    0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2,
    0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE0, 0xE1, 0xE2,
    0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,
    0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
};

// infoOf indexes this array by the Variant value, so the entries must stay in the enum's order.
const VariantInfo kVariants[] = {
    {Variant::Jis7, "jis7", 13, 16, 63, 78},
    {Variant::Jis8, "jis8", 8, 8, 69, 79},
    {Variant::ShiftJis, "shift_jis", 15, 16, 73, 78},
    {Variant::NonKana, "non-kana", 14, 16, 69, 79},
};

// The character tables, built once: index -> byte, and byte -> index (-1 = none).
struct Alphabet
{
    std::array<uint8_t, 256> byIndex{};
    // Bytes outside the alphabet keep −1, which LineReader reports as a failure.
    std::array<int16_t, 256> indexOf{};
    int size = 0;

    void add(uint8_t byte)
    {
        byIndex[size_t(size)] = byte;
        indexOf[byte] = int16_t(size++);
    }
};

struct Tables
{
    Alphabet a91, a128, s1, s2, l32, a123;

    // The sizes follow from the ranges: a91 is the 94 printable ASCII bytes minus three, s2 is
    // 0x40..0xF8 minus three (182), l32 has 32 bytes that are all lead bytes by isLead, and a123
    // joins a91 and l32 (123), whose ranges do not overlap.
    Tables()
    {
        for (Alphabet *a : {&a91, &a128, &s1, &s2, &l32, &a123})
            a->indexOf.fill(-1);
        for (int c = 0x21; c <= 0x7E; ++c)
            if (c != 0x23 && c != 0x2E && c != 0x60)
                a91.add(uint8_t(c));
        for (uint8_t c : kA128)
            a128.add(c);
        for (uint8_t c : kS1)
            s1.add(c);
        for (int c = 0x40; c <= 0xF8; ++c)
            if (c != 0x60 && c != 0x7F && c != 0xA0)
                s2.add(uint8_t(c));
        for (int c = 0x89; c <= 0xE9; ++c)
            if ((c <= 0x97 || c >= 0x99) && (c <= 0x9F || c >= 0xE0))
                l32.add(uint8_t(c));
        for (int i = 0; i < a91.size; ++i)
            a123.add(a91.byIndex[size_t(i)]);
        for (int i = 0; i < l32.size; ++i)
            a123.add(l32.byIndex[size_t(i)]);
    }
};

const Tables &tables()
{
    // A function-local static is built on first use, once even when first calls run concurrently,
    // as the language guarantees.
    static const Tables t;
    return t;
}

bool isLead(uint8_t byte)
{
    return (byte >= 0x80 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xE9);
}

// The record as a bit string, least significant bit of each byte first; bits
// beyond the end read as 0 and writes beyond it are dropped.
class RecordBits
{
public:
    RecordBits(uint8_t *data, int size) : m_data(data), m_size(size) {}

    uint32_t read(int n)
    {
        uint32_t value = 0;
        for (int i = 0; i < n; ++i, ++m_position)
            if (m_position / 8 < m_size && (m_data[m_position / 8] >> (m_position % 8)) & 1)
                value |= 1u << i;
        return value;
    }
    // write only ORs bits in, so the buffer must start zeroed, as the record in decodeLine does.
    void write(uint32_t value, int n)
    {
        for (int i = 0; i < n; ++i, ++m_position)
            if (m_position / 8 < m_size && (value >> i) & 1)
                m_data[m_position / 8] |= uint8_t(1u << (m_position % 8));
    }

private:
    uint8_t *m_data;
    int m_size;
    int m_position = 0;
};

// Reads characters of a line through the alphabets, failing on any stranger.
class LineReader
{
public:
    explicit LineReader(std::string_view line) : m_line(line) {}

    // Returns −1 both at the end of the line and for a byte outside the alphabet. The failure
    // stays set, so callers may combine several results before checking failed().
    int next(const Alphabet &alphabet)
    {
        if (m_position >= m_line.size())
            return m_failed = true, -1;
        const int index = alphabet.indexOf[static_cast<unsigned char>(m_line[m_position++])];
        m_failed = m_failed || index < 0;
        return index;
    }
    uint8_t peekByte() const { return m_position < m_line.size() ? uint8_t(m_line[m_position]) : 0; }
    void skip() { ++m_position; }
    bool failed() const { return m_failed; }

private:
    std::string_view m_line;
    size_t m_position = 0;
    bool m_failed = false;
};

// Four 6-bit characters and 37 pairs of base-91 digits carry 24 + 481 = 505 bits, one more than
// the 504 of a 63-byte record; 91 × 91 = 8281 covers 13 bits.
std::string encodeJis7(RecordBits &bits)
{
    const Alphabet &a91 = tables().a91;
    std::string line;
    for (int i = 0; i < 4; ++i)
        line.push_back(char(a91.byIndex[bits.read(6)]));
    for (int i = 0; i < 37; ++i) {
        const uint32_t v = bits.read(13);
        line.push_back(char(a91.byIndex[v / 91]));
        line.push_back(char(a91.byIndex[v % 91]));
    }
    return line;
}

bool decodeJis7(LineReader &in, RecordBits &bits)
{
    const Alphabet &a91 = tables().a91;
    for (int i = 0; i < 4; ++i) {
        const int v = in.next(a91);
        if (v < 0 || v >= 64)
            return false;
        bits.write(uint32_t(v), 6);
    }
    for (int i = 0; i < 37; ++i) {
        const int hi = in.next(a91), lo = in.next(a91);
        const int v = hi * 91 + lo;
        // Pairs above 8191 cannot come from encodeJis7 and mark a damaged line.
        if (in.failed() || v > 8191)
            return false;
        bits.write(uint32_t(v), 13);
    }
    return true;
}

// 79 seven-bit characters carry 553 bits for the 552 of a 69-byte record.
std::string encodeJis8(RecordBits &bits)
{
    std::string line;
    for (int i = 0; i < 79; ++i)
        line.push_back(char(tables().a128.byIndex[bits.read(7)]));
    return line;
}

bool decodeJis8(LineReader &in, RecordBits &bits)
{
    for (int i = 0; i < 79; ++i) {
        const int v = in.next(tables().a128);
        if (v < 0)
            return false;
        bits.write(uint32_t(v), 7);
    }
    return true;
}

// One 7-bit character, 38 pairs of base-182 digits for 15-bit values, and a 7-bit last character
// make 7 + 570 + 7 = 584 bits, exactly 73 bytes. A digit is spelled from s1 unless the previous
// character was a lead byte, in which case it comes from s2, so lead and trail bytes stay paired.
std::string encodeShiftJis(RecordBits &bits)
{
    const Tables &t = tables();
    std::string line(1, char(t.a128.byIndex[bits.read(7)]));
    bool lead = false;
    auto put = [&](uint32_t index) {
        const uint8_t c = lead ? t.s2.byIndex[index] : t.s1.byIndex[index];
        lead = !lead && isLead(c);
        line.push_back(char(c));
    };
    for (int i = 0; i < 38; ++i) {
        const uint32_t v = bits.read(15);
        put(v / 182);
        put(v % 182);
    }
    const uint32_t last = bits.read(7);
    if (lead) {
        line.push_back(char(t.s2.byIndex[last]));
    } else {
        const uint8_t c = t.s1.byIndex[last];
        // A last lead byte outside a pair is moved up by 0x40 so the line does not end inside a
        // pair.
        line.push_back(char(isLead(c) ? c + 0x40 : c));
    }
    return line;
}

bool decodeShiftJis(LineReader &in, RecordBits &bits)
{
    const Tables &t = tables();
    bits.write(uint32_t(in.next(t.a128)), 7);
    bool lead = false;
    // The next byte is peeked before it is consumed, so lead records whether that byte opens a
    // pair, which decides the alphabet of the character after it.
    auto get = [&]() {
        const bool trail = lead;
        const uint8_t c = in.peekByte();
        lead = !trail && isLead(c);
        return in.next(trail ? t.s2 : t.s1);
    };
    for (int i = 0; i < 38; ++i) {
        const int hi = get(), lo = get();
        const int v = hi * 182 + lo;
        if (in.failed() || v > 32767)
            return false;
        bits.write(uint32_t(v), 15);
    }
    // A line never ends in a lead byte: the encoder shifted such a last byte up by 0x40.
    int last;
    const uint8_t c = in.peekByte();
    // Outside a pair, a last byte in 0xC9..0xDF is read as a shifted byte and looked up 0x40 lower
    // in s1.
    if (!lead && c >= 0xC9 && c <= 0xDF) {
        in.skip();
        last = t.s1.indexOf[c - 0x40];
    } else {
        last = in.next(lead ? t.s2 : t.s1);
    }
    // The last character carries 7 bits, so an index of 128 or more means damage.
    if (in.failed() || last < 0 || last >= 128)
        return false;
    bits.write(uint32_t(last), 7);
    return true;
}

// Each 14-bit value below 11193 = 91 × 123 becomes an a123 pair whose first index is under 91;
// when the second character is an l32 byte (index 91 or more), a 7-bit s2 trail follows to close
// the pair. Larger values become an l32 lead and an s2 trail, and 32 × 182 covers the 5191 values
// up to 16383. budget counts characters, so the loop ends at −1, −2 or −3 and the tail adds 2, 1
// or 0 characters, giving 79 in every line.
std::string encodeNonKana(RecordBits &bits)
{
    const Tables &t = tables();
    std::string line(1, char(t.a123.byIndex[bits.read(8)]));
    int budget = 75;
    while (budget >= 0) {
        const uint32_t v = bits.read(14);
        if (v < 11193) {
            const uint32_t lo = v % 123;
            line.push_back(char(t.a123.byIndex[v / 123]));
            line.push_back(char(t.a123.byIndex[lo]));
            budget -= 2;
            if (lo >= 91) {
                line.push_back(char(t.s2.byIndex[bits.read(7)]));
                budget -= 1;
            }
        } else {
            const uint32_t w = v - 11193;
            line.push_back(char(t.l32.byIndex[w / 182]));
            line.push_back(char(t.s2.byIndex[w % 182]));
            budget -= 2;
        }
    }
    if (budget == -1) {
        const uint32_t v = bits.read(13);
        line.push_back(char(t.a123.byIndex[v / 91]));
        line.push_back(char(t.a123.byIndex[v % 91]));
    } else if (budget == -2) {
        line.push_back(char(t.a123.byIndex[bits.read(5)]));
    }
    return line;
}

bool decodeNonKana(LineReader &in, RecordBits &bits)
{
    const Tables &t = tables();
    const int first = in.next(t.a123);
    if (first < 0 || first > 255)
        return false;
    bits.write(uint32_t(first), 8);
    int budget = 75;
    while (budget >= 0) {
        const int a = in.next(t.a123);
        if (a < 0)
            return false;
        // The first index tells the two shapes apart: below 91 it starts an a123 pair, otherwise
        // it is an l32 lead whose trail comes from s2.
        if (a < 91) {
            const int b = in.next(t.a123);
            const int v = a * 123 + b;
            if (b < 0 || v >= 11193)
                return false;
            bits.write(uint32_t(v), 14);
            budget -= 2;
            if (b >= 91) {
                const int trail = in.next(t.s2);
                if (trail < 0 || trail >= 128)
                    return false;
                bits.write(uint32_t(trail), 7);
                budget -= 1;
            }
        } else {
            const int trail = in.next(t.s2);
            const int v = (a - 91) * 182 + trail + 11193;
            if (trail < 0 || v > 16383)
                return false;
            bits.write(uint32_t(v), 14);
            budget -= 2;
        }
    }
    if (budget == -1) {
        const int hi = in.next(t.a123), lo = in.next(t.a123);
        const int v = hi * 91 + lo;
        if (in.failed() || hi >= 91 || lo >= 91 || v > 8191)
            return false;
        bits.write(uint32_t(v), 13);
    } else if (budget == -2) {
        const int w = in.next(t.a123);
        if (w < 0 || w >= 32)
            return false;
        bits.write(uint32_t(w), 5);
    }
    return !in.failed();
}

} // namespace

const VariantInfo &infoOf(Variant variant)
{
    return kVariants[int(variant)];
}

std::optional<Variant> variantOfMode(uint8_t mode)
{
    for (const VariantInfo &info : kVariants)
        if (info.mode == mode)
            return info.variant;
    return std::nullopt;
}

// Bitwise CRC, most significant bit first, with polynomial 0x1021, starting from 0xFFFF and
// complemented at the end; the encoder and decoder both go through this one routine.
uint16_t crc16(const uint8_t *data, size_t size)
{
    unsigned crc = 0xFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= unsigned(data[i]) << 8;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
    }
    return uint16_t(~crc);
}

bool recordCrcValid(const std::string &record)
{
    if (record.size() < 3)
        return false;
    const auto *bytes = reinterpret_cast<const uint8_t *>(record.data());
    const size_t n = record.size() - 2;
    // The stored CRC is the last two bytes, high byte first; fewer than three bytes leave no data
    // to check.
    return crc16(bytes, n) == ((bytes[n] << 8) | bytes[n + 1]);
}

std::string encodeLine(Variant variant, const uint8_t *record)
{
    // The record is copied into a zeroed buffer because RecordBits takes a writable pointer. The
    // caller must supply recordLength bytes, at most 80.
    std::array<uint8_t, 80> copy{};
    const int length = infoOf(variant).recordLength;
    std::copy(record, record + length, copy.begin());
    RecordBits bits(copy.data(), length);
    switch (variant) {
    case Variant::Jis7: return encodeJis7(bits);
    case Variant::Jis8: return encodeJis8(bits);
    case Variant::ShiftJis: return encodeShiftJis(bits);
    case Variant::NonKana: return encodeNonKana(bits);
    }
    return {};
}

std::optional<std::string> decodeLine(Variant variant, std::string_view line)
{
    const VariantInfo &info = infoOf(variant);
    // Longer lines are accepted, and characters beyond those the form reads are ignored.
    if (line.size() < size_t(info.lineLength))
        return std::nullopt;
    std::string record(size_t(info.recordLength), '\0');
    RecordBits bits(reinterpret_cast<uint8_t *>(record.data()), info.recordLength);
    LineReader in(line);
    bool ok = false;
    switch (variant) {
    case Variant::Jis7: ok = decodeJis7(in, bits); break;
    case Variant::Jis8: ok = decodeJis8(in, bits); break;
    case Variant::ShiftJis: ok = decodeShiftJis(in, bits); break;
    case Variant::NonKana: ok = decodeNonKana(in, bits); break;
    }
    if (!ok || in.failed())
        return std::nullopt;
    return record;
}

} // namespace Ish
