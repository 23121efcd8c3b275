#pragma once
// The window of a long copy, move or delete: the item at work, items and bytes done of
// the total, and Cancel. The engine's runner opens it once the work lasts a moment.
#include "ProgressView.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class FileProgressWindow : public QDialog, public FileOps::ProgressView
{
    Q_OBJECT
public:
    FileProgressWindow(FileOps::Operation operation, std::function<void()> cancel, QWidget *parent = nullptr);

    void update(const FileOps::Progress &state) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void cmdCancel_Click();

    std::function<void()> m_cancel;
    QLabel *m_lblItem;
    QLabel *m_lblCount;
    QProgressBar *m_barBytes;
    QPushButton *m_cmdCancel;
};

// Installs the program's progress window for the file operations.
void InstallFileOperationWindows(QWidget *mainWindow);
