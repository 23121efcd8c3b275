/*
 * Models one parity block as a W × W byte square, W = record length − 2, where cell 0 of each row
 * holds its sequence number. The encoder fills the data rows with setRow, stores verticalRecord as
 * row W, and only then asks for diagonalRecord, because the diagonal sums include row W. The
 * decoder sets the rows it received, and recover fills in the rest from the column sums and, when
 * two rows are lost, the diagonal sums.
 */
#include "IshBlock.h"

namespace Ish {

// Each row starts as W zero bytes with its own number in cell 0, so a row rebuilt later still
// carries the right sequence byte. Row W and the used data rows stay absent until setRow is called
// on them.
IshBlock::IshBlock(int recordLength, int usedRows)
    : m_width(recordLength - 2), m_used(usedRows), m_rows(size_t(m_width) + 1), m_present(size_t(m_width) + 1, false)
{
    for (int r = 1; r <= m_width; ++r) {
        m_rows[size_t(r)].assign(size_t(m_width), '\0');
        m_rows[size_t(r)][0] = char(uint8_t(r));
        // Virtual rows past the used ones count as present with zero contents.
        m_present[size_t(r)] = r > m_used && r < m_width;
    }
}

void IshBlock::setRow(int row, const std::string &cells)
{
    m_rows[size_t(row)] = cells.substr(0, size_t(m_width));
    m_rows[size_t(row)].resize(size_t(m_width), '\0');
    m_present[size_t(row)] = true;
}

int IshBlock::columnRest(int column, int skipRow) const
{
    int sum = 0;
    for (int r = 1; r <= m_width; ++r)
        if (r != skipRow)
            sum += cell(r, column);
    // Example: if the other rows of the column sum to 700, then 700 % 256 = 188 and the result is
    // 68, the value that brings the column total to 0 mod 256.
    return (256 - sum % 256) % 256;
}

std::string IshBlock::verticalRecord() const
{
    std::string record(size_t(m_width), '\0');
    record[0] = char(uint8_t(m_width));
    for (int c = 1; c < m_width; ++c) {
        int sum = 0;
        for (int r = 1; r < m_width; ++r)
            sum += cell(r, c);
        record[size_t(c)] = char(uint8_t(-sum));
    }
    return record;
}

std::string IshBlock::diagonalRecord() const
{
    std::vector<int> sums(size_t(m_width) + 1, 0);
    for (int r = 1; r <= m_width; ++r)
        for (int c = 0; c < m_width; ++c)
            sums[size_t(diagonalOf(r, c))] += cell(r, c);
    std::string record(size_t(m_width), '\0');
    // Cell 0 gets W + 2, the record length, which is the sequence number the decoder expects on a
    // diagonal line; diagonal W is not stored, and recover derives it from the total.
    record[0] = char(uint8_t(m_width + 2));
    for (int d = 1; d < m_width; ++d)
        record[size_t(d)] = char(uint8_t(-sums[size_t(d)]));
    return record;
}

bool IshBlock::recover(const std::optional<std::string> &diagonal)
{
    std::vector<int> missing;
    for (int r = 1; r <= m_width; ++r)
        if (!m_present[size_t(r)])
            missing.push_back(r);
    const bool dataMissing = !missing.empty() && missing.front() < m_width;
    if (!dataMissing)
        return true;
    // With one row lost, each column 1..W−1 sums to 0 over all rows, so the lost cell is the
    // negated sum of the others; column 0 already holds the row number.
    if (missing.size() == 1) {
        const int e = missing.front();
        for (int c = 1; c < m_width; ++c)
            setCell(e, c, columnRest(c, e));
        m_present[size_t(e)] = true;
        return true;
    }
    if (missing.size() != 2 || !diagonal)
        return false;

    const int e1 = missing[0], e2 = missing[1];
    std::vector<int> s(size_t(m_width) + 1, 0);
    int known = 0;
    for (int d = 1; d < m_width; ++d) {
        s[size_t(d)] = uint8_t((*diagonal)[size_t(d)]);
        known += s[size_t(d)];
    }
    // Every column but the first sums to 0, so all cells sum to 1 + 2 + ... + W.
    s[size_t(m_width)] = (-(m_width * (m_width + 1) / 2) - known) & 0xFF;
    for (int c = 1; c < m_width; ++c) {
        setCell(e1, c, 0);
        setCell(e2, c, 0);
    }
    // Diagonal d passes through e1's known cell at column x and crosses row e2 at column x + e2 −
    // e1 (mod W). Its sum gives that e2 cell, and the column sum then gives e1's cell in the same
    // column, which starts the next step. Starting from column 0, W − 1 steps reach every other
    // column once when W is prime.
    int x = 0;
    for (int step = 0; step < m_width - 1; ++step) {
        const int d = diagonalOf(e1, x);
        const int next = (x + e2 - e1) % m_width;
        int sum = s[size_t(d)];
        for (int r = 1; r <= m_width; ++r)
            if (r != e2)
                sum += cell(r, (d - 1 + r - 1) % m_width);
        setCell(e2, next, -sum);
        setCell(e1, next, columnRest(next, e1));
        x = next;
    }
    m_present[size_t(e1)] = m_present[size_t(e2)] = true;
    return true;
}

} // namespace Ish
