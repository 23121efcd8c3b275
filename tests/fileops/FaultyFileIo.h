#pragma once
// The engine's system calls with faults put in: at the Nth call of a class of calls a
// chosen error happens (once, or from then on), or a source file vanishes; renames out
// of the source tree can be made to cross file systems, and the kernel's fast paths
// can be refused so that data moves in many small chunks; or the process is killed.
#include "FileIo.h"

#include <functional>
#include <set>
#include <string>

class FaultyFileIo : public SystemFileIo
{
public:
    // Kill: the process gets SIGKILL at the chosen call, as in a crash or a power cut of the program.
    enum class Fault { None, NoSpace, IoError, AccessDenied, Vanish, Kill };

    struct Plan
    {
        Fault fault = Fault::None;
        int atCall = 0;           // 1-based index among the calls the fault applies to
        bool persistent = false;  // the error stays after it first happens
        bool crossDevice = false; // renames out of sourceRoot fail with EXDEV
        bool slowPath = false;    // no clone, copy_file_range or sendfile
        bool noUnnamed = false;   // a file system without unnamed files: temporary names
        std::string sourceRoot{};
        // Vanish: removes one source file of the chooser's choice (it returns the path).
        std::function<std::string()> chooseVictim{};
    };

    explicit FaultyFileIo(Plan plan) : m_plan(std::move(plan)) {}

    // The calls the fault applied to so far (a dry run counts them).
    int eligibleCalls() const { return m_calls; }
    bool fired() const { return m_fired; }
    // The fault hit an unlink: a temporary file may stay behind.
    bool hitUnlink() const { return m_hitUnlink; }
    const std::set<std::string> &vanished() const { return m_vanished; }

    int openRead(const std::string &path) override;
    int createExclusive(const std::string &path, mode_t mode) override;
    int createUnnamed(const std::string &folder, mode_t mode) override;
    int linkUnnamed(int fd, const std::string &path) override;
    ssize_t read(int fd, void *buffer, size_t size) override;
    ssize_t write(int fd, const void *buffer, size_t size) override;
    ssize_t copyFileRange(int in, int out, size_t size) override;
    ssize_t sendFile(int out, int in, size_t size) override;
    int cloneFile(int out, int in) override;
    int syncFileSystem(const std::string &path) override;
    int close(int fd) override;
    int mkdir(const std::string &path, mode_t mode) override;
    int symlink(const std::string &target, const std::string &path) override;
    int link(const std::string &existing, const std::string &path) override;
    int rename(const std::string &from, const std::string &to, bool replace) override;
    int unlink(const std::string &path) override;
    int rmdir(const std::string &path) override;
    int listDirectory(const std::string &path, std::vector<std::string> &names) override;

private:
    enum Class : unsigned { Writing = 1, Reading = 2, Naming = 4 };
    // True (errno set) when this call fails; also performs a vanish that is due.
    bool inject(unsigned callClass, bool isUnlink = false);
    // With slowPath, true (errno set to error) as a kernel that lacks the fast path.
    bool fastPathRefused(int error);
    // Remembers a file opened for writing (fd, or -1 passed through) and returns fd.
    int noteOutput(int fd);

    Plan m_plan;
    int m_calls = 0;
    bool m_fired = false;
    bool m_hitUnlink = false;
    std::set<int> m_outputs;
    std::set<std::string> m_vanished;
};
