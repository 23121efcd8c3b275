// The extractor at the front of a self-extracting LZH program: it reads the archive
// appended to its own file and extracts it into the folder given, else the current one.
#include "ArchiverOutput.h"
#include "lzh/LzhExtraction.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char **argv)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    if (argc > 2 || (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))) {
        std::fprintf(stderr, "usage: %s [FOLDER]\nExtracts the archive it carries into FOLDER (default: the current folder).\n", argv[0]);
        return 2;
    }
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::perror("cannot find its own program file");
        return 2;
    }
    std::string destination = argc == 2 ? argv[1] : "";
    if (!destination.empty() && destination.back() != '/')
        destination += '/';
    ArchiverOutput output;
    const int result = Lzh::extractLzh(std::string(self, size_t(length)), destination, true, {}, output);
    std::fputs(output.text().c_str(), stdout);
    return result;
}
