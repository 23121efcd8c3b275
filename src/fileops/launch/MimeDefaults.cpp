/*
 * Maps file extensions to MIME types and reads or sets each type's default application. Types come
 * from Qt's MIME database. An extension that no type claims can get a type of this program's own.
 * That is done by writing a package file to the user's shared MIME folder and rebuilding the
 * folder with update-mime-database. Defaults are read and written through GIO's application info.
 */
#include "MimeDefaults.h"

#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
// GIO has a struct member named "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace DesktopApps {

QString typeOfExtension(const QString &extension)
{
    if (extension.isEmpty())
        return {};
    // A made-up name "x.<extension>" makes the database match on name patterns alone; with several
    // matches the first is taken.
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + extension);
    return types.isEmpty() ? QString() : types.front().name();
}

QString userTypeOfExtension(const QString &extension)
{
    if (extension.isEmpty())
        return {};
    // The 0x80 test comes first, so isLetterOrNumber admits only ASCII letters and digits.
    for (const QChar c : extension)
        if (c.unicode() >= 0x80 || !(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'_'))
            return {};
    return QStringLiteral("application/x-extension-") + extension.toLower();
}

bool defineUserType(const QString &type, const QString &extension)
{
    const QString mime = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/mime");
    const QString packages = mime + QStringLiteral("/packages");
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    // The type must be the one derived from this extension, which limits what goes into the XML
    // and the file name to the allowed characters.
    if (userTypeOfExtension(extension) != type || updater.isEmpty() || !QDir().mkpath(packages))
        return false;
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                       "  <mime-type type=\"%1\">\n"
                                       "    <comment>%2 file</comment>\n"
                                       "    <glob pattern=\"*.%3\"/>\n"
                                       "  </mime-type>\n"
                                       "</mime-info>\n")
                            .arg(type, extension.toUpper(), extension.toLower());
    // The file takes the part after the slash: for extension "abc", application/x-extension-abc is
    // written as x-extension-abc.xml, with comment "ABC file" and pattern "*.abc".
    const QString package = packages + QLatin1Char('/') + type.section(QLatin1Char('/'), 1) + QStringLiteral(".xml");
    if (MainB::WriteFileAtomically(QFile::encodeName(package).toStdString(), xml.toStdString()) != 0)
        return false;
    QProcess update;
    update.start(updater, {mime});
    // Rebuilds the user database under mime; waits at most 30 seconds and needs a normal exit with
    // code 0.
    return update.waitForFinished(30000) && update.exitStatus() == QProcess::NormalExit && update.exitCode() == 0;
}

bool isCatchAllType(const QString &type)
{
    return type.isEmpty() || type == QLatin1String("application/octet-stream") || type.startsWith(QLatin1String("all/"))
        || type.contains(QLatin1Char('*'));
}

QString defaultAppOf(const QString &type)
{
    // FALSE lets applications that cannot open URIs count too. The returned object carries a
    // reference, dropped once the ID is copied.
    GAppInfo *app = g_app_info_get_default_for_type(type.toUtf8().constData(), FALSE);
    if (!app)
        return {};
    const QString id = QString::fromUtf8(g_app_info_get_id(app));
    g_object_unref(app);
    return id;
}

bool setDefaultApp(const QString &type, const QString &appId)
{
    if (isCatchAllType(type))
        return false;
    // Returns null for an ID that names no installed desktop file, which makes the result false.
    GDesktopAppInfo *app = g_desktop_app_info_new(appId.toUtf8().constData());
    if (!app)
        return false;
    GError *error = nullptr;
    const bool set = g_app_info_set_as_default_for_type(G_APP_INFO(app), type.toUtf8().constData(), &error);
    // The error's text is not passed on; the boolean result alone reports success.
    if (error)
        g_error_free(error);
    g_object_unref(app);
    return set;
}

} // namespace DesktopApps
