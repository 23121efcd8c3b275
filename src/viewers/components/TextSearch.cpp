#include "TextSearch.h"

namespace Viewers {

bool IsWordDelimiter(QChar c)
{
    const char16_t u = c.unicode();
    const bool word = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')
                   || (u >= 0xFF61 && u <= 0xFF9F);
    return !word;
}

qsizetype TextSearch::findIn(const QString &haystack, qsizetype from) const
{
    if (needle.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Case is compared on the text as it stands: upper-casing could change lengths
    // (ß becomes SS) and move every later match off the shown characters.
    for (qsizetype p = haystack.indexOf(needle, qMax<qsizetype>(from, 0), cs); p >= 0;
         p = haystack.indexOf(needle, p + 1, cs)) {
        if (!wholeWord)
            return p;
        const qsizetype end = p + needle.size();
        const bool before = p == 0 || IsWordDelimiter(haystack[p - 1]);
        const bool after = end >= haystack.size() || IsWordDelimiter(haystack[end]);
        if (before && after)
            return p;
    }
    return -1;
}

} // namespace Viewers
