/*
 * Builds a shell script that writes its working folder as one line and then each argument ended by
 * NUL into a record file; ran() polls for that file, and arguments() and workingFolder() parse it.
 */
#include "LaunchProbe.h"

#include "TestEnvironment.h"

#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

// The record path sits inside single quotes in the script, so folder and name must hold no single
// quote; an old record is removed so ran() cannot see a stale one.
LaunchProbe::LaunchProbe(const std::string &folder, const std::string &name)
    : m_program(folder + "/" + name)
    , m_record(folder + "/" + name + ".record")
{
    // The record is written aside and renamed, so a test never reads half of it.
    writeFile(m_program, "#!/bin/sh\n"
                         "out='" + m_record + "'\n"
                         "{ pwd -P; for a in \"$@\"; do printf '%s\\000' \"$a\"; done; } > \"$out.part\"\n"
                         "mv \"$out.part\" \"$out\"\n");
    ::chmod(m_program.c_str(), 0755);
    ::unlink(m_record.c_str());
}

bool LaunchProbe::ran() const
{
    // qWaitFor keeps the event loop running while it polls for the record, for up to 5000 ms.
    return QTest::qWaitFor([this] { return ::access(m_record.c_str(), F_OK) == 0; }, 5000);
}

std::vector<std::string> LaunchProbe::arguments() const
{
    const std::string text = readFile(m_record);
    std::vector<std::string> args;
    // Skips the first line, the working folder: "/w\na\0b\0" gives start 3 and the arguments "a"
    // and "b"; anything after the last NUL is dropped.
    size_t start = text.find('\n') + 1;
    for (size_t end; start < text.size() && (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        args.push_back(text.substr(start, end - start));
    return args;
}

std::string LaunchProbe::workingFolder() const
{
    const std::string text = readFile(m_record);
    return text.substr(0, text.find('\n'));
}
