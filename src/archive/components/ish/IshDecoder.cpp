/*
 * Splits the text into lines with control bytes removed, scans them for header lines, and for each
 * header either keeps only its fields or hands the shared line index to a StreamDecoder.
 * StreamDecoder reads blocks of data and parity records until the file's size is covered, rebuilds
 * each block with IshBlock, and checks the CRC stored after the file's bytes. The decoder advances
 * the same index that decodeIsh scans with, so scanning resumes after the stream, or at the header
 * that cut it short. Every header found yields one IshFile, whether it decoded or not.
 */
#include "IshDecoder.h"

#include "IshBlock.h"

#include <algorithm>

namespace Ish {
namespace {

// The text's lines with every control character (CR, TAB, ESC, DEL) removed.
std::vector<std::string> cleanLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line;
        for (size_t i = start; i < end; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c >= 0x20 && c != 0x7F)
                line.push_back(char(c));
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Little-endian: the bytes 0x34 0x12 at position at give 0x1234.
uint64_t field(const std::string &record, size_t at, int bytes)
{
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | uint8_t(record[at + size_t(i)]);
    return value;
}

std::string trimBlanks(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// A header line: jis7 ("!") or jis8 ("#") form, good CRC, sequence 0, and a known variant.
std::optional<IshHeader> parseHeader(const std::string &line)
{
    // The first character decides which form is tried, and decodeLine then requires the full line
    // length of that form.
    if (line.size() <= 60 || (line[0] != '!' && line[0] != '#'))
        return std::nullopt;
    const auto record = decodeLine(line[0] == '!' ? Variant::Jis7 : Variant::Jis8, line);
    if (!record || !recordCrcValid(*record) || (*record)[0] != 0)
        return std::nullopt;
    const auto variant = variantOfMode(uint8_t((*record)[11]));
    // The record length field must match the variant named by the mode byte, so a header whose
    // fields disagree is skipped like any other text.
    if (!variant || field(*record, 6, 2) != uint64_t(infoOf(*variant).recordLength))
        return std::nullopt;
    IshHeader header;
    header.variant = *variant;
    header.volume = uint8_t((*record)[1]);
    header.size = field(*record, 2, 4);
    const std::string base = trimBlanks(record->substr(12, 8));
    const std::string extension = trimBlanks(record->substr(20, 3));
    header.name = extension.empty() ? base : base + "." + extension;
    const uint8_t flags = uint8_t((*record)[26]);
    header.dosTime = uint32_t(field(*record, 27, 4));
    if (flags & 0x02) {
        // Bit 0x02 of the flags marks a 24-bit signed offset at byte 31; sign extension turns
        // 0xFF8F80 into −28800.
        int32_t offset = int32_t(field(*record, 31, 3));
        if (offset & 0x800000)
            offset -= 0x1000000;
        header.utcOffset = offset;
    }
    return header;
}

// The long name a title line gives ("<<< NAME for OS ( use MODE ish ) [ N lines ] ...").
std::string titleName(const std::string &line)
{
    if (line.rfind("<<< ", 0) != 0 || line.find("ish ") == std::string::npos || line.find(" lines") == std::string::npos)
        return {};
    // The last " for " ends the name, so "<<< a for b.txt for UNIX ( use jis7 ish ) [ 9 lines ]
    // >>>" gives "a for b.txt".
    const size_t forWord = line.rfind(" for ");
    return forWord == std::string::npos || forWord < 4 ? std::string() : line.substr(4, forWord - 4);
}

class StreamDecoder
{
public:
    // next already points past the header, so lines[next − 1] is the header line itself, kept so
    // its repeats can be skipped.
    StreamDecoder(const std::vector<std::string> &lines, size_t &next, IshFile &file)
        : m_lines(lines), m_next(next), m_file(file), m_info(infoOf(file.header.variant))
        , m_headerLine(lines[next - 1])
    {
    }

    void run()
    {
        const int rowsPerBlock = m_info.recordLength - 3;
        // The +2 counts the CRC stored after the data. With jis7 (L = 63, D = 60), a 100-byte file
        // needs ceil(102 / 60) = 2 records, both in one block.
        const uint64_t records = (m_file.header.size + 2 + uint64_t(rowsPerBlock) - 1) / uint64_t(rowsPerBlock);
        std::string payload;
        for (uint64_t done = 0; done < records;) {
            const int used = int(std::min<uint64_t>(uint64_t(rowsPerBlock), records - done));
            IshBlock block(m_info.recordLength, used);
            std::optional<std::string> diagonal;
            const bool read = readBlock(block, diagonal);
            // This is checked before the read result because an interrupted block can still have
            // returned some records.
            if (m_interrupted)
                return fail("another ISH stream begins before this one ends");
            if (!read)
                return fail("the text ends before the file does");
            if (!block.recover(diagonal))
                return fail("too many lines of a block are lost or damaged");
            for (int row = 1; row <= used; ++row)
                payload += block.row(row).substr(1);
            done += uint64_t(used);
        }
        const uint64_t size = m_file.header.size;
        const auto *bytes = reinterpret_cast<const uint8_t *>(payload.data());
        // The two bytes after the data hold the CRC, high byte first, in the order appendCrc
        // writes them.
        if (payload.size() < size + 2 || crc16(bytes, size_t(size)) != ((bytes[size] << 8) | bytes[size + 1]))
            return fail("CRC error: the decoded file is damaged");
        m_file.data = payload.substr(0, size_t(size));
        m_file.ok = true;
    }

private:
    void fail(const char *problem) { m_file.problem = problem; }

    // Reads one block's records; false when the text ended with no record at all.
    bool readBlock(IshBlock &block, std::optional<std::string> &diagonal)
    {
        const int length = m_info.recordLength;
        int previous = 0;
        bool any = false;
        while (m_next < m_lines.size()) {
            const std::string &line = m_lines[m_next];
            // The header-line comparison must come before parseHeader, or the repeated copies of
            // the header would be taken as a new stream.
            if (line.size() <= 60 || line == m_headerLine) {
                ++m_next;
                continue;
            }
            if (parseHeader(line)) {
                m_interrupted = true;
                return any;
            }
            const auto record = decodeLine(m_file.header.variant, line);
            const int seq = record ? uint8_t((*record)[0]) : -1;
            // Valid sequence numbers are 1..L−2 (data rows and the vertical record) and L (the
            // diagonal record).
            if (!record || !recordCrcValid(*record) || seq == 0 || seq > length || seq == length - 1) {
                ++m_next; // a damaged line, a header repeat or text that only looks alike
                continue;
            }
            // m_next is not advanced, so the next readBlock call starts with this record. An equal
            // sequence number does not break the block and overwrites the row.
            if (seq < previous)
                break; // the next block begins
            ++m_next;
            any = true;
            previous = seq;
            if (seq == length) {
                diagonal = record->substr(0, size_t(length - 2));
                break;
            }
            block.setRow(seq, record->substr(0, size_t(length - 2)));
        }
        return any;
    }

    const std::vector<std::string> &m_lines;
    size_t &m_next;
    IshFile &m_file;
    const VariantInfo &m_info;
    const std::string m_headerLine;
    bool m_interrupted = false;
};

} // namespace

std::vector<IshFile> decodeIsh(std::string_view text, bool headersOnly)
{
    const std::vector<std::string> lines = cleanLines(text);
    std::vector<IshFile> files;
    size_t next = 0;
    while (next < lines.size()) {
        const std::optional<IshHeader> header = parseHeader(lines[next]);
        if (!header) {
            ++next;
            continue;
        }
        IshFile file;
        file.header = *header;
        if (next > 0) {
            const std::string longName = titleName(lines[next - 1]);
            if (!longName.empty())
                file.header.name = longName;
        }
        ++next;
        // Only the header line is consumed here, so the scan goes on line by line after it.
        if (header->volume != 0) {
            file.problem = "part of a multi-volume set, which this reader does not join";
        } else if (!headersOnly) {
            StreamDecoder(lines, next, file).run();
        }
        files.push_back(std::move(file));
    }
    return files;
}

} // namespace Ish
