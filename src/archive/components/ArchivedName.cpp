/*
 * Converts member names between archive bytes and on-disk UTF-8. Shift-JIS is the reading tried
 * for any name that is not UTF-8, and a name comes back unchanged when a conversion fails.
 */
#include "ArchivedName.h"

#include "NameCodec.h"

#include <QString>
#include <algorithm>

namespace ArchivedName {
namespace {

bool isAscii(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::string toDisk(const std::string &bytes)
{
    // UTF-8 is tested first, so bytes that are valid in both encodings are read as UTF-8.
    if (NameCodec::isValidUtf8(bytes))
        return bytes;
    bool ok = false;
    const QByteArray utf8 = NameCodec::fromCp932(bytes, &ok).toUtf8();
    return ok ? std::string(utf8.constData(), size_t(utf8.size())) : bytes;
}

std::string toArchive(const std::string &name, bool *utf8)
{
    if (utf8)
        *utf8 = false;
    // ASCII is the same in both encodings, and bytes that are not UTF-8 cannot be converted, so
    // both are returned as they are.
    if (isAscii(name) || !NameCodec::isValidUtf8(name))
        return name;
    bool ok = false;
    const std::string cp932 = NameCodec::toCp932(QString::fromUtf8(name.data(), qsizetype(name.size())), &ok);
    if (ok)
        return cp932;
    // Reached only for valid non-ASCII UTF-8 that has no CP932 form.
    if (utf8)
        *utf8 = true;
    return name;
}

} // namespace ArchivedName
