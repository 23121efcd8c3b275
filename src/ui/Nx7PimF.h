#pragma once
// "ﾚｼﾞｽﾄﾘ ｺﾋﾟｰ": copies a key with everything below it to another place. Stays open
// for further copies; the result line tells how the last one went.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Nx7PimF : public QDialog
{
    Q_OBJECT
public:
    explicit Nx7PimF(QWidget *parent = nullptr);
    void cmdDo_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showResult(const QString &text, Qt::GlobalColor color);

    QComboBox *m_cboKey[2] = {};
    QLineEdit *m_txtSub[2] = {};
    QLabel *m_lblMes = nullptr;
    QPushButton *m_cmdDo = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};
