#pragma once
// Copying a registry key with everything below it, on the program's settings store.
// The store holds the keys below HKEY_CURRENT_USER\Software: "Software\TAVS\NX7" is
// its section "TAVS\NX7". Key names compare ignoring case, as the registry's do.
#include <cstdint>
#include <string>

namespace RegB {

// The root keys, by the index of their names in the copy dialog.
constexpr uint32_t kRootKeyBase = 0x80000000;
constexpr uint32_t kCurrentUserRoot = kRootKeyBase + 1;

// True when both sub-keys are given and the destination is neither the source nor a
// key below it (which would copy the source into itself).
bool ValidCopyKeys(const std::string &sourceSubKey, const std::string &destinationSubKey);

// Copies the source key, its values and every key below it to the destination
// (values of the same name replaced) and writes the store file at once. False when a
// root is not HKEY_CURRENT_USER, a key lies outside "Software\", the keys are not
// valid, the source does not exist, or the store cannot be read or written. A copy
// into the program's own key (TAVS\NX7) also takes effect in the running settings,
// so the save at exit keeps it.
bool PimCopy(uint32_t sourceRoot, const std::string &sourceSubKey, uint32_t destinationRoot,
             const std::string &destinationSubKey, int flags);

} // namespace RegB
