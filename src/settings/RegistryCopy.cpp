#include "RegistryCopy.h"

#include "KeyValueStore.h"
#include "SettingsStore.h"

#include <QString>
#include <algorithm>
#include <vector>

namespace RegB {
namespace {

// A key's path without blanks and "\" at its ends.
std::string trimmedKey(const std::string &key)
{
    const size_t first = key.find_first_not_of(" \t\\");
    if (first == std::string::npos)
        return {};
    return key.substr(first, key.find_last_not_of(" \t\\") - first + 1);
}

QString folded(const std::string &key)
{
    return QString::fromUtf8(key.data(), qsizetype(key.size())).toCaseFolded();
}

// True when key is base or a key below it (both trimmed).
bool atOrBelow(const std::string &key, const std::string &base)
{
    const QString k = folded(key), b = folded(base);
    return k == b || k.startsWith(b + QLatin1Char('\\'));
}

// The store's section for a sub-key of HKEY_CURRENT_USER; empty when it lies outside
// "Software\" or is "Software" itself.
std::string sectionOf(const std::string &subKey)
{
    static const std::string software = "Software\\";
    const std::string key = trimmedKey(subKey);
    if (key.size() <= software.size() || folded(key.substr(0, software.size())) != folded(software))
        return {};
    return trimmedKey(key.substr(software.size()));
}

// The existing section whose name equals name ignoring case; name when there is none.
std::string existingSection(const KeyValueStore &store, const std::string &name)
{
    for (const std::string &section : store.subKeys())
        if (folded(section) == folded(name))
            return section;
    return name;
}

struct Write {
    std::string section, name;
    KeyValueStore::Value value;
};

// The part of key below base ("\FIND" of "TAVS\NX7\FIND" below "tavs\nx7"), counted
// in path components, as case folding may change a name's length.
std::string pathBelow(const std::string &key, const std::string &base)
{
    const size_t components = size_t(std::count(base.begin(), base.end(), '\\')) + 1;
    size_t end = 0;
    for (size_t i = 0; i < components; ++i) {
        end = key.find('\\', i == 0 ? 0 : end + 1);
        if (end == std::string::npos)
            return {};
    }
    return key.substr(end);
}

// Whether the source exists, and what copying it to destination writes, read from store.
std::pair<bool, std::vector<Write>> copyWrites(const KeyValueStore &store, const std::string &source, const std::string &destination)
{
    std::vector<Write> writes;
    bool sourceFound = false;
    for (const std::string &section : store.subKeys()) {
        if (!atOrBelow(section, source))
            continue;
        sourceFound = true;
        const std::string target = existingSection(store, destination + pathBelow(section, source));
        for (auto &[name, value] : store.values(section))
            writes.push_back({target, name, value});
    }
    return {sourceFound, writes};
}

void apply(KeyValueStore &store, const std::vector<Write> &writes)
{
    for (const Write &w : writes)
        if (!w.name.empty())
            store.set(w.section, w.name, w.value);
}

} // namespace

bool ValidCopyKeys(const std::string &sourceSubKey, const std::string &destinationSubKey)
{
    const std::string source = trimmedKey(sourceSubKey), destination = trimmedKey(destinationSubKey);
    return !source.empty() && !destination.empty() && !atOrBelow(destination, source);
}

bool PimCopy(uint32_t sourceRoot, const std::string &sourceSubKey, uint32_t destinationRoot,
             const std::string &destinationSubKey, int /*flags*/)
{
    const std::string source = sectionOf(sourceSubKey), destination = sectionOf(destinationSubKey);
    if (sourceRoot != kCurrentUserRoot || destinationRoot != kCurrentUserRoot || source.empty()
        || destination.empty() || !ValidCopyKeys(source, destination))
        return false;
    const std::string path = StoreFilePath();
    KeyValueStore store;
    if (store.load(path) != KeyValueStore::LoadResult::Loaded)
        return false;
    const auto [sourceFound, writes] = copyWrites(store, source, destination);
    if (!sourceFound)
        return false;

    // The running settings as they would be saved now, with the copy on top.
    KeyValueStore running = store;
    WriteStore(Settings(), running);

    apply(store, writes);
    if (!store.save(path))
        return false;
    bool live = false;
    for (const Write &w : writes)
        live = live || atOrBelow(w.section, kMainKey);
    if (live) {
        apply(running, writes);
        ReadStore(running, Settings());
    }
    return true;
}

} // namespace RegB
