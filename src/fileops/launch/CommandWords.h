#pragma once
// Command lines as words. A command line is split the way Windows programs split
// theirs: blanks and tabs separate words, double quotes group them, a backslash
// escapes a quote. Everything is bytes: a word may hold any name.
#include <string>
#include <string_view>
#include <vector>

namespace Launch {

// The words of a command line. `a "b c"d` gives a, b cd; `\"` gives a literal quote;
// backslashes not before a quote are kept as they are; `""` gives an empty word.
std::vector<std::string> SplitCommandLine(std::string_view line);
// The command line that SplitCommandLine turns back into exactly these words: a word
// with blanks, tabs or quotes, or an empty one, is put in quotes.
std::string JoinCommandLine(const std::vector<std::string> &words);

} // namespace Launch
