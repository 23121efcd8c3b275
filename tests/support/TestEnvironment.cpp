/*
 * Points four environment variables at subfolders of a temporary folder while the object lives and
 * restores them when it dies. Two helpers write and read a whole file as raw bytes, with no text
 * conversion.
 */
#include "TestEnvironment.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {
const char *const kVariables[4] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"};
}

TestEnvironment::TestEnvironment()
{
    const std::string base = root();
    const std::string values[4] = {base + "/home", base + "/config", base + "/data", base + "/run"};
    for (int i = 0; i < 4; ++i) {
        const char *old = std::getenv(kVariables[i]);
        // An unset variable is saved as an empty string, so the destructor unsets it again; a
        // variable that was set but empty is also unset on restore.
        m_saved[i] = old ? old : "";
        ::mkdir(values[i].c_str(), 0700);
        setenv(kVariables[i], values[i].c_str(), 1);
    }
}

TestEnvironment::~TestEnvironment()
{
    for (int i = 0; i < 4; ++i) {
        if (m_saved[i].empty())
            unsetenv(kVariables[i]);
        else
            setenv(kVariables[i], m_saved[i].c_str(), 1);
    }
}

bool writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool(out);
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened streams no bytes, so an empty string comes back.
    text << in.rdbuf();
    return text.str();
}
