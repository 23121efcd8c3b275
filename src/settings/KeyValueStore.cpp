/*
 * Keeps settings as named groups of named values, each a string, a signed 32-bit number or a byte
 * blob, and converts them to and from a text file. The file holds "[group]" headers, each followed
 * by lines of the form "name"=value. Groups and names are each found through a hash map that holds
 * their position in a vector, so subKeys, values and serialize keep the order of first insertion.
 * load parses the whole file and leaves the store empty on any fault. save writes serialize's text
 * to a temporary file beside the target and renames it over. removeInterruptedSaves deletes
 * temporary files left behind by a save.
 */
#include "KeyValueStore.h"

#include "NameCodec.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Wraps s in double quotes so that unquote returns the same bytes. For example, a"b followed by a
// tab becomes "a\"b\x09".
std::string quote(const std::string &s)
{
    std::string out = "\"";
    // Keep valid UTF-8 runs readable; escape control bytes, quotes, backslashes and
    // every byte of an invalid sequence.
    const bool utf8 = NameCodec::isValidUtf8(s);
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && !utf8)) {
            char hex[5];
            // "\x" plus two hex digits is four characters, and the fifth is the NUL.
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + '"';
}

// Returns -1 for a character that is not a hex digit, so callers test for >= 0.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted string starting at text[pos] == '"'; pos ends after the closing quote.
bool unquote(std::string_view text, size_t &pos, std::string &out)
{
    if (pos >= text.size() || text[pos] != '"')
        return false;
    out.clear();
    for (++pos; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++pos >= text.size())
            return false;
        const char e = text[pos];
        if (e == '"' || e == '\\') {
            out += e;
        } else if (e == 'x' && pos + 2 < text.size() && hexDigit(text[pos + 1]) >= 0 && hexDigit(text[pos + 2]) >= 0) {
            out += char(hexDigit(text[pos + 1]) * 16 + hexDigit(text[pos + 2]));
            pos += 2;
        } else {
            return false;
        }
    }
    return false;
}

bool parseValue(std::string_view text, KeyValueStore::Value &value)
{
    // text is everything after the '='. A string value must end exactly at its closing quote, so
    // any trailing byte fails the line.
    if (!text.empty() && text[0] == '"') {
        size_t pos = 0;
        std::string s;
        if (!unquote(text, pos, s) || pos != text.size())
            return false;
        value = std::move(s);
        return true;
    }
    // Exactly eight hex digits, in either case. The bit pattern is kept, so "dword:ffffffff" gives
    // -1 and "dword:0000002a" gives 42.
    if (text.rfind("dword:", 0) == 0) {
        const std::string_view digits = text.substr(6);
        if (digits.size() != 8)
            return false;
        uint32_t n = 0;
        for (char c : digits) {
            const int d = hexDigit(c);
            if (d < 0)
                return false;
            n = n * 16 + uint32_t(d);
        }
        value = static_cast<int32_t>(n);
        return true;
    }
    if (text.rfind("hex:", 0) == 0) {
        KeyValueStore::Blob blob;
        const std::string_view bytes = text.substr(4);
        // Walks over groups of two digits and a comma. "hex:0a,ff" gives {0x0a, 0xff}, "hex:"
        // gives an empty blob, and a lone digit fails.
        for (size_t i = 0; i < bytes.size(); i += 3) {
            if (i + 1 >= bytes.size() || hexDigit(bytes[i]) < 0 || hexDigit(bytes[i + 1]) < 0)
                return false;
            if (i + 2 < bytes.size() && bytes[i + 2] != ',')
                return false;
            blob.push_back(uint8_t(hexDigit(bytes[i]) * 16 + hexDigit(bytes[i + 1])));
        }
        value = std::move(blob);
        return true;
    }
    return false;
}

// A save writes "NAME.XXXXXX" (mkstemp fills in six letters or digits), then renames it.
constexpr const char kTemporarySuffix[] = ".XXXXXX";

// "a/b" gives "a", "/x" gives "/", and "x" gives ".".
std::string folderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

bool isTemporaryOf(const std::string &name, const std::string &storeName)
{
    // sizeof counts ".XXXXXX" plus the NUL, which is 8, so the suffix is 6 characters.
    const size_t suffix = sizeof kTemporarySuffix - 2; // without "." and the NUL
    if (name.size() != storeName.size() + 1 + suffix || name.compare(0, storeName.size(), storeName) != 0
        || name[storeName.size()] != '.')
        return false;
    return std::all_of(name.end() - ptrdiff_t(suffix), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

} // namespace

// Looks up the group's position, then the name's position inside it. The pointer points into the
// group's values vector, so a later set can move what it points at.
const KeyValueStore::Value *KeyValueStore::find(const std::string &subKey, const std::string &name) const
{
    const auto group = m_groupIndex.find(subKey);
    if (group == m_groupIndex.end())
        return nullptr;
    const Group &g = m_groups[group->second];
    const auto value = g.index.find(name);
    return value == g.index.end() ? nullptr : &g.values[value->second].second;
}

KeyValueStore::Group &KeyValueStore::group(const std::string &subKey)
{
    // A new group is given the current count as its index, which is the slot push_back then fills.
    // An existing group keeps its place.
    const auto [found, added] = m_groupIndex.try_emplace(subKey, m_groups.size());
    if (added)
        m_groups.push_back(Group{subKey, {}, {}});
    return m_groups[found->second];
}

void KeyValueStore::set(Group &group, const std::string &name, Value value)
{
    // Uses the same scheme for names. Setting a name again replaces the value but keeps the name's
    // first position in the order.
    const auto [slot, added] = group.index.try_emplace(name, group.values.size());
    if (added)
        group.values.emplace_back(name, std::move(value));
    else
        group.values[slot->second].second = std::move(value);
}

void KeyValueStore::set(const std::string &subKey, const std::string &name, Value value)
{
    set(group(subKey), name, std::move(value));
}

std::vector<std::string> KeyValueStore::subKeys() const
{
    std::vector<std::string> names;
    names.reserve(m_groups.size());
    for (const Group &g : m_groups)
        names.push_back(g.subKey);
    return names;
}

std::vector<std::pair<std::string, KeyValueStore::Value>> KeyValueStore::values(const std::string &subKey) const
{
    const auto it = m_groupIndex.find(subKey);
    // Returns a copy, in insertion order. An unknown group gives an empty vector.
    return it == m_groupIndex.end() ? std::vector<std::pair<std::string, Value>>() : m_groups[it->second].values;
}

void KeyValueStore::clear()
{
    m_groups.clear();
    m_groupIndex.clear();
}

bool KeyValueStore::getString(const std::string &subKey, const std::string &name, std::string &out) const
{
    const Value *v = find(subKey, name);
    // A value of another type counts as absent. out is left untouched, as it is for a missing
    // name.
    if (!v || !std::holds_alternative<std::string>(*v))
        return false;
    out = std::get<std::string>(*v);
    return true;
}

bool KeyValueStore::getNumber(const std::string &subKey, const std::string &name, int32_t &out) const
{
    const Value *v = find(subKey, name);
    if (!v || !std::holds_alternative<int32_t>(*v))
        return false;
    out = std::get<int32_t>(*v);
    return true;
}

bool KeyValueStore::getBlob(const std::string &subKey, const std::string &name, Blob &out) const
{
    const Value *v = find(subKey, name);
    if (!v || !std::holds_alternative<Blob>(*v))
        return false;
    out = std::get<Blob>(*v);
    return true;
}

void KeyValueStore::setString(const std::string &subKey, const std::string &name, const std::string &value)
{
    set(subKey, name, value);
}

void KeyValueStore::setNumber(const std::string &subKey, const std::string &name, int32_t value)
{
    set(subKey, name, value);
}

void KeyValueStore::setBlob(const std::string &subKey, const std::string &name, const Blob &value)
{
    set(subKey, name, value);
}

std::string KeyValueStore::serialize() const
{
    // The first line starts with ';', which parse skips.
    std::string out = "; NX7 settings\n";
    for (const Group &g : m_groups) {
        out += "\n[" + g.subKey + "]\n";
        for (const auto &[name, value] : g.values) {
            out += quote(name) + '=';
            if (const auto *s = std::get_if<std::string>(&value)) {
                out += quote(*s);
            } else if (const auto *n = std::get_if<int32_t>(&value)) {
                char hex[16];
                // The cast makes negative numbers print as their bit pattern, so -1 becomes
                // "dword:ffffffff", which parseValue reads back as -1.
                std::snprintf(hex, sizeof hex, "dword:%08x", static_cast<uint32_t>(*n));
                out += hex;
            } else {
                out += "hex:";
                const Blob &b = std::get<Blob>(value);
                for (size_t i = 0; i < b.size(); ++i) {
                    char hex[4];
                    // A comma goes before every byte except the first, matching the layout
                    // parseValue expects.
                    std::snprintf(hex, sizeof hex, i ? ",%02x" : "%02x", b[i]);
                    out += hex;
                }
            }
            out += '\n';
        }
    }
    return out;
}

bool KeyValueStore::parse(const std::string &text)
{
    clear();
    // The line count bounds the number of entries any one group can hold, so it serves as the
    // index reservation below.
    const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    Group *current = nullptr;
    std::string name;
    for (size_t start = 0; start < text.size();) {
        // The last line may have no newline. find then gives npos, and min clamps it to the end of
        // the text.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[') {
            // "[]" fails because a header needs a name. A group named a second time reuses the
            // existing group and adds to it.
            if (line.back() != ']' || line.size() < 3)
                return false;
            current = &group(std::string(line.substr(1, line.size() - 2)));
            current->index.reserve(lines); // no rehashing while a large group is read
            continue;
        }
        size_t pos = 0;
        // A value line before any header fails. The name must be quoted and be followed directly
        // by '=', with no spaces in between.
        if (!current || !unquote(line, pos, name) || pos >= line.size() || line[pos] != '=')
            return false;
        Value value;
        if (!parseValue(line.substr(pos + 1), value))
            return false;
        set(*current, name, std::move(value));
    }
    return true;
}

KeyValueStore::LoadResult KeyValueStore::load(const std::string &path)
{
    clear();
    // Binary mode keeps "\r" bytes, and parse strips them itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        struct stat st {};
        // stat tells the failures apart: only a path that does not exist counts as Missing, and
        // any other failure to open counts as Unreadable.
        return stat(path.c_str(), &st) != 0 && errno == ENOENT ? LoadResult::Missing : LoadResult::Unreadable;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return LoadResult::Unreadable;
    if (!parse(text.str())) {
        // parse may already have filled groups before it hit the bad line. Clearing them means
        // Damaged always leaves an empty store.
        clear();
        return LoadResult::Damaged;
    }
    return LoadResult::Loaded;
}

bool KeyValueStore::save(const std::string &path) const
{
    const std::string dir = folderOf(path);
    // The temporary file sits in the same folder as path, so the rename stays on one file system
    // and replaces the old file in one step.
    std::string tmp = path + kTemporarySuffix;
    const int fd = mkstemp(tmp.data());
    if (fd < 0)
        return false;
    const std::string text = serialize();
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write interrupted by a signal is retried. A zero-byte write counts as a failure, so
        // the loop cannot spin forever.
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += size_t(n);
    }
    // fchmod sets 0600 regardless of the umask. fsync before the rename keeps the new name from
    // pointing at data not yet on disk.
    ok = ok && fchmod(fd, 0600) == 0 && fsync(fd) == 0;
    // close runs even when an earlier step failed, so the descriptor is always released.
    ok = (::close(fd) == 0) && ok;
    // On any failure the temporary file is removed and the file at path stays as it was.
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself durable. If this step fails, it is ignored and
    // save still returns true.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void KeyValueStore::removeInterruptedSaves(const std::string &path)
{
    // For a path without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is
    // the name and the folder is ".".
    const std::string storeName = path.substr(path.rfind('/') + 1);
    DIR *dir = opendir(folderOf(path).c_str());
    if (!dir)
        return;
    const int dirFd = dirfd(dir);
    while (const dirent *entry = readdir(dir)) {
        struct stat st;
        // Only regular files whose names fit the temporary pattern are removed, and links are not
        // followed. For a store named "settings", "settings.a1B2c3" goes but "settings.old" stays.
        if (isTemporaryOf(entry->d_name, storeName) && fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(st.st_mode))
            unlinkat(dirFd, entry->d_name, 0);
    }
    closedir(dir);
}
