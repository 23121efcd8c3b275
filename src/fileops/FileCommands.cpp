/*
 * Entry points of the copy, move, delete and tree-delete keys and of a drop. Each first clears the
 * re-read flag and checks that there is something to work on. It then hands the work to
 * FileOperate, to the engine or to the tree remover, and the flag is raised when the folder has
 * changed.
 */
#include "FileCommands.h"

#include "FileList.h"
#include "FileOperate.h"
#include "Interaction.h"
#include "NameCodec.h"
#include "OperationRunner.h"
#include "SettingsStore.h"
#include "TreeRemover.h"

namespace MiscB {
namespace {

// The commands work on the marked entries, or on a cursor file or folder.
bool hasWork()
{
    const FileList &files = MainB::Files();
    if (files.count() == 0)
        return false;
    const int kind = MainB::EntryKind(files.cursor);
    // With marks present the cursor kind does not matter; without them only cursor kinds 0 and 3
    // qualify.
    return kind == 0 || kind == 3 || files.markCount() > 0;
}

void copyOrMove(bool move)
{
    SetReRead(false);
    if (!hasWork())
        return;
    std::string dest;
    bool noConfirmation = false;
    // The cursor kind goes to the dialog; a cancel leaves ReRead false, so nothing is re-read.
    if (!interaction().getCopyDestination(MainB::EntryKind(MainB::Files().cursor), move, dest, noConfirmation))
        return;
    FileOperate(move ? FileOps::Operation::Move : FileOps::Operation::Copy, noConfirmation ? unsigned(FileOps::NoConfirmation) : 0u,
                dest);
}

} // namespace

void CopyCommand()
{
    copyOrMove(false);
}

void MoveCommand()
{
    copyOrMove(true);
}

void DeleteCommand(bool shift)
{
    SetReRead(false);
    if (!hasWork())
        return;
    const SettingsStore &settings = RegB::Settings();
    unsigned flags = settings.oConf ? unsigned(FileOps::NoConfirmation) : 0u;
    // Shift adds AllowUndo even when "OUndo" is off, while "OConf" alone decides NoConfirmation.
    if (shift || settings.oUndo)
        flags |= FileOps::AllowUndo;
    // FileOperate raises ReRead for a delete before working, so a failed delete clears it again
    // here.
    if (!FileOperate(FileOps::Operation::Delete, flags, {}))
        SetReRead(false);
}

void DeleteTreeCommand()
{
    SetReRead(false);
    const FileList &files = MainB::Files();
    if (files.count() == 0 || MainB::EntryKind(files.cursor) != 3)
        return;
    const std::string path = MainB::CursorPath();
    Interaction &ui = interaction();
    if (ui.question(QStringLiteral("ﾌｫﾙﾀﾞの削除確認"),
                    QStringLiteral("ﾌｫﾙﾀﾞ '") + NameCodec::display(path) + QStringLiteral("' を削除します。"),
                    Interaction::Buttons::OkCancel)
        != Interaction::Answer::Ok)
        return;
    ui.setBusy(true);
    ui.statusText(QStringLiteral("Folder Killing..."));
    // TavKillDir's result is not examined; ReRead is raised afterwards in every case.
    FileOps::RunBesideEventLoop([&] { HelperLib::TavKillDir(path, -1); });
    SetReRead(true);
    ui.statusText(QString());
    ui.setBusy(false);
}

void DropFiles(const std::vector<std::string> &paths)
{
    SetReRead(false);
    if (paths.empty())
        return;
    Interaction &ui = interaction();
    ui.setBusy(true);
    // The drop goes straight to the engine with Silent and NoConfirmation, bypassing FileOperate
    // and its duplicate-in-shown-folder handling.
    FileOps::RunFileOperation({FileOps::Operation::Copy, paths, MainB::Files().currentFolder,
                               FileOps::Silent | FileOps::NoConfirmation});
    SetReRead(true);
    ui.setBusy(false);
}

} // namespace MiscB
