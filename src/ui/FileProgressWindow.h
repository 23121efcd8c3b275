#pragma once
// The window of a long copy, move or delete: the item at work, items and bytes done of
// the total, and Cancel. The engine's runner opens it once the work lasts a moment.
#include "CancelWindow.h"
#include "ProgressView.h"

class QLabel;
class QProgressBar;

class FileProgressWindow : public CancelWindow, public FileOps::ProgressView
{
    Q_OBJECT
public:
    FileProgressWindow(FileOps::Operation operation, std::function<void()> cancel, QWidget *parent = nullptr);

    void update(const FileOps::Progress &state) override;

private:
    QLabel *m_lblItem;
    QLabel *m_lblCount;
    QProgressBar *m_barBytes;
};

// Installs the program's windows for the file operations: the progress window and the
// destination dialog (Nx7CF) of the copy and move commands.
void InstallFileOperationWindows(QWidget *mainWindow);
