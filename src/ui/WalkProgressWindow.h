#pragma once
// The small window of a long folder walk (folder size, drive search): the folder at
// work and Cancel. It appears once the walk lasts a moment.
#include "WalkRunner.h"

#include <QDialog>

class QLabel;
class QPushButton;

class WalkProgressWindow : public QDialog, public Info::WalkProgressView
{
    Q_OBJECT
public:
    WalkProgressWindow(std::function<void()> cancel, QWidget *parent = nullptr);

    void update(const QString &folder) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void cmdCancel_Click();

    std::function<void()> m_cancel;
    QLabel *m_lblFolder;
    QPushButton *m_cmdCancel;
};

// Installs the window for the walks of the information commands.
void InstallWalkProgressWindow(QWidget *mainWindow);
