/*
 * Starts the first of three system information programs found on the search path, otherwise shows
 * message -32.
 */
#include "SystemInformation.h"

#include "MessageTable.h"

#include <QProcess>
#include <QStandardPaths>

namespace RegB {

void StartSystemInformation()
{
    for (const char *program : {"hardinfo", "kinfocenter", "gnome-system-monitor"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!path.isEmpty()) {
            if (QProcess::startDetached(path, {}))
                return;
            // A program found but failing to start ends the search with the message.
            break;
        }
    }
    MainB::ShowMessage(-32);
}

} // namespace RegB
