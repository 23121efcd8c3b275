#pragma once
// A whole regular file mapped read-only into memory, opened by its byte path
// without ever blocking (see RegularFile).
#include <cstddef>
#include <cstdint>
#include <string>

class MappedFile
{
public:
    MappedFile() = default;
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;
    ~MappedFile();

    // False when the file cannot be opened or mapped; error() then says why.
    bool open(const std::string &path);
    const std::string &error() const { return m_error; }
    const uint8_t *data() const { return m_data; }
    size_t size() const { return m_size; }
    // The file's modification time (Unix seconds) when it was opened.
    int64_t modified() const { return m_modified; }

private:
    const uint8_t *m_data = nullptr;
    size_t m_size = 0;
    int64_t m_modified = 0;
    void *m_mapping = nullptr;
    std::string m_error;
};
