/*
 * Reads an ICO or CUR file and keeps, for each of two target sizes, the decoded image whose width
 * is nearest. The file is opened through RegularFile and handed to a QImageReader, which tells the
 * format and decodes each image in turn. Any read failure or other format returns an empty set.
 */
#include "IconFile.h"

#include "RegularFile.h"
#include "RunError.h"

#include <QFile>
#include <QImageReader>
#include <cstdlib>

namespace Viewers {
namespace {

// The image whose width is nearest to size's, the larger on a tie.
QImage nearest(const std::vector<QImage> &images, QSize size)
{
    const QImage *best = nullptr;
    for (const QImage &image : images) {
        const int distance = std::abs(image.width() - size.width());
        // A tie keeps the wider image: for width 32, images of 24 and 40 pixels are both 8 away,
        // and 40 is chosen.
        const int bestDistance = best ? std::abs(best->width() - size.width()) : 0;
        if (!best || distance < bestDistance || (distance == bestDistance && image.width() > best->width()))
            best = &image;
    }
    return best ? *best : QImage();
}

} // namespace

IconSet ReadIcons(const std::string &path, QSize largeSize, QSize smallSize)
{
    IconSet icons;
    QFile device;
    try {
        RegularFile(path).handTo(device);
    } catch (const RunError &) {
        // Read errors are not passed on; the file simply counts as having no icons.
        return icons; // no file, no icons
    }
    QImageReader reader(&device);
    const QByteArray format = reader.format();
    if (format != "ico" && format != "cur")
        return icons;
    // Once the format is ICO or CUR the count is 1, even if no image decodes.
    icons.count = 1;
    std::vector<QImage> images;
    // A reader that reports no image count still gets one read attempt.
    const int imageCount = qMax(reader.imageCount(), 1);
    // The first image needs no jump; the loop stops at the first jump that fails.
    for (int i = 0; i < imageCount && (i == 0 || reader.jumpToImage(i)); ++i) {
        QImage image;
        if (reader.read(&image))
            images.push_back(image);
    }
    if (!images.empty()) {
        icons.large.push_back(nearest(images, largeSize));
        icons.small.push_back(nearest(images, smallSize));
    }
    return icons;
}

} // namespace Viewers
