#pragma once
// Starting a program without a shell, detached from NX7 (its own session, reaped by
// init), so no argument is ever read as shell syntax.
#include <string>
#include <vector>

namespace MainB {

// Runs args[0] (looked up on PATH when it holds no "/") with args as its argument
// vector. Returns 0 when the program started, else the errno of the failure (ENOENT
// when there is no such program).
int StartDetached(const std::vector<std::string> &args);

} // namespace MainB
