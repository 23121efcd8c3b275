#pragma once
// The text an archiver operation reports (what it did, per member, and why
// something failed), handed back in the caller's buffer cut at its size.
#include <cstddef>
#include <string>

class ArchiverOutput
{
public:
    // Adds a line; names in it come from archives and disks, so its control
    // characters and undecodable bytes are shown as "\xHH", never sent raw.
    void line(const std::string &text);
    const std::string &text() const { return m_text; }

    // Copies the text into output as a NUL-terminated string of at most size
    // bytes, never cutting a UTF-8 character in two. Nothing when size is 0.
    void copyTo(char *output, size_t size) const;

private:
    std::string m_text;
};
