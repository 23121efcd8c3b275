#pragma once
// Unpacking: the archive under the cursor, or ISH text the user copied, restored
// into a folder the user names.
#include "ArchiveType.h"

#include <QString>
#include <string>

namespace ArcB {

// Runs the component of type on archivePath into destFolder (an existing folder)
// and shows what the component said, on failure as on success: a refused member
// reaches the user. Returns the component's result (0 success), or 52 without a
// call when a path holds a double quote, which the command line cannot carry.
int ExtractArchive(const std::string &archivePath, const std::string &destFolder, ArchiveType type);

// The U command on the cursor file. True when the shown folder must be re-read:
// the files went into it, or into a folder made for them directly inside it.
bool UnpackCursorFile();

// Restores the ISH text text (the clipboard's) through a private temporary file,
// which is gone again whatever happens. True as UnpackCursorFile.
bool RestoreIshFromClipboard(const QString &text);

} // namespace ArcB
