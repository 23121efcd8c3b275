/*
 * Gathers an operation's report as sanitized lines and copies it into the caller's fixed buffer.
 */
#include "ArchiverOutput.h"

#include "NameCodec.h"

#include <cstring>

void ArchiverOutput::line(const std::string &text)
{
    m_text += NameCodec::printable(text) + "\n";
}

void ArchiverOutput::copyTo(char *output, size_t size) const
{
    if (output == nullptr || size == 0)
        return;
    // Example: "a\xC3\xA9" into size 3. length 2 lands on the continuation byte A9, steps back to
    // 1, and only "a" is copied.
    size_t length = std::min(m_text.size(), size - 1);
    if (length < m_text.size()) {
        // Step back over continuation bytes so the cut falls between characters.
        while (length > 0 && (static_cast<unsigned char>(m_text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(output, m_text.data(), length);
    output[length] = '\0';
}
