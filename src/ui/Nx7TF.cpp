/*
 * A modal single-list chooser. Choose fills the list, preselects current when it is in range,
 * syncs the OK button, runs exec, and returns m_chooserResult. That result stays -1 unless OK or
 * item activation lands on a choosable row. Placement is restored in the constructor and saved in
 * done.
 */
#include "Nx7TF.h"

#include "WindowPlacement.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

int Nx7TF::Choose(const QString &caption, const QStringList &items, int current, QWidget *owner)
{
    Nx7TF dialog(owner);
    dialog.setWindowTitle(caption);
    dialog.m_lstTool->addItems(items);
    // Out-of-range values, including -1, leave no row selected. The explicit lstTool_Click call
    // then sets OK's enabled state even when no row change fired.
    if (current >= 0 && current < items.size())
        dialog.m_lstTool->setCurrentRow(current);
    dialog.lstTool_Click();
    dialog.exec();
    return dialog.m_chooserResult;
}

Nx7TF::Nx7TF(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Nx7TF"));
    m_lstTool = new QListWidget(this);
    m_lstTool->setObjectName(QStringLiteral("lstTool"));
    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lstTool);
    layout->addLayout(buttons);
    resize(320, 420);

    connect(m_lstTool, &QListWidget::currentRowChanged, this, &Nx7TF::lstTool_Click);
    // Activating an item (double-click or Enter) chooses it exactly as OK does.
    connect(m_lstTool, &QListWidget::itemActivated, this, &Nx7TF::cmdOK_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &Nx7TF::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    RegB::RestoreWindowPlacement(this);
    m_lstTool->setFocus();
}

void Nx7TF::done(int result)
{
    // accept and reject both end here, so the placement is saved however the window closes.
    RegB::SaveWindowPlacement(this);
    QDialog::done(result);
}

bool Nx7TF::isChoosable(int row) const
{
    const QListWidgetItem *item = m_lstTool->item(row);
    // A null item (row -1 or past the end) is not choosable, and neither is text of two characters
    // or fewer.
    return item && !item->text().mid(2).isEmpty();
}

void Nx7TF::lstTool_Click()
{
    m_cmdOK->setEnabled(isChoosable(m_lstTool->currentRow()));
}

void Nx7TF::cmdOK_Click()
{
    const int row = m_lstTool->currentRow();
    // Activation can reach this on an empty row even while OK is disabled, so the check is
    // repeated here.
    if (!isChoosable(row))
        return;
    m_chooserResult = row;
    accept();
}
