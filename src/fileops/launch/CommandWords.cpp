/*
 * Converts between a command line and its words with the Windows quoting rules. SplitCommandLine
 * scans byte by byte, tracking whether a word has begun and whether a quote is open.
 * JoinCommandLine quotes and escapes each word so that the split gives it back unchanged.
 */
#include "CommandWords.h"

namespace Launch {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (!quoted && isBlank(c)) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            ++i;
            continue;
        }
        // A quote character also starts a word, which is how "" yields an empty word.
        inWord = true;
        if (c == '\\') {
            // 2n backslashes before a quote give n and the quote groups; 2n+1 give n and
            // a literal quote; elsewhere backslashes are plain.
            size_t n = 0;
            while (i < line.size() && line[i] == '\\') {
                ++n;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                word.append(n / 2, '\\');
                // With three backslashes before a quote, n is 3: one backslash is kept and the
                // quote is taken as a literal. With two, one backslash is kept and the quote is
                // left in place to toggle grouping.
                if (n % 2) {
                    word += '"';
                    ++i;
                }
            } else {
                word.append(n, '\\');
            }
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        else
            word += c;
        ++i;
    }
    if (inWord)
        words.push_back(word);
    return words;
}

std::string JoinCommandLine(const std::vector<std::string> &words)
{
    std::string line;
    for (const std::string &word : words) {
        if (!line.empty())
            line += ' ';
        const bool quote = word.empty() || word.find_first_of(" \t\"") != std::string::npos;
        if (quote)
            line += '"';
        size_t backslashes = 0;
        for (const char c : word) {
            if (c == '\\') {
                ++backslashes;
            } else {
                // Backslashes before a quote are doubled, and the quote escaped.
                if (c == '"')
                    line.append(backslashes + 1, '\\');
                backslashes = 0;
            }
            line += c;
        }
        if (quote) {
            // Example: the word a\"b becomes "a\\\"b". A word ending in a backslash gets it
            // doubled inside quotes so that the closing quote is not escaped.
            line.append(backslashes, '\\'); // doubled before the closing quote
            line += '"';
        }
    }
    return line;
}

} // namespace Launch
