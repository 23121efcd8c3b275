#pragma once
// The ZIP component (through libarchive). Commands: -x "archive" [folder/] [members]
// extracts with paths; -l "archive" lists like unzip; -t "archive" tests.
#include <cstddef>
#include <string>

int UnZip(void *window, const std::string &command, char *output, size_t size);
int UnZipCheckArchive(const std::string &path, int mode);
int UnZipGetVersion();
