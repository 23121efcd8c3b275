#include "FolderMoves.h"

#include "FileList.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "Path.h"

namespace MiscB {

void GoToFolder(const std::string &folder, const std::function<void()> &refreshList)
{
    if (folder.empty())
        return;
    if (MainB::IsDriveOnly(folder)) {
        // ChangeFolder resolves the letter and says so itself when no drive has it.
        MainB::ChangeFolder(folder, true);
        refreshList();
        return;
    }
    const std::string path = MainB::AbsolutePath(folder, MainB::Files().currentFolder);
    // A folder that is not there would become the shown folder with an empty list, and
    // the next K, C or M would work relative to nothing.
    if (!MainB::PathExists(path, 16)) {
        MainB::ShowItemMessage(76, path);
        return;
    }
    MainB::ChangeFolder(path, true);
    refreshList();
}

void TypeFolder(const std::function<void()> &refreshList)
{
    std::string answer;
    if (!interaction().getFolder(QStringLiteral("変更するﾌｫﾙﾀﾞ名を入力してください。"), QStringLiteral("ﾌｫﾙﾀﾞの変更"),
                                 std::string(), answer))
        return;
    GoToFolder(answer, refreshList);
}

void BrowseFolder(const std::function<void()> &refreshList)
{
    std::string answer;
    if (!interaction().browseFolder(MainB::Files().currentFolder, answer))
        return;
    GoToFolder(answer, refreshList);
}

} // namespace MiscB
