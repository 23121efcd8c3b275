#pragma once
// The icons of a file: an icon file (ICO or CUR) holds one icon, drawn from the image
// nearest each of the two standard sizes. Other files hold none here.
#include <QImage>
#include <QSize>
#include <string>
#include <vector>

namespace Viewers {

struct IconSet {
    int count = 0;             // icons the file holds
    std::vector<QImage> large; // one image per icon, nearest the large size
    std::vector<QImage> small; // nearest the small size
};

// A file that cannot be read or is no icon file gives count 0; an icon file whose
// images cannot be decoded gives its count with no images.
IconSet ReadIcons(const std::string &path, QSize largeSize, QSize smallSize);

} // namespace Viewers
