#include "Interaction.h"

#include "ReplaceQuestion.h"

namespace {

// Answers every question with "no"/cancel and shows nothing: used before a window
// exists and by tools that run without a user.
class SilentInteraction final : public Interaction
{
public:
    void critical(const QString &, const QString &) override {}
    void notice(const QString &, const QString &) override {}
    Answer question(const QString &, const QString &, Buttons) override { return Answer::Cancel; }
    bool getText(const QString &, const QString &, const QString &, QString &answer, bool) override
    {
        answer.clear();
        return false;
    }
    bool getFolder(const QString &, const QString &, const std::string &, std::string &answer) override
    {
        answer.clear();
        return false;
    }
    QString getDrive() override { return {}; }
    bool getFind(bool, FindAnswer &) override { return false; }
    bool getCopyDestination(int, bool, std::string &, bool &) override { return false; }
    // Without a user nothing is replaced: each such file is skipped and reported.
    Answer replaceFile(const std::string &, const struct stat &, const struct stat &) override { return Answer::No; }
    void beep() override {}
    void setBusy(bool) override {}
    void statusText(const QString &) override {}
};

SilentInteraction g_silent;
Interaction *g_current = &g_silent;

} // namespace

Interaction::Answer Interaction::replaceFile(const std::string &target, const struct stat &existing,
                                             const struct stat &incoming)
{
    return question(MainB::OverwriteTitle(), MainB::OverwriteText(target, existing, incoming), Buttons::YesAllNoCancel);
}

Interaction &interaction()
{
    return *g_current;
}

void setInteraction(Interaction *impl)
{
    g_current = impl ? impl : &g_silent;
}
