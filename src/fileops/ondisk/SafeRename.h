#pragma once
// The one rename of the rename, arrange, case and sort commands: it never replaces
// another entry, where rename(2) would silently overwrite one.
#include <functional>
#include <string>

class FileIo;

namespace OnDisk {

// Renames folder/from to folder/to (to may lead into another folder) without ever
// replacing an existing entry: 0, or an errno value (EEXIST when the name is taken).
// A rename onto the same name does nothing. A rename that changes only the case of
// ASCII letters, on a file system that takes both spellings for one entry (FAT,
// exFAT, CIFS, casefolded ext4), goes through a temporary name in the same folder;
// when its second step fails the first is undone.
int RenameNoReplace(FileIo &io, const std::string &folder, const std::string &from, const std::string &to);

// True when a and b differ at most in the case of ASCII letters.
bool EqualIgnoringAsciiCase(const std::string &a, const std::string &b);

// Makes something under the first free hidden name "<stem>-<pid>-<n>": make gets
// each candidate and returns 0 or an errno value, EEXIST trying the next number.
// Returns 0 with name set, or the errno of the first other failure.
int MakeUnderFreeName(const std::string &stem, const std::function<int(const std::string &)> &make,
                      std::string &name);

} // namespace OnDisk
