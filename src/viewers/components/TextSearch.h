#pragma once
// Finding a text in the viewer: plain or whole-word, with or without case. Word
// characters are those of a single CP932 byte: 0-9, A-Z, a-z and the half-width
// katakana (bytes 0xA1..0xDF, U+FF61..U+FF9F); everything else, double-byte
// characters included, delimits a word.
#include <QString>

namespace Viewers {

bool IsWordDelimiter(QChar c);

struct TextSearch {
    QString needle;
    bool wholeWord = false;
    bool caseSensitive = false;

    // The 0-based index of the first match at or after from in haystack, -1 when none.
    // A whole-word match has a delimiter or the text's end on both sides.
    qsizetype findIn(const QString &haystack, qsizetype from) const;
};

} // namespace Viewers
