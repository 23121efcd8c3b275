#pragma once
// Dragging files out of the list and into it. The "text/uri-list" form is how Linux
// desktops pass files between applications: one file: URI a line, the path's bytes
// percent-encoded, so a name that is not valid UTF-8 travels unchanged.
#include <QByteArray>
#include <string>
#include <vector>

namespace MainB {

// What a drag out of the list carries: the full paths of the marked rows in row order,
// else the cursor row's; never "." or "..", which stand for the folder and its parent.
std::vector<std::string> DraggedPaths();

QByteArray UriListOf(const std::vector<std::string> &paths);
// The local paths of a uri-list; comments, other schemes and other hosts are skipped.
std::vector<std::string> PathsOfUriList(const QByteArray &list);

} // namespace MainB
