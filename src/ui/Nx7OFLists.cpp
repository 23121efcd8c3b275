// The options window's favourite tools and folders: the buttons beside the two lists
// change the working copies; nothing reaches the settings before OK.
#include "Nx7OF.h"

#include "ByteLineEdit.h"
#include "CommandMacro.h"
#include "FileList.h"
#include "FolderChooser.h"
#include "Interaction.h"
#include "ListChooser.h"
#include "NameCodec.h"
#include "ProgramBrowse.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace {

// Each value is a button's position in m_cmdTool or m_cmdDir and arrives as the index argument of
// cmdTool_Click or cmdDir_Click.
enum ToolButton { ToolInput = 0, ToolBrowse = 1, ToolDelete = 2, ToolAddMacro = 3, ToolCurrent = 4 };
enum FolderButton { FolderInput = 0, FolderBrowse = 1, FolderDelete = 2, FolderCurrent = 3 };

// A non-empty answer to the input box, as bytes: the slot's own bytes while the
// default offered was left as it was. The input box ends the prompt with "入力してください。".
bool askSlotText(const QString &prompt, const QString &title, const std::string &current, std::string &answer)
{
    QString typed;
    // Cancel and an empty answer both return false, so the input box can never clear a slot;
    // clearing happens only through the delete button.
    if (!interaction().getText(prompt, title, NameCodec::display(current), typed) || typed.isEmpty())
        return false;
    // The current bytes are passed along, so text the user left untouched keeps the slot's
    // original bytes.
    answer = NameCodec::fromShown(typed, current);
    return true;
}

} // namespace

void Nx7OF::lstTool_Click()
{
    // With no row selected, every tool button is disabled; otherwise the command and nickname
    // boxes show the selected slot's working bytes.
    const int slot = m_lstTool->currentRow();
    for (QPushButton *b : m_cmdTool)
        b->setEnabled(slot >= 0);
    if (slot < 0)
        return;
    m_txtCmd->setBytes(m_toolCmds[size_t(slot)]);
    m_txtNik->setBytes(m_toolNicks[size_t(slot)]);
}

void Nx7OF::cmdTool_Click(int index)
{
    const int slot = m_lstTool->currentRow();
    if (slot < 0)
        return;
    // This is a reference into m_toolNames; the input box reads it as its default before
    // setToolName overwrites it.
    std::string &name = m_toolNames[size_t(slot)];
    std::string text;
    switch (index) {
    case ToolInput:
        if (askSlotText(QStringLiteral("ﾂｰﾙ名を"), QStringLiteral("お気に入りのﾂｰﾙ名の登録"), name, text))
            setToolName(slot, text);
        break;
    case ToolBrowse:
        // An empty result from the program browser leaves the slot as it was.
        if (text = BrowseProgram(this); !text.empty())
            setToolName(slot, text);
        break;
    case ToolCurrent:
        setToolName(slot, MainB::CursorPath());
        break;
    case ToolDelete:
        // A declined delete, or an empty slot, leaves the name, command and nickname all
        // unchanged.
        if (!confirmDelete(name))
            break;
        setToolName(slot, {});
        m_toolCmds[size_t(slot)].clear();
        m_toolNicks[size_t(slot)].clear();
        // The two boxes show the selected slot, so they are cleared along with its working copies.
        m_txtCmd->setBytes({});
        m_txtNik->setBytes({});
        break;
    case ToolAddMacro: {
        // qMax turns the combo's -1 (no current item) into 0, so the first macro is used. The
        // macro's short form is appended to the end of the command bytes.
        const std::string_view macro = MainB::CommandMacros()[size_t(qMax(m_cboMacro->currentIndex(), 0))].shortForm;
        m_toolCmds[size_t(slot)] += macro;
        m_txtCmd->setBytes(m_toolCmds[size_t(slot)]);
        break;
    }
    }
}

void Nx7OF::setToolName(int slot, const std::string &name)
{
    m_toolNames[size_t(slot)] = name;
    m_lstTool->item(slot)->setText(RegB::SlotLabel(slot) + NameCodec::display(name));
    std::string &nick = m_toolNicks[size_t(slot)];
    // The nickname is filled from the name's file part only while it is empty, so a nickname
    // already set survives a new name, and an empty name fills nothing.
    if (nick.empty() && !name.empty()) {
        nick = MainB::FileNameOf(name);
        m_txtNik->setBytes(nick);
    }
}

void Nx7OF::lstDir_Click()
{
    // The folder buttons are enabled only while a row is selected.
    for (QPushButton *b : m_cmdDir)
        b->setEnabled(m_lstDir->currentRow() >= 0);
}

void Nx7OF::cmdDir_Click(int index)
{
    const int slot = m_lstDir->currentRow();
    if (slot < 0)
        return;
    // The slot's bytes are the input box's default and the folder chooser's starting folder.
    const std::string &folder = m_dirs[size_t(slot)];
    std::string text;
    switch (index) {
    case FolderInput:
        if (askSlotText(QStringLiteral("ﾌｫﾙﾀﾞ名を"), QStringLiteral("お気に入りのﾌｫﾙﾀﾞ名の登録"), folder,
                        text))
            setFolder(slot, text);
        break;
    case FolderBrowse:
        if (text = HelperLib::KelGetFolderEx(folder, this); !text.empty())
            setFolder(slot, text);
        break;
    case FolderDelete:
        if (confirmDelete(folder))
            setFolder(slot, {});
        break;
    case FolderCurrent:
        setFolder(slot, RegB::Settings().curDir);
        break;
    }
}

void Nx7OF::setFolder(int slot, const std::string &folder)
{
    m_dirs[size_t(slot)] = folder;
    m_lstDir->item(slot)->setText(RegB::SlotLabel(slot) + NameCodec::display(folder));
}

void Nx7OF::cmdArc_Click()
{
    const std::string chosen = HelperLib::KelGetFolderEx(m_TxtArc->bytes(), this);
    // An empty answer from the chooser keeps what the box held.
    if (!chosen.empty())
        m_TxtArc->setBytes(chosen);
}

bool Nx7OF::confirmDelete(const std::string &text)
{
    // An empty slot returns false without asking. Only Yes deletes; No and Cancel both keep the
    // slot.
    return !text.empty()
        && interaction().question(QStringLiteral("削除確認"), NameCodec::display(text) + QStringLiteral(" を削除しますか？"),
                                  Interaction::Buttons::YesNoCancel)
               == Interaction::Answer::Yes;
}
