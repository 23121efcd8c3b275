#include "MakeFolder.h"

#include "FileList.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "Path.h"
#include "RunError.h"

#include <cerrno>
#include <sys/stat.h>

namespace MiscB {

int MakeFolder(const std::string &path, bool ask)
{
    if (path.empty())
        return 0;
    if (ask) {
        const QString text = QStringLiteral("ﾌｫﾙﾀﾞ '") + NameCodec::display(path) + QStringLiteral("' を新規作成しますか?");
        if (interaction().question(QStringLiteral("ﾌｫﾙﾀﾞ作成の確認"), text, Interaction::Buttons::YesNoCancel)
            != Interaction::Answer::Yes)
            return -1;
    }
    if (::mkdir(path.c_str(), 0777) == 0)
        return 0;

    // The one step failed: walk down from the top and make each missing level. A level
    // that exists but is not a folder fails here with its own error.
    const std::string full = MainB::AddPathSeparator(path);
    int error = 0;
    for (size_t slash = full.find('/', 1); slash != std::string::npos; slash = full.find('/', slash + 1)) {
        const std::string part = full.substr(0, slash + 1);
        if (!MainB::PathExists(part, 16) && ::mkdir(part.c_str(), 0777) != 0)
            error = RunError::fromErrno(errno);
    }
    return error;
}

void NewFolder(const std::function<void()> &refreshList)
{
    QString answer;
    if (!interaction().getText(QStringLiteral("新規ﾌｫﾙﾀﾞ名を"), QStringLiteral("ﾌｫﾙﾀﾞ作成"), QString(), answer)
        || answer.isEmpty())
        return;
    const std::string name = NameCodec::fromTyped(answer);
    const std::string here = MainB::AddPathSeparator(MainB::Files().currentFolder);
    const std::string path = name.front() == '/' ? name : here + name;
    // MakeFolder finds every level of an existing name present and succeeds, but the
    // user asked for a new folder: a name that exists is "already exists".
    struct stat st {};
    const bool exists = ::lstat(MainB::WithoutTrailingSlash(path).c_str(), &st) == 0;
    const int error = exists ? RunError::fromErrno(EEXIST) : MakeFolder(path, false);
    // Re-read when the first new level lies directly in the shown folder.
    if (path.compare(0, here.size(), here) == 0)
        refreshList();
    if (error > 0)
        MainB::ShowMessage(error);
}

} // namespace MiscB
