#pragma once
// The process list of the task information: the running programs' file names.
#include <QString>

namespace Launch {

// One line per process ("name\n"), in the order /proc lists them. The name is the
// file name of the program as it was started (argv[0]); comm, which the kernel cuts
// at 15 characters, only where that is empty. Kernel threads are left out.
QString RunningProgramsText();

} // namespace Launch
