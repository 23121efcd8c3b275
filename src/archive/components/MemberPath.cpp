/*
 * Turns a member path into components below the destination, refusing absolute, drive and ".."
 * paths. For a link, it walks the target one component at a time against what the destination
 * holds and follows every link it meets, so where the link finally leads is known before the link
 * is made.
 */
#include "MemberPath.h"

#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MemberPath {
namespace {

// Both "/" and "\" separate parts, and empty parts are kept: "a\b//c" gives "a", "b", "", "c".
std::vector<std::string> split(const std::string &path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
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
    // A drive letter counts with or without a separator after it, so "C:x" is absolute too.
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
        // A ".." anywhere refuses the whole path, even "a/../b".
        if (part == "..") {
            reason = "refused: \"..\" in the path, it would land outside the destination";
            return {};
        }
        if (!part.empty() && part != ".")
            components.push_back(part);
    }
    if (components.empty())
        reason = "refused: the member has no usable name";
    return components;
}

bool linkTargetInside(int rootFd, const std::vector<std::string> &linkComponents, const std::string &target,
                      std::string &reason)
{
    // Within the destination: "at" holds real folders only (links are replaced by
    // their targets as they are met), so the kernel follows nothing when it looks
    // at "at" + a name.
    std::vector<std::string> at(linkComponents.begin(), linkComponents.end() - 1);
    std::deque<std::string> todo;
    bool missing = false; // some component so far is not in the destination
    int linksFollowed = 0;
    // Puts the parts in front of what is left, so a link's target is walked before the rest of the
    // path. For example, when the link "a/l" points to "x/y" and "z" is still to come, the list
    // becomes "x", "y", "z" starting from "a".
    const auto addTarget = [&](const std::string &text) {
        if (text.empty() || isAbsolute(text)) {
            reason = "refused: symbolic link to an absolute path, it points outside the destination";
            return false;
        }
        const std::vector<std::string> parts = split(text);
        todo.insert(todo.begin(), parts.begin(), parts.end());
        return true;
    };
    if (!addTarget(target))
        return false;
    while (!todo.empty()) {
        const std::string part = todo.front();
        todo.pop_front();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // Once a component is missing, "at" may not name a real folder any more, so a ".." is
            // refused rather than guessed.
            if (at.empty() || missing) {
                reason = at.empty() ? "refused: symbolic link pointing outside the destination"
                                    : "refused: symbolic link climbing out of a folder the destination does not hold";
                return false;
            }
            at.pop_back();
            continue;
        }
        at.push_back(part);
        if (missing)
            continue;
        const std::string path = join(at);
        struct stat st;
        // A name that is not there yet is taken as an ordinary folder; later parts are only
        // appended, not looked up.
        if (fstatat(rootFd, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            missing = true;
            continue;
        }
        if (!S_ISLNK(st.st_mode))
            continue;
        char text[4096];
        const ssize_t length = readlinkat(rootFd, path.c_str(), text, sizeof text);
        // A full buffer may mean the target was cut off, and more than 40 links followed is taken
        // as a loop.
        if (length < 0 || size_t(length) == sizeof text || ++linksFollowed > 40) {
            reason = "refused: symbolic link through a chain of links that cannot be followed";
            return false;
        }
        at.pop_back(); // the link's target starts from the folder that holds it
        if (!addTarget(std::string(text, size_t(length))))
            return false;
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
