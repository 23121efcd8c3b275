/*
 * Decodes a picture file, scaled down to fit a given room, with Qt's image reader. On first use it
 * raises the reader's allocation limit from the machine's physical memory. Read failures become
 * RunError codes: 481 when the reader cannot read the content, 7 when the failure matches an image
 * too big for the limit.
 */
#include "PictureFile.h"

#include "RegularFile.h"
#include "RunError.h"

#include <QFile>
#include <QImageReader>
#include <unistd.h>

namespace Viewers {

void RaiseImageAllocationLimit()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // A quarter of physical memory in MB: 16 GiB of memory gives 4096. It is 0 when sysconf cannot
    // tell.
    const qint64 quarterMb = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize / 4 / (1024 * 1024) : 0;
    // qBound keeps the current limit as the minimum, so the limit is never lowered, and caps it at
    // 2^20 MB.
    QImageReader::setAllocationLimit(int(qBound(qint64(QImageReader::allocationLimit()), quarterMb, qint64(1) << 20)));
}

Picture ReadPicture(const std::string &path, QSize room)
{
    // A function-local static runs its initialiser once, so only the first call raises the limit.
    static const bool limitRaised = (RaiseImageAllocationLimit(), true);
    Q_UNUSED(limitRaised);
    QFile device;
    RegularFile(path).handTo(device);
    QImageReader reader(&device);
    if (!reader.canRead())
        throw RunError(481, path);
    Picture picture;
    picture.fileSize = reader.size();
    // Scaling happens only when the size is known, the room is not empty and the picture exceeds
    // it in either direction. For example, 4000x3000 in an 800x800 room decodes at 800x600.
    if (picture.fileSize.isValid() && !room.isEmpty()
        && (picture.fileSize.width() > room.width() || picture.fileSize.height() > room.height()))
        reader.setScaledSize(picture.fileSize.scaled(room, Qt::KeepAspectRatio));
    if (!reader.read(&picture.image)) {
        // A failed read counts as too big when the full picture at 4 bytes a pixel exceeds the
        // limit, which is given in MB.
        const bool tooBig = picture.fileSize.isValid()
                         && qint64(picture.fileSize.width()) * picture.fileSize.height() * 4
                                > qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        throw RunError(tooBig ? 7 : 481, path);
    }
    if (!picture.fileSize.isValid())
        picture.fileSize = picture.image.size();
    return picture;
}

} // namespace Viewers
