/*
 * Desktop entry helpers that work on text already in memory: the XDG search folders, the
 * unescaping of string values, the keys of one group and the localized name. ReadGroup produces
 * the key map that LocalName looks up.
 */
#include "DesktopEntry.h"

#include <QDir>
#include <QLocale>

namespace DesktopEntry {
namespace {

// A freedesktop search path: the user's folder, then the system's.
QStringList xdgDirs(const char *homeVariable, const QString &homeDefault, const char *dirsVariable,
                    const QString &dirsDefault)
{
    QString home = qEnvironmentVariable(homeVariable);
    if (home.isEmpty())
        home = QDir::homePath() + homeDefault;
    QString dirs = qEnvironmentVariable(dirsVariable);
    if (dirs.isEmpty())
        dirs = dirsDefault;
    // Empty parts of the list are skipped; the user's folder always comes first.
    return QStringList{home} + dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

} // namespace

QStringList DataDirs()
{
    return xdgDirs("XDG_DATA_HOME", QStringLiteral("/.local/share"), "XDG_DATA_DIRS",
                   QStringLiteral("/usr/local/share:/usr/share"));
}

QStringList ConfigDirs()
{
    return xdgDirs("XDG_CONFIG_HOME", QStringLiteral("/.config"), "XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
}

// The escapes of string values in desktop entry files.
QString UnescapeValue(const QString &value)
{
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        default: out += QLatin1Char('\\'); out += next; break; // kept for the Exec quoting
        }
    }
    return out;
}

std::map<QString, QString> ReadGroup(const QByteArray &text, const QString &group)
{
    std::map<QString, QString> values;
    bool inGroup = false;
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    // The bytes are decoded as UTF-8 and split on newlines; trimming each line also drops the
    // carriage return of CRLF text.
    for (const QString &raw : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == header;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines without a key before '=' and comment lines are skipped; emplace keeps the first of
        // two equal keys.
        if (inGroup && eq > 0 && !line.startsWith(QLatin1Char('#')))
            values.emplace(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return values;
}

QString LocalName(const std::map<QString, QString> &values)
{
    // The language part of the locale, e.g. "de" from "de_DE", forms the key Name[de].
    const QString lang = QLocale().name().section(QLatin1Char('_'), 0, 0);
    const auto local = values.find(QStringLiteral("Name[%1]").arg(lang));
    // An empty localized name falls back to Name, and a missing Name gives an empty string.
    if (local != values.end() && !local->second.isEmpty())
        return local->second;
    const auto name = values.find(QStringLiteral("Name"));
    return name != values.end() ? name->second : QString();
}

} // namespace DesktopEntry
