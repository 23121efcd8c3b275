/*
 * Builds argument vectors and hands them to Launch::StartProgram with the shown folder as the
 * working folder, showing any start error through RunError. Favourite tools go through
 * ToolCommandOf, which splits the stored options, widens the short macro forms, strips the first
 * ask macro and fills the macros from the cursor path. A tool that asks, and B, go through
 * askAndStart so the user can edit the line. Document starts use the first desktop application
 * found for the file's type.
 */
#include "LaunchCommands.h"

#include "CommandMacro.h"
#include "CommandWords.h"
#include "DesktopApps.h"
#include "DesktopShortcut.h"
#include "FileList.h"
#include "Interaction.h"
#include "KeyCodes.h"
#include "ListChooser.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "ProgramStart.h"
#include "RunError.h"
#include "SettingsStore.h"
#include "helperlib/HelperLib.h"

#include <climits>
#include <unistd.h>

namespace MiscB {
namespace {

const QString kOptionsPrompt = QStringLiteral("起動ｵﾌﾟｼｮﾝを");
const QString kOptionsTitle = QStringLiteral("起動ｵﾌﾟｼｮﾝ");

// Starts argv in the shown folder; a failure shows its error number.
void start(const std::vector<std::string> &argv)
{
    // Only the start error is used; a started program then runs unwatched.
    const int err = Launch::StartProgram(argv, MainB::Files().currentFolder).error;
    if (err != 0)
        MainB::ShowMessage(RunError::fromErrno(err));
}

// Asks for a command line with prepared words as default. An answer left as offered
// starts the prepared words, whose bytes the text box may not show exactly.
void askAndStart(const std::vector<std::string> &prepared, const std::string &defaultLine)
{
    const QString offered = NameCodec::display(defaultLine);
    QString answer;
    if (!interaction().getText(kOptionsPrompt, kOptionsTitle, offered, answer))
        return;
    // Cut at NUL and right-trimmed, as every answer of the input box.
    answer = answer.left(answer.indexOf(QChar(0)));
    while (!answer.isEmpty() && answer.back().isSpace())
        answer.chop(1);
    if (answer.isEmpty())
        return;
    // An edited answer is split again from the typed text, so the user's own quoting decides where
    // the words begin and end.
    start(answer == offered ? prepared : Launch::SplitCommandLine(NameCodec::fromTyped(answer)));
}

bool cursorIsFile()
{
    const FileList &files = MainB::Files();
    return files.count() > 0 && MainB::EntryKind(files.cursor) == 0;
}

} // namespace

ToolCommand ToolCommandOf(const ToolEntry &tool, const std::string &cursorPath)
{
    ToolCommand command;
    // argv[0] is the tool's name field cut at its first NUL; the option words follow as separate
    // arguments.
    command.argv.push_back(RegB::TrimAtNull(tool.name));
    const MacroValues values = MainB::MacroValuesOf(cursorPath);
    for (std::string word : Launch::SplitCommandLine(RegB::TrimAtNull(tool.cmd))) {
        // Short forms are widened in CommandMacros order before the ask test, so a short form that
        // widens to the ask macro also makes the tool ask.
        for (const CommandMacro &macro : MainB::CommandMacros())
            word = MainB::ReplaceShortForm(word, macro.shortForm, macro.longForm);
        // Only the first "$R" is taken away; it is looked for before any value is in,
        // so no file name can make the start ask.
        if (!command.ask) {
            const size_t ask = word.find(MainB::kAskMacro);
            if (ask != std::string::npos) {
                command.ask = true;
                word.erase(ask, MainB::kAskMacro.size());
                // A word that held only the ask macro is dropped rather than left as an empty
                // argument.
                if (word.empty())
                    continue;
            }
        }
        // Values are filled last, so a cursor path with spaces stays inside one argument.
        command.argv.push_back(MainB::ExpandMacro(word, values));
    }
    if (command.ask)
        command.askDefault = Launch::JoinCommandLine(command.argv);
    return command;
}

std::vector<std::string> StartCommandOf(const std::string &path)
{
    // A program starts as itself with no arguments; anything else takes the first desktop
    // application that handles it.
    if (Launch::IsProgram(path))
        return {path};
    const std::vector<DesktopApp> apps = DesktopApps::appsFor(path);
    return apps.empty() ? std::vector<std::string>() : DesktopApps::commandFor(apps.front(), path);
}

void StartTool(int keyCode)
{
    const int slot = MainB::KeyIndex(keyCode);
    // A key with no slot, or a slot with an empty name, starts nothing.
    if (slot < 0)
        return;
    const ToolEntry &tool = RegB::Settings().tools[size_t(slot)];
    if (RegB::TrimAtNull(tool.name).empty())
        return;
    const ToolCommand command = ToolCommandOf(tool, MainB::CursorPath());
    if (command.ask)
        askAndStart(command.argv, command.askDefault);
    else
        start(command.argv);
}

void ChooseTool()
{
    const int keyCode = RegB::VB4SetTool();
    // A negative key code from the chooser starts nothing.
    if (keyCode >= 0)
        StartTool(keyCode);
}

void StartWithOptions()
{
    const FileList &files = MainB::Files();
    const std::string name = files.count() > 0 ? files.entry(files.cursor).name : std::string();
    // With an empty list the offered line is empty; otherwise an answer left unchanged starts the
    // bare name as the only word.
    askAndStart({name}, name.empty() ? std::string() : Launch::JoinCommandLine({name}));
}

void StartByType()
{
    if (!cursorIsFile())
        return;
    const std::vector<std::string> argv = StartCommandOf(MainB::CursorPath());
    // Unlike OpenAssociated below, a program is started as itself here.
    if (argv.empty())
        MainB::ShowMessage(-10); // no application for this type
    else
        start(argv);
}

void OpenAssociated()
{
    if (!cursorIsFile())
        return;
    const std::string path = MainB::CursorPath();
    const std::vector<DesktopApp> apps = DesktopApps::appsFor(path);
    if (apps.empty())
        MainB::ShowMessage(-10);
    else
        start(DesktopApps::commandFor(apps.front(), path));
}

void EditFile()
{
    // The editor gets the full cursor path as its only argument; a cursor that is not a file does
    // nothing.
    if (cursorIsFile())
        start({RegB::Settings().oEdit, MainB::CursorPath()});
}

bool MakeShortcut()
{
    if (!cursorIsFile())
        return false;
    const std::string path = MainB::CursorPath();
    const std::string base = MainB::MacroValuesOf(path).nameOnly;
    // Only a program with a non-empty bare name gets a shortcut, and a refusal here shows no
    // message.
    if (base.empty() || !Launch::IsProgram(path))
        return false;
    if (!Launch::KelMakeShortCut(MainB::Files().currentFolder, path, base)) {
        MainB::ShowMessage(-1);
        return false;
    }
    return true;
}

void StartExplorer()
{
    const std::string folder = MainB::Files().currentFolder;
    // The shown folder goes through StartCommandOf, so the desktop application for folders opens
    // it.
    const std::vector<std::string> argv = StartCommandOf(folder);
    if (argv.empty())
        MainB::ShowMessage(-10);
    else
        start(argv);
}

void StartAnotherWindow()
{
    char self[PATH_MAX];
    // readlink writes no terminating NUL, so exactly n bytes are taken below; one byte of the
    // buffer is held back.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        MainB::ShowMessage(RunError::fromErrno(errno));
        return;
    }
    // The new instance gets the shown folder as its only argument.
    start({std::string(self, size_t(n)), MainB::Files().currentFolder});
}

} // namespace MiscB
