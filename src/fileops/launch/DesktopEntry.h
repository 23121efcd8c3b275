#pragma once
// Reading the INI-like files of freedesktop.org: desktop entries and mimeapps.list.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

namespace DesktopEntry {

// The search paths of freedesktop data (applications, icons) and configuration: the
// user's folder first, then the system's.
QStringList DataDirs();
QStringList ConfigDirs();

// The keys of one group ("Desktop Entry") of the file's text, as written (a later
// repeat of a key does not replace the first).
std::map<QString, QString> ReadGroup(const QByteArray &text, const QString &group);
// A string value with its escapes resolved; "\\" and "\"" stay for the Exec quoting.
QString UnescapeValue(const QString &value);
// The Name to show: the one of the user's language when the entry has it.
QString LocalName(const std::map<QString, QString> &values);

} // namespace DesktopEntry
