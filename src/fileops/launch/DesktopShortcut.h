#pragma once
// Shortcuts are desktop entry files: "<title>.desktop" that starts a program.
#include <QString>
#include <optional>
#include <string>

namespace Launch {

// The Exec value that starts program with no arguments: the path quoted and escaped
// as desktop entry files require.
std::string DesktopExecOf(const std::string &program);

// KelMakeShortCut: writes "<title>.desktop" in folder, starting program. Never replaces
// a file: true only when the new entry is complete under its name. A path or title that
// is not UTF-8 cannot go into the (UTF-8) file, nor can a line break.
bool KelMakeShortCut(const std::string &folder, const std::string &program, const std::string &title);

// What a shortcut starts, as the property rows show it.
struct ShortCut {
    QString title;       // Name (the user's language first)
    std::string target;  // the program the Exec line starts, found as a start would find it; a Link's URL
    QString folder;      // Path: the working folder
    QString commandLine; // the Exec line as written
    QString iconFile;    // Icon: a theme icon's name or a path
};

// KelGetShortCut: the shortcut in the desktop entry file at path; none when the file
// cannot be read or is no desktop entry.
std::optional<ShortCut> KelGetShortCut(const std::string &path);

} // namespace Launch
