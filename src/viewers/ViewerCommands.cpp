#include "ViewerCommands.h"

#include "HelperWindows.h"
#include "NameCodec.h"
#include "Nx7EF.h"
#include "RegularFile.h"
#include "RunError.h"
#include "SettingsStore.h"
#include "StartDetached.h"
#include "helperlib/HelperLib.h"

#include <QProcess>

namespace MainB {

void ViewFile(const std::string &path, bool useEditor, QWidget *caller)
{
    const SettingsStore &settings = RegB::Settings();
    const std::string &program = useEditor ? settings.oEdit : settings.oView;
    if (program.empty() && !useEditor) {
        Nx7EF::VB4View(path, caller);
        return;
    }
    std::vector<std::string> args;
    for (const QString &word : QProcess::splitCommand(NameCodec::display(program)))
        args.push_back(NameCodec::fromTyped(word));
    args.push_back(path);
    if (const int err = StartDetached(args))
        RunError::throwErrno(err, program);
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
