#include "RtfText.h"

#include "TextDecoding.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace Viewers {
namespace {

// Destinations whose contents are no text of the document.
bool isSkippedDestination(std::string_view word)
{
    // A name must match the control word's letters whole. A match marks the current group, so
    // everything up to its closing brace is dropped.
    static const char *const skipped[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object",
                                          "header", "footer", "headerl", "headerr", "footerl", "footerr",
                                          "listtable", "listoverridetable", "rsidtbl", "xmlnstbl", "themedata",
                                          "colorschememapping", "latentstyles", "datastore", "generator",
                                          "fldinst", "filetbl", "revtbl"};
    for (const char *name : skipped)
        if (word == name)
            return true;
    return false;
}

struct Group {
    bool skip = false;
    int unicodeSkip = 1; // \ucN: characters that stand in for each \uN
};

class RtfReader
{
public:
    explicit RtfReader(std::string_view rtf) : m_rtf(rtf) {}

    QString read()
    {
        // Carriage returns and line feeds in the source are layout only and are dropped. A line
        // break in the text comes from \par and its kin, or from a backslash before a line end.
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos++];
            if (c == '{') {
                flushBytes();
                // The stack starts with one Group and is never empty, so back() always exists to
                // copy.
                m_groups.push_back(m_groups.back());
            } else if (c == '}') {
                flushBytes();
                // An unmatched '}' leaves the outermost group in place, which keeps group() valid
                // to the end.
                if (m_groups.size() > 1)
                    m_groups.pop_back();
            } else if (c == '\\') {
                controlSymbol();
            } else if (c != '\r' && c != '\n') {
                byte(static_cast<unsigned char>(c));
            }
        }
        // Flushes bytes that have no brace or character after them.
        flushBytes();
        return m_text;
    }

private:
    Group &group() { return m_groups.back(); }

    void controlSymbol()
    {
        // A backslash at the very end of the input is ignored.
        if (m_pos >= m_rtf.size())
            return;
        const char c = m_rtf[m_pos];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            controlWord();
            return;
        }
        ++m_pos;
        switch (c) {
        case '\'': {
            // \'hh takes up to two characters. With fewer than two left, or with a non-hex digit,
            // no byte is emitted, but the position still moves past them: \'4g advances two and
            // yields nothing.
            const std::string hex(m_rtf.substr(m_pos, 2));
            m_pos += hex.size();
            bool ok = false;
            const int value = QByteArray::fromStdString(hex).toInt(&ok, 16);
            if (ok && hex.size() == 2)
                byte(static_cast<unsigned char>(value));
            break;
        }
        // \* marks the current group as an ignorable destination, so all of its content is
        // dropped, nested groups included.
        case '*': group().skip = true; break;
        // Escaped specials are literal text bytes, decoded with the code page like any other byte.
        case '\\': case '{': case '}': byte(static_cast<unsigned char>(c)); break;
        case '~': character(QChar(0xA0)); break;
        case '_': character(u'-'); break;
        // A backslash before a line end counts as a paragraph break.
        case '\r': case '\n': character(u'\n'); break;
        default: break; // \- and other symbols stand for nothing shown
        }
    }

    void controlWord()
    {
        const size_t start = m_pos;
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])))
            ++m_pos;
        const std::string_view word = m_rtf.substr(start, m_pos - start);
        const bool negative = m_pos < m_rtf.size() && m_rtf[m_pos] == '-';
        m_pos += negative;
        const size_t digitsStart = m_pos;
        long number = 0;
        while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])))
            number = std::min(number * 10 + (m_rtf[m_pos++] - '0'), 1000000L); // a bound keeps junk harmless
        const bool hasNumber = m_pos > digitsStart;
        number = negative ? -number : number;
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos; // the delimiter belongs to the word

        // A word that matches no branch, formatting words included, is dropped silently.
        if (isSkippedDestination(word))
            group().skip = true;
        else if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row")
            character(u'\n');
        else if (word == "tab" || word == "cell")
            character(u'\t');
        else if (word == "ansicpg" && hasNumber)
            m_codePage = int(number);
        else if (word == "uc" && hasNumber)
            group().unicodeSkip = int(number);
        else if (word == "u" && hasNumber) {
            const bool valid = number >= -32768 && number <= 65535;
            character(valid ? QChar(char16_t(number < 0 ? number + 65536 : number)) : QChar(QChar::ReplacementCharacter));
            m_standInsLeft = group().unicodeSkip;
        } else if (word == "emdash")
            character(QChar(0x2014));
        else if (word == "endash")
            character(QChar(0x2013));
        else if (word == "bullet")
            character(QChar(0x2022));
        else if (word == "lquote" || word == "rquote")
            character(word == "lquote" ? QChar(0x2018) : QChar(0x2019));
        else if (word == "ldblquote" || word == "rdblquote")
            character(word == "ldblquote" ? QChar(0x201C) : QChar(0x201D));
    }

    // A byte of text in the code page; bytes collect so that a double-byte character
    // given as two \'hh decodes whole.
    void byte(unsigned char b)
    {
        if (group().skip)
            return;
        if (m_standInsLeft > 0) {
            --m_standInsLeft;
            return;
        }
        m_bytes += char(b);
    }

    void character(QChar c)
    {
        if (group().skip)
            return;
        // Pending bytes are decoded before c, so the text keeps the source order.
        flushBytes();
        m_standInsLeft = 0;
        m_text += c;
    }

    void flushBytes()
    {
        if (m_bytes.empty())
            return;
        // \ansicpg1252 yields "CP1252"; with no \ansicpg the default gives "CP932".
        const std::string encoding = "CP" + std::to_string(m_codePage);
        m_text += DecodeWith(encoding.c_str(), m_bytes);
        m_bytes.clear();
    }

    std::string_view m_rtf;
    size_t m_pos = 0;
    std::vector<Group> m_groups{Group{}};
    // One value for the whole document: \ansicpg changes it for everything after, whatever group
    // it sits in.
    int m_codePage = 932;
    int m_standInsLeft = 0;
    std::string m_bytes;
    QString m_text;
};

} // namespace

bool IsRtf(std::string_view bytes)
{
    // Input shorter than five bytes gives a shorter slice, which compares unequal.
    return bytes.substr(0, 5) == "{\\rtf";
}

QString RtfToText(std::string_view rtf)
{
    return RtfReader(rtf).read();
}

} // namespace Viewers
