#pragma once
// The "text/uri-list" form of a file list, as Linux desktops drag files between
// applications: one file: URI a line, the path's bytes percent-encoded, so a name
// that is not valid UTF-8 travels unchanged.
#include <QByteArray>
#include <string>
#include <vector>

namespace MainB {

QByteArray UriListOf(const std::vector<std::string> &paths);
// The local paths of a uri-list; comments, other schemes and other hosts are skipped.
std::vector<std::string> PathsOfUriList(const QByteArray &list);

} // namespace MainB
