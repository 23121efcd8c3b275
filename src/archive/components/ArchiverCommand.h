#pragma once
// A command line split the way the archiver components read it: the command word,
// the switches before the first other word, and the other words in order.
#include "CommandLine.h"

#include <QString>
#include <string>
#include <vector>

// What an extraction command names: "archive [folder/] [members...]".
struct ExtractionTarget
{
    std::string archive;
    std::string destination; // "" = the current folder
    std::vector<QString> patterns;
};

struct ArchiverCommand
{
    std::string command;              // the first word, lower-cased
    std::vector<std::string> switches; // "-x", "-r2", lower-cased
    std::vector<CommandWord> arguments;
    size_t firstArgument = 0;         // index of arguments[0] among the line's words

    // Parses line; when commandWord is false the line has no command word.
    ArchiverCommand(const CommandLine &line, bool commandWord);

    bool has(const std::string &prefix) const;
    // Reads the arguments as an extraction target; false when no archive is named.
    bool extractionTarget(const CommandLine &line, ExtractionTarget &target) const;
    // The first switch not in the allowed list (each entry a switch or a prefix ending in "*"), or empty.
    std::string unknownSwitch(const std::vector<std::string> &allowed) const;
};
