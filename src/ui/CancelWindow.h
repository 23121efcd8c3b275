#pragma once
// A small modal window beside long work that the user can only cancel: its Cancel
// button, Escape and the window's close button all call cancel once; whoever runs
// the work closes the window when it ends.
#include <QDialog>
#include <functional>

class QPushButton;

class CancelWindow : public QDialog
{
    Q_OBJECT
public:
    CancelWindow(std::function<void()> cancel, QWidget *parent);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QPushButton *cmdCancel() const { return m_cmdCancel; }

private:
    void cmdCancel_Click();

    std::function<void()> m_cancel;
    QPushButton *m_cmdCancel;
};
