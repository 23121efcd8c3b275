#pragma once
// The interaction seam of nx7arc when it runs on a terminal: questions (such as
// whether an unpacked file may replace one already there) are printed on stderr and
// answered with a letter on stdin; nothing else asks anything.
#include "Interaction.h"

class TerminalInteraction final : public Interaction
{
public:
    void critical(const QString &title, const QString &text) override;
    void notice(const QString &title, const QString &text) override;
    Answer question(const QString &title, const QString &text, Buttons buttons) override;
    bool getText(const QString &, const QString &, const QString &, QString &answer, bool) override;
    bool getFolder(const QString &, const QString &, const std::string &, std::string &answer) override;
    QString getDrive() override { return {}; }
    bool browseFolder(const std::string &, std::string &answer) override;
    bool getPassword(const QString &, const QString &, QString &answer) override;
    bool getFind(bool, FindAnswer &) override { return false; }
    bool getCopyDestination(int, bool, std::string &, bool &) override { return false; }
    void beep() override {}
    void setBusy(bool) override {}
    void statusText(const QString &) override {}
};
