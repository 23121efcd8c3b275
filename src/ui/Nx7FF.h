#pragma once
// The find dialog: the name to search for with its history and, for the drive search,
// the place (history and browse button) and whether subfolders are searched.
#include "Interaction.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class Nx7FF : public QDialog
{
    Q_OBJECT
public:
    // Shows the dialog; true with the answer on OK, false on cancel. bMode shows the
    // place controls. The place comes back normalised as the folder input does it
    // (a single letter gains ":", one trailing separator goes) and as bytes: a history
    // entry left as shown keeps its exact bytes.
    static bool VB4GetFind(bool bMode, Interaction::FindAnswer &answer, QWidget *parent = nullptr);

    explicit Nx7FF(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cmdOK_Click();
    void cmdBrose_Click();

    QComboBox *m_cboFind = nullptr;
    QLabel *m_lblPlace = nullptr;
    QComboBox *m_cboPlace = nullptr;
    QPushButton *m_cmdBrose = nullptr;
    QCheckBox *m_chkUnder = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};
