#pragma once
// A file written under a temporary name in its folder and renamed to its final
// name only when complete, so no half-written file ever carries the final name.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

class OutputFile
{
public:
    OutputFile() = default;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;
    ~OutputFile(); // removes the temporary file unless committed

    // Starts the file name inside the open folder folderFd (not owned). False with errno.
    bool create(int folderFd, const std::string &name);
    bool write(const uint8_t *data, size_t size);
    // Sets the time stamp and permissions, then renames it to its final name. False with errno.
    bool commit(std::optional<int64_t> modified = std::nullopt, std::optional<mode_t> mode = std::nullopt);
    void discard();

    // Seam for tests: makes the next writes fail with this errno (0 = normal).
    static void failWritesWith(int err);

private:
    int m_folder = -1;
    int m_fd = -1;
    std::string m_name;
    std::string m_temporary;
};
