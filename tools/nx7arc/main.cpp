// nx7arc KIND COMMAND-LINE...: runs one of the archiver components from a terminal.
// KIND is lha, zip, cab or ish; the remaining arguments become the component's
// command line (an argument with a blank is quoted). Prints the component's output
// text and exits with its result. Before an unpacked file replaces one already there
// it asks on the terminal; without a terminal on stdin it never replaces (each such
// file is reported as skipped and the result is non-zero).
#include "libarchive/Cab32.h"
#include "ish/Ish32.h"
#include "lzh/Unlha32.h"
#include "TerminalInteraction.h"
#include "libarchive/Unzip32.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Operation = int (*)(const std::string &command, char *output, size_t size);

struct Kind
{
    const char *name;
    Operation operation;
};

const Kind kKinds[] = {
    {"lha", [](const std::string &command, char *output, size_t size) { return Unlha(nullptr, command, output, size); }},
    {"zip", [](const std::string &command, char *output, size_t size) { return UnZip(nullptr, command, output, size); }},
    {"cab", [](const std::string &command, char *output, size_t size) { return Cab(nullptr, command, output, size); }},
    {"ish", IshEx},
};

std::string commandLineOf(int argc, char **argv)
{
    std::string line;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        const bool quote = word.empty() || word.find_first_of(" \t") != std::string::npos;
        line += (line.empty() ? "" : " ") + (quote ? "\"" + word + "\"" : word);
    }
    return line;
}

int usage()
{
    std::fputs("usage: nx7arc lha|zip|cab|ish COMMAND-LINE...\n"
               "  lha x ARCHIVE [FOLDER/] [MEMBERS]   extract with paths (e: without)\n"
               "  lha a [-x] [-r2] ARCHIVE [BASE/] FILES   pack (creates or adds)\n"
               "  lha s ARCHIVE                       make ARCHIVE.run, a self-extracting program\n"
               "  lha l ARCHIVE | lha t ARCHIVE       list | test\n"
               "  zip -x ARCHIVE [FOLDER/] | zip -l ARCHIVE | zip -t ARCHIVE   (cab: the same)\n"
               "  ish /s FILE /f=FOLDER/              encode as FOLDER/NAME.ish (/s8, /ss, /sn: 8-bit forms)\n"
               "  ish FILE /f=FOLDER/                 decode the ISH text in FILE\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    if (argc < 3)
        return usage();
    TerminalInteraction terminal;
    if (isatty(STDIN_FILENO))
        setInteraction(&terminal);
    for (const Kind &kind : kKinds) {
        if (std::strcmp(argv[1], kind.name) != 0)
            continue;
        std::vector<char> output(size_t(16) << 20);
        const int result = kind.operation(commandLineOf(argc, argv), output.data(), output.size());
        std::fputs(output.data(), stdout);
        return result;
    }
    return usage();
}
