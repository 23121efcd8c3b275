// The folder moves L and Shift+L and the commands on drives: the volume label, disk
// copy, format, eject and the network drives of the disk menu.
#include "Nx7F.h"

#include "DriveCommands.h"
#include "FileList.h"
#include "FolderMoves.h"
#include "NetworkDrives.h"

#include <QAction>
#include <QLabel>

void Nx7F::registerDriveCommands()
{
    using C = KeyCommand;
    const auto showNewFolder = [this] { RefreshList(true); };
    setCommandHandler(C::TypeFolder, [showNewFolder](int, int) { MiscB::TypeFolder(showNewFolder); });
    setCommandHandler(C::BrowseFolder, [showNewFolder](int, int) { MiscB::BrowseFolder(showNewFolder); });
    setCommandHandler(C::VolumeLabel, [this](int, int) {
        const std::string &folder = MainB::Files().currentFolder;
        MiscB::ChangeVolumeLabel(folder, [this, folder] { m_lblInfo->setText(MainB::DriveInfoText(folder)); });
    });

    const auto onItem = [this](const char *name, std::function<void()> run) {
        connect(findChild<QAction *>(QLatin1String(name)), &QAction::triggered, this, [run] { run(); });
    };
    onItem("mDisk0", MiscB::DiskCopy);
    onItem("mDisk1", [this] { MiscB::FormatDrive([this] { RefreshList(false); }); });
    onItem("mEject", [showNewFolder] { MiscB::EjectDrive(showNewFolder); });
    onItem("mNet0", [showNewFolder] { MiscB::ConnectNetworkDrive(showNewFolder); });
    onItem("mNet1", [showNewFolder] { MiscB::DisconnectNetworkDrive(showNewFolder); });
}
