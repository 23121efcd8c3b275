/*
 * Mounts, lists and unmounts GIO network locations while the caller waits. connect and disconnect
 * each build a Wait first, so the GIO calls made afterwards deliver their callbacks to its private
 * context. They then start the async call with an operation from newOperation and spin that
 * context until the callback marks the Call done. The operation's signals send server questions to
 * interaction(), and failure turns a GError into a DriveResult and frees it.
 */
#include "NetworkMounts.h"

#include "Drives.h"
#include "Interaction.h"

#include <gio/gio.h>

namespace NetworkMounts {
namespace {

// A GIO call made to look synchronous: its own main context is iterated until the
// callback has run, so the caller's event loop (and its other sources) stays out.
class Wait
{
public:
    // Pushed as the thread default at construction, so a Wait must exist before the GIO call
    // starts for the callback to arrive on this context.
    Wait() : m_context(g_main_context_new()) { g_main_context_push_thread_default(m_context); }
    ~Wait()
    {
        g_main_context_pop_thread_default(m_context);
        g_main_context_unref(m_context);
    }
    void until(const bool &done)
    {
        // Each iteration blocks until a source on this context is ready, so the loop does not spin
        // while waiting.
        while (!done)
            g_main_context_iteration(m_context, TRUE);
    }

private:
    GMainContext *m_context;
};

// Filled by the completion callback. error is set only when ok is FALSE and belongs to the Call
// until failure or g_clear_error frees it.
struct Call {
    bool done = false;
    gboolean ok = FALSE;
    GError *error = nullptr;
};

// The run-time error number of a GIO failure, with GIO's own words.
DriveResult failure(GError *error)
{
    // 75 for any error outside G_IO_ERROR or with a code not listed. Permission denied gives 70,
    // the number the disk service also uses for not allowed.
    int number = 75;
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_PERMISSION_DENIED: number = 70; break;
        case G_IO_ERROR_NOT_FOUND:
        case G_IO_ERROR_HOST_NOT_FOUND: number = 76; break;
        case G_IO_ERROR_NOT_SUPPORTED:
        case G_IO_ERROR_INVALID_ARGUMENT: number = 52; break;
        case G_IO_ERROR_ALREADY_MOUNTED: number = 58; break;
        default: break;
        }
    }
    DriveResult result{number, QString::fromUtf8(error->message)};
    // Takes ownership: error is freed here, so callers must not touch it afterwards.
    g_error_free(error);
    return result;
}

// The server's questions go to the user; anything not answered aborts the mount.
void askPassword(GMountOperation *operation, const char *message, const char *defaultUser,
                 const char *defaultDomain, GAskPasswordFlags flags, gpointer)
{
    Interaction &ui = interaction();
    const QString title = QStringLiteral("ﾈｯﾄﾜｰｸ ﾄﾞﾗｲﾌﾞの割り当て");
    const QString said = QString::fromUtf8(message);
    QString user, domain, password;
    // Username, domain and password are asked in that order, each only when flags ask for it;
    // cancelling any one skips the rest.
    bool answered = true;
    if (flags & G_ASK_PASSWORD_NEED_USERNAME)
        answered = ui.getText(said + QStringLiteral("\nﾕｰｻﾞｰ名を"), title, QString::fromUtf8(defaultUser), user);
    if (answered && (flags & G_ASK_PASSWORD_NEED_DOMAIN))
        answered = ui.getText(said + QStringLiteral("\nﾄﾞﾒｲﾝを"), title, QString::fromUtf8(defaultDomain), domain);
    if (answered && (flags & G_ASK_PASSWORD_NEED_PASSWORD))
        answered = ui.getPassword(said + QStringLiteral("\nﾊﾟｽﾜｰﾄﾞを"), title, password);
    if (!answered) {
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    if (flags & G_ASK_PASSWORD_NEED_USERNAME)
        g_mount_operation_set_username(operation, user.toUtf8().constData());
    if (flags & G_ASK_PASSWORD_NEED_DOMAIN)
        g_mount_operation_set_domain(operation, domain.toUtf8().constData());
    if (flags & G_ASK_PASSWORD_NEED_PASSWORD)
        g_mount_operation_set_password(operation, password.toUtf8().constData());
    // The answers serve this mount only and are never saved.
    g_mount_operation_set_password_save(operation, G_PASSWORD_SAVE_NEVER);
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
}

// A choice the server offers (an unknown host key, say): "no" unless the user says yes.
void askQuestion(GMountOperation *operation, const char *message, const char **choices, gpointer)
{
    QStringList items;
    // Items are numbered from 0, so the chosen row index is the choice GIO receives. A null
    // choices array gives an empty list.
    for (int i = 0; choices && choices[i]; ++i)
        items << QStringLiteral("%1. ").arg(i) + QString::fromUtf8(choices[i]);
    const int choice = interaction().chooseFromList(QString::fromUtf8(message), items, 0);
    if (choice < 0) {
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    g_mount_operation_set_choice(operation, choice);
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
}

// Programs keep the mount busy: the same choice, naming no processes. Left to GIO,
// the question would be answered on the default main context, which nobody iterates
// while a call waits here.
void showProcesses(GMountOperation *operation, const char *message, GArray *, const char **choices, gpointer data)
{
    askQuestion(operation, message, choices, data);
}

// The caller owns the returned operation and unrefs it once the call has finished.
GMountOperation *newOperation()
{
    GMountOperation *operation = g_mount_operation_new();
    g_signal_connect(operation, "ask-password", G_CALLBACK(askPassword), nullptr);
    g_signal_connect(operation, "ask-question", G_CALLBACK(askQuestion), nullptr);
    g_signal_connect(operation, "show-processes", G_CALLBACK(showProcesses), nullptr);
    return operation;
}

std::string localPath(GFile *file)
{
    char *path = g_file_get_path(file);
    std::string result = path ? path : "";
    g_free(path);
    return result;
}

std::string uriOf(GFile *file)
{
    char *uri = g_file_get_uri(file);
    std::string result = uri ? uri : "";
    g_free(uri);
    return result;
}

// Any non-native root counts as network. A native root counts only when it has a local path, the
// file system mounted there is of a network type, and the mount is not shadowed.
bool isNetwork(GMount *mount, GFile *root)
{
    if (!g_file_is_native(root))
        return true;
    const std::string path = localPath(root);
    return !path.empty() && Drives::isNetworkFsType(Drives::mountOf(path).fsType) && !g_mount_is_shadowed(mount);
}

} // namespace

DriveResult connect(const QString &location, std::string &path)
{
    Wait wait;
    // Parsed as a command-line argument, so a plain local path is accepted as well as a URI.
    GFile *file = g_file_new_for_commandline_arg(location.trimmed().toUtf8().constData());
    GMountOperation *operation = newOperation();
    Call call;
    g_file_mount_enclosing_volume(file, G_MOUNT_MOUNT_NONE, operation, nullptr,
                                  [](GObject *source, GAsyncResult *result, gpointer data) {
                                      auto *call = static_cast<Call *>(data);
                                      call->ok = g_file_mount_enclosing_volume_finish(G_FILE(source), result, &call->error);
                                      call->done = true;
                                  },
                                  &call);
    // The Call lives on this stack frame, so returning before the callback ran would leave the
    // callback writing to a dead object.
    wait.until(call.done);
    g_object_unref(operation);
    // Mounted before is as good as mounted now.
    if (!call.ok && g_error_matches(call.error, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED)) {
        g_clear_error(&call.error);
        call.ok = TRUE;
    }
    DriveResult result;
    if (!call.ok) {
        result = failure(call.error);
    } else {
        // path is written only on success. A mount with no local folder is still reported as
        // failure 75 although it stays mounted.
        path = localPath(file);
        if (path.empty())
            result = {75, location + QStringLiteral(" にはﾛｰｶﾙのﾌｫﾙﾀﾞがありません (gvfs)。")};
    }
    g_object_unref(file);
    return result;
}

std::vector<Mount> list()
{
    std::vector<Mount> mounts;
    GVolumeMonitor *monitor = g_volume_monitor_get();
    // The list and its mounts hold references: each root is unrefed inside the loop, and the list
    // with its mounts is freed after it.
    GList *all = g_volume_monitor_get_mounts(monitor);
    for (GList *item = all; item; item = item->next) {
        GMount *mount = G_MOUNT(item->data);
        GFile *root = g_mount_get_root(mount);
        if (isNetwork(mount, root)) {
            char *name = g_mount_get_name(mount);
            mounts.push_back({QString::fromUtf8(name), uriOf(root), localPath(root)});
            g_free(name);
        }
        g_object_unref(root);
    }
    g_list_free_full(all, g_object_unref);
    g_object_unref(monitor);
    return mounts;
}

DriveResult disconnect(const std::string &uri)
{
    Wait wait;
    GFile *root = g_file_new_for_uri(uri.c_str());
    GError *error = nullptr;
    // Looked up synchronously. When no mount encloses the URI, error is set and handed to failure.
    GMount *mount = g_file_find_enclosing_mount(root, nullptr, &error);
    g_object_unref(root);
    if (!mount)
        return failure(error);
    GMountOperation *operation = newOperation();
    Call call;
    g_mount_unmount_with_operation(mount, G_MOUNT_UNMOUNT_NONE, operation, nullptr,
                                   [](GObject *source, GAsyncResult *result, gpointer data) {
                                       auto *call = static_cast<Call *>(data);
                                       call->ok = g_mount_unmount_with_operation_finish(G_MOUNT(source), result, &call->error);
                                       call->done = true;
                                   },
                                   &call);
    wait.until(call.done);
    g_object_unref(operation);
    g_object_unref(mount);
    return call.ok ? DriveResult{} : failure(call.error);
}

} // namespace NetworkMounts
