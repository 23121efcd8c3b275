#pragma once
// A program for launching tests: a script that records the arguments it received
// (each ended by NUL) and its working folder, so a test sees the exact bytes.
#include <string>
#include <vector>

class LaunchProbe
{
public:
    // Writes the probe script as folder/name (executable) and its record paths beside it.
    LaunchProbe(const std::string &folder, const std::string &name = "probe");

    const std::string &program() const { return m_program; }
    // Waits (up to a few seconds) for the probe to have run; false if it never did.
    bool ran() const;
    std::vector<std::string> arguments() const;
    std::string workingFolder() const;

private:
    std::string m_program;
    std::string m_record;
};
