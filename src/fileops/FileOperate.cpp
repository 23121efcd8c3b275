/*
 * Holds the module's re-read flag and turns a command into one call of FileOps::SHFileOperation
 * over a NUL-joined source list, or into copies under new names in the shown folder. FileOperate
 * picks the sources: the marked entries first, else a cursor folder, else the cursor entry. A
 * destination that is the shown folder itself, matched by device and inode, routes the work to
 * DuplicateInFolder, which asks for a new name and copies through FileCopier. Commands call
 * SetReRead(false) first; FileOperate and duplicateMarked then raise the flag for the dispatcher
 * to read through ReRead.
 */
#include "FileOperate.h"

#include "FileCopier.h"
#include "FileIo.h"
#include "FileList.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "OperationRunner.h"
#include "Path.h"
#include "RunError.h"
#include "SettingsStore.h"
#include "SourceList.h"

#include <cerrno>

namespace MiscB {
namespace {

// Shared by every command here and read by the dispatcher after the command returns.
bool g_reRead = false;

// The same folder on disk, however it is spelled: another case on a file system that
// ignores case, a trailing "/", a link to it. (Comparing the texts ignoring case would
// send a copy meant for "/a/Work" into "/a/work" on Linux.)
bool sameFolder(const std::string &a, const std::string &b)
{
    struct stat sa, sb;
    FileIo &io = systemFileIo();
    // If either path fails stat the folders count as different, so a missing destination never
    // matches the shown folder.
    return io.stat(a, sa) == 0 && io.stat(b, sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The full path of name (an entry, or a relative path) in the shown folder.
std::string inShownFolder(const std::string &name)
{
    return MainB::AddPathSeparator(MainB::Files().currentFolder) + name;
}

// A typed destination is relative to the shown folder.
std::string absoluteFolder(const std::string &dest)
{
    // An empty destination stays empty, which FileOperate reads as not into the shown folder.
    if (dest.empty() || dest.front() == '/')
        return dest;
    return inShownFolder(dest);
}

int copyFile(const std::string &source, const std::string &target)
{
    struct stat st;
    FileIo &io = systemFileIo();
    if (io.lstat(source, st) != 0)
        return errno;
    // A folder is refused with EISDIR, so only non-folder entries are duplicated.
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    // The progress callback always returns true, so the copy is never broken off; 0 means success
    // to DuplicateInFolder.
    return FileOps::FileCopier(io).copy(source, st, target, true, [](uint64_t) { return true; });
}

// The marked entries that exist, each duplicated in the shown folder.
bool duplicateMarked(const std::string &dest)
{
    const FileList &files = MainB::Files();
    int made = 0;
    for (const FileEntry &entry : files.entries()) {
        // Marked entries that no longer exist are skipped; each remaining one asks for its own
        // name, and a cancel skips only that entry.
        if (entry.marked() && MainB::PathExists(inShownFolder(entry.name), 0)
            && DuplicateInFolder(entry.name, dest))
            ++made;
    }
    // With nothing duplicated, ReRead keeps the value FileOperate set at its start: true for a
    // move, false for a copy.
    if (made == 0)
        return false;
    g_reRead = true;
    return true;
}

} // namespace

bool ReRead()
{
    return g_reRead;
}

void SetReRead(bool reRead)
{
    g_reRead = reRead;
}

std::string MarkedPathList()
{
    const FileList &files = MainB::Files();
    if (files.count() == 0)
        return {};
    std::vector<std::string> paths;
    for (const FileEntry &entry : files.entries()) {
        if (entry.marked())
            paths.push_back(inShownFolder(entry.name));
    }
    return FileOps::JoinSourceList(paths);
}

bool FileOperate(FileOps::Operation operation, unsigned flags, const std::string &destination)
{
    const FileList &files = MainB::Files();
    const std::string dest = operation == FileOps::Operation::Delete ? std::string() : absoluteFolder(destination);
    // Delete and move raise the flag before any work; a copy raises it only after a duplicate is
    // made.
    g_reRead = operation == FileOps::Operation::Delete || operation == FileOps::Operation::Move;
    const bool intoShownFolder = !dest.empty() && sameFolder(files.currentFolder, dest);
    std::string sources;
    if (files.count() > 0 && files.markCount() > 0) {
        if (intoShownFolder)
            return duplicateMarked(dest);
        sources = MarkedPathList();
    } else if (files.count() > 0 && MainB::EntryKind(files.cursor) == 3) {
        const std::string &name = files.entry(files.cursor).name;
        sources = operation == FileOps::Operation::Copy && RegB::Settings().oSame
            ? FileOps::JoinSourceList({MainB::AddPathSeparator(inShownFolder(name)) + "*.*"})
            : FileOps::JoinSourceList({MainB::CursorPath()});
    } else {
        const std::string source = MainB::CursorPath();
        // A cursor entry copied or moved into its own folder is duplicated under a new name; one
        // that no longer exists goes to the engine like any other.
        if (intoShownFolder && MainB::PathExists(source, 0)) {
            if (!DuplicateInFolder(files.entry(files.cursor).name, dest))
                return false;
            RegB::AddToHistory(RegB::Settings().dirCopy, dest);
            g_reRead = true;
            return true;
        }
        sources = FileOps::JoinSourceList({source});
    }

    Interaction &ui = interaction();
    ui.setBusy(true);
    ui.statusText(QStringLiteral("File Operating..."));
    const bool done =
        FileOps::SHFileOperation(operation, sources, dest, flags) == 0;
    ui.setBusy(false);
    if (done) {
        if (operation == FileOps::Operation::Copy)
            RegB::AddToHistory(RegB::Settings().dirCopy, dest);
        ui.beep();
    } else {
        MainB::ShowMessage(-2);
    }
    ui.statusText(QString());
    return done;
}

bool DuplicateInFolder(const std::string &name, const std::string &dest)
{
    const QString shown = NameCodec::display(name);
    const QString prompt = QStringLiteral("このﾌｫﾙﾀﾞには既に '") + shown + QStringLiteral("' ﾌｧｲﾙが存在します。\n\n新しいﾌｧｲﾙ名を");
    Interaction &ui = interaction();
    QString answer;
    if (!ui.getText(prompt, QStringLiteral("新しいﾌｧｲﾙ名の入力"), shown, answer) || answer.isEmpty())
        return false;
    // The comparison ignores case, so typing "A.TXT" for "a.txt" is also refused with message 58.
    if (answer.compare(shown, Qt::CaseInsensitive) == 0) {
        MainB::ShowMessage(58);
        return false;
    }
    const std::string target = MainB::AddPathSeparator(dest) + NameCodec::fromTyped(answer);
    // An existing target is overwritten only after OK; the question shows the typed text.
    if (MainB::PathExists(target, 0)
        && ui.question(QStringLiteral("NX7"),
                       QStringLiteral("ﾌｧｲﾙ '") + answer + QStringLiteral("' は既に存在しますが、上書きｺﾋﾟｰします。"),
                       Interaction::Buttons::OkCancel)
            != Interaction::Answer::Ok)
        return false;
    // A copy failure maps its errno through RunError::fromErrno to a message.
    if (const int err = copyFile(inShownFolder(name), target)) {
        MainB::ShowMessage(RunError::fromErrno(err));
        return false;
    }
    return true;
}

} // namespace MiscB
