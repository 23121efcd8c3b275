#include "UriList.h"

#include <QList>

namespace MainB {

QByteArray UriListOf(const std::vector<std::string> &paths)
{
    QByteArray list;
    for (const std::string &path : paths) {
        list += "file://";
        list += QByteArray::fromStdString(path).toPercentEncoding("/");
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
