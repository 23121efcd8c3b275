#pragma once
// The interaction seam for tests: answers come from a script queued beforehand, and
// every question, message, beep and status text is recorded in order.
#include "Interaction.h"

#include <QStringList>
#include <deque>

class ScriptedInteraction final : public Interaction
{
public:
    struct Asked {
        QString kind;  // "critical", "notice", "warning", "question", "text", "folder", "drive", "browse",
                       // "password", "destination", "list", "find", "output"
        QString title; // a destination: "ｺﾋﾟｰ" or "移動", as the dialog's caption
        QString text;  // the message or prompt
        QString initial;
        int entryKind = -1; // a destination: the kind of the cursor entry
        Buttons buttons = Buttons::YesNo; // a question: the buttons offered
    };

    ScriptedInteraction() { setInteraction(this); }
    ~ScriptedInteraction() override { setInteraction(nullptr); }

    // Queues the answer of the next question; an answer the question does not offer
    // fails the test.
    void answer(Answer a) { m_answers.push_back(a); }
    void typeText(const QString &text) { m_inputs.push_back({text, true, {}, false}); }
    // The destination dialog's OK with folder (exact bytes) and "no questions" as given.
    void chooseDestination(const std::string &folder, bool noConfirmation = false)
    {
        m_inputs.push_back({{}, true, folder, noConfirmation});
    }
    // The folder browser's choice (exact bytes).
    void chooseFolder(const std::string &folder) { m_inputs.push_back({{}, true, folder, false}); }
    // Cancels the next input of any kind: text, folder, drive, browse, password or destination.
    void cancelInput() { m_inputs.push_back({QString(), false, {}, false}); }
    // The index the next list choice returns (-1: closed without a choice).
    void choose(int index) { m_choices.push_back(index); }
    // Queues the find dialog's answer; cancelFind its cancel.
    void answerFind(const QString &name, const std::string &place = {}, bool under = true)
    {
        m_finds.push_back({FindAnswer{name, place, under}, true});
    }
    void cancelFind() { m_finds.push_back({FindAnswer{}, false}); }

    const std::vector<Asked> &asked() const { return m_asked; }
    QStringList criticalTexts() const;
    const QStringList &statusTexts() const { return m_status; }
    int beeps() const { return m_beeps; }
    bool busy() const { return m_busy; }
    // True when every queued answer was used.
    bool scriptUsedUp() const { return m_answers.empty() && m_inputs.empty() && m_choices.empty() && m_finds.empty(); }
    // The items of the last list offered.
    const QStringList &lastList() const { return m_lastList; }

    void critical(const QString &title, const QString &text) override;
    void notice(const QString &title, const QString &text) override;
    void warning(const QString &title, const QString &text) override;
    Answer question(const QString &title, const QString &text, Buttons buttons) override;
    bool getText(const QString &prompt, const QString &title, const QString &initial, QString &answer,
                 bool caseButtons) override;
    // The folder typed is taken as UTF-8 bytes; queueFolder gives exact bytes.
    bool getFolder(const QString &prompt, const QString &title, const std::string &initial,
                   std::string &answer) override;
    QString getDrive() override;
    // Recorded as "browse" with the start folder as initial; answered like a folder.
    bool browseFolder(const std::string &start, std::string &answer) override;
    // Recorded as "password"; answered from the typed texts.
    bool getPassword(const QString &prompt, const QString &title, QString &answer) override;
    bool getFind(bool withPlace, FindAnswer &answer) override;
    bool getCopyDestination(int entryKind, bool move, std::string &folder, bool &noConfirmation) override;
    // Recorded with the items joined by "\n" as its text and the current item as initial.
    int chooseFromList(const QString &title, const QStringList &items, int current) override;
    void showText(const QString &title, const QString &text) override
    {
        m_asked.push_back({QStringLiteral("output"), title, text, {}});
    }
    void beep() override { ++m_beeps; }
    void setBusy(bool busy) override { m_busy = busy; }
    void statusText(const QString &text) override { m_status << text; }

private:
    // One queued input: typed text, or a chosen destination folder.
    struct Input
    {
        QString text;
        bool ok = false;
        std::string folder;
        bool noConfirmation = false;
    };
    Input nextInput();
    bool nextText(QString &answer);

    std::deque<Answer> m_answers;
    std::deque<Input> m_inputs;
    std::deque<int> m_choices;
    QStringList m_lastList;
    std::deque<std::pair<FindAnswer, bool>> m_finds;
    std::vector<Asked> m_asked;
    QStringList m_status;
    int m_beeps = 0;
    bool m_busy = false;
};
