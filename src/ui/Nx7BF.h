#pragma once
// The folder backup window: a job of the backup information file chosen by name,
// its source and destination shown, run as a newer-only copy or an ordinary copy.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class Nx7BF : public QDialog
{
    Q_OBJECT
public:
    explicit Nx7BF(QWidget *parent = nullptr);
    // Reads the jobs; true when the file held something (a missing one is made anew).
    bool vb5ReadBackupInfo();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void cboCopy_Click(int index);
    void chkKel32_Click();
    void cmdDo_Click();

    QComboBox *m_cboCopy = nullptr;
    QListWidget *m_lstCopy = nullptr;
    QLabel *m_lblSour = nullptr;
    QLabel *m_lblDest = nullptr;
    QCheckBox *m_chkKel32 = nullptr;
    QCheckBox *m_chkDlg = nullptr;
    QPushButton *m_cmdDo = nullptr;
    QPushButton *m_cmdExit = nullptr;
};
