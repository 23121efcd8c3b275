/*
 * Implements the Interaction calls with Qt message boxes, the program's own dialogs and the
 * application cursor. Boxes go over the active modal window when there is one, warnings over the
 * active window, and the input dialogs over the stored main window. Status text goes to a sink set
 * from outside and is dropped while none is set.
 */
#include "WidgetInteraction.h"

#include "FolderChooser.h"
#include "HelperWindows.h"
#include "Nx7CF.h"
#include "Nx7FF.h"
#include "Nx7IF.h"
#include "Nx7TF.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

// A box asked while a modal window is up (the progress window of a file operation)
// belongs to that window, so it opens above it.
QWidget *WidgetInteraction::boxParent() const
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal ? modal : m_parent;
}

void WidgetInteraction::critical(const QString &title, const QString &text)
{
    QMessageBox::critical(boxParent(), title, text);
}

void WidgetInteraction::notice(const QString &title, const QString &text)
{
    QMessageBox::information(boxParent(), title, text);
}

void WidgetInteraction::showText(const QString &title, const QString &text)
{
    HelperLib::KelText(boxParent(), title, text);
}

void WidgetInteraction::warning(const QString &title, const QString &text)
{
    // Raised by a viewer window: shown over it, not over the main window it blocks.
    QWidget *active = QApplication::activeWindow();
    // With no active window, the main window is used.
    QMessageBox::warning(active ? active : m_parent, title, text);
}

Interaction::Answer WidgetInteraction::question(const QString &title, const QString &text, Buttons buttons)
{
    // Any result but OK, closing the box included, counts as Cancel.
    if (buttons == Buttons::OkCancel) {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok | QMessageBox::Cancel, boxParent());
        box.setDefaultButton(QMessageBox::Ok);
        return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
    }
    // The buttons are added one by one, so the answer comes from which button was clicked, not
    // from the exec code.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, boxParent());
    QPushButton *yes = box.addButton(QMessageBox::Yes);
    QPushButton *all = buttons == Buttons::YesAllNoCancel ? box.addButton(QMessageBox::YesToAll) : nullptr;
    QPushButton *no = box.addButton(QMessageBox::No);
    QPushButton *cancel = buttons == Buttons::YesNo ? nullptr : box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(yes);
    // Escape means Cancel when there is one, else No; with YesNo, closing the box thus answers No.
    box.setEscapeButton(cancel ? cancel : no);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (clicked == yes)
        return Answer::Yes;
    if (all && clicked == all)
        return Answer::YesToAll;
    if (clicked == no)
        return Answer::No;
    return Answer::Cancel;
}

bool WidgetInteraction::getText(const QString &prompt, const QString &title, const QString &initial,
                                QString &answer, bool caseButtons)
{
    return Nx7IF::VB4GetTxt(prompt, title, initial, answer, caseButtons, m_parent);
}

bool WidgetInteraction::getFolder(const QString &prompt, const QString &title, const std::string &initial,
                                  std::string &answer)
{
    return Nx7IF::VB4GetDir(prompt, title, initial, answer, m_parent);
}

QString WidgetInteraction::getDrive()
{
    return Nx7IF::VB4GetDrv(m_parent);
}

bool WidgetInteraction::browseFolder(const std::string &start, std::string &answer)
{
    answer = HelperLib::KelGetFolderEx(start, m_parent);
    // An empty path counts as cancelled.
    return !answer.empty();
}

bool WidgetInteraction::getPassword(const QString &prompt, const QString &title, QString &answer)
{
    bool ok = false;
    // ok stays false when the dialog is cancelled, so the return tells a cancel apart from an
    // empty password.
    answer = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Password, QString(), &ok);
    return ok;
}

bool WidgetInteraction::getFind(bool withPlace, FindAnswer &answer)
{
    return Nx7FF::VB4GetFind(withPlace, answer, m_parent);
}

bool WidgetInteraction::getCopyDestination(int entryKind, bool move, std::string &folder, bool &noConfirmation)
{
    const int result = Nx7CF::VB4SetCopy(entryKind, move, folder, m_parent);
    // Any result but Cancelled accepts the folder; OkNoConfirmation also sets noConfirmation.
    noConfirmation = result == Nx7CF::OkNoConfirmation;
    return result != Nx7CF::Cancelled;
}

int WidgetInteraction::chooseFromList(const QString &title, const QStringList &items, int current)
{
    return Nx7TF::Choose(title, items, current, m_parent);
}

void WidgetInteraction::beep()
{
    QApplication::beep();
}

void WidgetInteraction::setBusy(bool busy)
{
    // A repeated call with the same state does nothing, so the override cursor is pushed at most
    // once and never restored more times than it was set.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void WidgetInteraction::statusText(const QString &text)
{
    if (m_statusSink)
        m_statusSink(text);
}
