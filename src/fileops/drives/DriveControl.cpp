/*
 * Supplies the system's DriveControl. It labels through the kernel, with the disk service as
 * fallback, ejects through UDisks and passes network calls to NetworkMounts. driveControl()
 * returns whichever implementation g_current points at, and setDriveControl swaps it.
 */
#include "DriveControl.h"

#include "KernelLabel.h"
#include "UDisks.h"

#include <cerrno>
#include <cstring>

namespace {

class SystemDriveControl final : public DriveControl
{
public:
    DriveResult setLabel(const Drive &drive, const std::string &label) override
    {
        // Checked before anything is written; the failure names the file system type.
        if (!KernelLabel::fits(drive.fsType, label))
            return {-4, QStringLiteral("%1 のﾌｧｲﾙｼｽﾃﾑには長すぎるﾗﾍﾞﾙです。")
                            .arg(QString::fromStdString(drive.fsType))};
        const int error = KernelLabel::write(drive.mountPoint, label);
        if (error == 0)
            return {};
        // No such call for this file system, or not for this user: the disk service
        // may still do it. A label the file system refused stays refused.
        if (error != ENOTTY && error != EOPNOTSUPP && error != ENOSYS && error != EPERM && error != EACCES
            && error != EROFS)
            return {-4, QString::fromLocal8Bit(std::strerror(error))};
        const DriveResult result = UDisks::setLabel(drive.source, QString::fromUtf8(label.c_str()));
        // A disk service failure keeps its reason but is reported as -4, like the kernel's.
        return result.ok() ? result : DriveResult{-4, result.reason};
    }

    DriveResult eject(const Drive &drive) override { return UDisks::eject(drive.source); }

    DriveResult connect(const QString &location, std::string &path) override
    {
        return NetworkMounts::connect(location, path);
    }

    std::vector<NetworkMounts::Mount> networkMounts() override { return NetworkMounts::list(); }

    DriveResult disconnect(const NetworkMounts::Mount &mount) override { return NetworkMounts::disconnect(mount.uri); }
};

SystemDriveControl g_system;
// Starts at the system's own, so driveControl() works before any setDriveControl call.
DriveControl *g_current = &g_system;

} // namespace

DriveControl &driveControl()
{
    return *g_current;
}

void setDriveControl(DriveControl *control)
{
    g_current = control ? control : &g_system;
}
