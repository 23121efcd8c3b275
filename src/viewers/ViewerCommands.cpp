#include "ViewerCommands.h"

#include "ChildWatch.h"
#include "HelperWindows.h"
#include "NameCodec.h"
#include "CommandWords.h"
#include "Nx7EF.h"
#include "ProgramStart.h"
#include "viewers/components/RegularFile.h"
#include "RunError.h"
#include "SettingsStore.h"
#include "helperlib/HelperLib.h"

#include <QCoreApplication>

namespace MainB {

void ViewFile(const std::string &path, bool useEditor, QWidget *caller, std::function<void()> released)
{
    // Whatever way this ends, released runs once, unless a watch takes it over.
    struct Release {
        std::function<void()> &call;
        ~Release() { if (call) call(); }
    } release{released};
    const SettingsStore &settings = RegB::Settings();
    const std::string &program = useEditor ? settings.oEdit : settings.oView;
    if (program.empty() && !useEditor) {
        Nx7EF::VB4View(path, caller);
        return;
    }
    std::vector<std::string> argv = Launch::SplitCommandLine(program);
    argv.push_back(path);
    const auto ownership = released ? Launch::Ownership::Owned : Launch::Ownership::Detached;
    const Launch::Started started = Launch::StartProgram(argv, HelperLib::TavExtractDir(path), ownership);
    if (started.error)
        RunError::throwErrno(started.error, program);
    if (released) {
        // The watch lives as long as the program at most: it goes at the outside
        // program's end or with the application, and released with it.
        auto *watch = new ChildWatch(started.pid, QCoreApplication::instance());
        QObject::connect(watch, &ChildWatch::ended, watch, [watch, done = std::move(released)] {
            done();
            watch->deleteLater();
        });
        released = nullptr;
    }
}

void ShowDump(QWidget *owner, const std::string &path)
{
    constexpr uint64_t kDumpLimit = 20000;
    const Viewers::FileHead head = Viewers::ReadFileHead(path, kDumpLimit);
    QString title = NameCodec::display(HelperLib::TavExtractFile(path));
    if (head.truncated())
        title += QStringLiteral(" (最初の20KBです)");
    HelperLib::KelDump(owner, head.bytes, title);
}

} // namespace MainB
