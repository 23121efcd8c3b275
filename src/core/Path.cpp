/*
 * Byte-level path helpers: they add or remove slashes, resolve a path against a base by text
 * alone, build a file URI and recognise drive names.
 */
#include "Path.h"

#include <algorithm>
#include <vector>

namespace MainB {

std::string AddPathSeparator(std::string_view path)
{
    std::string result(path);
    if (!result.empty() && result.back() != '/')
        result += '/';
    return result;
}

std::string WithoutTrailingSlash(std::string path)
{
    // size > 1 keeps the root: "/" stays "/" while "/a//" becomes "/a".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string AbsolutePath(std::string_view path, std::string_view base)
{
    if (path.empty())
        return {};
    const std::string joined = path.front() == '/' ? std::string(path) : AddPathSeparator(base) + std::string(path);
    std::vector<std::string_view> segments;
    const std::string_view text(joined);
    for (size_t start = 0; start < text.size();) {
        const size_t slash = std::min(text.find('/', start), text.size());
        const std::string_view segment = text.substr(start, slash - start);
        // ".." drops the previous segment and is ignored at the root, so "/.." gives "/". With
        // base "/a/b", "../x/./y" becomes "/a/x/y".
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        // Past the last segment, slash equals size, so start becomes size + 1 and the loop ends.
        start = slash + 1;
    }
    std::string result;
    for (std::string_view segment : segments)
        (result += '/') += segment;
    return result.empty() ? "/" : result;
}

std::string FileUriOf(std::string_view path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
            || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (kept) {
            uri += c;
        } else {
            // Every other byte, non-ASCII ones included, becomes %HH: a space gives %20 and byte
            // 0xE9 gives %E9.
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 15];
        }
    }
    return uri;
}

bool IsDriveOnly(std::string_view path)
{
    if (path.size() == 2)
        return path[1] == ':';
    if (path.size() == 3)
        return path[1] == ':' && (path[2] == '/' || path[2] == '\\');
    return false;
}

} // namespace MainB
