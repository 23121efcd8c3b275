#pragma once
// The one way a command talks to the user: every modal question and notice, beeps,
// the busy pointer and the status text. The program installs an implementation that
// opens the real dialogs; tests install a scripted one that answers from a script
// and records what was asked.
#include <QString>
#include <QStringList>
#include <string>
#include <sys/stat.h>

class Interaction
{
public:
    enum class Answer { Yes, YesToAll, No, Cancel, Ok };
    // OkCancel is a warning: it shows the exclamation icon, answered Ok or Cancel.
    enum class Buttons { YesNo, YesNoCancel, YesAllNoCancel, OkCancel };
    // The find dialog's answer: the name, the place as bytes (a history entry left as
    // it was keeps its exact bytes) and whether subfolders are searched.
    struct FindAnswer {
        QString name;
        std::string place;
        bool under = false;
    };

    virtual ~Interaction() = default;

    // A modal box with the critical icon and OK only.
    virtual void critical(const QString &title, const QString &text) = 0;
    // A modal box with the information icon and OK only.
    virtual void notice(const QString &title, const QString &text) = 0;
    // A modal box with the exclamation icon and OK only (a notice where none is drawn).
    virtual void warning(const QString &title, const QString &text) { notice(title, text); }
    // A question; the default button is the first one.
    virtual Answer question(const QString &title, const QString &text, Buttons buttons) = 0;
    // Text input: true and the text on OK, false on cancel. caseButtons shows the
    // upper/lower-case buttons.
    virtual bool getText(const QString &prompt, const QString &title, const QString &initial,
                         QString &answer, bool caseButtons = false) = 0;
    // Folder input with the folder history as choices. Folders are bytes: a folder
    // chosen from the history or left as given comes back exactly as it was.
    virtual bool getFolder(const QString &prompt, const QString &title, const std::string &initial,
                           std::string &answer) = 0;
    // Drive input: the upper-case drive letter, or empty on cancel.
    virtual QString getDrive() = 0;
    // The folder browser opened on start: true and the chosen folder's bytes, false on
    // cancel.
    virtual bool browseFolder(const std::string & /*start*/, std::string &answer)
    {
        answer.clear();
        return false;
    }
    // A password, typed without being shown: true and the text on OK, false on cancel.
    virtual bool getPassword(const QString & /*prompt*/, const QString & /*title*/, QString &answer)
    {
        answer.clear();
        return false;
    }
    // The find dialog with the search histories; withPlace adds the place and the
    // subfolder choice. False on cancel; an empty name is refused by the dialog itself.
    virtual bool getFind(bool withPlace, FindAnswer &answer) = 0;
    // The copy or move destination for a cursor entry of kind entryKind: true, the
    // folder (bytes) and whether "no questions" was ticked on OK; false on cancel.
    virtual bool getCopyDestination(int entryKind, bool move, std::string &folder, bool &noConfirmation) = 0;
    // A choice from a list (the list chooser): the index chosen, or -1 when the list
    // was closed without a choice. An item whose text from its third character on is
    // empty cannot be chosen; current is selected at first.
    virtual int chooseFromList(const QString & /*title*/, const QStringList & /*items*/, int /*current*/ = -1)
    {
        return -1;
    }
    // Whether an unpacked file may replace the file target already there: Yes, YesToAll
    // (this and every later one), No (keep it, skip the new one) or Cancel. By default
    // the yes/all/no/cancel question naming both files' sizes and times.
    virtual Answer replaceFile(const std::string &target, const struct stat &existing, const struct stat &incoming);
    // A read-only text in a window of its own that stays open beside the program (an
    // archiver's output); by default a notice.
    virtual void showText(const QString &title, const QString &text) { notice(title, text); }
    virtual void beep() = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void statusText(const QString &text) = 0;
};

// The implementation in force; a silent one until the program or a test installs its own.
Interaction &interaction();
// Installs an implementation (not owned); nullptr restores the silent one.
void setInteraction(Interaction *impl);
