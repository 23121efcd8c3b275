#pragma once
// The window of a long copy, move or delete: the item at work, the target folder,
// items and bytes done of the total, the speed and the time left, and Cancel. The
// engine's runner opens it once the work lasts a moment.
#include "CancelWindow.h"
#include "ProgressView.h"
#include "TransferRate.h"

#include <QElapsedTimer>

class QLabel;
class QProgressBar;

class FileProgressWindow : public CancelWindow, public FileOps::ProgressView
{
    Q_OBJECT
public:
    FileProgressWindow(const FileOps::Request &request, std::function<void()> cancel, QWidget *parent = nullptr);

    void update(const FileOps::Progress &state) override;

private:
    QElapsedTimer m_clock;
    TransferRate m_rate;
    QLabel *m_lblItem;
    QLabel *m_lblTarget;
    QLabel *m_lblCount;
    QProgressBar *m_barBytes;
    QLabel *m_lblSpeed;
};

// Installs the program's progress window for the file operations.
void InstallFileOperationWindows(QWidget *mainWindow);
