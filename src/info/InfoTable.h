#pragma once
// What the information window shows: the mode, caption, columns and rows that each
// filling method builds, with the strip below the list (summary, icon count, the
// percentage bar). The window only presents it, so every mode runs in a test.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class InfoMode : int16_t {
    DirSize = 1, DllsVer = 2, DrvInfo = 3, FindInfo = 4, KeyInfo = 5,
    LhaInfo = 6, CabInfo = 7, // the archive listings fill these
    Property = 8, AllDrv = 9
};

struct InfoColumn {
    // The width unit: A the width of "A", W the width of "#,###,###,##0", HalfW half of
    // it, D the width of "####/##/##"; Auto fits.
    enum class Unit { Auto, A, W, HalfW, D };
    QString title;
    Unit unit = Unit::Auto;
    int units = 0;
    bool alignRight = false;
};

struct InfoRow {
    QStringList cells;  // the text, then the sub-items
    int image = 1;      // index into the window's images (drive kinds in mode 9)
    std::string path;   // mode 4: the file, for dragging out; modes 6, 7: the member (bytes)
};

// The percentage bar's part and whole.
struct InfoPercent {
    uint64_t part = 0;
    uint64_t whole = 0;
};

struct InfoTable {
    InfoMode mode = InfoMode::DrvInfo;
    QString caption;
    std::vector<InfoColumn> columns;
    std::vector<InfoRow> rows;
    QString summary;                 // lblSum; empty hides it
    QString iconCount;               // lblIcon ("n 個"); empty hides it
    std::optional<InfoPercent> percent; // picPer; none hides it
    QString typeIconName;            // mode 8: the theme icon of the file's type
    std::string iconFile;            // mode 8: the file holding the file's own icons (picExe); empty: none

    void addColumn(const QString &title, InfoColumn::Unit unit = InfoColumn::Unit::Auto, int units = 0,
                   bool alignRight = false)
    {
        columns.push_back(InfoColumn{title, unit, units, alignRight});
    }
    // AddInfoRow: label, value cut at its first NUL with trailing blanks removed, and
    // the extra value when given; image 2 in mode 1, else 1.
    void addInfoRow(const QString &label, const QString &value, const std::optional<QString> &extra = std::nullopt);
    // The mCopy text: headers joined by TAB, an empty line, then each row's cells
    // joined by TAB; every line ends in LF.
    QString copyText() const;
};
