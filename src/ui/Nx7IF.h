#pragma once
// The input dialog: one small modal window that asks for a line of text, a folder
// (with the folder history and a browse button) or a drive.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Nx7IF : public QDialog
{
    Q_OBJECT
public:
    // What cmdCancel leaves in InputResult: a typed text equal to it reads as a cancel.
    static const QString kCancelToken;

    // Text input: true and the text on OK (it may be empty), false and "" on cancel.
    // caseButtons shows the buttons that turn the text to upper and lower case.
    static bool VB4GetTxt(const QString &sMsg, const QString &sTtl, const QString &sDef, QString &sTxt,
                          bool caseButtons = false, QWidget *parent = nullptr);
    // Folder input: true and the folder on OK, normalised (a single letter gains ":",
    // one trailing separator is removed); false and "" on cancel. Folders are bytes:
    // a history entry or the default left as shown comes back byte for byte.
    static bool VB4GetDir(const QString &sMsg, const QString &sTitle, const std::string &sDef, std::string &sRet,
                          QWidget *parent = nullptr);
    // Drive input: the upper-case drive letter, or "" on cancel.
    static QString VB4GetDrv(QWidget *parent = nullptr);

    // The normalisation of a folder answer.
    static std::string NormalizeFolder(const std::string &answer);

    explicit Nx7IF(QWidget *parent = nullptr);
    void reject() override;

private:
    enum Mode { ModeDrive = 0, ModeFolder = 1, ModeText = 2 };
    // Shows the dialog modally and returns InputResult.
    QString run();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdBrose_Click();

    int m_inputMode = ModeText;
    QString m_inputResult;
    bool m_caseButtons = false;

    QLabel *m_lblMsg = nullptr;
    QLabel *m_imgIcon = nullptr;
    QLineEdit *m_txtInp = nullptr;
    QComboBox *m_cboInp = nullptr;
    QListWidget *m_Drv = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdBrose = nullptr;
    QPushButton *m_cmdSmall = nullptr;
};
