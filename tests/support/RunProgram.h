#pragma once
// Runs an outside program for a test's fixture (mkfs, mount, mtools, ...) and waits
// for it.
#include <QByteArray>
#include <QString>
#include <QStringList>

// True when program ran and exited with 0 within 30 seconds; its standard output in
// output when given.
bool runProgram(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);
