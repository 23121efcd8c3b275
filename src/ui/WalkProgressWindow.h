#pragma once
// The small window of a long folder walk (folder size, drive search): the folder at
// work and Cancel. It appears once the walk lasts a moment.
#include "CancelWindow.h"
#include "WalkRunner.h"

class QLabel;

class WalkProgressWindow : public CancelWindow, public Info::WalkProgressView
{
    Q_OBJECT
public:
    WalkProgressWindow(std::function<void()> cancel, QWidget *parent = nullptr);

    void update(const QString &folder) override;

private:
    QLabel *m_lblFolder;
};

// Installs the window for the walks of the information commands.
void InstallWalkProgressWindow(QWidget *mainWindow);
