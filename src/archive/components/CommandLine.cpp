/*
 * Splits a line into words, each with its unquoted text, quoted flag and span in the line. The
 * line is kept so that folderAt can return several unquoted words with the blanks between them
 * exactly as written. The free helpers detect and rewrite separators without touching a 0x5C byte
 * that belongs to a Shift-JIS character.
 */
#include "CommandLine.h"

#include "NameCodec.h"

CommandLine::CommandLine(const std::string &line) : m_line(line)
{
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        CommandWord word;
        word.begin = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            // Quotes can open mid-word and join their neighbours: a"b c"d is one word "ab cd",
            // marked quoted. A quote that is never closed runs to the end of the line.
            if (line[i] == '"') {
                word.quoted = true;
                const size_t close = line.find('"', i + 1);
                const size_t stop = close == std::string::npos ? line.size() : close;
                word.text.append(line, i + 1, stop - i - 1);
                i = close == std::string::npos ? line.size() : close + 1;
            } else {
                word.text.push_back(line[i++]);
            }
        }
        word.end = i;
        m_words.push_back(word);
    }
}

size_t CommandLine::folderAt(size_t index, std::string &folder) const
{
    for (size_t last = index; last < m_words.size(); ++last) {
        const CommandWord &word = m_words[last];
        // A quoted word cannot be joined to words before it. If one appears after index, no folder
        // is found. A quoted word at index counts only when it ends in a separator itself.
        if (word.quoted && last > index)
            return 0;
        if (endsWithSeparator(word.text)) {
            // A folder spanning several words is cut from the raw line, from the start of the
            // first word to the end of the last. This keeps blanks and tabs as they were typed.
            folder = last == index ? word.text : m_line.substr(m_words[index].begin, word.end - m_words[index].begin);
            // A trailing backslash separator is written as "/", so callers see one form.
            if (folder.back() == '\\')
                folder.back() = '/';
            return last - index + 1;
        }
        if (word.quoted)
            return 0;
    }
    return 0;
}

bool endsWithSeparator(const std::string &text)
{
    if (text.empty())
        return false;
    // A final 0x5C counts as a separator only when it is not the second byte of a Shift-JIS
    // character.
    return text.back() == '/' || (text.back() == '\\' && !NameCodec::isCp932TrailByte(text, text.size() - 1));
}

std::string withSlashSeparators(std::string path)
{
    const bool utf8 = NameCodec::isValidUtf8(path);
    for (size_t i = 0; i < path.size(); ++i) {
        // Only non-UTF-8 paths are scanned as Shift-JIS. In UTF-8 no byte of a multibyte character
        // is 0x5C, so every backslash there is a separator.
        if (!utf8 && NameCodec::isCp932LeadByte(static_cast<unsigned char>(path[i])))
            ++i; // the next byte is the character's second byte, whatever its value
        else if (path[i] == '\\')
            path[i] = '/';
    }
    return path;
}
