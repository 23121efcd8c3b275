/*
 * Builds the information-window tables for LZH and CAB archives, and sends the ZIP and ISH
 * listings to the text window as the component wrote them. Each component is reached through a
 * table of four function pointers: listArchive opens the archive, writes the columns, then walks
 * find-first/find-next. For each member it adds a row that combines the member record with the
 * fuller facts fetched for the current handle, and it adds to the 64-bit totals. It then closes
 * the handle and fills the summary and caption. Each cell is formatted from a raw field: MS-DOS
 * date and time bits, the ratio in tenths, and fixed-size text fields.
 */
#include "ArchiveListing.h"

#include "ArchiveSteps.h"
#include "NameCodec.h"
#include "NumberText.h"
#include "Path.h"
#include "helperlib/HelperLib.h"
#include "ish/Ish32.h"
#include "libarchive/Cab32.h"
#include "libarchive/Unzip32.h"
#include "lzh/Unlha32.h"

#include <vector>

namespace ArcB {
namespace {

// The listing operations of one component.
struct ListingFace
{
    ArchiveHandle (*open)(void *, const std::string &, int);
    int (*findFirst)(ArchiveHandle, const std::string &, ArchiveMemberInfo *);
    int (*findNext)(ArchiveHandle, ArchiveMemberInfo *);
    int (*close)(ArchiveHandle);
};

QString twoDigits(int value)
{
    // Pads to at least two digits with zeros, so 7 gives "07"; values above 99 are not cut.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The MS-DOS fields as they are, without a change of time zone.
QString dosDateText(uint16_t date)
{
    // Bits 15-9 hold years since 1980, bits 8-5 the month and bits 4-0 the day, printed as they
    // are with no range check.
    return QStringLiteral("%1/%2/%3")
        .arg((date >> 9) + 1980, 4, 10, QLatin1Char('0'))
        .arg(twoDigits((date >> 5) & 0x0F), twoDigits(date & 0x1F));
}

QString dosTimeText(uint16_t time)
{
    // Bits 15-11 hold hours, 10-5 minutes and 4-0 seconds in two-second units, so a stored 29
    // prints as 58.
    return QStringLiteral("%1:%2:%3").arg(twoDigits(time >> 11), twoDigits((time >> 5) & 0x3F), twoDigits((time & 0x1F) * 2));
}

// "##0.0" right-aligned in 5 characters, then "%": a stored 453 gives " 45.3%".
QString ratioText(uint16_t tenths)
{
    // The width of 5 is a minimum, so a stored 1000 gives "100.0%" with no leading blank.
    return QStringLiteral("%1%").arg(QString::number(tenths / 10.0, 'f', 1), 5);
}

QString fieldText(const char *field, size_t size)
{
    // Stops at the first NUL or at size, so a field that fills its array without a NUL is still
    // read inside bounds.
    return QString::fromLatin1(field, qsizetype(strnlen(field, size)));
}

InfoTable listArchive(const ListingFace &face, const std::string &archivePath, InfoMode mode, const QString &caption)
{
    InfoTable table;
    table.mode = mode;
    vbSetArcHead(table);
    // 64-bit totals: the members of one archive may well pass 2 GiB together.
    uint64_t original = 0;
    uint64_t packed = 0;
    // The loop below runs only while findFirst/findNext return 0, and the first non-zero result
    // ends the listing.
    const ArchiveHandle handle = face.open(nullptr, archivePath, 0);
    ArchiveMemberInfo info;
    for (int r = face.findFirst(handle, "*.*", &info); r == 0; r = face.findNext(handle, &info)) {
        MemberFacts facts;
        // If the facts of the current member cannot be fetched, the listing stops there and keeps
        // the rows added so far.
        if (ListingHandles::currentFacts(handle, &facts) != 0)
            break;
        vbSetArcToLV(table, info, facts);
        original += facts.originalSize;
        packed += facts.packedSize;
    }
    // Only a non-zero handle is closed.
    if (handle != 0)
        face.close(handle);
    table.summary = QStringLiteral("Total(Packed):") + MainB::PaddedNumber(original) + QStringLiteral(" (")
                    + MainB::PaddedNumber(packed) + QStringLiteral(")");
    const std::string name = HelperLib::TavExtractFile(archivePath);
    // The caption gains " - name" only when the path has a non-empty file name part.
    table.caption = name.empty() ? caption : caption + QStringLiteral(" - ") + NameCodec::display(name);
    return table;
}

} // namespace

void vbSetArcHead(InfoTable &table)
{
    using U = InfoColumn::Unit;
    // Clearing first means a second call replaces the columns instead of adding ten more.
    table.columns.clear();
    table.addColumn(QStringLiteral("Name"));
    table.addColumn(QStringLiteral("Original"), U::W, 1, true);
    table.addColumn(QStringLiteral("Packed"), U::W, 1, true);
    table.addColumn(QStringLiteral("Ratio"), U::HalfW, 1, true);
    table.addColumn(QStringLiteral("Date"), U::D, 1);
    table.addColumn(QStringLiteral("Time"), U::D, 1);
    // The last four columns are half width and are not aligned to the right.
    for (const char *title : {"Attr", "Type", "CRC", "OS"})
        table.addColumn(QLatin1String(title), U::HalfW, 1);
}

void vbSetArcToLV(InfoTable &table, const ArchiveMemberInfo &info, const MemberFacts &facts)
{
    std::string_view path = facts.path;
    // Cuts at the first NUL, then drops trailing blanks; a path of only blanks becomes empty,
    // because npos + 1 wraps to 0.
    path = path.substr(0, path.find('\0'));
    path = path.substr(0, path.find_last_not_of(' ') + 1);
    InfoRow row;
    row.cells << NameCodec::display(path) << MainB::PaddedNumber(facts.originalSize)
              << MainB::PaddedNumber(facts.packedSize) << ratioText(info.ratio) << dosDateText(info.date)
              << dosTimeText(info.time) << fieldText(info.attribute, sizeof info.attribute)
              << fieldText(info.mode, sizeof info.mode) << QString::number(info.crc, 16).toUpper()
              << QString::number(info.osType);
    // The row keeps the trimmed bytes, not the display text made by NameCodec.
    row.path = std::string(path);
    table.rows.push_back(std::move(row));
}

InfoTable LhaInfo(const std::string &archivePath)
{
    // One constant face per component, made once and passed by reference.
    static constexpr ListingFace lha{UnlhaOpenArchive, UnlhaFindFirst, UnlhaFindNext, UnlhaCloseArchive};
    return listArchive(lha, archivePath, InfoMode::LhaInfo, QStringLiteral("LHA 情報"));
}

InfoTable CabInfo(const std::string &archivePath)
{
    static constexpr ListingFace cab{CabOpenArchive, CabFindFirst, CabFindNext, CabCloseArchive};
    return listArchive(cab, archivePath, InfoMode::CabInfo, QStringLiteral("CAB 情報"));
}

void ShowZipListing(const std::string &archivePath)
{
    // The buffer is zero-filled, so the cut at the first NUL in ShowArchiverOutput finds the end
    // of whatever the component wrote.
    std::vector<char> output(kArchiverOutputSize, '\0');
    // The path is quoted so that spaces in it stay part of one argument.
    UnZip(nullptr, "-l \"" + archivePath + "\"", output.data(), output.size());
    ShowArchiverOutput(std::string_view(output.data(), output.size()), QStringLiteral("ZIP"));
}

void ShowIshListing(const std::string &archivePath)
{
    std::vector<char> output(kArchiverOutputSize, '\0');
    IshFileList(archivePath, output.data(), output.size());
    ShowArchiverOutput(std::string_view(output.data(), output.size()), QStringLiteral("ISH"));
}

} // namespace ArcB
