#pragma once
// The directory sort window: the key and the direction of the sort that rewrites the
// stored order of the shown folder's entries.
#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

class Nx7SF : public QDialog
{
    Q_OBJECT
public:
    // True when the sort ran (done or failed) and the list must be read again.
    static bool VB4SetSort(QWidget *parent = nullptr);

    explicit Nx7SF(QWidget *parent = nullptr);
    // Shows the shown folder, name and ascending (the window remembers no choice).
    void prepare();
    bool result() const { return m_bOK; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cmdOK_Click();

    bool m_bOK = false;
    QLineEdit *m_txtDir = nullptr;
    std::array<QRadioButton *, 4> m_optKind{};
    std::array<QRadioButton *, 2> m_optOrder{};
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};
