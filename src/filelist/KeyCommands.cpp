/*
 * Decides which command a key or Enter runs on the cursor row without running it. LetterCommand
 * handles keypad digits and letters via KeyIndex, SpecialCommand the other keys, and OpenCommand
 * Enter and the double-click, which also checks file-name extensions through ArchiveComponentOf
 * and IsPictureName. A command whose condition on the CursorRow or on a present component fails
 * becomes None.
 */
#include "KeyCommands.h"

#include "Components.h"
#include "KeyCodes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace MainB {
namespace {

// Kind 0 is a plain file and kind 3 a folder; a target is any mark or such a cursor row.
bool isFile(const CursorRow &row) { return row.count > 0 && row.kind == 0; }
bool isFileOrFolder(const CursorRow &row) { return row.count > 0 && (row.kind == 0 || row.kind == 3); }
bool hasTarget(const CursorRow &row) { return row.markCount > 0 || isFileOrFolder(row); }

KeyCommand when(bool condition, KeyCommand command) { return condition ? command : KeyCommand::None; }

std::string upperExtension(std::string_view name)
{
    // The text after the last dot, upper-cased: "a.tar.Gz" gives "GZ", and a name with no dot
    // gives an empty string that matches no table entry. The unsigned char cast keeps toupper
    // defined for bytes above 127.
    const size_t dot = name.rfind('.');
    std::string ext(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return ext;
}

} // namespace

KeyCommand LetterCommand(int keyCode, int shift, const CursorRow &row)
{
    const int index = KeyIndex(keyCode);
    if (index < 0)
        return KeyCommand::None;
    // Ctrl alone makes any keypad digit or letter the favourite-tool key; a keypad digit with any
    // other modifier gives None.
    if (shift == CtrlBit)
        return KeyCommand::FavouriteTool;
    if (index < 10)
        return when(shift == 0, KeyCommand::FavouriteFolder);

    // Every other modifier mix reaches the table, where only the Shift bit counts: Alt+C acts as C
    // and Ctrl+Shift+C as Shift+C.
    const bool shifted = shift & ShiftBit;
    using C = KeyCommand;
    switch (char('A' + index - 10)) {
    case 'A': return shifted ? C::ArrangePrefix : when(hasTarget(row), C::Attributes);
    case 'B': return shifted ? when(isFile(row), C::StartByType) : C::StartWithOptions;
    case 'C': return when(hasTarget(row), C::Copy);
    case 'D': return when(hasTarget(row), shifted ? C::Trash : C::Delete);
    case 'E': return shifted ? when(isFile(row), C::EditFile) : C::ChooseFavouriteFolder;
    case 'F': return shifted ? C::FindNext : C::FindFiles;
    case 'G': return when(isFile(row), C::ShowPicture);
    case 'H': return C::ChooseHistoryFolder;
    case 'I': return shifted ? when(ComponentPresent(Component::Ish), C::MakeIsh) : C::DriveInfo;
    case 'J': return C::StringTool;
    case 'K': return shifted ? C::DeleteByList : C::MakeFolder;
    case 'L': return shifted ? C::BrowseFolder : C::TypeFolder;
    case 'M': return shifted ? when(isFile(row), C::Dump) : when(hasTarget(row), C::Move);
    case 'N': return when(isFile(row), C::Shortcut);
    case 'P': return shifted ? when(ComponentPresent(Component::Unlha), C::PackLzh)
                             : when(isFileOrFolder(row), C::Properties);
    case 'Q': return C::Quit;
    case 'R': return when(isFileOrFolder(row), C::Rename);
    case 'S': return C::Sort;
    case 'T': return when(hasTarget(row), C::TimeStamps);
    case 'U': return C::Unpack;
    case 'V': return shifted ? when(isFile(row), C::ViewFile) : C::VolumeLabel;
    case 'X': return C::ChooseTool;
    case 'Y': return when(isFile(row), shifted ? C::StartAndWait : C::OpenAssociated);
    case 'Z': return when(shifted, C::PackZip);
    default: return C::None; // O and W
    }
}

KeyCommand SpecialCommand(int keyCode, int shift, const CursorRow &row)
{
    using C = KeyCommand;
    const bool any = row.count > 0;
    switch (keyCode) {
    case Vk::Back: return C::ParentFolder;
    case Vk::Return: return when(any, C::Open);
    case Vk::Space: return when(any, C::MarkOne);
    case Vk::Home:
        // Ctrl, with or without other modifiers, moves to the first or last row; Shift+Home and
        // Shift+End give None.
        if (shift & CtrlBit)
            return C::FirstRow;
        return when(shift == 0 && any, C::MarkAll);
    case Vk::End:
        if (shift & CtrlBit)
            return C::LastRow;
        return when(shift == 0, C::KeyList);
    case Vk::Up: return C::RowUp;
    case Vk::Down: return C::RowDown;
    case Vk::Prior: return C::PageUp;
    case Vk::Next: return C::PageDown;
    case Vk::Delete: return when((shift & ShiftBit) && any && row.kind == 3, C::DeleteFolderTree);
    case Vk::F9: return C::RollUp;
    // keyCodeOf maps "<" and ">" to these codes, so Shift+comma and Shift+period arrive here with
    // the Shift bit set.
    case Vk::Comma: return when(shift & ShiftBit, C::LowerCaseNames);
    case Vk::Period: return when(shift & ShiftBit, C::UpperCaseNames);
    default: return C::None;
    }
}

std::optional<Component> ArchiveComponentOf(std::string_view name)
{
    // Case-insensitive by upper-casing: "a.Zip" gives Unzip.
    const std::string ext = upperExtension(name);
    static const std::array<std::pair<const char *, Component>, 4> archives{{
        {"LZH", Component::Unlha}, {"ZIP", Component::Unzip}, {"ISH", Component::Ish}, {"CAB", Component::Cab}}};
    for (const auto &[archiveExt, component] : archives)
        if (ext == archiveExt)
            return component;
    return std::nullopt;
}

bool IsPictureName(std::string_view name)
{
    const std::string ext = upperExtension(name);
    for (const char *picture : {"BMP", "RLE", "ICO", "CUR", "WMF", "EMF", "GIF", "JPG", "JPEG"})
        if (ext == picture)
            return true;
    return false;
}

KeyCommand OpenCommand(int shift, const CursorRow &row, std::string_view name, bool launchOnEnter)
{
    using C = KeyCommand;
    if (row.count <= 0)
        return C::None;
    // Kind 2 goes up a folder and kind 3 opens the folder; any other kind that is not a file does
    // nothing.
    if (row.kind == 2)
        return C::ParentFolder;
    if (row.kind == 3)
        return C::OpenFolder;
    if (row.kind != 0)
        return C::None;
    // Any mix with Shift edits; other modifiers without Shift give None.
    if (shift & ShiftBit)
        return C::EditFile;
    if (shift != 0)
        return C::None;

    // An archive whose component is missing gives None rather than falling through to the viewer:
    // "x.zip" without Unzip is neither listed nor viewed.
    if (const std::optional<Component> component = ArchiveComponentOf(name))
        return when(ComponentPresent(*component), C::ListArchive);
    if (IsPictureName(name))
        return C::ShowPicture;
    // Everything else, e.g. "notes.txt", is started by type or viewed, as launchOnEnter says.
    return launchOnEnter ? C::StartByType : C::ViewFile;
}

} // namespace MainB
