#pragma once
// A statvfs that hangs as one on a dead network mount does, until the test lets it go:
// installed with InfoSystem::SetStatVfsCall for the life of the object.
#include "DriveFacts.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <sys/statvfs.h>

class HangingStatVfs
{
public:
    HangingStatVfs() { InfoSystem::SetStatVfsCall(&hang); }
    ~HangingStatVfs()
    {
        InfoSystem::SetStatVfsCall(nullptr);
        std::lock_guard lock(gate().mutex);
        gate().open = true;
        gate().opened.notify_all();
    }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };
    static Gate &gate()
    {
        static Gate g;
        return g;
    }
    static int hang(const char *, struct statvfs *)
    {
        std::unique_lock lock(gate().mutex);
        gate().opened.wait(lock, [] { return gate().open; });
        errno = EIO;
        return -1;
    }
};
