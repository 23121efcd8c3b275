#pragma once
// The command lines the archiver operations receive: words separated by blanks,
// double quotes grouping a word that holds blanks (the quotes are not part of it).
#include <string>
#include <vector>

struct CommandWord
{
    std::string text;
    bool quoted = false;
    size_t begin = 0; // where the word starts and ends in the line, quotes included
    size_t end = 0;
};

class CommandLine
{
public:
    explicit CommandLine(const std::string &line);

    const std::vector<CommandWord> &words() const { return m_words; }

    // A folder given unquoted, which may therefore hold blanks: the words from
    // index on, as written in the line, up to the first that ends in "/" (or "\").
    // Returns how many words it took (0 when none ends so), the folder in folder.
    size_t folderAt(size_t index, std::string &folder) const;

private:
    std::string m_line;
    std::vector<CommandWord> m_words;
};

// True when the text ends in a path separator ("/", or "\" as the Windows form writes it).
bool endsWithSeparator(const std::string &text);
// The path with each "\" separator written as "/". A 0x5C byte that is the second byte
// of a Shift-JIS character ("表" is 0x95 0x5C) is part of the name and stays.
std::string withSlashSeparators(std::string path);
