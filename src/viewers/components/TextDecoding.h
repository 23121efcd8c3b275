#pragma once
// Turning the bytes of a text file into text. The encoding is decided in a fixed
// order: a byte-order mark, ISO-2022-JP escapes in 7-bit text, valid UTF-8, then
// CP932 or EUC-JP by which of them decodes cleanly.
#include <QString>
#include <string_view>

namespace Viewers {

enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Iso2022Jp, Cp932, EucJp };

struct DecodedText {
    QString text; // line ends CR LF and lone CR made LF
    TextEncoding encoding = TextEncoding::Utf8;
};

// cut: the bytes are the start of a longer file, so a character cut off at their end
// is dropped rather than shown as a bad byte. Bytes that fit no encoding are shown as
// "\xHH", never dropped silently.
DecodedText DecodeText(std::string_view bytes, bool cut);
TextEncoding DetectEncoding(std::string_view bytes, bool cut);
// The bytes in the iconv encoding named, each byte that does not convert shown "\xHH".
QString DecodeWith(const char *encoding, std::string_view bytes);

// The text with every line longer than width characters broken into lines of width
// (never inside a surrogate pair): laying out one line of megabytes takes seconds and
// hundreds of megabytes, while the same text in short lines shows at once.
QString BreakLongLines(const QString &text, qsizetype width);

// The name shown in the viewer's caption ("UTF-8", "Shift_JIS", ...).
QString EncodingName(TextEncoding encoding);

} // namespace Viewers
