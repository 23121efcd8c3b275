// Settings store load: a store of 50,000 and of 200,000 values, each loaded a few
// times (best run kept). Prints the milliseconds, scaling_ratio (per-value time at
// 200,000 / at 50,000; about 1 when loading is linear) and read_ratio (load time /
// the time to read the same file's bytes).
#include "KeyValueStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Writes a store of count values spread over three sub-keys, the way long tool and
// history lists would fill it.
void writeStore(const std::string &path, int count)
{
    KeyValueStore store;
    const char *subKeys[] = {"TAVS\\NX7", "TAVS\\NX7\\FIND", "TAVS\\NX7\\CMD"};
    for (int i = 0; i < count; ++i)
        store.setString(subKeys[i % 3], "Value" + std::to_string(i), "/home/user/folder/" + std::to_string(i));
    store.save(path);
}

double bestLoad(const std::string &path)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        KeyValueStore store;
        const auto start = std::chrono::steady_clock::now();
        if (store.load(path) != KeyValueStore::LoadResult::Loaded)
            std::exit(1);
        best = std::min(best, seconds(start));
    }
    return best;
}

double bestRead(const std::string &path)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        best = std::min(best, seconds(start));
    }
    return best;
}

} // namespace

int main()
{
    char root[] = "/tmp/nx7-store-XXXXXX";
    if (!mkdtemp(root))
        return 1;
    const std::string small = std::string(root) + "/small.conf";
    const std::string large = std::string(root) + "/large.conf";
    writeStore(small, 50000);
    writeStore(large, 200000);
    const double smallLoad = bestLoad(small);
    const double largeLoad = bestLoad(large);
    const double largeRead = bestRead(large);
    std::printf("load_50000_ms: %.1f load_200000_ms: %.1f\n", smallLoad * 1000, largeLoad * 1000);
    std::printf("scaling_ratio: %.2f\n", (largeLoad / 200000) / (smallLoad / 50000));
    std::printf("read_ratio: %.1f\n", largeLoad / largeRead);
    unlink(small.c_str());
    unlink(large.c_str());
    rmdir(root);
    return 0;
}
