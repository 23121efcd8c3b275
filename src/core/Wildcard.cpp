#include "Wildcard.h"

#include "NameCodec.h"

namespace {

// Classic '*'/'?' matching with backtracking on the last star; linear in practice.
bool globMatch(const QString &pattern, const QString &name)
{
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p; ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

Wildcard::Wildcard(const QString &pattern)
    : m_pattern(pattern.toUpper())
{
    m_everything = m_pattern.isEmpty() || m_pattern == u"*" || m_pattern == u"*.*";
}

bool Wildcard::matches(std::string_view nameBytes) const
{
    return m_everything || matches(NameCodec::display(nameBytes));
}

bool Wildcard::matches(const QString &name) const
{
    if (m_everything)
        return true;
    QString upper = name.toUpper();
    // A name without a dot has an empty extension: "*." and a trailing ".*" accept it.
    if (!upper.contains(u'.') && (m_pattern.endsWith(u'.') || m_pattern.endsWith(u".*")))
        upper += u'.';
    return globMatch(m_pattern, upper);
}
