#pragma once
// File-name patterns with the Windows rules: case is ignored, "*.*" matches every
// name (with or without a dot), "*." matches names without an extension, "?" is one
// character. The display filter, the delete list and file search share it.
#include <QString>
#include <string>
#include <string_view>

class Wildcard
{
public:
    explicit Wildcard(const QString &pattern);

    bool matches(std::string_view nameBytes) const;
    bool matches(const QString &name) const;
    // True when the pattern lets every name through ("*", "*.*").
    bool matchesEverything() const { return m_everything; }

private:
    QString m_pattern; // upper-cased
    std::string m_asciiPattern; // the same when it is ASCII, else empty
    bool m_everything = false;
};
