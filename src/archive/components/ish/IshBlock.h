#pragma once
// An ISH block as the square of records its parity covers: W = L - 2 rows of W
// bytes (data rows 1..D, the vertical parity as row W), with the two parity
// records computed for writing and used to rebuild up to two lost rows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Ish {

class IshBlock
{
public:
    // recordLength L; rows holds the records present, by row number 1..W (row W =
    // the vertical parity), each without its CRC; rows beyond usedRows are virtual.
    IshBlock(int recordLength, int usedRows);

    void setRow(int row, const std::string &cells);
    // Computes the vertical (row W) and diagonal parity of complete data rows.
    std::string verticalRecord() const;
    std::string diagonalRecord() const;
    // Rebuilds missing rows among 1..usedRows (and W) from the parity given;
    // false when too many rows are missing.
    bool recover(const std::optional<std::string> &diagonal);
    const std::string &row(int row) const { return m_rows[size_t(row)]; }

private:
    int cell(int row, int column) const { return uint8_t(m_rows[size_t(row)][size_t(column)]); }
    void setCell(int row, int column, int value) { m_rows[size_t(row)][size_t(column)] = char(uint8_t(value)); }
    int diagonalOf(int row, int column) const { return ((column - (row - 1)) % m_width + m_width) % m_width + 1; }
    // -(sum of column over all rows except skipRow) mod 256.
    int columnRest(int column, int skipRow) const;

    int m_width;   // W
    int m_used;    // data rows that carry records
    std::vector<std::string> m_rows; // index 0 unused
    std::vector<bool> m_present;
};

} // namespace Ish
