/*
 * Converts file-name bytes to text and back, trying UTF-8 first and CP932 second. display decodes
 * bytes for showing and falls back to "\xHH" escapes for bytes neither encoding accepts. printable
 * also escapes control characters, and fromEdited turns those escapes back into bytes when a shown
 * name is edited. The CP932 conversions run through iconv via convert, and isCp932TrailByte lets
 * asciiCase leave the second byte of a double-byte character alone.
 */
#include "NameCodec.h"

#include <cerrno>
#include <iconv.h>

namespace NameCodec {
namespace {

// Converts with iconv in one pass; false when any input does not convert.
bool convert(const char *to, const char *from, std::string_view in, std::string &out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // Leaves room for four output bytes per input byte, so one iconv call can convert it all; the
    // unused tail is trimmed at the end.
    out.assign(in.size() * 4 + 4, '\0');
    char *inPtr = const_cast<char *>(in.data());
    size_t inLeft = in.size();
    char *outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // Input left over also counts as failure, so partial output is never returned as success.
    if (rc == static_cast<size_t>(-1) || inLeft != 0)
        return false;
    out.resize(out.size() - outLeft);
    return true;
}

} // namespace

bool isValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra;
        unsigned min;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { extra = 1; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; min = 0x10000; }
        else return false;
        // The last continuation byte must lie inside the string. For example, a lead byte 0xE3,
        // which needs two more bytes, is rejected at index size-2.
        if (i + extra >= s.size()) return false;
        unsigned cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Rejects overlong forms (0xC0 0x80 decodes to 0, below the 0x80 minimum), code points
        // past U+10FFFF, and UTF-16 surrogates.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool isCp932TrailByte(std::string_view bytes, size_t index)
{
    if (isValidUtf8(bytes))
        return false;
    size_t i = 0;
    // Walks from the start, stepping two bytes after each lead byte, because a trail byte is known
    // only by where its pair began. In 0x95 0x5C the 0x5C at index 1 is a trail byte; in 0x41 0x5C
    // it is not.
    while (i < index) {
        const bool lead = isCp932LeadByte(static_cast<unsigned char>(bytes[i]));
        if (lead && i + 1 == index)
            return true;
        i += lead ? 2 : 1;
    }
    return false;
}

std::string toCp932(const QString &text, bool *ok)
{
    std::string out;
    const QByteArray utf8 = text.toUtf8();
    const bool converted = convert("CP932", "UTF-8", std::string_view(utf8.constData(), utf8.size()), out);
    if (ok) *ok = converted;
    return converted ? out : std::string();
}

std::string toCp932Replacing(const QString &text)
{
    bool ok = false;
    // On failure toCp932 returns an empty string, so out starts empty for the per-character loop.
    std::string out = toCp932(text, &ok);
    if (ok)
        return out;
    // Character by character only when some character has no form: the slow way is rare.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is converted as one character, so its halves are never sent alone.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const std::string bytes = toCp932(text.mid(i, length), &ok);
        out += ok ? bytes : std::string("?");
        i += length - 1;
    }
    return out;
}

QString fromCp932(std::string_view bytes, bool *ok)
{
    std::string out;
    const bool converted = convert("UTF-8", "CP932", bytes, out);
    if (ok) *ok = converted;
    return converted ? QString::fromUtf8(out.data(), qsizetype(out.size())) : QString();
}

QString display(std::string_view bytes)
{
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    bool ok = false;
    QString text = fromCp932(bytes, &ok);
    if (ok)
        return text;
    // Neither: keep every valid UTF-8 sequence and show each other byte visibly.
    text.clear();
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // len is guessed from the lead byte. A stray continuation byte gets len 1 and, being
        // invalid alone, is escaped.
        if (i + len <= bytes.size() && isValidUtf8(bytes.substr(i, len))) {
            text += QString::fromUtf8(bytes.data() + i, qsizetype(len));
            i += len;
        } else {
            text += QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, u'0');
            ++i;
        }
    }
    return text;
}

std::string printable(std::string_view bytes)
{
    const QString text = display(bytes);
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            shown += QStringLiteral("\\x") + QString::number(code, 16).toUpper().rightJustified(2, u'0');
        else
            shown += c;
    }
    return fromTyped(shown);
}

std::string fromTyped(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

std::string fromEdited(const QString &text, std::string_view original)
{
    const QString shown = display(original);
    std::string bytes;
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(QStringLiteral("\\x")); at >= 0; at = text.indexOf(QStringLiteral("\\x"), at)) {
        const QString escape = text.mid(at, 4);
        const auto hexDigit = [](QChar c) { return c.isDigit() || (c >= u'A' && c <= u'F'); };
        // An escape counts only when it has two upper-case hex digits, as display writes them, and
        // the same text appears in the shown original. A typed "\x41" that was not shown there
        // stays literal text.
        if (escape.size() < 4 || !hexDigit(escape[2]) || !hexDigit(escape[3]) || !shown.contains(escape)) {
            at += 2;
            continue;
        }
        bytes += fromTyped(text.mid(start, at - start));
        bytes += char(escape.mid(2).toInt(nullptr, 16));
        at += 4;
        start = at;
    }
    return bytes + fromTyped(text.mid(start));
}

std::string asciiCase(std::string_view bytes, bool upper)
{
    std::string out(bytes);
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const bool letter = upper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z');
        // c ^ 0x20 flips the case of an ASCII letter ('a' 0x61 becomes 'A' 0x41).
        if (letter && !isCp932TrailByte(bytes, i))
            out[i] = char(c ^ 0x20);
    }
    return out;
}

} // namespace NameCodec
