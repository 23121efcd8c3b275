#include "Wildcard.h"

#include "NameCodec.h"

#include <algorithm>

namespace {

// Classic '*'/'?' matching with backtracking on the last star; linear in practice.
// normalise upper-cases a character of the name; the pattern is upper-cased already.
template <typename Text, typename Normalise>
bool globMatch(const Text &pattern, const Text &name, Normalise normalise)
{
    const qsizetype patternSize = qsizetype(pattern.size()), nameSize = qsizetype(name.size());
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < nameSize) {
        if (p < patternSize && (pattern[p] == u'?' || pattern[p] == normalise(name[n]))) {
            ++p; ++n;
        } else if (p < patternSize && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < patternSize && pattern[p] == u'*')
        ++p;
    return p == patternSize;
}

bool isAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// A name without a dot has an empty extension: "*." and a trailing ".*" accept it.
template <typename Text>
bool wantsDotAdded(const Text &pattern, const Text &name)
{
    const auto size = pattern.size();
    const bool endsWithDot = size >= 1 && pattern[size - 1] == u'.';
    const bool endsWithDotStar = size >= 2 && pattern[size - 2] == u'.' && pattern[size - 1] == u'*';
    return (endsWithDot || endsWithDotStar) && std::find(name.begin(), name.end(), u'.') == name.end();
}

} // namespace

Wildcard::Wildcard(const QString &pattern)
    : m_pattern(pattern.toUpper())
{
    m_everything = m_pattern.isEmpty() || m_pattern == u"*" || m_pattern == u"*.*";
    if (std::all_of(m_pattern.begin(), m_pattern.end(), [](QChar c) { return c.unicode() < 0x80; }))
        m_asciiPattern = m_pattern.toStdString();
}

bool Wildcard::matches(std::string_view nameBytes) const
{
    if (m_everything)
        return true;
    // ASCII names against an ASCII pattern need no decoding: the common case of a
    // search over a large tree.
    if (!m_asciiPattern.empty() && isAscii(nameBytes)) {
        const std::string_view pattern = m_asciiPattern;
        if (!wantsDotAdded(pattern, nameBytes))
            return globMatch(pattern, nameBytes, upperAscii);
        const std::string dotted = std::string(nameBytes) + '.';
        return globMatch(pattern, std::string_view(dotted), upperAscii);
    }
    return matches(NameCodec::display(nameBytes));
}

bool Wildcard::matches(const QString &name) const
{
    if (m_everything)
        return true;
    QString upper = name.toUpper();
    if (wantsDotAdded(m_pattern, upper))
        upper += u'.';
    return globMatch(m_pattern, upper, [](QChar c) { return c; });
}
