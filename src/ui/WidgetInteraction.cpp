#include "WidgetInteraction.h"

#include "Drives.h"
#include "NameCodec.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

void WidgetInteraction::critical(const QString &title, const QString &text)
{
    QMessageBox::critical(m_parent, title, text);
}

void WidgetInteraction::notice(const QString &title, const QString &text)
{
    QMessageBox::information(m_parent, title, text);
}

Interaction::Answer WidgetInteraction::question(const QString &title, const QString &text, Buttons buttons)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, m_parent);
    QPushButton *yes = box.addButton(QMessageBox::Yes);
    QPushButton *all = buttons == Buttons::YesAllNoCancel ? box.addButton(QMessageBox::YesToAll) : nullptr;
    QPushButton *no = box.addButton(QMessageBox::No);
    QPushButton *cancel = buttons == Buttons::YesNo ? nullptr : box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(yes);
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
                                QString &answer, bool)
{
    bool ok = false;
    const QString message = prompt.isEmpty() ? QString() : prompt + QStringLiteral("入力してください。");
    answer = QInputDialog::getText(m_parent, title, message, QLineEdit::Normal, initial, &ok);
    if (!ok)
        answer.clear();
    return ok;
}

bool WidgetInteraction::getFolder(const QString &prompt, const QString &title, const QString &initial,
                                  QString &answer)
{
    QStringList history;
    for (const std::string &folder : RegB::Settings().dirHist)
        if (!folder.empty())
            history << NameCodec::display(folder);
    history.prepend(initial);
    bool ok = false;
    answer = QInputDialog::getItem(m_parent, title.isEmpty() ? QStringLiteral("NX7") : title, prompt, history, 0,
                                   true, &ok);
    if (!ok)
        answer.clear();
    return ok;
}

QString WidgetInteraction::getDrive()
{
    QStringList items;
    for (const Drive &d : Drives::list())
        items << QStringLiteral("%1: %2").arg(QChar(d.letter), NameCodec::display(d.mountPoint));
    bool ok = false;
    const QString choice = QInputDialog::getItem(m_parent, QStringLiteral("ﾄﾞﾗｲﾌﾞ選択"),
                                                 QStringLiteral("ﾄﾞﾗｲﾌﾞを選択してください。"), items, 0, false, &ok);
    return ok && !choice.isEmpty() ? choice.left(1).toUpper() : QString();
}

void WidgetInteraction::beep()
{
    QApplication::beep();
}

void WidgetInteraction::setBusy(bool busy)
{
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
