#pragma once
// The file operation as callers use it: a NUL-separated source list, a destination
// folder, an operation code and flags in, 0 out only when everything asked was done.
// On the user-interface thread the work runs on a worker thread while the interface
// keeps painting; questions go to the user through the interaction seam on the
// interface thread, and a progress window appears when the work lasts more than a moment
// (never over an open question: the time a question waits does not count).
#include "OperationTypes.h"

#include <functional>
#include <string>

class FileIo;

namespace FileOps {

// Runs the request; details, when given, receives what was not done and why.
int RunFileOperation(const Request &request, Result *details = nullptr);
// The same with another implementation of the system calls (tests).
int RunFileOperation(const Request &request, FileIo &io, Result *details = nullptr);

// The callers' form: the NUL-separated list (ended by a further NUL) of SourceList.h.
int SHFileOperation(Operation operation, const std::string &sourceList, const std::string &destination,
                    unsigned flags);

// Runs work on a worker thread while the calling interface thread goes on handling
// events (painting, timers, questions carried over from the worker); user input waits
// unless inputAllowed says otherwise. Elsewhere the work simply runs.
void RunBesideEventLoop(const std::function<void()> &work, const std::function<bool()> &inputAllowed = {});

// How long the work runs (not counting the time a question waits for the user)
// before the progress window appears, and how often the window is brought up to date.
constexpr int kProgressDelayMs = 500;
constexpr int kProgressUpdateMs = 250;

} // namespace FileOps
