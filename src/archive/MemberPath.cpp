/*
 * Checks member paths and symbolic link targets from an archive, purely as text, so that none
 * resolves outside the destination. Both slash and backslash separate components. safeComponents
 * yields the cleaned component list, and linkTargetInside takes such a list for the link itself.
 */
#include "MemberPath.h"

namespace MemberPath {
namespace {

std::vector<std::string> split(const std::string &path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        // Empty parts are kept, so "a//b/" splits into "a", "", "b" and "".
        if (c == '/' || c == '\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    parts.push_back(part);
    return parts;
}

bool isAbsolute(const std::string &path)
{
    // A drive prefix such as "C:" counts as absolute even with no separator after it.
    const bool drive = path.size() >= 2 && path[1] == ':'
        && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive || (!path.empty() && (path[0] == '/' || path[0] == '\\'));
}

} // namespace

std::vector<std::string> safeComponents(const std::string &memberPath, std::string &reason)
{
    if (isAbsolute(memberPath)) {
        reason = "refused: absolute path, it would land outside the destination";
        return {};
    }
    std::vector<std::string> components;
    for (const std::string &part : split(memberPath)) {
        if (part == "..") {
            reason = "refused: \"..\" in the path, it would land outside the destination";
            return {};
        }
        // Empty and "." parts are dropped, so "./a//b" gives "a" and "b".
        if (!part.empty() && part != ".")
            components.push_back(part);
    }
    // reason is set only on refusal, and an empty result is how the caller recognises one.
    if (components.empty())
        reason = "refused: the member has no usable name";
    return components;
}

bool linkTargetInside(const std::vector<std::string> &linkComponents, const std::string &target, std::string &reason)
{
    if (target.empty() || isAbsolute(target)) {
        reason = "refused: symbolic link to an absolute path, it points outside the destination";
        return false;
    }
    // Resolve the target lexically from the folder that holds the link.
    std::vector<std::string> resolved(linkComponents.begin(), linkComponents.end() - 1);
    for (const std::string &part : split(target)) {
        if (part == "..") {
            if (resolved.empty()) {
                reason = "refused: symbolic link pointing outside the destination";
                return false;
            }
            resolved.pop_back();
        } else if (!part.empty() && part != ".") {
            resolved.push_back(part);
        }
    }
    return true;
}

std::string join(const std::vector<std::string> &components)
{
    std::string path;
    for (const std::string &part : components)
        path += (path.empty() ? "" : "/") + part;
    return path;
}

} // namespace MemberPath
