#pragma once
// A small FAT16 image made with mkfs.vfat and mounted read-write, through the kernel
// where it has vfat, else through fusefat. Needs root and the tools; valid() is false
// (with the reason in skipReason()) where it cannot be had, so a test can skip.
#include <string>
#include <vector>

class FatImage
{
public:
    explicit FatImage(const std::string &scratch);
    ~FatImage();
    FatImage(const FatImage &) = delete;
    FatImage &operator=(const FatImage &) = delete;

    bool valid() const { return m_mounted; }
    const std::string &skipReason() const { return m_reason; }
    const std::string &mountPoint() const { return m_mountPoint; }
    // Unmounts and reads the names of folder (inside the image, "/" for the root) in
    // stored order with mtools, which reads the image without the kernel.
    std::vector<std::string> storedOrder(const std::string &folder);

private:
    void unmount();

    std::string m_image;
    std::string m_mountPoint;
    std::string m_reason;
    bool m_mounted = false;
};
