/*
 * Wraps each system call of SystemFileIo with inject, which counts the calls whose class (Writing,
 * Reading, Naming) the planned fault covers. At the planned count it fails the call with errno
 * set, removes a victim file, or kills the process. Most methods ask inject first and then make
 * the real call. With slowPath the fast copy paths are refused before inject, rename adds the
 * cross-device error after it, and close fails only for descriptors recorded by noteOutput. The
 * counter and the fired flag span every call on one instance, so one plan covers a whole
 * operation.
 */
#include "FaultyFileIo.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

bool FaultyFileIo::inject(unsigned callClass, bool isUnlink)
{
    // Which call classes each fault covers and the errno it sets; Vanish and Kill cover all three
    // classes and set none.
    unsigned applies = 0;
    int error = 0;
    switch (m_plan.fault) {
    case Fault::None: return false;
    case Fault::NoSpace: applies = Writing; error = ENOSPC; break;
    case Fault::IoError: applies = Reading | Writing; error = EIO; break;
    case Fault::AccessDenied: applies = Naming; error = EACCES; break;
    case Fault::Vanish: case Fault::Kill: applies = Writing | Reading | Naming; break;
    }
    if (!(callClass & applies))
        return false;
    // Counted only for covered calls, starting at 1: atCall 3 fires on the third covered call,
    // whichever method makes it.
    ++m_calls;
    // Once it has fired, a persistent plan makes every later covered call due.
    const bool due = m_calls == m_plan.atCall || (m_plan.persistent && m_fired);
    if (!due)
        return false;
    if (m_plan.fault == Fault::Kill)
        ::kill(::getpid(), SIGKILL);
    if (m_plan.fault == Fault::Vanish) {
        // The victim is removed only on the first firing; later due calls just go ahead.
        if (!m_fired && m_plan.chooseVictim) {
            const std::string victim = m_plan.chooseVictim();
            if (!victim.empty() && ::unlink(victim.c_str()) == 0)
                m_vanished.insert(victim);
        }
        m_fired = true;
        return false; // the call itself goes ahead and meets the missing file
    }
    m_fired = true;
    // Stays true after any fault that hit an unlink.
    m_hitUnlink = m_hitUnlink || isUnlink;
    errno = error;
    return true;
}

int FaultyFileIo::openRead(const std::string &path)
{
    return inject(Naming | Reading) ? -1 : SystemFileIo::openRead(path);
}

int FaultyFileIo::createExclusive(const std::string &path, mode_t mode)
{
    return inject(Naming | Writing) ? -1 : noteOutput(SystemFileIo::createExclusive(path, mode));
}

int FaultyFileIo::createUnnamed(const std::string &folder, mode_t mode)
{
    // Refused before inject, so this call is not counted.
    if (m_plan.noUnnamed) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return inject(Naming | Writing) ? -1 : noteOutput(SystemFileIo::createUnnamed(folder, mode));
}

bool FaultyFileIo::fastPathRefused(int error)
{
    if (!m_plan.slowPath)
        return false;
    errno = error;
    return true;
}

int FaultyFileIo::noteOutput(int fd)
{
    if (fd >= 0)
        m_outputs.insert(fd);
    return fd;
}

int FaultyFileIo::linkUnnamed(int fd, const std::string &path)
{
    return inject(Naming | Writing) ? -1 : SystemFileIo::linkUnnamed(fd, path);
}

ssize_t FaultyFileIo::read(int fd, void *buffer, size_t size)
{
    return inject(Reading) ? -1 : SystemFileIo::read(fd, buffer, size);
}

ssize_t FaultyFileIo::write(int fd, const void *buffer, size_t size)
{
    if (inject(Writing))
        return -1;
    // A disk that fills takes part of the last chunk first.
    return SystemFileIo::write(fd, buffer, size > 4096 && m_calls % 2 ? size / 2 : size);
}

ssize_t FaultyFileIo::copyFileRange(int in, int out, size_t size)
{
    // With slowPath the refusal short-circuits, so inject never counts the refused call; cloneFile
    // never injects at all.
    return (fastPathRefused(ENOSYS) || inject(Reading | Writing)) ? -1 : SystemFileIo::copyFileRange(in, out, size);
}

ssize_t FaultyFileIo::sendFile(int out, int in, size_t size)
{
    return (fastPathRefused(ENOSYS) || inject(Reading | Writing)) ? -1 : SystemFileIo::sendFile(out, in, size);
}

int FaultyFileIo::cloneFile(int out, int in)
{
    return fastPathRefused(EOPNOTSUPP) ? -1 : SystemFileIo::cloneFile(out, in);
}

int FaultyFileIo::syncFileSystem(const std::string &path)
{
    return inject(Writing) ? -1 : SystemFileIo::syncFileSystem(path);
}

int FaultyFileIo::close(int fd)
{
    // Erasing first means only the first close of a recorded output counts as a Writing call;
    // other descriptors close with no injection.
    const bool output = m_outputs.erase(fd) > 0;
    if (output && inject(Writing)) {
        SystemFileIo::close(fd); // the descriptor is gone either way, as with close(2)
        // Only NoSpace and IoError can get here with a fault due, since Vanish returns false and
        // AccessDenied does not cover Writing.
        errno = m_plan.fault == Fault::NoSpace ? ENOSPC : EIO;
        return -1;
    }
    return SystemFileIo::close(fd);
}

int FaultyFileIo::mkdir(const std::string &path, mode_t mode)
{
    return inject(Naming | Writing) ? -1 : SystemFileIo::mkdir(path, mode);
}

int FaultyFileIo::symlink(const std::string &target, const std::string &path)
{
    return inject(Naming | Writing) ? -1 : SystemFileIo::symlink(target, path);
}

int FaultyFileIo::link(const std::string &existing, const std::string &path)
{
    return inject(Naming | Writing) ? -1 : SystemFileIo::link(existing, path);
}

int FaultyFileIo::rename(const std::string &from, const std::string &to, bool replace)
{
    if (inject(Naming))
        return -1;
    // Matching the root itself or the root followed by a slash keeps a sibling whose name only
    // begins with the root from counting as inside it.
    if (m_plan.crossDevice && (from == m_plan.sourceRoot || from.starts_with(m_plan.sourceRoot + "/"))) {
        errno = EXDEV;
        return -1;
    }
    return SystemFileIo::rename(from, to, replace);
}

int FaultyFileIo::unlink(const std::string &path)
{
    return inject(Naming, true) ? -1 : SystemFileIo::unlink(path);
}

int FaultyFileIo::rmdir(const std::string &path)
{
    return inject(Naming) ? -1 : SystemFileIo::rmdir(path);
}

int FaultyFileIo::listDirectory(const std::string &path, std::vector<std::string> &names)
{
    return inject(Naming | Reading) ? -1 : SystemFileIo::listDirectory(path, names);
}
