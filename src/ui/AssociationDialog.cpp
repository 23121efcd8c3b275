/*
 * Lets the user pick the default application for the MIME type of one extension. The constructor
 * resolves the type and fills the list. The type is either a registered one, or a user type to be
 * defined for an extension that no type claims, or none when only a catch-all type matches.
 * cmdOK_Click defines the new type first when one is needed, then writes the chosen application as
 * the type's default. PimAssociateDlg is the blocking way in.
 */
#include "AssociationDialog.h"

#include "DesktopApps.h"
#include "MessageTable.h"
#include "MimeDefaults.h"
#include "Named.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Run-time error 70: the user's mimeapps.list or MIME database could not be written.
constexpr int kCannotWrite = 70;

} // namespace

void AssociationDialog::PimAssociateDlg(QWidget *owner, const QString &extension)
{
    AssociationDialog dialog(owner, extension);
    dialog.exec();
}

AssociationDialog::AssociationDialog(QWidget *owner, const QString &extension)
    : QDialog(owner)
    , m_extension(extension.mid(1))
{
    setObjectName(QStringLiteral("PimAssociateDlg"));
    setWindowTitle(QStringLiteral("ﾌｧｲﾙの関連付け"));
    const QString type = DesktopApps::typeOfExtension(m_extension);
    if (type.isEmpty()) { // a type of its own, made when OK sets its default
        m_type = DesktopApps::userTypeOfExtension(m_extension);
        // m_newType is set only when a user type name came back, so an empty m_type is never
        // marked as new.
        m_newType = !m_type.isEmpty();
    } else if (!DesktopApps::isCatchAllType(type)) {
        m_type = type;
    }
    auto *lblExt = named(new QLabel(QStringLiteral("拡張子: ") + (extension.isEmpty() ? QStringLiteral("(なし)") : extension),
                                    this),
                         "lblExt");
    m_lblType = named(new QLabel(this), "lblType");
    m_lstApp = named(new QListWidget(this), "lstApp");
    m_cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    m_cmdOK->setDefault(true);
    m_cmdCancel = named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "cmdCancel");
    connect(m_cmdOK, &QPushButton::clicked, this, &AssociationDialog::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lstApp, &QListWidget::itemDoubleClicked, this, &AssociationDialog::cmdOK_Click);

    if (m_type.isEmpty()) {
        m_lblType->setText(QStringLiteral("ﾌｧｲﾙの種類: 登録されていません"));
        m_lstApp->setEnabled(false);
        m_cmdOK->setEnabled(false);
    } else {
        m_lblType->setText(QStringLiteral("ﾌｧｲﾙの種類: ") + m_type + (m_newType ? QStringLiteral(" (新規)") : QString()));
        // The applications made for the type first, then every other one.
        const QString current = DesktopApps::defaultAppOf(m_type);
        // The type's own applications come first, then all applications are appended. The set
        // keeps the first entry of each id, so an application found in both lists appears once, in
        // the type's part.
        QSet<QString> listed;
        std::vector<DesktopApp> apps = DesktopApps::appsForType(m_type);
        for (DesktopApp &app : DesktopApps::allApps())
            apps.push_back(std::move(app));
        for (const DesktopApp &app : apps) {
            if (listed.contains(app.id))
                continue;
            listed.insert(app.id);
            auto *item = new QListWidgetItem(app.name, m_lstApp);
            item->setData(Qt::UserRole, app.id);
            item->setToolTip(app.id);
            // The current default is preselected. When it is not listed, no item is current and OK
            // does nothing until the user picks one.
            if (app.id == current)
                m_lstApp->setCurrentItem(item);
        }
        m_cmdOK->setEnabled(m_lstApp->count() > 0);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblExt);
    layout->addWidget(m_lblType);
    layout->addWidget(m_lstApp, 1);
    layout->addLayout(buttons);
    resize(420, 360);
}

void AssociationDialog::cmdOK_Click()
{
    const QListWidgetItem *item = m_lstApp->currentItem();
    // A double-click on an item reaches here as well.
    if (m_type.isEmpty() || !item)
        return;
    // Short-circuit order: a new type is defined first, and setDefaultApp runs only if that
    // worked. Either failure shows message 70 and keeps the dialog open.
    if ((m_newType && !DesktopApps::defineUserType(m_type, m_extension))
        || !DesktopApps::setDefaultApp(m_type, item->data(Qt::UserRole).toString())) {
        MainB::ShowMessage(kCannotWrite);
        return;
    }
    accept();
}
