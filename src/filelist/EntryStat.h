#pragma once
// What the file system tells of one entry of a folder.
#include "FileEntry.h"

#include <string>

bool IsDotOrDotDot(const char *name);

// AttrHidden for a name that begins with a dot ("." and ".." excepted), else 0.
uint32_t HiddenBit(const std::string &name);

// What the directory stream tells of an entry before any stat (its d_type); what is
// kept when the stat fails (the entry went away or cannot be asked).
uint32_t AttributesOfType(unsigned char type);

// The entry's attributes, size and times: of the target of a symbolic link where it
// exists, else of the link itself. On failure the entry keeps what it had.
void StatEntry(int dirFd, FileEntry &e);
