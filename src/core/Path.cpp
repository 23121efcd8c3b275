#include "Path.h"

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
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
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
