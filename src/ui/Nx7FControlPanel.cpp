// The control-panel submenu: item 0 opens the desktop's settings program; the items
// after the separator are the desktop's settings entries, filled at load.
#include "Nx7F.h"

#include "DesktopApps.h"
#include "FileList.h"
#include "ProgramStart.h"

#include <QMenu>

namespace {

// "1" to "9", then "A", "B", ... for the k-th applet.
QString appletKey(int k)
{
    return k < 10 ? QString::number(k) : QString(QChar(u'A' + (k - 10)));
}

void startSettingsProgram()
{
    for (const char *program : {"gnome-control-center", "systemsettings", "xfce4-settings-manager",
                                "mate-control-center", "lxqt-config"})
        if (Launch::StartProgram({program}, MainB::Files().currentFolder).error == 0)
            return;
}

} // namespace

void Nx7F::fillControlPanelMenu()
{
    QMenu *menu = findChild<QMenu *>(QStringLiteral("mCtlP"));
    if (!menu)
        return;
    connect(findChild<QAction *>(QStringLiteral("mCtlP0")), &QAction::triggered, this, &startSettingsProgram);
    menu->addSeparator();
    int k = 0;
    for (const DesktopApp &applet : DesktopApps::settingsApplets()) {
        QString name = applet.id;
        name.chop(int(qstrlen(".desktop")));
        QAction *item = menu->addAction(QStringLiteral("&") + appletKey(++k) + QStringLiteral(" ") + name);
        item->setObjectName(QStringLiteral("mCtlP%1").arg(k + 1));
        // Errors are ignored: an entry that cannot start does nothing.
        connect(item, &QAction::triggered, this,
                [applet] { DesktopApps::launch(applet, {}, MainB::Files().currentFolder); });
    }
}
