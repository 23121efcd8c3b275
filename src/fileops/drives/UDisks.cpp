/*
 * Drives the UDisks2 service over the system bus with blocking calls. Every request goes through
 * call, which allows interactive authorization and waits up to kCallTimeoutMs. blockObject first
 * resolves a device path to its block object. setLabel and eject then invoke methods on that
 * object, and eject also reads its Drive property to reach the drive object. Any error reply
 * becomes a DriveResult through failure.
 */
#include "UDisks.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariantMap>

namespace UDisks {
namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
// Long enough for the user to answer polkit's password question.
constexpr int kCallTimeoutMs = 5 * 60 * 1000;

// The run-time error number of a failed call: not allowed 70; a service that is not
// there 68 (device not ready); busy and everything else 75.
DriveResult failure(const QDBusError &error)
{
    const QString name = error.name();
    int number = 75;
    // Any error name containing NotAuthorized counts, whatever its prefix.
    if (name.contains(QLatin1String("NotAuthorized")) || name == QLatin1String("org.freedesktop.DBus.Error.AccessDenied"))
        number = 70;
    else if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
             || name == QLatin1String("org.freedesktop.DBus.Error.NoServer")
             || name == QLatin1String("org.freedesktop.DBus.Error.Disconnected")
             || name == QLatin1String("org.freedesktop.DBus.Error.Spawn.ServiceNotFound"))
        number = 68;
    // Uses the message when there is one, else the error name, so a named error never leaves
    // reason empty.
    return {number, error.message().isEmpty() ? name : error.message()};
}

DriveResult noBus()
{
    return {68, QStringLiteral("ｼｽﾃﾑ ﾊﾞｽに接続できません (UDisks2)。")};
}

QDBusMessage call(const QString &path, const QString &interface, const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    // Lets the service ask for authorization instead of refusing at once; the blocking call then
    // waits for that answer.
    message.setInteractiveAuthorizationAllowed(true);
    return QDBusConnection::systemBus().call(message, QDBus::Block, kCallTimeoutMs);
}

QDBusError errorOf(const QDBusMessage &reply)
{
    return QDBusError(reply);
}

// The block object of device, or an empty path with the failure.
QString blockObject(const std::string &device, DriveResult &result)
{
    // Checked first, so a missing bus gives the noBus message rather than a call failure.
    if (!QDBusConnection::systemBus().isConnected()) {
        result = noBus();
        return {};
    }
    // ResolveDevice takes a devspec map; only its path key is given, and the second argument is an
    // empty options map.
    const QVariantMap devspec{{QStringLiteral("path"), QString::fromLocal8Bit(device.c_str())}};
    const QDBusMessage reply = call(QStringLiteral("/org/freedesktop/UDisks2/Manager"),
                                    QStringLiteral("org.freedesktop.UDisks2.Manager"), QStringLiteral("ResolveDevice"),
                                    {devspec, QVariantMap()});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        result = failure(errorOf(reply));
        return {};
    }
    const auto objects = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(0));
    if (objects.isEmpty()) {
        result = {68, QString::fromLocal8Bit(device.c_str()) + QStringLiteral(" は UDisks2 にありません。")};
        return {};
    }
    // When several objects match, the first one is used.
    return objects.first().path();
}

QVariant property(const QString &path, const QString &interface, const QString &name)
{
    const QDBusMessage reply = call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                    {interface, name});
    // An invalid QVariant on any error reply, which callers read as false or an empty path.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    return qdbus_cast<QDBusVariant>(reply.arguments().value(0)).variant();
}

DriveResult run(const QString &path, const QString &interface, const QString &method, const QVariantList &arguments)
{
    const QDBusMessage reply = call(path, interface, method, arguments);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return failure(errorOf(reply));
    return {};
}

} // namespace

DriveResult setLabel(const std::string &device, const QString &label)
{
    DriveResult result;
    const QString block = blockObject(device, result);
    if (block.isEmpty())
        return result;
    return run(block, kFilesystem, QStringLiteral("SetLabel"), {label, QVariantMap()});
}

DriveResult eject(const std::string &device)
{
    DriveResult result;
    const QString block = blockObject(device, result);
    if (block.isEmpty())
        return result;
    // Unmounting comes first; if it fails, nothing is ejected and that failure is returned.
    result = run(block, kFilesystem, QStringLiteral("Unmount"), {QVariantMap()});
    if (!result.ok())
        return result;
    const QString drive = qdbus_cast<QDBusObjectPath>(property(block, kBlock, QStringLiteral("Drive"))).path();
    // No drive object, empty or the root path "/", means the unmount alone is the result.
    if (drive.isEmpty() || drive == QLatin1String("/"))
        return {};
    // Eject is preferred, and PowerOff runs only when the drive is not ejectable.
    if (property(drive, kDrive, QStringLiteral("Ejectable")).toBool())
        return run(drive, kDrive, QStringLiteral("Eject"), {QVariantMap()});
    if (property(drive, kDrive, QStringLiteral("CanPowerOff")).toBool())
        return run(drive, kDrive, QStringLiteral("PowerOff"), {QVariantMap()});
    // When neither is possible, the unmount counts as success.
    return {};
}

} // namespace UDisks
