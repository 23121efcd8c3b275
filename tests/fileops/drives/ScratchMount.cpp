/*
 * Sets up a throwaway file system for one test: the constructor either mounts a 1 MiB tmpfs or
 * makes a 16 MiB ext4 image with truncate and mkfs.ext4 and loop-mounts it, storing a skip reason
 * at the first step that fails; the destructor unmounts only what was mounted.
 */
#include "ScratchMount.h"

#include "RunProgram.h"

#include <QStandardPaths>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// The tools live in /sbin or /usr/sbin, which a user's PATH may leave out.
bool run(const QString &tool, const QStringList &arguments, QByteArray *output = nullptr)
{
    // With an explicit folder list, findExecutable searches only these folders, not PATH.
    const QString path = QStandardPaths::findExecutable(tool, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
    return !path.isEmpty() && runProgram(path, arguments, output);
}

} // namespace

ScratchMount::ScratchMount(Kind kind, const std::string &folder, const std::string &image, const QString &label)
    : m_folder(folder), m_image(image)
{
    if (::geteuid() != 0) {
        m_skipReason = QStringLiteral("mounting a scratch file system needs root");
        return;
    }
    if (kind == Kind::Tmpfs) {
        m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") == 0;
        if (!m_mounted)
            m_skipReason = QStringLiteral("this system does not let the process mount a tmpfs");
        return;
    }
    const QString imagePath = QString::fromStdString(image);
    if (!run(QStringLiteral("truncate"), {"-s", "16M", imagePath})
        || !run(QStringLiteral("mkfs.ext4"), {"-q", "-F", "-L", label, imagePath})) {
        m_skipReason = QStringLiteral("mkfs.ext4 could not make an image");
        return;
    }
    m_mounted = run(QStringLiteral("mount"), {"-o", "loop", imagePath, QString::fromStdString(folder)});
    if (!m_mounted) {
        m_skipReason = QStringLiteral("this system does not let the process mount a loop device");
        return;
    }
}

ScratchMount::~ScratchMount()
{
    // MNT_DETACH unmounts lazily, so files still open below the folder do not keep it mounted.
    if (m_mounted && ::umount2(m_folder.c_str(), MNT_DETACH) != 0)
        qWarning("could not unmount %s", m_folder.c_str());
}

QString ScratchMount::labelOnDisk() const
{
    QByteArray label;
    // -p probes the image itself rather than blkid's cache; when blkid fails the result is an
    // empty string.
    run(QStringLiteral("blkid"), {"-p", "-s", "LABEL", "-o", "value", QString::fromStdString(m_image)}, &label);
    return QString::fromUtf8(label).trimmed();
}
