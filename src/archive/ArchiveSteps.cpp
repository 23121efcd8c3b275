/*
 * Steps shared by unpacking and packing: pick the destination folder from the fixed setting or
 * from the user, make the folder when it is missing, and tell whether it is the folder on show.
 * They also run archiver work off the interface thread and show what the component printed.
 * Callers read an empty folder from AskDestFolder as a cancel, then call EnsureFolder before the
 * work and ShowsFolder after it to decide on a re-read.
 */
#include "ArchiveSteps.h"

#include "FileList.h"
#include "Interaction.h"
#include "InterfaceThreadInteraction.h"
#include "MakeFolder.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "OperationRunner.h"
#include "Path.h"
#include "SettingsStore.h"

#include <sys/stat.h>

namespace ArcB {

std::string AskDestFolder(const QString &operation)
{
    const std::string &fixed = RegB::Settings().oUnPack;
    // A non-empty fixed unpack folder skips the prompt entirely.
    if (!fixed.empty())
        return fixed;
    const QString prompt = operation + QStringLiteral("先のﾌｫﾙﾀﾞ名を入力してください\r\n\r\n")
                           + QStringLiteral("※空白でOKボタンを押すとｶﾚﾝﾄﾌｫﾙﾀﾞに作成されます");
    std::string answer;
    if (!interaction().getFolder(prompt, operation + QStringLiteral("先のﾌｫﾙﾀﾞの指定"), {}, answer))
        return {};
    // An empty OK answer is replaced by the shown folder, so it is not read as a cancel.
    return answer.empty() ? MainB::Files().currentFolder : answer;
}

bool EnsureFolder(const std::string &folder)
{
    if (MainB::PathExists(folder, 16))
        return true;
    const int result = MiscB::MakeFolder(folder, true);
    // Only positive results are shown; any non-zero result still counts as failure.
    if (result > 0)
        MainB::ShowMessage(result);
    return result == 0;
}

bool ShowsFolder(const std::string &folder)
{
    const std::string &shown = MainB::Files().currentFolder;
    struct stat a {}, b {};
    // Both paths must stat successfully; comparing device and inode makes different spellings of
    // one folder match, such as a link or a path with "..".
    return ::stat(MainB::AbsolutePath(folder, shown).c_str(), &a) == 0 && ::stat(shown.c_str(), &b) == 0
           && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void RunArchiverWork(const std::function<void()> &work)
{
    Interaction &ui = interaction();
    ui.setBusy(true);
    {
        // Its scope ends before the busy pointer is cleared, so the carried interaction lasts
        // exactly as long as the work.
        InterfaceThreadInteraction carried;
        FileOps::RunBesideEventLoop(work);
    }
    ui.setBusy(false);
}

void ShowArchiverOutput(std::string_view output, const QString &title)
{
    output = output.substr(0, output.find('\0'));
    const size_t end = output.find_last_not_of(" \t\r\n");
    // Output that is empty or only whitespace shows no window at all.
    if (end == std::string_view::npos)
        return;
    interaction().showText(title, NameCodec::display(output.substr(0, end + 1)));
}

} // namespace ArcB
