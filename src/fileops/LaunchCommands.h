#pragma once
// Starting programs and documents from the file list: the cursor file by its type or
// its association, a typed command line, the favourite tools with their macros, the
// editor, shortcuts, the desktop's file manager and a second window. A start that fails
// is shown by ShowMessage with its error number.
#include <string>
#include <vector>

struct ToolEntry;

namespace MiscB {

// A favourite tool made ready to start: the program and its option words with the
// macros filled in. ask: the options held "$R", so the user gives the final command
// line, offered as askDefault.
struct ToolCommand {
    std::vector<std::string> argv;
    bool ask = false;
    std::string askDefault;
};

// The options are split into words first, then each word's macros are filled, so a
// value never changes where words begin or end.
ToolCommand ToolCommandOf(const ToolEntry &tool, const std::string &cursorPath);

// What starts the file: a program itself, else the desktop's default application for
// its type with the file; empty when there is none.
std::vector<std::string> StartCommandOf(const std::string &path);

// Ctrl+key: the favourite tool of the key's slot (keypad 0-9, letters A-Z).
void StartTool(int keyCode);
// X: a favourite tool chosen from the list.
void ChooseTool();
// B: a command line typed by the user, the cursor name offered.
void StartWithOptions();
// Shift+B: the cursor file by its type.
void StartByType();
// Y: the cursor file with its associated application.
void OpenAssociated();
// Shift+E: the cursor file in the editor of "OEdit".
void EditFile();
// N: a shortcut to the cursor program in the shown folder; true when one was made
// (the folder then needs a re-read).
bool MakeShortcut();
// "ｴｸｽﾌﾟﾛｰﾗｰ": the desktop's file manager on the shown folder.
void StartExplorer();
// "別のNX7": another window of this program on the shown folder.
void StartAnotherWindow();

} // namespace MiscB
