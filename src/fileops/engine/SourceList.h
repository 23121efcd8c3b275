#pragma once
// The source list callers hand to the engine: paths separated by NUL characters and
// ended by one more NUL; a path's last component may be a Windows wildcard.
#include <string>
#include <string_view>
#include <vector>

class FileIo;

namespace FileOps {

// The paths of a NUL-separated list (empty entries dropped).
std::vector<std::string> SplitSourceList(std::string_view list);

// Joins paths into a NUL-separated list with its closing NUL.
std::string JoinSourceList(const std::vector<std::string> &paths);

// The items a source stands for: the path itself, or the entries of its folder that
// match its wildcard last component ("*.*" is every entry, hidden ones included).
// Returns -1 with errno set when the folder of a wildcard cannot be read.
int ExpandSource(FileIo &io, const std::string &source, std::vector<std::string> &items);

} // namespace FileOps
