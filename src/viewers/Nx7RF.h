#pragma once
// The find dialog of the text viewer ("検索"): the text with the searched texts of the
// "File" list to choose from, whole word, case and where the search starts.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;

class Nx7RF : public QDialog
{
    Q_OBJECT
public:
    // The bits of vbGetFind's answer; -1 is a cancel.
    enum FindOption { WholeWord = 1, CaseSensitive = 2, FromTop = 4 };

    explicit Nx7RF(QWidget *parent = nullptr);

    // Shows the dialog modally with sFind proposed; on OK sFind becomes the text
    // entered and the options come back, on cancel -1 and sFind stays.
    static int vbGetFind(QWidget *parent, QString &sFind);

    // The answer of the last OK.
    int options() const { return m_options; }
    QString text() const;
    void setText(const QString &text);

    void cmdOK_Click();

private:
    QComboBox *m_cboFind;
    QCheckBox *m_chkWord;
    QCheckBox *m_chkCase;
    QRadioButton *m_optPosTop;
    QRadioButton *m_optPosHere;
    int m_options = -1;
};
