#pragma once
// Which command a key runs: the letter and keypad table and the special-key table,
// each with its condition on the cursor row, and the rules of Enter. Deciding is
// separate from running, so the tables hold for keys, the toolbar, the menus and the
// mouse alike, and a command that is not there yet simply has no handler.
#include "Components.h"

#include <optional>
#include <string_view>

enum class KeyCommand {
    None,
    // Letter and keypad keys.
    FavouriteTool, FavouriteFolder, Attributes, ArrangePrefix, StartWithOptions, StartByType,
    Copy, Delete, Trash, ChooseFavouriteFolder, EditFile, FindFiles, FindNext, ShowPicture,
    ChooseHistoryFolder, DriveInfo, MakeIsh, StringTool, MakeFolder, DeleteByList, TypeFolder,
    BrowseFolder, Move, Dump, Shortcut, Properties, PackLzh, Quit, Rename, Sort, TimeStamps,
    Unpack, VolumeLabel, ViewFile, ChooseTool, OpenAssociated, StartAndWait, PackZip,
    // Special keys.
    ParentFolder, Open, MarkOne, MarkAll, FirstRow, LastRow, KeyList, RowUp, RowDown,
    PageUp, PageDown, DeleteFolderTree, RollUp, LowerCaseNames, UpperCaseNames,
    // What Enter turns into besides the commands above.
    OpenFolder, ListArchive
};

// What the conditions look at: the entry count, the EntryKind of the cursor row
// (-1 for an empty list) and the mark count.
struct CursorRow {
    int count = 0;
    int kind = -1;
    int markCount = 0;
};

namespace MainB {

// The letter and keypad keys (KeyIndex not -1).
KeyCommand LetterCommand(int keyCode, int shift, const CursorRow &row);
// Every other key.
KeyCommand SpecialCommand(int keyCode, int shift, const CursorRow &row);
// The component that lists an archive named name (LZH, ZIP, ISH, CAB by extension).
std::optional<Component> ArchiveComponentOf(std::string_view name);
// True when name's extension is one the picture viewer shows (BMP, GIF, JPG, ...).
bool IsPictureName(std::string_view name);
// Enter and the double-click on the cursor row named name; launchOnEnter is "OEntr".
KeyCommand OpenCommand(int shift, const CursorRow &row, std::string_view name, bool launchOnEnter);

} // namespace MainB
