/*
 * Runs a program and waits up to 30 seconds; only a normal exit with code 0 succeeds, and only
 * then is output filled.
 */
#include "RunProgram.h"

#include <QProcess>

bool runProgram(const QString &program, const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}
