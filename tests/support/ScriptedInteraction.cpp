/*
 * Stands in for the program's dialogs: each call records what was asked in m_asked, then answers
 * from queues scripted beforehand (m_answers, m_inputs, m_finds, m_choices), each taken from the
 * front. An unscripted dialog, or an answer the question's buttons do not offer, throws
 * std::logic_error, ending the test at the call that asked. Critical, notice and warning messages
 * need no answer and are only recorded; criticalTexts picks the critical ones back out in order.
 */
#include "ScriptedInteraction.h"

#include "NameCodec.h"

#include <stdexcept>

QStringList ScriptedInteraction::criticalTexts() const
{
    QStringList texts;
    for (const Asked &a : m_asked)
        if (a.kind == QLatin1String("critical"))
            texts << a.text;
    return texts;
}

void ScriptedInteraction::critical(const QString &title, const QString &text)
{
    m_asked.push_back({QStringLiteral("critical"), title, text, {}});
}

void ScriptedInteraction::notice(const QString &title, const QString &text)
{
    m_asked.push_back({QStringLiteral("notice"), title, text, {}});
}

void ScriptedInteraction::warning(const QString &title, const QString &text)
{
    m_asked.push_back({QStringLiteral("warning"), title, text, {}});
}

namespace {

bool offered(Interaction::Answer answer, Interaction::Buttons buttons)
{
    using A = Interaction::Answer;
    using B = Interaction::Buttons;
    switch (buttons) {
    case B::YesNo: return answer == A::Yes || answer == A::No;
    case B::YesNoCancel: return answer == A::Yes || answer == A::No || answer == A::Cancel;
    // Every answer except Ok is offered here; a buttons value outside the listed cases falls
    // through to false.
    case B::YesAllNoCancel: return answer != A::Ok;
    case B::OkCancel: return answer == A::Ok || answer == A::Cancel;
    }
    return false;
}

} // namespace

Interaction::Answer ScriptedInteraction::question(const QString &title, const QString &text, Buttons buttons)
{
    // The question is recorded before the checks, so one that then throws still appears in
    // m_asked.
    m_asked.push_back({QStringLiteral("question"), title, text, {}, -1, buttons});
    if (m_answers.empty())
        throw std::logic_error("unscripted question: " + text.toStdString());
    const Answer a = m_answers.front();
    m_answers.pop_front();
    if (!offered(a, buttons))
        throw std::logic_error("answer not offered by the question: " + text.toStdString());
    return a;
}

ScriptedInteraction::Input ScriptedInteraction::nextInput()
{
    // The message uses the last recorded entry; each caller pushes its entry before asking, so
    // m_asked is never empty here.
    if (m_inputs.empty())
        throw std::logic_error("unscripted input: " + m_asked.back().text.toStdString());
    Input input = m_inputs.front();
    m_inputs.pop_front();
    return input;
}

bool ScriptedInteraction::nextText(QString &answer)
{
    const Input input = nextInput();
    // A cancelled input gives an empty answer, not the scripted text.
    answer = input.ok ? input.text : QString();
    return input.ok;
}

bool ScriptedInteraction::getText(const QString &prompt, const QString &title, const QString &initial,
                                  QString &answer, bool)
{
    m_asked.push_back({QStringLiteral("text"), title, prompt, initial});
    return nextText(answer);
}

bool ScriptedInteraction::getFolder(const QString &prompt, const QString &title, const std::string &initial,
                                    std::string &answer)
{
    m_asked.push_back({QStringLiteral("folder"), title, prompt, NameCodec::display(initial)});
    QString text;
    const bool ok = nextText(text);
    // The answer is set even on cancel, then from an empty text.
    answer = NameCodec::fromTyped(text);
    return ok;
}

QString ScriptedInteraction::getDrive()
{
    m_asked.push_back({QStringLiteral("drive"), {}, {}, {}});
    QString answer;
    return nextText(answer) ? answer : QString();
}

bool ScriptedInteraction::browseFolder(const std::string &start, std::string &answer)
{
    m_asked.push_back({QStringLiteral("browse"), {}, {}, NameCodec::display(start)});
    const Input input = nextInput();
    // A scripted folder takes precedence over typed text; a cancel clears the answer.
    answer = input.ok ? (input.folder.empty() ? NameCodec::fromTyped(input.text) : input.folder) : std::string();
    return input.ok;
}

bool ScriptedInteraction::getPassword(const QString &prompt, const QString &title, QString &answer)
{
    m_asked.push_back({QStringLiteral("password"), title, prompt, {}});
    return nextText(answer);
}

bool ScriptedInteraction::getFind(bool withPlace, FindAnswer &answer)
{
    m_asked.push_back({QStringLiteral("find"), {}, withPlace ? QStringLiteral("place") : QString(), {}});
    if (m_finds.empty())
        throw std::logic_error("unscripted find dialog");
    const auto [scripted, ok] = m_finds.front();
    m_finds.pop_front();
    // On cancel the caller's answer is left untouched.
    if (ok)
        answer = scripted;
    return ok;
}

bool ScriptedInteraction::getCopyDestination(int entryKind, bool move, std::string &folder, bool &noConfirmation)
{
    // The title records whether this was a move or a copy, and entryKind is kept with the record;
    // on cancel folder and noConfirmation stay as they were.
    m_asked.push_back({QStringLiteral("destination"), move ? QStringLiteral("移動") : QStringLiteral("ｺﾋﾟｰ"), {}, {},
                       entryKind});
    const Input input = nextInput();
    if (input.ok) {
        folder = input.folder;
        noConfirmation = input.noConfirmation;
    }
    return input.ok;
}

int ScriptedInteraction::chooseFromList(const QString &title, const QStringList &items, int current)
{
    m_asked.push_back({QStringLiteral("list"), title, items.join(QLatin1Char('\n')),
                       current >= 0 && current < items.size() ? items[current] : QString()});
    m_lastList = items;
    if (m_choices.empty())
        throw std::logic_error("unscripted list: " + title.toStdString());
    // The scripted index is returned as it stands, without checking it against the number of
    // items.
    const int index = m_choices.front();
    m_choices.pop_front();
    return index;
}
