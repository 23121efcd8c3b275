#pragma once
// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR at a temporary
// folder for the life of the object, so no test touches the user's own files.
#include <QTemporaryDir>
#include <string>

class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    std::string root() const { return m_dir.path().toStdString(); }
    std::string configHome() const { return root() + "/config"; }
    std::string storeFile() const { return configHome() + "/TAVS/NX7.conf"; }

private:
    QTemporaryDir m_dir;
    std::string m_saved[4];
};

// Writes bytes to path (creating or replacing the file); false on failure.
bool writeFile(const std::string &path, const std::string &bytes);
std::string readFile(const std::string &path);
