#pragma once
// Shortcuts are desktop entry files: "<title>.desktop" that starts a program.
#include <string>

namespace Launch {

// The Exec value that starts program with no arguments: the path quoted and escaped
// as desktop entry files require.
std::string DesktopExecOf(const std::string &program);

// KelMakeShortCut: writes "<title>.desktop" in folder, starting program. Never replaces
// a file: true only when the new entry is complete under its name. A path or title that
// is not UTF-8 cannot go into the (UTF-8) file, nor can a line break.
bool KelMakeShortCut(const std::string &folder, const std::string &program, const std::string &title);

} // namespace Launch
