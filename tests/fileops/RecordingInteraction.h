/*
 * Answers each prompt from the front of the answers and texts queues, and appends every message,
 * question and prompt to its lists so a test can check them afterwards. Titles and texts are
 * joined with a bar.
 */
#pragma once
// The interaction seam answered from a script; records what the user was asked and told.
#include "Interaction.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <deque>

class RecordingInteraction : public Interaction
{
public:
    struct Asked
    {
        QString title;
        QString text;
        Buttons buttons;
        bool onMainThread;
    };

    std::deque<Answer> answers;  // Yes when it runs out
    std::deque<QString> texts;   // answers to getText/getFolder; cancel when it runs out
    std::vector<Asked> questions;
    QStringList criticals;
    QStringList notices;
    QStringList textPrompts;
    QStringList statusTexts;
    int beeps = 0;

    void critical(const QString &title, const QString &text) override { criticals << title + u'|' + text; }
    void notice(const QString &title, const QString &text) override { notices << title + u'|' + text; }
    Answer question(const QString &title, const QString &text, Buttons buttons) override
    {
        // Records whether the question came from the application object's thread, so an
        // application instance must exist when a question is asked.
        questions.push_back({title, text, buttons, QThread::currentThread() == QCoreApplication::instance()->thread()});
        if (answers.empty())
            return Answer::Yes;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    bool getText(const QString &prompt, const QString &title, const QString &, QString &answer, bool) override
    {
        textPrompts << title + u'|' + prompt;
        return next(answer);
    }
    bool getFolder(const QString &prompt, const QString &title, const QString &, QString &answer) override
    {
        textPrompts << title + u'|' + prompt;
        return next(answer);
    }
    // Always returns an empty string.
    QString getDrive() override { return {}; }
    void beep() override { ++beeps; }
    void setBusy(bool) override {}
    void statusText(const QString &text) override { statusTexts << text; }

private:
    // Clears answer first, so a cancelled prompt leaves it empty.
    bool next(QString &answer)
    {
        answer.clear();
        if (texts.empty())
            return false;
        answer = texts.front();
        texts.pop_front();
        return true;
    }
};
