#pragma once
// Reading a picture file (BMP with or without RLE, GIF, JPEG, PNG, ICO, CUR and what
// else Qt's image readers know) by its content, not its name. A picture larger than
// the room it is shown in is decoded scaled down, which JPEG does at a fraction of the
// time and memory of a full decode.
#include <QImage>
#include <QSize>
#include <string>

namespace Viewers {

struct Picture {
    QImage image;
    QSize fileSize; // the picture's own size, also when image was decoded smaller
};

// Raises Qt's limit on one decoded image (128 MB by default, too small for a
// 50-megapixel photo) to a quarter of this machine's memory.
void RaiseImageAllocationLimit();

// Reads the picture at path, scaled to fit within room when it is larger (an empty
// room decodes at full size). The first call raises the allocation limit. Throws RunError: 53/70/75 as a file, 481 for content no
// reader understands, 7 when the picture is too big to decode.
Picture ReadPicture(const std::string &path, QSize room);

} // namespace Viewers
