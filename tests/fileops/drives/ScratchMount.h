#pragma once
// A file system of its own, mounted on a temporary folder for one test and unmounted
// after it: a loop-mounted ext4 image, or a tmpfs. Only where the process may mount
// (root, in a container that allows it); elsewhere skipReason() says why not.
#include <QString>
#include <string>

class ScratchMount
{
public:
    enum class Kind { Ext4, Tmpfs };
    // Mounts a new file system of kind on folder (which must exist); an ext4 image
    // image is made first with label.
    ScratchMount(Kind kind, const std::string &folder, const std::string &image = {}, const QString &label = {});
    ~ScratchMount();
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    bool mounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }
    const std::string &mountPoint() const { return m_folder; }
    // The label as blkid reads it from the image file: what reached the backing store,
    // not what the file system holds in memory.
    QString labelOnDisk() const;

private:
    std::string m_folder;
    std::string m_image;
    bool m_mounted = false;
    QString m_skipReason;
};
