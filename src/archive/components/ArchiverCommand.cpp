/*
 * Splits a parsed CommandLine into the command word, the leading switches and the remaining
 * arguments. It then answers switch queries and reads the arguments as archive, folder and member
 * patterns. extractionTarget must get the same line the command was built from, because it maps
 * argument positions back to line words through firstArgument.
 */
#include "ArchiverCommand.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

ArchiverCommand::ArchiverCommand(const CommandLine &line, bool commandWord)
{
    const auto &words = line.words();
    size_t i = 0;
    if (commandWord && !words.empty())
        command = lower(words[i++].text);
    // Switches end at the first word that is quoted, is a lone "-", or does not start with '-'. So
    // "x -r2 a.lzh -q" gives switches {"-r2"} and arguments {"a.lzh", "-q"}.
    while (i < words.size() && !words[i].quoted && words[i].text.size() > 1 && words[i].text[0] == '-')
        switches.push_back(lower(words[i++].text));
    firstArgument = i;
    arguments.assign(words.begin() + long(i), words.end());
}

bool ArchiverCommand::has(const std::string &prefix) const
{
    // This is a prefix test, so has("-r") is true for "-r2".
    return std::any_of(switches.begin(), switches.end(), [&](const std::string &s) { return s.rfind(prefix, 0) == 0; });
}

std::string ArchiverCommand::unknownSwitch(const std::vector<std::string> &allowed) const
{
    for (const std::string &s : switches) {
        const bool known = std::any_of(allowed.begin(), allowed.end(), [&](const std::string &a) {
            // An entry ending in "*" matches by prefix, so "-r*" accepts "-r" and "-r2". Other
            // entries must match exactly. back() is read, so no entry may be empty.
            return a.back() == '*' ? s.rfind(a.substr(0, a.size() - 1), 0) == 0 : s == a;
        });
        if (!known)
            return s;
    }
    return {};
}

bool ArchiverCommand::extractionTarget(const CommandLine &line, ExtractionTarget &target) const
{
    if (arguments.empty())
        return false;
    target.archive = arguments[0].text;
    size_t next = 1;
    // Example: "x a.lzh my dir/ *.txt" gives destination "my dir/" and patterns {"*.txt"}. If
    // folderAt returns 0, destination stays empty and arguments[1] onward are patterns.
    if (arguments.size() > 1)
        next += line.folderAt(firstArgument + 1, target.destination);
    for (size_t i = next; i < arguments.size(); ++i)
        target.patterns.push_back(QString::fromUtf8(arguments[i].text.c_str()));
    return true;
}
