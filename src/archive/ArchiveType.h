#pragma once
// Which archiver component takes a file: the kinds the program unpacks and lists.
#include <QString>
#include <string>

namespace ArcB {

enum class ArchiveType : short { None = 0, Lzh = 1, Ish = 2, Zip = 3, Cab = 4 };

// Asks the present components in turn (LZH, ZIP, ISH, CAB) and returns the first
// kind that takes path; None when none does or the file cannot be read.
ArchiveType GetArchiveType(const std::string &path);

// The title of the window that shows the kind's output: "LHA", "ISH", "ZIP", "CAB".
QString ArchiveTitle(ArchiveType type);

} // namespace ArcB
