#include "ViewerCommands.h"

#include "HelperWindows.h"
#include "NameCodec.h"
#include "CommandWords.h"
#include "Nx7EF.h"
#include "ProgramStart.h"
#include "viewers/components/RegularFile.h"
#include "RunError.h"
#include "SettingsStore.h"
#include "helperlib/HelperLib.h"

namespace MainB {

void ViewFile(const std::string &path, bool useEditor, QWidget *caller)
{
    const SettingsStore &settings = RegB::Settings();
    const std::string &program = useEditor ? settings.oEdit : settings.oView;
    if (program.empty() && !useEditor) {
        Nx7EF::VB4View(path, caller);
        return;
    }
    std::vector<std::string> argv = Launch::SplitCommandLine(program);
    argv.push_back(path);
    if (const int err = Launch::StartProgram(argv, HelperLib::TavExtractDir(path)).error)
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
