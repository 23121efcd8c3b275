#pragma once
// Turning file-name bytes into text for display and typed text back into bytes.
#include <QString>
#include <string>
#include <string_view>

namespace NameCodec {

// UTF-8 when the bytes are valid UTF-8, else CP932 (Shift-JIS) when they are valid
// CP932, else UTF-8 with every undecodable byte shown as "\xHH".
QString display(std::string_view bytes);

// display() made safe to print on a terminal, as UTF-8: every control character
// (C0, DEL, C1) is shown as "\xHH" of its code, so no name can move the cursor,
// change colours or start a line of its own.
std::string printable(std::string_view bytes);

// What the user typed, as the bytes of a new name (UTF-8).
std::string fromTyped(const QString &text);
// The bytes of a name the user edited, starting from display(original): UTF-8 of the
// text, except that each "\xHH" that stood in the shown original becomes its byte
// again, so an undecodable byte survives an edit elsewhere in the name.
std::string fromEdited(const QString &text, std::string_view original);

// The name with its ASCII letters in upper (upper true) or lower case. Nothing else
// changes: no other letter, and never the second byte of a CP932 character (in
// "ア", 0x83 0x41, the 0x41 is no "A").
std::string asciiCase(std::string_view bytes, bool upper);

// CP932 conversions; ok is false when some character or byte has no counterpart.
std::string toCp932(const QString &text, bool *ok = nullptr);
QString fromCp932(std::string_view bytes, bool *ok = nullptr);
// The text in CP932 as Windows' "ANSI" form of it: each character without a CP932
// form becomes "?".
std::string toCp932Replacing(const QString &text);

bool isValidUtf8(std::string_view bytes);

// True for the first byte of a CP932 (Shift-JIS) double-byte character.
constexpr bool isCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// True when the byte at index is the second byte of a CP932 double-byte character, as
// the 0x5C of "表" (0x95 0x5C) is: such a byte is no backslash. Bytes that are valid
// UTF-8 hold no such characters.
bool isCp932TrailByte(std::string_view bytes, size_t index);

} // namespace NameCodec
