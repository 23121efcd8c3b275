#pragma once
// The settings store on disk: values addressed by (sub-key, value name), each a
// string, a 32-bit number or a byte blob, kept in one text file in the layout of a
// registry export:
//   [TAVS\NX7]
//   "CurDir"="/home/user"
//   "OPoint"=dword:0000000a
//   "Color"=hex:c0,c0,c0,00,...
// Strings are bytes: anything that is not printable UTF-8 is written as \xHH, so a
// folder name that is not valid UTF-8 survives a save and a load unchanged.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

class KeyValueStore
{
public:
    using Blob = std::vector<uint8_t>;
    using Value = std::variant<std::string, int32_t, Blob>;

    enum class LoadResult { Loaded, Missing, Damaged, Unreadable };

    LoadResult load(const std::string &path);
    // Writes the whole store under a temporary name beside path, flushes it and
    // renames it over path, so a crash leaves either the old or the new file whole.
    bool save(const std::string &path) const;
    // Removes the temporary files that saves of path killed before their rename left
    // beside it. Only while no other program can be saving path.
    static void removeInterruptedSaves(const std::string &path);

    bool getString(const std::string &subKey, const std::string &name, std::string &out) const;
    bool getNumber(const std::string &subKey, const std::string &name, int32_t &out) const;
    bool getBlob(const std::string &subKey, const std::string &name, Blob &out) const;
    void setString(const std::string &subKey, const std::string &name, const std::string &value);
    void setNumber(const std::string &subKey, const std::string &name, int32_t value);
    void setBlob(const std::string &subKey, const std::string &name, const Blob &value);

    // Sets a value of any kind, replacing one of the same name.
    void set(const std::string &subKey, const std::string &name, Value value);
    // The sub-keys, and the values of one (empty when it has none), in the order
    // they were read or first set in.
    std::vector<std::string> subKeys() const;
    std::vector<std::pair<std::string, Value>> values(const std::string &subKey) const;

    bool empty() const { return m_groups.empty(); }
    void clear();

    // The text form of the whole store, and its parser (false on any damaged line).
    std::string serialize() const;
    bool parse(const std::string &text);

private:
    // Values keep the order they were read or first set in, for writing; the maps
    // find a group or a value in constant time, so a load stays linear in its size.
    struct Group {
        std::string subKey;
        std::vector<std::pair<std::string, Value>> values;
        std::unordered_map<std::string, size_t> index; // name -> position in values
    };
    const Value *find(const std::string &subKey, const std::string &name) const;
    // The group of subKey, added at the end when new.
    Group &group(const std::string &subKey);
    static void set(Group &group, const std::string &name, Value value);

    std::vector<Group> m_groups;
    std::unordered_map<std::string, size_t> m_groupIndex; // sub-key -> position in m_groups
};
