#pragma once
// The copy and move destination dialog: the source, the destination with the copy
// destinations, the folder history and the favourite folders, and "no questions".
#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Nx7CF : public QDialog
{
    Q_OBJECT
public:
    // The results of VB4SetCopy.
    enum Result { Cancelled = -1, Ok = 0, OkNoConfirmation = 1 };

    explicit Nx7CF(QWidget *parent = nullptr);

    // Shows the dialog modally for a cursor entry of kind iDir. Returns Cancelled
    // (sRtnDir untouched), Ok, or OkNoConfirmation when chkConf is ticked; on OK
    // sRtnDir gets the destination.
    static int VB4SetCopy(int iDir, bool bMove, std::string &sRtnDir, QWidget *parent = nullptr);

    // Fills the controls for a call (step 2 to 6 of VB4SetCopy).
    void prepare(int iDir, bool bMove);
    bool accepted() const { return m_bOK; }
    bool noConfirmation() const { return m_bNoConf; }
    const std::string &destination() const { return m_sDest; }

    void cboHist_Click(int index);
    void cboLike_Click(int index);
    void cmdOld_Click();
    void cmdBrose_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The bytes of the folder cboDest shows: a listed folder keeps its own bytes.
    std::string destinationBytes() const;
    void setDestination(const QString &text);

    QLabel *m_lblDir;
    QLineEdit *m_txtSour;
    QLabel *m_imgMode[3];
    QComboBox *m_cboDest;
    QComboBox *m_cboHist;
    QComboBox *m_cboLike;
    QPushButton *m_cmdOld;
    QPushButton *m_cmdBrose;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
    QCheckBox *m_chkConf;

    bool m_bOK = false;
    bool m_bSingleCopy = false;
    bool m_bNoConf = false;
    std::string m_sDest;
};
