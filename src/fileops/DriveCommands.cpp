#include "DriveCommands.h"

#include "ChildWatch.h"
#include "DriveControl.h"
#include "Drives.h"
#include "FileList.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "ProgramStart.h"

#include <QObject>

namespace MiscB {
namespace {

const char kDiskTool[] = "gnome-disks";

bool holds(const std::string &mountPoint, const std::string &path)
{
    if (mountPoint == "/")
        return true;
    return path.compare(0, mountPoint.size(), mountPoint) == 0
        && (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// The drive the user picks in the drive input; false on cancel, or after message 68
// when no drive has the letter.
bool chooseDrive(Drive &chosen)
{
    const QString letter = interaction().getDrive();
    if (letter.isEmpty())
        return false;
    for (const Drive &drive : Drives::list())
        if (drive.letter == letter.at(0).toUpper().toLatin1()) {
            chosen = drive;
            return true;
        }
    MainB::ShowMessage(68);
    return false;
}

// The disk tool's path, or empty after message -10.
std::string diskTool()
{
    const std::string tool = Launch::FindProgram(kDiskTool, MainB::Files().currentFolder);
    if (tool.empty())
        MainB::ShowMessageWithReason(-10, QString::fromLatin1(kDiskTool));
    return tool;
}

} // namespace

std::string VolumeLabelOf(const std::string &path)
{
    std::string label = Drives::volumeLabel(Drives::mountOf(path));
    while (!label.empty() && label.back() == ' ')
        label.pop_back();
    return label;
}

void ChangeVolumeLabel(const std::string &path, const std::function<void()> &showDriveInfo)
{
    const std::string old = VolumeLabelOf(path);
    const QString shown = NameCodec::display(old);
    QString answer;
    if (!interaction().getText(QStringLiteral("新規ﾎﾞﾘｭｰﾑﾗﾍﾞﾙを"), QStringLiteral("ﾎﾞﾘｭｰﾑﾗﾍﾞﾙの変更"), shown, answer))
        return;
    // The old label is offered as text; left as it was, it is not written back (a label
    // that is not UTF-8 would come back converted).
    if (!answer.isEmpty() && answer != shown) {
        const DriveResult result = driveControl().setLabel(Drives::mountOf(path), NameCodec::fromTyped(answer));
        if (!result.ok())
            MainB::ShowMessageWithReason(-4, result.reason);
    }
    showDriveInfo();
}

void DiskCopy()
{
    const std::string tool = diskTool();
    if (tool.empty())
        return;
    const Launch::Started started = Launch::StartProgram({tool}, MainB::Files().currentFolder);
    if (started.error != 0)
        MainB::ShowMessageWithReason(-10, QString::fromLocal8Bit(tool.c_str()));
}

void FormatDrive(const std::function<void()> &refreshList)
{
    Drive drive;
    if (!chooseDrive(drive))
        return;
    if (drive.source.compare(0, 5, "/dev/") != 0) {
        // A file system without a block device (tmpfs, an overlay) has nothing to format.
        MainB::ShowMessageWithReason(68, QString::fromLocal8Bit(drive.source.c_str()));
        return;
    }
    const std::string tool = diskTool();
    if (tool.empty())
        return;
    const Launch::Started started = Launch::StartProgram({tool, "--block-device", drive.source, "--format-device"},
                                                         MainB::Files().currentFolder, Launch::Ownership::Owned);
    if (started.error != 0) {
        MainB::ShowMessageWithReason(-10, QString::fromLocal8Bit(tool.c_str()));
        return;
    }
    // The tool runs until the user closes it; the window goes on meanwhile.
    auto *watch = new ChildWatch(started.pid);
    QObject::connect(watch, &ChildWatch::ended, watch, [watch, drive, refreshList](int) {
        if (Drives::mountOf(MainB::Files().currentFolder).mountPoint == drive.mountPoint)
            refreshList();
        watch->deleteLater();
    });
}

void EjectDrive(const std::function<void()> &refreshList)
{
    Drive drive;
    if (!chooseDrive(drive))
        return;
    const std::string shown = MainB::Files().currentFolder;
    if (drive.mountPoint != "/" && holds(drive.mountPoint, shown)) {
        MainB::ChangeFolder(MainB::ParentFolderOf(drive.mountPoint), true);
        refreshList();
    }
    RunDriveOperation([&] { return driveControl().eject(drive); });
}

bool RunDriveOperation(const std::function<DriveResult()> &operation)
{
    interaction().setBusy(true);
    const DriveResult result = operation();
    interaction().setBusy(false);
    if (!result.ok())
        MainB::ShowMessageWithReason(result.error, result.reason);
    return result.ok();
}

} // namespace MiscB
