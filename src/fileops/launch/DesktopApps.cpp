/*
 * Finds the desktop applications for a file and builds the command that starts one on it.
 * installedApps scans the applications folders of the XDG data dirs, the user's first, and reads
 * each file's Desktop Entry group through readGroup. The first file found for an ID wins; an
 * unusable one is kept with an empty Exec so it still hides later files of that ID. appsForType
 * lists the mimeapps.list defaults first, then other entries that list a matching type, sorted by
 * name. commandFor splits the Exec line and fills in its field codes, and launch hands the result
 * to StartProgram.
 */
#include "DesktopApps.h"

#include "FileType.h"
#include "Path.h"
#include "ProgramStart.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMimeDatabase>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace DesktopApps {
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
    // Empty parts are skipped, so "/a::/b" gives /a and /b after the user's folder.
    return QStringList{home} + dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QStringList dataDirs()
{
    return xdgDirs("XDG_DATA_HOME", QStringLiteral("/.local/share"), "XDG_DATA_DIRS",
                   QStringLiteral("/usr/local/share:/usr/share"));
}

QStringList configDirs()
{
    return xdgDirs("XDG_CONFIG_HOME", QStringLiteral("/.config"), "XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
}

// The escapes of string values in desktop entry files.
QString unescapeValue(const QString &value)
{
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        // A backslash as the last character has nothing to escape and is copied as it is.
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        // Example: a\sb becomes "a b", while \" stays as its two characters.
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

// The keys of one group of an INI-like freedesktop file.
std::map<QString, QString> readGroup(const QString &file, const QString &group)
{
    std::map<QString, QString> values;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    QTextStream in(&f);
    bool inGroup = false;
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // A header of another group ends the wanted one; a later header with the same name
            // starts reading again.
            inGroup = line == header;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' or starting with it, and comment lines, are skipped. emplace keeps the
        // first value of a key that appears twice.
        if (inGroup && eq > 0 && !line.startsWith(QLatin1Char('#')))
            values.emplace(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return values;
}

struct Entry {
    DesktopApp app;
    QStringList mimeTypes;
    QStringList categories;
    bool shown = false; // listed in the desktop's menus
};

// Every launchable application, the first desktop file ID found winning.
std::map<QString, Entry> installedApps()
{
    std::map<QString, Entry> apps;
    // The language part of the locale, e.g. "de" from "de_DE", selects the Name[de] key.
    const QString lang = QLocale().name().section(QLatin1Char('_'), 0, 0);
    for (const QString &dir : dataDirs()) {
        const QString base = dir + QStringLiteral("/applications/");
        QDirIterator it(base, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The desktop file ID is the path below applications/ with slashes turned into dashes,
            // e.g. kde/foo.desktop gives kde-foo.desktop.
            const QString id = file.mid(base.size()).replace(QLatin1Char('/'), QLatin1Char('-'));
            // The user's data dir comes first, so the user's file for an ID shadows a system file
            // of the same ID.
            if (apps.count(id))
                continue;
            auto values = readGroup(file, QStringLiteral("Desktop Entry"));
            Entry entry;
            entry.app.id = id;
            // operator[] yields an empty string for a missing key, so a missing or empty localized
            // name falls back to Name.
            const QString localName = values[QStringLiteral("Name[%1]").arg(lang)];
            entry.app.name = localName.isEmpty() ? values[QStringLiteral("Name")] : localName;
            entry.app.exec = unescapeValue(values[QStringLiteral("Exec")]);
            entry.mimeTypes = values[QStringLiteral("MimeType")].split(QLatin1Char(';'), Qt::SkipEmptyParts);
            entry.categories = values[QStringLiteral("Categories")].split(QLatin1Char(';'), Qt::SkipEmptyParts);
            entry.shown = values[QStringLiteral("NoDisplay")] != QLatin1String("true");
            const bool usable = values[QStringLiteral("Type")] == QLatin1String("Application")
                && values[QStringLiteral("Hidden")] != QLatin1String("true")
                && values[QStringLiteral("Terminal")] != QLatin1String("true") && !entry.app.exec.isEmpty();
            // An unusable entry is stored with only its ID. Its empty Exec makes every caller skip
            // it, while it still blocks files of the same ID found later.
            apps.emplace(id, usable ? entry : Entry{{id, {}, {}}, {}});
        }
    }
    return apps;
}

void sortByName(std::vector<DesktopApp> &apps)
{
    std::sort(apps.begin(), apps.end(),
              [](const DesktopApp &a, const DesktopApp &b) { return a.name.localeAwareCompare(b.name) < 0; });
}

// The default applications of the types, from the mimeapps.list files in order.
QStringList defaultAppsOf(const QStringList &types)
{
    QStringList ids;
    QStringList files;
    // Config dirs come before the data dirs' applications folders. IDs are collected in that file
    // order, and within each file in the order of types. A repeated ID keeps its first place.
    for (const QString &dir : configDirs())
        files << dir + QStringLiteral("/mimeapps.list");
    for (const QString &dir : dataDirs())
        files << dir + QStringLiteral("/applications/mimeapps.list");
    for (const QString &file : files) {
        const auto defaults = readGroup(file, QStringLiteral("Default Applications"));
        for (const QString &type : types) {
            const auto it = defaults.find(type);
            if (it != defaults.end())
                for (const QString &id : it->second.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                    if (!ids.contains(id))
                        ids << id;
        }
    }
    return ids;
}

// Splits an Exec line: blanks separate arguments, double quotes group them, and inside
// quotes a backslash takes the next character literally.
QStringList splitExec(const QString &exec)
{
    QStringList args;
    QString current;
    bool quoted = false, started = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            // Inside quotes a backslash takes the next character, so \" gives a quote; a backslash
            // at the very end is kept as it is.
            if (c == QLatin1Char('\\') && i + 1 < exec.size())
                current += exec[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            // An opening quote starts an argument, so "" gives an empty argument; outside quotes a
            // backslash is plain. Example: foo "a b" x gives foo, a b and x.
            quoted = started = true;
        } else if (c.isSpace()) {
            if (started)
                args << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        args << current;
    return args;
}

} // namespace

QString mimeTypeOf(const std::string &path)
{
    struct stat st {};
    // stat follows links, so a link to a folder is also reported as inode/directory.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return QStringLiteral("inode/directory");
    return MainB::FileTypeOf(path).name();
}

std::vector<DesktopApp> appsFor(const std::string &path)
{
    return appsForType(mimeTypeOf(path));
}

std::vector<DesktopApp> appsForType(const QString &mimeType)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    // The type's aliases and all its ancestors are accepted too, so an application for a parent
    // type such as text/plain is offered for its subtypes.
    QStringList types{type.name()};
    types += type.aliases();
    types += type.allAncestors();

    const std::map<QString, Entry> apps = installedApps();
    std::vector<DesktopApp> result;
    QSet<QString> taken;
    // Defaults come first, in defaultAppsOf's order. IDs that are not installed or not usable are
    // skipped, and taken keeps each ID to one place.
    for (const QString &id : defaultAppsOf(types)) {
        const auto it = apps.find(id);
        if (it != apps.end() && !it->second.app.exec.isEmpty() && !taken.contains(id)) {
            result.push_back(it->second.app);
            taken.insert(id);
        }
    }
    std::vector<DesktopApp> others;
    for (const auto &[id, entry] : apps) {
        if (taken.contains(id) || entry.app.exec.isEmpty())
            continue;
        // Other entries qualify when their MimeType list holds any accepted type; they follow the
        // defaults, sorted by name.
        if (std::any_of(types.begin(), types.end(), [&](const QString &t) { return entry.mimeTypes.contains(t); }))
            others.push_back(entry.app);
    }
    sortByName(others);
    result.insert(result.end(), others.begin(), others.end());
    return result;
}

std::vector<DesktopApp> allApps()
{
    std::vector<DesktopApp> result;
    // installedApps is ordered by ID; the entries with an empty Exec are the unusable ones.
    for (const auto &[id, entry] : installedApps())
        if (!entry.app.exec.isEmpty())
            result.push_back(entry.app);
    sortByName(result);
    return result;
}

std::vector<std::string> commandFor(const DesktopApp &app, const std::string &path)
{
    const std::string uri = MainB::FileUriOf(path);
    std::vector<std::string> argv;
    for (const QString &arg : splitExec(app.exec)) {
        // A field code that stands alone becomes one whole argument, or is dropped when path is
        // empty; %F and %U get only the one path. Example: gedit %U on "/tmp/a b" gives gedit and
        // the file's URI.
        if (arg == QLatin1String("%f") || arg == QLatin1String("%F")) {
            if (!path.empty())
                argv.push_back(path);
            continue;
        }
        if (arg == QLatin1String("%u") || arg == QLatin1String("%U")) {
            if (!path.empty())
                argv.push_back(uri);
            continue;
        }
        if (arg == QLatin1String("%i"))
            continue;
        std::string out;
        const std::string text = arg.toStdString();
        for (size_t i = 0; i < text.size(); ++i) {
            // Codes inside a longer argument are expanded in place: %% gives one %, and a % at the
            // end is copied as it is.
            if (text[i] != '%' || i + 1 == text.size()) {
                out += text[i];
                continue;
            }
            switch (text[++i]) {
            case '%': out += '%'; break;
            case 'f': case 'F': out += path; break;
            case 'u': case 'U': out += uri; break;
            case 'c': out += app.name.toStdString(); break;
            default: break; // %k and the deprecated codes stand for nothing here
            }
        }
        // An argument that expands to nothing, such as a lone %k, is left out.
        if (!out.empty())
            argv.push_back(out);
    }
    return argv;
}

int launch(const DesktopApp &app, const std::string &path, const std::string &folder)
{
    // Only the error member of StartProgram's result is returned.
    return Launch::StartProgram(commandFor(app, path), folder).error;
}

std::vector<DesktopApp> settingsApplets()
{
    std::vector<DesktopApp> applets;
    // installedApps is a map keyed by ID, so the applets come in ID order.
    for (const auto &[id, entry] : installedApps())
        if (entry.shown && !entry.app.exec.isEmpty() && entry.categories.contains(QLatin1String("Settings")))
            applets.push_back(entry.app);
    return applets;
}

std::vector<std::pair<QString, DesktopApp>> menuApps()
{
    // The main categories of the freedesktop menus, in menu order.
    static const QStringList mainCategories{
        QStringLiteral("AudioVideo"), QStringLiteral("Development"), QStringLiteral("Education"),
        QStringLiteral("Game"), QStringLiteral("Graphics"), QStringLiteral("Network"), QStringLiteral("Office"),
        QStringLiteral("Science"), QStringLiteral("Settings"), QStringLiteral("System"), QStringLiteral("Utility")};
    std::vector<std::pair<QString, DesktopApp>> apps;
    for (const auto &[id, entry] : installedApps()) {
        if (!entry.shown || entry.app.exec.isEmpty())
            continue;
        QString category;
        // The first main category in menu order is taken, whatever the order in the entry:
        // Categories=Utility;Development; gives Development.
        for (const QString &main : mainCategories)
            if (category.isEmpty() && entry.categories.contains(main))
                category = main;
        apps.emplace_back(category, entry.app);
    }
    std::stable_sort(apps.begin(), apps.end(), [](const auto &a, const auto &b) {
        const qsizetype ia = mainCategories.indexOf(a.first), ib = mainCategories.indexOf(b.first);
        if (ia != ib)
            return (ia < 0 ? mainCategories.size() : ia) < (ib < 0 ? mainCategories.size() : ib);
        return a.second.name.localeAwareCompare(b.second.name) < 0;
    });
    return apps;
}

} // namespace DesktopApps
