/*
 * Builds the tables of the drive-information views: one drive's details, and a row per lettered
 * drive with sizes and a bar of stars. Mount facts are gathered through RunBesideEventLoop and
 * read afterwards. Each table carries an InfoPercent of used against total, and PercentOfDriveRow
 * recovers the same pair from the text cells of an all-drives row.
 */
#include "DriveInfo.h"

#include "DriveFacts.h"
#include "Drives.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "NumberText.h"
#include "OperationRunner.h"

namespace Info {
namespace {

using InfoSystem::DriveType;

// The letter given to the mount for the run; 0 for a mount that has none.
Drive letteredDriveOf(const std::string &path)
{
    // The mount holding path is matched to the listed drives by mount point to pick up its letter;
    // a mount not in the list is returned as it is.
    const Drive mount = Drives::mountOf(path);
    for (const Drive &drive : Drives::list())
        if (drive.mountPoint == mount.mountPoint)
            return drive;
    return mount;
}

QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The images of the drive kinds in mode 9.
int imageOfType(int type)
{
    // Removable and MO drives share one image; every kind not listed, floppies among them, gets 3.
    switch (type) {
    case InfoSystem::DriveRemovable:
    case InfoSystem::DriveMo: return 5;
    case InfoSystem::DriveFixed: return 6;
    case InfoSystem::DriveCdRom: return 7;
    case InfoSystem::DriveRamDisk: return 8;
    case InfoSystem::DriveRemote: return 9;
    default: return 3;
    }
}

uint64_t numberOfCell(const QString &cell)
{
    QString digits = cell;
    // Removing commas and spaces turns " 1,234" into 1234; an empty cell gives 0 through
    // toULongLong.
    digits.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    return digits.toULongLong();
}

} // namespace

QString DriveTypeText(int type)
{
    switch (type) {
    case InfoSystem::DriveCannot: return QStringLiteral("Can't");
    case InfoSystem::DriveNoRoot: return QStringLiteral("Not Exist Root");
    case InfoSystem::DriveRemovable: return QStringLiteral("REMOVABLE");
    case InfoSystem::DriveFixed: return QStringLiteral("FIXED");
    case InfoSystem::DriveRemote: return QStringLiteral("REMOTE");
    case InfoSystem::DriveCdRom: return QStringLiteral("CD-ROM");
    case InfoSystem::DriveRamDisk: return QStringLiteral("RAMDISK");
    case InfoSystem::DriveFloppy35: return QStringLiteral("3.5 FD");
    case InfoSystem::DriveMo: return QStringLiteral("MO");
    default: return QStringLiteral("FD/Other");
    }
}

QString FreeSpaceImage(uint64_t freeBytes)
{
    // One star per whole 100 MiB (104857600 bytes): 250 MiB free gives "**", and less than 100 MiB
    // gives an empty text.
    return QString(qsizetype(freeBytes / 104857600), QLatin1Char('*'));
}

std::optional<InfoTable> DrvInfo(const std::string &path)
{
    const Drive drive = letteredDriveOf(path);
    // A relative path, or a mount that got no letter, shows message -5 and gives no table.
    if (path.empty() || path[0] != '/' || drive.letter == 0) {
        MainB::ShowMessage(-5);
        return std::nullopt;
    }
    InfoTable table;
    table.mode = InfoMode::DrvInfo;
    table.caption = QStringLiteral("ﾄﾞﾗｲﾌﾞ情報");
    table.addColumn(QStringLiteral("Item"));
    table.addColumn(QStringLiteral("Data"), InfoColumn::Unit::Auto, 0, true);

    // Off the interface thread: the window paints while a slow mount is asked.
    InfoSystem::DriveFacts facts;
    FileOps::RunBesideEventLoop([&] { facts = InfoSystem::FactsOf(drive); });
    table.addInfoRow(QStringLiteral("Drive"),
                     QStringLiteral("%1:  %2").arg(QChar::fromLatin1(drive.letter), NameCodec::display(drive.mountPoint)));
    table.addInfoRow(QStringLiteral("Type"), DriveTypeText(facts.type));
    // Size rows appear only when the disk facts were obtained; otherwise the table shows drive and
    // type, then any volume rows.
    if (facts.disk) {
        const InfoSystem::DiskFacts &disk = *facts.disk;
        table.addInfoRow(QStringLiteral("Total Size"), MainB::PaddedNumber(disk.total));
        table.addInfoRow(QStringLiteral("Used Size"), MainB::PaddedNumber(disk.used));
        table.addInfoRow(QStringLiteral("Free Size"), MainB::PaddedNumber(disk.free));
        table.addInfoRow(QStringLiteral("Sector Size"), MainB::PaddedNumber(disk.sectorSize));
        table.addInfoRow(QStringLiteral("Cluster Size"), MainB::PaddedNumber(disk.clusterSize));
    }
    if (facts.volume) {
        const InfoSystem::VolumeFacts &volume = *facts.volume;
        // An empty label gives no row at all, while every other volume fact always has one.
        if (!volume.label.empty())
            table.addInfoRow(QStringLiteral("Volume"), NameCodec::display(volume.label));
        table.addInfoRow(QStringLiteral("SysName"), QString::fromStdString(volume.fsName));
        table.addInfoRow(QStringLiteral("Serial No."), MainB::PaddedNumber(volume.serial));
        table.addInfoRow(QStringLiteral("MaxLength"), MainB::PaddedNumber(volume.maxLength));
        table.addInfoRow(QStringLiteral("PRESERVED"), trueFalse(volume.preserved));
        table.addInfoRow(QStringLiteral("SENSITIVE"), trueFalse(volume.sensitive));
        table.addInfoRow(QStringLiteral("UNICODE"), trueFalse(volume.unicode));
        table.addInfoRow(QStringLiteral("ACLS"), trueFalse(volume.acls));
    }
    // Without disk facts the percentage is 0 of 0.
    const InfoSystem::DiskFacts disk = facts.disk.value_or(InfoSystem::DiskFacts{});
    table.percent = InfoPercent{disk.used, disk.total};
    return table;
}

InfoTable AllDrv()
{
    InfoTable table;
    table.mode = InfoMode::AllDrv;
    table.caption = QStringLiteral("全ﾄﾞﾗｲﾌﾞ情報");
    table.addColumn(QStringLiteral("ﾄﾞﾗｲﾌﾞ"), InfoColumn::Unit::A, 5);
    table.addColumn(QStringLiteral("ﾀｲﾌﾟ"));
    table.addColumn(QStringLiteral("全容量"), InfoColumn::Unit::W, 1, true);
    table.addColumn(QStringLiteral("使用量"), InfoColumn::Unit::W, 1, true);
    table.addColumn(QStringLiteral("空容量"), InfoColumn::Unit::W, 1, true);
    table.addColumn(QStringLiteral("ｲﾒｰｼﾞ(100M)"));
    const std::vector<Drive> drives = Drives::list();
    std::vector<InfoSystem::DriveFacts> factsOfDrives;
    // All mounts are asked in one call, and row i takes factsOfDrives[i], indexed in the order of
    // drives.
    FileOps::RunBesideEventLoop([&] { factsOfDrives = InfoSystem::FactsOf(drives); });
    for (size_t i = 0; i < drives.size(); ++i) {
        const Drive &drive = drives[i];
        const InfoSystem::DriveFacts &facts = factsOfDrives[i];
        // Drives that cannot be asked or have no root get no row, so a row's index need not match
        // its drive's index.
        if (facts.type == InfoSystem::DriveCannot || facts.type == InfoSystem::DriveNoRoot)
            continue;
        // The row keeps the drive's mount point beside its letter, type text and image number.
        InfoRow row{{QString(QChar::fromLatin1(drive.letter)), DriveTypeText(facts.type)}, imageOfType(facts.type), drive.mountPoint};
        if (facts.disk) {
            const InfoSystem::DiskFacts &disk = *facts.disk;
            row.cells << MainB::PaddedNumber(disk.total) << MainB::PaddedNumber(disk.used)
                      << MainB::PaddedNumber(disk.free) << FreeSpaceImage(disk.free);
        } else {
            // Four empty cells keep every row as wide as the six columns; PercentOfDriveRow then
            // reads 0 of 0 for it.
            row.cells << QString() << QString() << QString() << QString(); // the mount did not answer
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

InfoPercent PercentOfDriveRow(const InfoRow &row)
{
    if (row.cells.size() < 4)
        return {};
    // Cells follow the columns, so cell 2 is the total and cell 3 the used size: total "1,000" and
    // used "250" give 250 of 1000.
    return InfoPercent{numberOfCell(row.cells[3]), numberOfCell(row.cells[2])};
}

} // namespace Info
