/*
 * Holds the table of tool-command macros and fills them in for one file. MacroValuesOf splits a
 * path into its pieces, ReplaceShortForm turns the typed $-forms into the long forms, and
 * ExpandMacro then replaces the long forms in one word with those pieces. The table's index order
 * matches MacroSlot, which ExpandMacro uses to pick both the long form and its value.
 */
#include "CommandMacro.h"

#include "Drives.h"
#include "Path.h"
#include "helperlib/HelperLib.h"

namespace MainB {

const std::array<CommandMacro, kMacroCount> &CommandMacros()
{
    static constexpr std::array<CommandMacro, kMacroCount> table{{
        {"$D", "%NX7_DRIV%"},
        {"$P", "%NX7_PATH%"},
        {"$C", "%NX7_FILE%"},
        {"$X", "%NX7_ONLY%"},
        {"$E", "%NX7_EXTN%"},
        {"$$", "%NX7_MEME%"},
        {"$R", kAskMacro},
    }};
    return table;
}

MacroValues MacroValuesOf(const std::string &path)
{
    MacroValues values;
    values.drive = Drives::mountOf(path).mountPoint;
    values.folder = AddPathSeparator(HelperLib::TavExtractDir(path));
    values.file = HelperLib::TavExtractFile(path);
    // The extension follows the last dot; a leading dot (".profile") starts no extension.
    const size_t dot = values.file.rfind('.');
    // Example: "a.tar.gz" gives the name "a.tar" and the extension "gz"; "README" and ".profile"
    // keep the whole name and an empty extension.
    const bool hasExtension = dot != std::string::npos && dot > 0;
    values.nameOnly = hasExtension ? values.file.substr(0, dot) : values.file;
    values.extension = hasExtension ? values.file.substr(dot + 1) : std::string();
    return values;
}

std::string ReplaceShortForm(std::string text, std::string_view shortForm, std::string_view longForm)
{
    // Searched from the start each time, as the long forms hold no short form.
    for (size_t p; (p = text.find(shortForm)) != std::string::npos;)
        text.replace(p, shortForm.size(), longForm);
    return text;
}

std::string ExpandMacro(std::string_view word, const MacroValues &values)
{
    // Indexed by MacroSlot; the two null entries are never read, since the dollar slot uses the
    // literal "$" and the ask slot is never matched.
    const std::string *valueOf[kMacroCount] = {&values.drive, &values.folder, &values.file,
                                               &values.nameOnly, &values.extension, nullptr, nullptr};
    static const std::string dollar = "$";
    std::string out;
    size_t i = 0;
    while (i < word.size()) {
        int slot = -1;
        for (int s = 0; s < kMacroCount && slot < 0; ++s)
            if (s != MacroAsk && word.substr(i, CommandMacros()[s].longForm.size()) == CommandMacros()[s].longForm)
                slot = s;
        if (slot < 0) {
            out += word[i++];
            continue;
        }
        const std::string &value = slot == MacroDollar ? dollar : *valueOf[slot];
        const bool name = slot == MacroFile || slot == MacroNameOnly || slot == MacroExtension;
        // Example: the word "%NX7_FILE%" with the file "-v.txt" becomes "./-v.txt"; the same macro
        // later in the word gets no prefix.
        if (i == 0 && name && !value.empty() && value.front() == '-')
            out += "./";
        out += value;
        i += CommandMacros()[slot].longForm.size();
    }
    return out;
}

} // namespace MainB
