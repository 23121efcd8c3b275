/*
 * Builds what a drag out of the list carries and turns text/uri-list data back into local paths.
 */
#include "UriList.h"

#include "FileList.h"
#include "Path.h"

#include <QList>

namespace MainB {

std::vector<std::string> DraggedPaths()
{
    const FileList &files = Files();
    const std::string folder = AddPathSeparator(files.currentFolder);
    std::vector<std::string> paths;
    if (files.markCount() > 0) {
        for (const FileEntry &e : files.entries())
            if (e.marked())
                paths.push_back(folder + e.name);
    } else if (files.count() > 0 && EntryKind(files.cursor) != 1 && EntryKind(files.cursor) != 2) {
        paths.push_back(CursorPath());
    }
    return paths;
}

QByteArray UriListOf(const std::vector<std::string> &paths)
{
    QByteArray list;
    for (const std::string &path : paths) {
        list += QByteArray::fromStdString(FileUriOf(path));
        // Every URI, the last included, ends with CRLF.
        list += "\r\n";
    }
    return list;
}

std::vector<std::string> PathsOfUriList(const QByteArray &list)
{
    std::vector<std::string> paths;
    for (QByteArray line : list.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#') || !line.startsWith("file://"))
            continue;
        QByteArray rest = line.mid(7);
        if (rest.startsWith("localhost/"))
            rest = rest.mid(9);
        if (!rest.startsWith('/'))
            continue; // another host
        paths.push_back(QByteArray::fromPercentEncoding(rest).toStdString());
    }
    return paths;
}

} // namespace MainB
