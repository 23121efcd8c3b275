#pragma once
// A command's failure, carrying a run-time error number (53 file not found,
// 58 file already exists, 61 disk full, 70 permission denied, 75 path/file access
// error, 76 path not found, ...). The key dispatch catches it and shows its message.
#include <stdexcept>
#include <string>

class RunError : public std::runtime_error
{
public:
    explicit RunError(int number, const std::string &detail = {});
    int number() const { return m_number; }

    // The run-time error number that stands for an errno value.
    static int fromErrno(int err);
    // Throws the RunError for errno; detail names the path or operation.
    [[noreturn]] static void throwErrno(int err, const std::string &detail = {});

private:
    int m_number;
};
