#pragma once
// The folders of the system that the menu jumps to, and the program's temporary
// files.
#include <string>

namespace MainB {

enum SpecialFolderKind {
    SystemSettingsFolder = 0, // "Windows": the system's settings, /etc
    SystemProgramsFolder = 1, // "System": the system's programs, /usr/bin
    TemporaryFolder = 2,      // $TMPDIR, else /tmp
    NewTemporaryFile = 11,    // a new empty file "@@@XXXXXX" in the temporary folder
};

// The folder (or new file) of kind, without a trailing "/"; empty on failure.
std::string SpecialFolder(int kind);

} // namespace MainB
