/*
 * Connects and disconnects network folders for the main window through driveControl(), so an
 * installed test implementation is used as well. Connecting asks for a location, mounts it and
 * shows its local folder. Disconnecting offers at most kSlots mounts, moves the shown folder out
 * of the chosen one, then unmounts it. refreshList runs after each folder change.
 */
#include "NetworkDrives.h"

#include "DriveCommands.h"
#include "DriveControl.h"
#include "FileList.h"
#include "Interaction.h"
#include "ListChooser.h"
#include "MessageTable.h"
#include "SettingsStore.h"

namespace MiscB {
namespace {

const QString kConnectTitle = QStringLiteral("ﾈｯﾄﾜｰｸ ﾄﾞﾗｲﾌﾞの割り当て");
const QString kDisconnectTitle = QStringLiteral("ﾈｯﾄﾜｰｸ ﾄﾞﾗｲﾌﾞの切断");
// The list chooser's slots.
constexpr size_t kSlots = 36;

// True when path is folder itself or lies below it: with folder "/mnt/a", "/mnt/a/b" is inside but
// "/mnt/ab" is not. An empty folder, which is a mount with no local folder, matches nothing.
bool inside(const std::string &folder, const std::string &path)
{
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0
        && (path.size() == folder.size() || path[folder.size()] == '/');
}

} // namespace

void ConnectNetworkDrive(const std::function<void()> &refreshList)
{
    QString location;
    if (!interaction().getText(QStringLiteral("割り当てるﾌｫﾙﾀﾞ (smb://ｻｰﾊﾞｰ/共有名 など) を"), kConnectTitle, QString(),
                               location)
        || location.trimmed().isEmpty())
        return;
    std::string path;
    if (!RunDriveOperation([&] { return driveControl().connect(location.trimmed(), path); }))
        return;
    MainB::ChangeFolder(path, true);
    refreshList();
}

void DisconnectNetworkDrive(const std::function<void()> &refreshList)
{
    std::vector<NetworkMounts::Mount> mounts = driveControl().networkMounts();
    if (mounts.empty()) {
        interaction().notice(kDisconnectTitle, QStringLiteral("切断できるﾈｯﾄﾜｰｸ ﾄﾞﾗｲﾌﾞはありません。"));
        return;
    }
    // Mounts past the 36th are dropped, so each item gets a slot label.
    if (mounts.size() > kSlots)
        mounts.resize(kSlots);
    QStringList items;
    for (size_t i = 0; i < mounts.size(); ++i)
        items << RegB::SlotLabel(int(i)) + mounts[i].name + QStringLiteral("  ") + QString::fromUtf8(mounts[i].uri.c_str());
    const int choice = interaction().chooseFromList(kDisconnectTitle, items, 0);
    if (choice < 0 || size_t(choice) >= mounts.size())
        return;
    const NetworkMounts::Mount &mount = mounts[size_t(choice)];
    if (inside(mount.path, MainB::Files().currentFolder)) {
        MainB::ChangeFolder(RegB::HomeFolder(), true);
        refreshList();
    }
    RunDriveOperation([&] { return driveControl().disconnect(mount); });
}

} // namespace MiscB
