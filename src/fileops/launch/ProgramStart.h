#pragma once
// Starting programs: what counts as a program, where a program name is found, and
// the start itself, always without a shell, so no word can run as a command.
#include <string>
#include <sys/types.h>
#include <vector>

namespace Launch {

// A program: a regular file the user may execute that starts with "\x7fELF" or "#!".
// FAT and NTFS mounts mark every file executable, so the mode alone is not enough.
bool IsProgram(const std::string &path);

// The file that the first word of a command line names, or empty. A word with "/" is
// a path (relative to folder), taken as it is; a bare name is an executable file looked
// up on PATH first, then in folder, so a file dropped into the shown folder cannot
// stand in for a system command.
std::string FindProgram(const std::string &word, const std::string &folder);

struct Started {
    int error = 0;  // errno of the failed start; 0 when the program runs
    pid_t pid = -1; // the child, for Owned starts
};

enum class Ownership {
    Detached, // the program lives on its own (reaped by the system)
    Owned,    // the caller watches pid and reaps it (ChildWatch)
};

// Starts argv (argv[0] found by FindProgram) in folder, in a session of its own, with
// only the standard descriptors of this process. Returns once the program has started
// or has failed to.
Started StartProgram(const std::vector<std::string> &argv, const std::string &folder,
                     Ownership ownership = Ownership::Detached);

} // namespace Launch
