/*
 * Decodes file bytes into text with iconv. DetectEncoding checks for byte-order marks first, then
 * ISO-2022-JP escapes, then runs strict trial conversions to UTF-8, CP932 and EUC-JP, choosing
 * between the two Japanese encodings by kana count. DecodeText then converts leniently in the
 * chosen encoding, skips the mark and normalises line ends. The private convert helper does every
 * conversion: strict mode for detection, lenient mode for shown text. DecodeWith falls back to
 * CP1252 when iconv cannot open the encoding named.
 */
#include "TextDecoding.h"

#include <cerrno>
#include <iconv.h>
#include <string>

namespace Viewers {
namespace {

// Converts from the iconv encoding to UTF-8. Strict: false at the first byte that does
// not convert. Lenient: such a byte becomes "\xHH" and the conversion goes on.
bool convert(const char *from, std::string_view in, bool cut, bool strict, std::string &out)
{
    // Cleared first, so a failed iconv_open leaves out empty; DecodeWith relies on that.
    out.clear();
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    char *inPtr = const_cast<char *>(in.data());
    size_t inLeft = in.size();
    // Output comes in 64 KiB pieces. E2BIG only means a piece filled up, and the loop resumes
    // where iconv stopped.
    char buffer[65536];
    bool clean = true;
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // errno is saved right after iconv, before the append can change it.
        const int err = errno;
        out.append(buffer, size_t(outPtr - buffer));
        if (rc != size_t(-1) || err == E2BIG)
            continue;
        // EINVAL means an incomplete sequence at the end. With cut it is dropped and the result
        // stays clean; without cut its first byte is shown as bad and the rest is retried.
        if (err == EINVAL && cut)
            break; // a character cut off by the end of what was read
        clean = false;
        if (strict)
            break;
        static const char hex[] = "0123456789ABCDEF";
        // inPtr points at the byte that failed. A stray 0x81 in UTF-8 input is appended as \x81,
        // and conversion resumes one byte later.
        const auto bad = static_cast<unsigned char>(*inPtr);
        out += "\\x";
        out += hex[bad >> 4];
        out += hex[bad & 15];
        ++inPtr;
        --inLeft;
    }
    iconv_close(cd);
    return clean;
}

bool decodesCleanly(const char *from, std::string_view in, bool cut, std::string &out)
{
    return convert(from, in, cut, true, out);
}

bool isIso2022Jp(std::string_view bytes)
{
    // Any byte of 0x80 or more rules the encoding out, since it is 7-bit. Pure ASCII with none of
    // the listed escapes also gives false, and then passes the UTF-8 test.
    bool escape = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80)
            return false;
        if (c == 0x1B) {
            const std::string_view rest = bytes.substr(i + 1, 2);
            escape = escape || rest == "$B" || rest == "$@" || rest == "(J" || rest == "(I" || rest == "$(";
        }
    }
    return escape;
}

// Kana (U+3040..U+30FF) in UTF-8: EUC-JP text read as CP932 turns its kana into
// half-width katakana and odd kanji, so the reading with more kana is the right one.
int kanaCount(const std::string &utf8)
{
    int count = 0;
    // Only complete three-byte sequences are counted: lead byte E3 with 81..83 next covers
    // U+3040..U+30FF.
    for (size_t i = 0; i + 2 < utf8.size(); ++i)
        if (static_cast<unsigned char>(utf8[i]) == 0xE3) {
            const auto second = static_cast<unsigned char>(utf8[i + 1]);
            count += second == 0x81 || second == 0x82 || second == 0x83;
        }
    return count;
}

const char *iconvName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: case TextEncoding::Utf8Bom: return "UTF-8";
    case TextEncoding::Utf16LE: return "UTF-16LE";
    case TextEncoding::Utf16BE: return "UTF-16BE";
    case TextEncoding::Iso2022Jp: return "ISO-2022-JP-3"; // with JIS X 0201 kana (ESC ( I)
    case TextEncoding::Cp932: return "CP932";
    case TextEncoding::EucJp: return "EUC-JP-MS";         // with the NEC and IBM extensions
    }
    return "UTF-8";
}

// The length of the mark DecodeText strips; zero for encodings found without one.
size_t bomLength(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom: return 3;
    case TextEncoding::Utf16LE: case TextEncoding::Utf16BE: return 2;
    default: return 0;
    }
}

QString withLineFeeds(QString text)
{
    // CR LF is replaced first; otherwise each pair would turn into two line feeds.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

TextEncoding DetectEncoding(std::string_view bytes, bool cut)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return TextEncoding::Utf8Bom;
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return TextEncoding::Utf16LE;
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return TextEncoding::Utf16BE;
    if (isIso2022Jp(bytes))
        return TextEncoding::Iso2022Jp;
    std::string asUtf8, asCp932, asEucJp;
    // Each trial converts the whole input strictly, so detection can make three passes over it.
    if (decodesCleanly("UTF-8", bytes, cut, asUtf8))
        return TextEncoding::Utf8;
    const bool cp932 = decodesCleanly("CP932", bytes, cut, asCp932);
    const bool eucJp = decodesCleanly("EUC-JP-MS", bytes, cut, asEucJp);
    // When both decode cleanly with equal kana counts, CP932 wins.
    if (eucJp && (!cp932 || kanaCount(asEucJp) > kanaCount(asCp932)))
        return TextEncoding::EucJp;
    return TextEncoding::Cp932; // also when neither is clean: the program's own code page
}

DecodedText DecodeText(std::string_view bytes, bool cut)
{
    DecodedText decoded;
    decoded.encoding = DetectEncoding(bytes, cut);
    std::string utf8;
    // The return value is ignored on purpose: bytes that do not convert appear as \xHH.
    convert(iconvName(decoded.encoding), bytes.substr(bomLength(decoded.encoding)), cut, false, utf8);
    decoded.text = withLineFeeds(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    return decoded;
}

QString DecodeWith(const char *encoding, std::string_view bytes)
{
    std::string utf8;
    // Lenient conversion of non-empty input produces nothing only when iconv_open failed, and that
    // is when the fallback runs.
    if (!convert(encoding, bytes, false, false, utf8) && utf8.empty() && !bytes.empty())
        convert("CP1252", bytes, false, false, utf8); // an encoding iconv does not know
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QString BreakLongLines(const QString &text, qsizetype width)
{
    QString out;
    // The reserve allows one extra line feed per width characters.
    out.reserve(text.size() + text.size() / width + 1);
    qsizetype column = 0;
    for (const QChar c : text) {
        // With width 3, "abcdefg" becomes "abc\ndef\ng". A low surrogate is never split from its
        // high one, so a line can hold width + 1 code units.
        if (c != u'\n' && column >= width && !c.isLowSurrogate()) {
            out += u'\n';
            column = 0;
        }
        out += c;
        // An existing line feed restarts the count, so short lines pass unchanged.
        column = c == u'\n' ? 0 : column + 1;
    }
    return out;
}

QString EncodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Utf8Bom: return QStringLiteral("UTF-8 BOM");
    case TextEncoding::Utf16LE: return QStringLiteral("UTF-16LE");
    case TextEncoding::Utf16BE: return QStringLiteral("UTF-16BE");
    case TextEncoding::Iso2022Jp: return QStringLiteral("ISO-2022-JP");
    case TextEncoding::Cp932: return QStringLiteral("Shift_JIS");
    case TextEncoding::EucJp: return QStringLiteral("EUC-JP");
    }
    // A value outside the enumeration gives an empty name.
    return {};
}

} // namespace Viewers
