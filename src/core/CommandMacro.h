#pragma once
// The placeholders of tool command lines, each with a short and a long form, and
// their filling. The table is searched in index order.
#include <array>
#include <string>
#include <string_view>

struct CommandMacro {
    std::string_view shortForm;
    std::string_view longForm;
};

// What the macros of a tool stand for, taken from the cursor file's full path.
struct MacroValues {
    std::string drive;     // $D: the mount point that holds the file
    std::string folder;    // $P: its folder with a trailing "/", so "$P$C" is the full path
    std::string file;      // $C: its name
    std::string nameOnly;  // $X: the name without its extension
    std::string extension; // $E: the extension without the dot
};

namespace MainB {

constexpr int kMacroCount = 7;
// The slots of the table.
enum MacroSlot { MacroDrive, MacroFolder, MacroFile, MacroNameOnly, MacroExtension, MacroDollar, MacroAsk };
const std::array<CommandMacro, kMacroCount> &CommandMacros();
// The long form that makes the start ask for the whole command line.
constexpr std::string_view kAskMacro = "%NX7_BOOT%";

MacroValues MacroValuesOf(const std::string &path);

// Every occurrence of shortForm replaced by longForm, searched from the start each time.
std::string ReplaceShortForm(std::string text, std::string_view shortForm, std::string_view longForm);
// The long forms of one word replaced by their values in a single pass from the left:
// a value is never read again, so a name cannot bring in a macro. kAskMacro stays. A
// name, a name without extension or an extension that begins the word and starts
// with "-" gets "./" before it, so it cannot be taken for an option.
std::string ExpandMacro(std::string_view word, const MacroValues &values);

} // namespace MainB
