#pragma once
// The version box.
#include <QDialog>

class QLabel;
class QPushButton;

class Aboutf : public QDialog
{
    Q_OBJECT
public:
    // Shows the box for sPrg and sVer over fmOwner, modally, with fmOwner's icon.
    static void Dsp(QWidget *fmOwner, const QString &sPrg, const QString &sVer);

    explicit Aboutf(QWidget *parent = nullptr);

private:
    QLabel *m_picAbout = nullptr;
    QLabel *m_lblName = nullptr;
    QLabel *m_lblVer = nullptr;
    QLabel *m_lblCopy = nullptr;
    QPushButton *m_cmdOK = nullptr;
};
