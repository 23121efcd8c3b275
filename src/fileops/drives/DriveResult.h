#pragma once
// What a drive operation gives back: 0 or the run-time error number (or the
// program's own message code) of the failure, with the system's own words on it.
#include <QString>

struct DriveResult {
    int error = 0;
    QString reason;

    bool ok() const { return error == 0; }
};
