#include "TerminalInteraction.h"

#include "NameCodec.h"

#include <cstdio>
#include <string>

namespace {

// The text on stderr, each line made safe for the terminal (names may hold escapes).
void show(const QString &title, const QString &text)
{
    // Title and lines are each passed through fromTyped and then printable, so escapes in names
    // reach the terminal only in printable form.
    std::string shown = "\n[" + NameCodec::printable(NameCodec::fromTyped(title)) + "]\n";
    for (const QString &line : text.split(u'\n'))
        shown += NameCodec::printable(NameCodec::fromTyped(line)) + "\n";
    std::fputs(shown.c_str(), stderr);
}

} // namespace

void TerminalInteraction::critical(const QString &title, const QString &text)
{
    show(title, text);
}

void TerminalInteraction::notice(const QString &title, const QString &text)
{
    show(title, text);
}

Interaction::Answer TerminalInteraction::question(const QString &title, const QString &text, Buttons buttons)
{
    show(title, text);
    // The prompt lists only the letters the buttons allow.
    const char *prompt = buttons == Buttons::YesAllNoCancel ? "y: はい  a: すべてにはい  n: いいえ  c: キャンセル > "
                       : buttons == Buttons::YesNoCancel    ? "y: はい  n: いいえ  c: キャンセル > "
                                                            : "y: はい  n: いいえ > ";
    // The loop asks again on any other first character, on a when "all" is not offered, and on c
    // when only yes and no are.
    for (;;) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
        char line[64];
        if (!std::fgets(line, sizeof line, stdin))
            return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel; // input ended
        switch (line[0]) {
        case 'y': case 'Y': return Answer::Yes;
        case 'n': case 'N': return Answer::No;
        case 'a': case 'A':
            if (buttons == Buttons::YesAllNoCancel)
                return Answer::YesToAll;
            break;
        case 'c': case 'C':
            if (buttons != Buttons::YesNo)
                return Answer::Cancel;
            break;
        default: break;
        }
    }
}

bool TerminalInteraction::getText(const QString &, const QString &, const QString &, QString &answer, bool)
{
    // The answer is cleared and false is returned, so the caller treats the request as declined.
    answer.clear();
    return false;
}

bool TerminalInteraction::getFolder(const QString &, const QString &, const std::string &, std::string &answer)
{
    answer.clear();
    return false;
}

bool TerminalInteraction::browseFolder(const std::string &, std::string &answer)
{
    answer.clear();
    return false;
}

bool TerminalInteraction::getPassword(const QString &, const QString &, QString &answer)
{
    answer.clear();
    return false;
}
