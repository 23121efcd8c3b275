#pragma once
// The attribute and time-stamp window: read-only, hidden, system and archive on its
// first page, the creation, last-access and last-write times on its second, and the
// scope (the entry itself, the files of a folder, or the whole tree below it).
#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class Nx7AF : public QDialog
{
    Q_OBJECT
public:
    // iDir is the cursor entry's kind (EntryKind). True when the change ran (also when
    // some items failed) and the list must be read again.
    static bool VB4SetAttr(int iDir, QWidget *parent = nullptr);
    static bool VB4SetTime(int iDir, QWidget *parent = nullptr);

    explicit Nx7AF(QWidget *parent = nullptr);
    // Fills the window for the marked entries or the cursor entry; page 0 attributes,
    // page 1 time stamps.
    void prepare(int iDir, int page);
    bool result() const { return m_bOK; }

    // The groups of txtDate: creation 0-5, last access 10-15, last write 20-25.
    static constexpr int kCreation = 0, kAccess = 10, kWrite = 20;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void chkAll_Click();
    void txtAll_Change();
    void cmdAll_Click();
    void cmdOK_Click();
    // The six fields of a group as a file time; false (after a message) when a field
    // is not a number or the parts name no real time.
    bool groupStamp(int first, int64_t &stamp);

    bool m_bOK = false;
    QTabWidget *m_tabAttr = nullptr;
    std::array<QCheckBox *, 4> m_chkAttr{};
    std::array<QLineEdit *, 26> m_txtDate{};
    QLineEdit *m_txtAll = nullptr;
    QPushButton *m_cmdAll = nullptr;
    QCheckBox *m_chkAll = nullptr;
    QCheckBox *m_chkUnder = nullptr;
    QCheckBox *m_chkNoAttr = nullptr;
    QLabel *m_lblMark = nullptr;
    QLabel *m_imgMark = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};
