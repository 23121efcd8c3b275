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

Interaction::Answer ScriptedInteraction::question(const QString &title, const QString &text, Buttons)
{
    m_asked.push_back({QStringLiteral("question"), title, text, {}});
    if (m_answers.empty())
        throw std::logic_error("unscripted question: " + text.toStdString());
    const Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

bool ScriptedInteraction::nextText(QString &answer)
{
    if (m_texts.empty())
        throw std::logic_error("unscripted input: " + m_asked.back().text.toStdString());
    const auto [text, ok] = m_texts.front();
    m_texts.pop_front();
    answer = ok ? text : QString();
    return ok;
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
    answer = NameCodec::fromTyped(text);
    return ok;
}

QString ScriptedInteraction::getDrive()
{
    m_asked.push_back({QStringLiteral("drive"), {}, {}, {}});
    QString answer;
    return nextText(answer) ? answer : QString();
}
