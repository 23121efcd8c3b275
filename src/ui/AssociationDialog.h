#pragma once
// The file-type association dialog: the desktop's applications for the type of an
// extension, the default one chosen; OK makes the chosen one the type's default. An
// extension that no type claims gets a type of its own.
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class AssociationDialog : public QDialog
{
    Q_OBJECT
public:
    // Opens the dialog for extension (with its leading "."; empty when there is none)
    // over owner and waits for it.
    static void PimAssociateDlg(QWidget *owner, const QString &extension);

    AssociationDialog(QWidget *owner, const QString &extension);
    // The MIME type the dialog sets the default of; empty when it can set none.
    QString mimeType() const { return m_type; }

    void cmdOK_Click();

private:
    QString m_extension; // without the dot
    QString m_type;
    bool m_newType = false; // a type this dialog defines for an extension no type claims
    QLabel *m_lblType = nullptr;
    QListWidget *m_lstApp = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};
