/*
 * Builds a 16 MB FAT16 image file in a scratch folder and mounts it read-write at a sibling
 * folder. It tries the kernel's loop mount first and fusefat second. When a step cannot be done,
 * construction stops early and records why in m_reason instead of mounting. m_mounted is the state
 * that unmount() checks, so the destructor and storedOrder() can both call it and only the first
 * one unmounts. storedOrder() has to come after a test's writes: it unmounts the image and then
 * reads a folder straight from the image file with mdir.
 */
#include "FatImage.h"

#include "RunProgram.h"

#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

FatImage::FatImage(const std::string &scratch)
    : m_image(scratch + "/fat.img")
    , m_mountPoint(scratch + "/fat")
{
    if (::geteuid() != 0) {
        m_reason = "mounting an image needs root";
        return;
    }
    // The sbin folders are searched explicitly for mkfs.vfat. mdir is checked here even though
    // only storedOrder() uses it.
    if (QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"), {"/usr/sbin", "/sbin"}).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("mdir")).isEmpty()) {
        m_reason = "dosfstools and mtools are needed";
        return;
    }
    ::mkdir(m_mountPoint.c_str(), 0755);
    const QString image = QString::fromStdString(m_image);
    const QString mountPoint = QString::fromStdString(m_mountPoint);
    // truncate makes the 16 MB file, and -F 16 forces FAT16 rather than letting mkfs.vfat choose
    // the FAT size.
    if (!runProgram(QStringLiteral("truncate"), {"-s", "16M", image})
        || !runProgram(QStringLiteral("/usr/sbin/mkfs.vfat"), {"-F", "16", image})) {
        m_reason = "mkfs.vfat failed";
        return;
    }
    // The || short-circuits, so fusefat runs only when the kernel mount fails.
    m_mounted = runProgram(QStringLiteral("mount"), {"-t", "vfat", "-o", "loop", image, mountPoint})
        || runProgram(QStringLiteral("fusefat"), {"-o", "rw+", image, mountPoint});
    if (!m_mounted)
        m_reason = "neither the kernel's vfat nor fusefat could mount the image";
}

FatImage::~FatImage()
{
    unmount();
}

void FatImage::unmount()
{
    if (!m_mounted)
        return;
    ::sync();
    // sync comes first so pending writes reach the image. A fusefat mount that umount refuses is
    // released with fusermount -u.
    if (!runProgram(QStringLiteral("umount"), {QString::fromStdString(m_mountPoint)}))
        runProgram(QStringLiteral("fusermount"), {"-u", QString::fromStdString(m_mountPoint)});
    // Cleared even when both commands fail, so valid() turns false and a later call does nothing.
    m_mounted = false;
}

std::vector<std::string> FatImage::storedOrder(const std::string &folder)
{
    unmount();
    QByteArray output;
    // Turns off mtools' sanity checks of the image for this process and everything it starts
    // later.
    qputenv("MTOOLS_SKIP_CHECK", "1");
    std::vector<std::string> names;
    if (!runProgram(QStringLiteral("mdir"), {"-i", QString::fromStdString(m_image), "-b",
                                      QString::fromStdString("::" + folder)}, &output))
        return names;
    // For folder "/" the prefix is "::/", so the line "::/sub/" becomes "::/sub" and then "sub".
    // Lines without the prefix, such as the empty line after the last newline, are dropped.
    const std::string prefix = "::" + folder + (folder.ends_with('/') ? "" : "/");
    for (const QByteArray &line : output.split('\n')) {
        std::string path = line.toStdString();
        if (path.ends_with('/'))
            path.pop_back(); // a folder
        if (path.starts_with(prefix))
            names.push_back(path.substr(prefix.size()));
    }
    return names;
}
