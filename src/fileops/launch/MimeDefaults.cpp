#include "MimeDefaults.h"

#include <QMimeDatabase>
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
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + extension);
    return types.isEmpty() ? QString() : types.front().name();
}

bool isCatchAllType(const QString &type)
{
    return type.isEmpty() || type == QLatin1String("application/octet-stream") || type.startsWith(QLatin1String("all/"))
        || type.contains(QLatin1Char('*'));
}

QString defaultAppOf(const QString &type)
{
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
    GDesktopAppInfo *app = g_desktop_app_info_new(appId.toUtf8().constData());
    if (!app)
        return false;
    GError *error = nullptr;
    const bool set = g_app_info_set_as_default_for_type(G_APP_INFO(app), type.toUtf8().constData(), &error);
    if (error)
        g_error_free(error);
    g_object_unref(app);
    return set;
}

} // namespace DesktopApps
