// The key dispatch of the main window and the commands it runs itself: cursor
// movement, marks, folder moves, quitting and rolling the window up.
#include "Nx7F.h"

#include "DeleteList.h"
#include "FileCommands.h"
#include "FileList.h"
#include "FileOperate.h"
#include "Interaction.h"
#include "KeyCodes.h"
#include "ListBox.h"
#include "MakeFolder.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "NumberText.h"
#include "Nx7DF.h"
#include "Pack.h"
#include "RenameCommands.h"
#include "RunError.h"
#include "SettingsStore.h"
#include "Unpack.h"
#include "ViewerCommands.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

void Nx7F::registerCommands()
{
    using C = KeyCommand;
    // Wraps a member with no parameters as a handler that ignores the key code and shift, so one
    // table serves every key.
    const auto simple = [this](C command, void (Nx7F::*member)()) {
        setCommandHandler(command, [this, member](int, int) { (this->*member)(); });
    };
    simple(C::RowUp, &Nx7F::moveUp);
    simple(C::RowDown, &Nx7F::moveDown);
    simple(C::PageUp, &Nx7F::pageUp);
    simple(C::PageDown, &Nx7F::pageDown);
    simple(C::FirstRow, &Nx7F::firstRow);
    simple(C::LastRow, &Nx7F::lastRow);
    simple(C::MarkOne, &Nx7F::markOne);
    simple(C::MarkAll, &Nx7F::markAll);
    simple(C::ParentFolder, &Nx7F::parentFolder);
    simple(C::Quit, &Nx7F::quit);
    simple(C::RollUp, &Nx7F::ToggleRollUp);
    // Open gets the shift state because openCursorRow picks its command from it.
    setCommandHandler(C::Open, [this](int, int shift) { openCursorRow(shift); });
    setCommandHandler(C::OpenFolder, [this](int, int) {
        MainB::ChangeFolder(MainB::CursorPath());
        RefreshList(true);
    });
    // The key code is passed on because favouriteFolder turns the pressed key into a slot of the
    // favourites list.
    setCommandHandler(C::FavouriteFolder, [this](int keyCode, int) { favouriteFolder(keyCode); });
    // A new folder refreshes with false, which keeps the current folder's view rather than
    // starting a new one.
    setCommandHandler(C::MakeFolder, [this](int, int) { MiscB::NewFolder([this] { RefreshList(false); }); });

    // The file operations say whether the shown folder changed; a copy leaves it (and
    // its marks) as it was.
    const auto fileCommand = [this](KeyCommand command, std::function<void()> run) {
        // ReRead is asked only after run returns. If run throws, no refresh happens and runCommand
        // shows the error.
        setCommandHandler(command, [this, run](int, int) {
            run();
            if (MiscB::ReRead())
                RefreshList(false);
        });
    };
    fileCommand(C::Copy, MiscB::CopyCommand);
    fileCommand(C::Move, MiscB::MoveCommand);
    fileCommand(C::Delete, [] { MiscB::DeleteCommand(false); });
    fileCommand(C::Trash, [] { MiscB::DeleteCommand(true); });
    fileCommand(C::DeleteFolderTree, MiscB::DeleteTreeCommand);
    fileCommand(C::DeleteByList, MiscB::DeleteByList);
    fileCommand(C::Rename, MiscB::RenameCommand);
    fileCommand(C::ArrangePrefix, [] { MiscB::ArrangeWithPrefix(); });
    fileCommand(C::LowerCaseNames, [] { MiscB::ChangeCase(false); });
    fileCommand(C::UpperCaseNames, [] { MiscB::ChangeCase(true); });
    registerOnDiskCommands();
    setCommandHandler(C::Unpack, [this](int, int) {
        if (ArcB::UnpackCursorFile())
            RefreshList(false);
    });
    // Dropped files go to MiscB::DropFiles rather than through the key dispatch.
    setDropHandler(MiscB::DropFiles);
    registerInfoCommands();
    registerListingCommands();
    registerDriveCommands();

    // Packing says whether the new archive or encoding landed in the shown folder.
    for (const auto &[command, pack] : {std::pair{C::PackLzh, &ArcB::PackLzh}, std::pair{C::MakeIsh, &ArcB::MakeIsh},
                                        std::pair{C::PackZip, &ArcB::PackZip}})
        setCommandHandler(command, [this, pack = pack](int, int) {
            // Each packer returns whether the list must be reread.
            if (pack())
                RefreshList(false);
        });

    // The viewers of the cursor file.
    setCommandHandler(C::ViewFile, [this](int, int) { MainB::ViewFile(MainB::CursorPath(), false, this); });
    setCommandHandler(C::Dump, [this](int, int) { MainB::ShowDump(this, MainB::CursorPath()); });
    setCommandHandler(C::ShowPicture, [this](int, int) { Nx7DF::VB4DrawGrphics(MainB::CursorPath(), this); });
}

void Nx7F::setCommandHandler(KeyCommand command, CommandHandler handler)
{
    // Registering a command again replaces its earlier handler; the map holds one handler per
    // command.
    m_handlers[command] = std::move(handler);
}

bool Nx7F::hasCommandHandler(KeyCommand command) const
{
    return m_handlers.count(command) > 0;
}

CursorRow Nx7F::cursorRow() const
{
    const FileList &files = MainB::Files();
    CursorRow row;
    row.count = files.count();
    // The kind is -1 for an empty list, so no entry lookup happens at cursor 0 when there are no
    // entries.
    row.kind = files.count() > 0 ? MainB::EntryKind(files.cursor) : -1;
    row.markCount = files.markCount();
    return row;
}

void Nx7F::keyPressEvent(QKeyEvent *event)
{
    const KeyStroke stroke = MainB::KeyStrokeOf(event->key(), event->modifiers());
    // A key code of 0 means the stroke maps to no command key, so QMainWindow gets the event for
    // its default handling.
    if (stroke.keyCode == 0) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    Form_KeyDown(stroke.keyCode, stroke.shift);
}

void Nx7F::Form_KeyDown(int keyCode, int shift)
{
    // A KeyIndex other than -1 sends the key to the letter-command table; every other key goes to
    // the special-key table.
    if (MainB::KeyIndex(keyCode) != -1)
        LetterKey(keyCode, shift);
    else
        SpecialKey(keyCode, shift);
}

void Nx7F::LetterKey(int keyCode, int shift)
{
    runCommand(MainB::LetterCommand(keyCode, shift, cursorRow()), keyCode, shift);
}

void Nx7F::SpecialKey(int keyCode, int shift)
{
    runCommand(MainB::SpecialCommand(keyCode, shift, cursorRow()), keyCode, shift);
}

bool Nx7F::leavesFolder(const KeyStroke &stroke) const
{
    // Resolves the command exactly as Form_KeyDown would, without running it. It is true only for
    // the parent-folder and favourite-folder moves.
    const KeyCommand command = MainB::KeyIndex(stroke.keyCode) != -1
        ? MainB::LetterCommand(stroke.keyCode, stroke.shift, cursorRow())
        : MainB::SpecialCommand(stroke.keyCode, stroke.shift, cursorRow());
    return command == KeyCommand::ParentFolder || command == KeyCommand::FavouriteFolder;
}

void Nx7F::runCommand(KeyCommand command, int keyCode, int shift)
{
    const auto it = m_handlers.find(command);
    if (it == m_handlers.end())
        return; // no command behind this key (yet)
    try {
        it->second(keyCode, shift);
    } catch (const RunError &error) {
        MainB::ShowMessage(error.number());
    } catch (const std::bad_alloc &) {
        MainB::ShowMessage(7);
    }
}

// Cursor movement --------------------------------------------------------------

void Nx7F::moveUp()
{
    FileList &files = MainB::Files();
    // At cursor 0 the key only beeps. When the cursor rises above the first visible row, the view
    // scrolls up one row; otherwise only the cursor rows repaint.
    if (files.cursor - 1 < 0) {
        interaction().beep();
        return;
    }
    files.cursor -= 1;
    if (files.cursor < firstVisible())
        scrollTo(firstVisible() - 1);
    else
        DrawCursor();
}

void Nx7F::moveDown()
{
    FileList &files = MainB::Files();
    // With 10 entries and the cursor on 9, 10 > 9 beeps. An empty list always beeps, since 1 > -1.
    if (files.cursor + 1 > files.count() - 1) {
        interaction().beep();
        return;
    }
    files.cursor += 1;
    // Example: with 20 visible rows, first row 0 and the cursor moving to 20, 20 - 0 >= 20, so the
    // view scrolls to 1.
    if (files.cursor - firstVisible() >= m_visibleRows)
        scrollTo(firstVisible() + 1);
    else
        DrawCursor();
}

void Nx7F::pageUp()
{
    FileList &files = MainB::Files();
    // Example: cursor 5 with 20 visible rows gives max(-15, 0) = 0. A disabled scroll bar means
    // everything fits, so only the cursor is redrawn.
    files.cursor = qMax(files.cursor - m_visibleRows, 0);
    if (m_Vsb->isEnabled())
        scrollTo(files.cursor);
    else
        DrawCursor();
}

void Nx7F::pageDown()
{
    FileList &files = MainB::Files();
    if (files.count() == 0)
        return;
    // Example: 50 entries, 20 visible, cursor 40 gives min(60, 49) = 49. The scroll is then
    // clamped to the maximum of 30, so the last page shows fully.
    files.cursor = qMin(files.cursor + m_visibleRows, files.count() - 1);
    if (m_Vsb->isEnabled())
        scrollTo(qMin(m_Vsb->maximum(), files.cursor));
    else
        DrawCursor();
}

void Nx7F::firstRow()
{
    // Unlike lastRow, this has no empty check; cursor 0 is set even with no entries.
    MainB::Files().cursor = 0;
    if (m_Vsb->isEnabled())
        scrollTo(0);
    else
        DrawCursor();
}

void Nx7F::lastRow()
{
    FileList &files = MainB::Files();
    if (files.count() == 0)
        return;
    // The empty check matters here, since count - 1 would set the cursor to -1.
    files.cursor = files.count() - 1;
    if (m_Vsb->isEnabled())
        scrollTo(m_Vsb->maximum());
    else
        DrawCursor();
}

// Marks ------------------------------------------------------------------------

void Nx7F::showMarkLabels()
{
    const FileList &files = MainB::Files();
    m_lblCnt->setText(QString::number(files.markCount()));
    m_lblSize->setText(MainB::GroupedNumber(files.markedSize()));
}

void Nx7F::markOne()
{
    FileList &files = MainB::Files();
    // Only entries of kind 0 take a mark. The cursor moves down whether or not it marked, and
    // DrawCursor first repaints the row so its mark shows.
    if (MainB::EntryKind(files.cursor) == 0) {
        files.toggleMark(files.cursor);
        showMarkLabels();
    }
    DrawCursor();
    moveDown();
}

void Nx7F::markAll()
{
    FileList &files = MainB::Files();
    interaction().setBusy(true);
    // Acts as a toggle: with nothing marked, every kind-0 entry is marked; with any mark present,
    // all marks are cleared.
    const bool mark = files.markCount() == 0;
    for (int i = 0; i < files.count(); ++i)
        if (MainB::EntryKind(i) == 0)
            files.setMark(i, mark);
    showMarkLabels();
    RedrawAll();
    interaction().setBusy(false);
}

// Folder moves -----------------------------------------------------------------

void Nx7F::parentFolder()
{
    const std::string current = MainB::Files().currentFolder;
    const std::string parent = MainB::ParentFolderOf(current);
    // When ParentFolderOf yields an empty string or the folder itself, the key does nothing.
    if (parent.empty() || parent == current)
        return;
    // The name is taken before ChangeFolder, because that call replaces currentFolder.
    const QString name = NameCodec::display(MainB::FileNameOf(current));
    MainB::ChangeFolder(parent, true);
    RefreshList(true);

    // The cursor goes to the folder just left; an exact match first, since two names
    // may differ in case only.
    int i = MainB::FindEntry(name, 0, 3);
    if (i < 0)
        i = MainB::FindEntry(name, 0, 1);
    if (i < 0)
        return;
    MainB::Files().cursor = i;
    // A row within the first page needs no scroll, only a full repaint. Otherwise the view scrolls
    // so the row is on top, clamped to the scroll maximum.
    if (i < m_visibleRows)
        RedrawAll();
    else
        scrollTo(qMin(i, m_Vsb->maximum()));
}

void Nx7F::openCursorRow(int shift)
{
    const FileList &files = MainB::Files();
    const CursorRow row = cursorRow();
    // An empty list passes an empty name to OpenCommand.
    const std::string name = row.count > 0 ? files.entry(files.cursor).name : std::string();
    switch (const KeyCommand command = MainB::OpenCommand(shift, row, name, RegB::Settings().oEntr)) {
    // These four commands are rerun as the letter key that carries them, so the letter dispatch
    // and its cursorRow checks decide again. Every other command runs directly with the Return key
    // code.
    case KeyCommand::EditFile: LetterKey('E', ShiftBit); break;
    case KeyCommand::ShowPicture: LetterKey('G', 0); break;
    case KeyCommand::StartByType: LetterKey('B', ShiftBit); break;
    case KeyCommand::ViewFile: LetterKey('V', ShiftBit); break;
    default: runCommand(command, Vk::Return, shift); break;
    }
}

void Nx7F::favouriteFolder(int keyCode)
{
    const std::string &folder = RegB::Settings().dirLike[size_t(MainB::KeyIndex(keyCode))];
    // An empty favourite slot leaves the folder as it is.
    if (folder.empty())
        return;
    MainB::ChangeFolder(folder);
    RefreshList(true);
}

void Nx7F::quit()
{
    // Only Yes quits; No and Cancel both keep the window open.
    if (interaction().question(QStringLiteral("終了の確認"), QStringLiteral("終了してよろしいですか？"),
                               Interaction::Buttons::YesNoCancel) == Interaction::Answer::Yes)
        mExit_Click();
}

// Rolling up: only the title bar stays. Window regions have no counterpart on Linux
// desktops, so the contents are hidden and the window shrinks to its frame; the
// second press brings back the same size and contents.
void Nx7F::ToggleRollUp()
{
    if (!m_rolledUp) {
        // The size is saved before anything is hidden, so the second press can restore it.
        m_unrolledSize = size();
        m_hiddenByRollUp.clear();
        // Only the parts visible now are recorded, so a bar the user had turned off stays hidden
        // after unrolling.
        for (QWidget *part : {static_cast<QWidget *>(menuBar()), static_cast<QWidget *>(m_TB), centralWidget(),
                              static_cast<QWidget *>(statusBar())})
            if (part->isVisible()) {
                part->hide();
                m_hiddenByRollUp.push_back(part);
            }
        m_rolledUp = true;
        // A fixed height pins both the minimum and the maximum height. Unrolling resets both
        // before resize, or the window would stay one pixel tall.
        setFixedHeight(1);
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        m_rolledUp = false;
        for (QWidget *part : m_hiddenByRollUp)
            part->show();
        m_hiddenByRollUp.clear();
        resize(m_unrolledSize);
        m_picName->setFocus();
    }
}
