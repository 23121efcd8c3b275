/*
 * Reads the backup job list from the file named by "OBackup", creating that file when it is
 * missing. Runs one job either through HelperLib::KelCopyDir (newer files only) or through the
 * file-operation engine. After a job, ReRead is set from whether the shown folder lies in the
 * destination tree, compared by resolved real paths.
 */
#include "FolderBackup.h"

#include "FileIo.h"
#include "FileList.h"
#include "FileOperate.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "NewerCopy.h"
#include "OperationRunner.h"
#include "Path.h"
#include "RunError.h"
#include "SettingsStore.h"
#include "SourceList.h"

namespace MiscB {
namespace {

bool shownFolderWithin(const std::string &destination)
{
    FileIo &io = systemFileIo();
    std::string shown, dest;
    if (io.realPath(MainB::Files().currentFolder, shown) != 0 || io.realPath(destination, dest) != 0)
        return false;
    // A separator is appended before the prefix test, so "/a/b" counts as inside "/a" but "/a/bc"
    // does not count as inside "/a/b"; a path that cannot be resolved gives false.
    return shown == dest || shown.starts_with(MainB::AddPathSeparator(dest));
}

} // namespace

bool LoadBackupJobs(std::vector<RegB::BackupJob> &jobs)
{
    const std::string path = RegB::Settings().oBackup;
    int err = 0;
    switch (RegB::ReadBackupInfo(path, jobs, err)) {
    case RegB::BackupFileState::Read: return true;
    case RegB::BackupFileState::Empty: return false;
    case RegB::BackupFileState::Unreadable:
        MainB::ShowItemMessage(RunError::fromErrno(err), path);
        return false;
    // A missing file falls through to the notice and its creation; false is returned even when the
    // creation works.
    case RegB::BackupFileState::Missing: break;
    }
    Interaction &ui = interaction();
    ui.beep();
    ui.notice(QStringLiteral("NX7"), QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ情報ﾌｧｲﾙ '") + NameCodec::display(path)
                                       + QStringLiteral("' を新規作成します。\r\n\r\n後で編集してください。"));
    if (const int created = RegB::CreateBackupInfo(path))
        MainB::ShowItemMessage(RunError::fromErrno(created), path);
    return false;
}

bool RunBackupJob(const std::string &source, const std::string &destination, bool newerOnly, bool noQuestions)
{
    Interaction &ui = interaction();
    ui.setBusy(true);
    int result = 0;
    // result stays 0 for the ordinary copy, whose engine result is not used.
    if (newerOnly)
        result = HelperLib::KelCopyDir(source, destination, HelperLib::kCopyNewerOnly);
    else
        FileOps::SHFileOperation(FileOps::Operation::Copy, FileOps::JoinSourceList({source}), destination,
                                 noQuestions ? unsigned(FileOps::NoConfirmation) : 0u);
    ui.setBusy(false);
    SetReRead(shownFolderWithin(destination));
    // An ordinary copy always returns false.
    if (!newerOnly)
        return false;
    // A cancelled newer-only copy counts like success; any other nonzero result is shown as a
    // message.
    if (result == 0 || result == HelperLib::kCopyCancelled)
        return true;
    MainB::ShowMessage(result);
    return false;
}

} // namespace MiscB
