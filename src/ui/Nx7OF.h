#pragma once
// The options window: colours and fonts, the editor and list files, the favourite
// tools and folders, and the operation switches, on five tabs. It works on its
// controls and on working copies of the 36-slot lists; the settings change only on OK.
// Every path and command line is kept as bytes beside the text shown, so a slot or
// box the user did not edit goes back to the settings exactly as it came.
#include "SettingsStore.h"

#include <QDialog>
#include <array>
#include <string>

class ByteLineEdit;
class ColorSwatch;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

class Nx7OF : public QDialog
{
    Q_OBJECT
public:
    explicit Nx7OF(QWidget *parent = nullptr);

    // Whether OK changed the main list's font or colours, which the main window then
    // applies at once.
    bool listLookChanged() const { return m_listLookChanged; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    using Slots = std::array<std::string, kListSlots>;

    QWidget *createColorFontTab();
    QWidget *createFileTab();
    QWidget *createToolTab();
    QWidget *createFolderTab();
    QWidget *createOperationTab();

    void Form_Load();
    void cmdOK_Click();
    void lblColor_Click(int index);
    void cmdFont_Click(int index);
    void cmdEdit_Click(int index);

    // Favourite tools (Nx7OFLists.cpp).
    void lstTool_Click();
    void cmdTool_Click(int index);
    void setToolName(int slot, const std::string &name);
    // Favourite folders.
    void lstDir_Click();
    void cmdDir_Click(int index);
    void setFolder(int slot, const std::string &folder);
    void cmdArc_Click();
    // The slot's text after " を削除しますか？"; true on Yes. An empty slot asks nothing.
    bool confirmDelete(const std::string &text);

    // Working copies of the tools' Name, Cmd (ToolCmds) and Nick (ToolNicks), and of
    // the favourite folders, as bytes; the list boxes show them.
    Slots m_toolNames, m_toolCmds, m_toolNicks, m_dirs;
    bool m_listLookChanged = false;

    QTabWidget *m_sTab = nullptr;
    std::array<ColorSwatch *, 7> m_lblColor{};
    std::array<QLabel *, 2> m_lblFontName{};
    std::array<QLabel *, 2> m_lblFontSize{};
    std::array<QPushButton *, 2> m_cmdFont{};
    QComboBox *m_cboTab = nullptr;
    std::array<ByteLineEdit *, 4> m_txtEdit{};
    std::array<QPushButton *, 4> m_cmdEdit{};
    QListWidget *m_lstTool = nullptr;
    std::array<QPushButton *, 5> m_cmdTool{};
    ByteLineEdit *m_txtNik = nullptr;
    ByteLineEdit *m_txtCmd = nullptr;
    QComboBox *m_cboMacro = nullptr;
    QListWidget *m_lstDir = nullptr;
    std::array<QPushButton *, 4> m_cmdDir{};
    ByteLineEdit *m_TxtArc = nullptr;
    QPushButton *m_cmdArc = nullptr;
    QCheckBox *m_chkSfx = nullptr;
    QComboBox *m_cboDrag = nullptr;
    QCheckBox *m_chkWave = nullptr;
    QCheckBox *m_chkExpl = nullptr;
    QCheckBox *m_chkEntr = nullptr;
    QCheckBox *m_chkSame = nullptr;
    QCheckBox *m_chkUndo = nullptr;
    QCheckBox *m_chkConf = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};
