// What the information window shows in each mode, and the two searches as a user
// meets them: scripted answers to the find dialog, the messages, the histories.
#include "Components.h"
#include "DriveFacts.h"
#include "DriveInfo.h"
#include "FileList.h"
#include "FileSearch.h"
#include "FolderInfo.h"
#include "HangingStatVfs.h"
#include "KeyInfo.h"
#include "MessageTable.h"
#include "NumberText.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "TreeSnapshot.h"

#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Info;

namespace {

// The one message every "not found" case expects in criticalTexts, shared by the list search
// (FindStr) and the drive search (FindDrive).
const QString kNotFound = QStringLiteral("ﾌｧｲﾙは見つかりませんでした。");

// A shown folder of five names, listed in this order by the directory stream.
struct ShownFolder {
    // Members are built in declaration order, so env exists before the scratch folder and the
    // folder listing, and it is destroyed after them.
    TestEnvironment env;
    ScratchFolder scratch;
    // This initialiser reads scratch.path(), so it only works because scratch is declared above
    // it.
    std::string folder = scratch.path() + "/shown";
    // The fixture builds the folder, reads it into the shared file list and makes it current. It
    // then forgets the last find text and resets the settings, so each test starts with no
    // remembered search and empty findFile and findDir histories.
    ShownFolder()
    {
        ::mkdir(folder.c_str(), 0755);
        ::mkdir((folder + "/sub").c_str(), 0755);
        // Each of these files holds the four bytes "data", which the "4 ﾊﾞｲﾄ" and PaddedNumber(4)
        // checks depend on. "2001" is a name made only of digits, for the test that a number typed
        // into the find dialog is not taken as a cancel.
        for (const char *name : {"README.TXT", "READ.ME", "a,b.txt", "2001"})
            writeFile(folder + "/" + name, "data");
        // "sub" holds exactly one file of three bytes and no folders, so its folder size reads 3
        // bytes, 1 file and 0 folders in folderSizeAndProperties.
        writeFile(folder + "/sub/\x83\x65\x83\x58\x83\x67.txt", "xyz");
        // ReadFolder runs after every file is written, so the listing contains them all.
        // propertiesOfAShortcut reads the folder again after adding its own file, for the same
        // reason.
        MainB::Files().ReadFolder(folder);
        MainB::Files().currentFolder = folder;
        ForgetLastFindText();
        RegB::Settings() = SettingsStore{};
    }
    // Finds an entry by a linear scan of the shared list, comparing the exact name. It returns -1
    // when nothing matches, and the index depends on the list's own order, not on the order of
    // creation.
    int indexOf(const std::string &name) const
    {
        const FileList &files = MainB::Files();
        for (int i = 0; i < files.count(); ++i)
            if (files.entry(i).name == name)
                return i;
        return -1;
    }
};

// Collects cell `index` of every row. QStringList::value returns an empty string for a row with
// fewer cells, so a short row yields "" instead of failing.
QStringList column(const InfoTable &table, int index)
{
    QStringList cells;
    for (const InfoRow &row : table.rows)
        cells << row.cells.value(index);
    return cells;
}

// Whether the mount that holds "/" has a letter (mountOf itself gives none).
bool rootIsOnADrive()
{
    // mountOf("/") gives the mount that holds the root but no letter. The root counts as on a
    // drive only if Drives::list has an entry with the same mount point.
    const std::string root = Drives::mountOf("/").mountPoint;
    const std::vector<Drive> drives = Drives::list();
    return std::any_of(drives.begin(), drives.end(), [&](const Drive &drive) { return drive.mountPoint == root; });
}

// Returns the second cell of the first row whose label matches. The "<no row>" result makes a
// missing row fail every comparison, instead of passing a check that expects an empty value.
QString valueOf(const InfoTable &table, const QString &label)
{
    for (const InfoRow &row : table.rows)
        if (row.cells.value(0) == label)
            return row.cells.value(1);
    return QStringLiteral("<no row>");
}

} // namespace

// Each slot builds its own fixture and ScriptedInteraction, and checks both the table it gets back
// and the critical and status texts the script collected.
class TestInfoCommands : public QObject
{
    Q_OBJECT
private slots:
    void keyListAndItsCopy();
    void infoRowCutsAtNulAndTrailingBlanks();
    void attrText_data();
    void attrText();
    void driveTypeText_data();
    void driveTypeText();
    void freeSpaceImage_data();
    void freeSpaceImage();
    void driveInformationOfTheRoot();
    void driveInformationNeedsADrive();
    void allDrivesListEveryLetteredDrive();
    void aMountThatNeverAnswersLeavesItsSizesEmpty();
    void componentVersions();
    void folderSizeAndProperties();
    void propertiesOfAShortcut();
    void listSearchMovesOnAndDoesNotWrap();
    void listSearchCancelAndNextWithoutText();
    void driveSearchListsRecords();
    void driveSearchMessages_data();
    void driveSearchMessages();
    void driveSearchHistoryKeepsOneEntry();
    void searchResultNamesUnreadableFolders_data();
    void searchResultNamesUnreadableFolders();
};

void TestInfoCommands::keyListAndItsCopy()
{
    const InfoTable keys = KeyInfo();
    QCOMPARE(keys.caption, QStringLiteral("ｷｰ情報"));
    // The key table has 57 rows, first and last checked; the copy below must give one line per
    // row.
    QCOMPARE(keys.rows.size(), size_t(57));
    QCOMPARE(keys.rows.front().cells, (QStringList{"A", "ﾌｧｲﾙ", "属性変更"}));
    QCOMPARE(keys.rows.back().cells, (QStringList{"DEL + SHIFT", "", "フォルダ高速完全削除"}));
    // The copy text ends its last line with a newline, so the split leaves a trailing empty
    // string, which the count of 60 includes.
    const QStringList lines = keys.copyText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 1 + 1 + 57 + 1); // headers, an empty line, the rows, the end of the last line
    QCOMPARE(lines[0], QStringLiteral("ｷｰ\t 所属\t 説明"));
    QCOMPARE(lines[1], QString());
    QCOMPARE(lines[2], QStringLiteral("A\tﾌｧｲﾙ\t属性変更"));
}

void TestInfoCommands::infoRowCutsAtNulAndTrailingBlanks()
{
    InfoTable table;
    table.mode = InfoMode::DirSize;
    // In DirSize mode the value is cut at the NUL and then its trailing blanks are removed: "value
    // \0rest" becomes "value".
    table.addInfoRow(QStringLiteral("a"), QStringLiteral("value  ") + QChar(0) + QStringLiteral("rest"));
    table.mode = InfoMode::DrvInfo;
    // In DrvInfo mode a third cell is kept as given. Leading blanks stay and only trailing ones
    // go: "  x  " becomes "  x".
    table.addInfoRow(QStringLiteral("b"), QStringLiteral("  x  "), QStringLiteral("extra"));
    QCOMPARE(table.rows[0].cells, (QStringList{"a", "value"}));
    // The row image follows the table's mode when the row is added: 2 for DirSize, 1 for DrvInfo.
    QCOMPARE(table.rows[0].image, 2);
    QCOMPARE(table.rows[1].cells, (QStringList{"b", "  x", "extra"}));
    QCOMPARE(table.rows[1].image, 1);
}

void TestInfoCommands::attrText_data()
{
    QTest::addColumn<uint>("attributes");
    QTest::addColumn<QString>("text");
    // The text always has four positions, for read-only, hidden, system and archive, with '-' for
    // each flag that is not set.
    QTest::newRow("none") << 0u << "----";
    QTest::newRow("read-only archive") << uint(AttrReadOnly | AttrArchive) << "R--A";
    // AttrFolder has no position of its own, so hidden + system + folder still reads "-HS-".
    QTest::newRow("hidden system") << uint(AttrHidden | AttrSystem | AttrFolder) << "-HS-";
}

void TestInfoCommands::attrText()
{
    QFETCH(uint, attributes);
    QFETCH(QString, text);
    QCOMPARE(AttrText(attributes), text);
}

void TestInfoCommands::driveTypeText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    // Codes 0 to 7 each have a text, and 700 and 800 name two further kinds. Each row is named by
    // its expected text.
    for (const auto &[type, text] : {std::pair{0, "Can't"}, {1, "Not Exist Root"}, {2, "REMOVABLE"}, {3, "FIXED"},
                                    {4, "REMOTE"}, {5, "CD-ROM"}, {6, "RAMDISK"}, {700, "3.5 FD"}, {800, "MO"},
                                    {7, "FD/Other"}})
        QTest::newRow(text) << type << QString::fromLatin1(text);
}

void TestInfoCommands::driveTypeText()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QCOMPARE(DriveTypeText(type), text);
}

void TestInfoCommands::freeSpaceImage_data()
{
    QTest::addColumn<qulonglong>("freeBytes");
    QTest::addColumn<QString>("image");
    // FreeSpaceImage draws one '*' per whole 104857600 bytes, rounded down. 2.5 units gives "**",
    // one byte under a unit gives "", and 3000 units gives 3000 stars.
    QTest::newRow("two and a half units") << qulonglong(104857600) * 5 / 2 << "**";
    QTest::newRow("just below one") << qulonglong(104857599) << "";
    QTest::newRow("a large disk") << qulonglong(104857600) * 3000 << QString(3000, QLatin1Char('*'));
}

void TestInfoCommands::freeSpaceImage()
{
    QFETCH(qulonglong, freeBytes);
    QFETCH(QString, image);
    QCOMPARE(FreeSpaceImage(freeBytes), image);
}

void TestInfoCommands::driveInformationOfTheRoot()
{
    // With no lettered mount holding "/", DrvInfo would have no drive to describe, so the test
    // skips.
    if (!rootIsOnADrive())
        QSKIP("no mounted file system holds / here (a chroot): there is no drive to describe");
    ScriptedInteraction script;
    const std::optional<InfoTable> table = DrvInfo("/");
    QVERIFY(table.has_value());
    QCOMPARE(table->caption, QStringLiteral("ﾄﾞﾗｲﾌﾞ情報"));
    struct statvfs st {};
    QCOMPARE(statvfs("/", &st), 0);
    QVERIFY(valueOf(*table, QStringLiteral("Drive")).endsWith(QStringLiteral(":  /")));
    // The sizes df shows: Size, Used and Avail.
    QCOMPARE(valueOf(*table, QStringLiteral("Total Size")).trimmed(), MainB::GroupedNumber(uint64_t(st.f_blocks) * st.f_frsize));
    // Other programs write meanwhile: Used is df's (blocks not free) within a margin far
    // smaller than the blocks kept back for root that Total - Avail would add.
    const qint64 used = valueOf(*table, QStringLiteral("Used Size")).remove(u',').trimmed().toLongLong();
    // This is df's "used" figure, (f_blocks - f_bfree) * f_frsize. The allowed difference, 64 <<
    // 20, is 64 MiB.
    const qint64 dfUsed = qint64(st.f_blocks - st.f_bfree) * qint64(st.f_frsize);
    QVERIFY2(std::llabs(used - dfUsed) < (qint64(64) << 20), qPrintable(QStringLiteral("%1 vs %2").arg(used).arg(dfUsed)));
    QCOMPARE(valueOf(*table, QStringLiteral("Cluster Size")).trimmed(), MainB::GroupedNumber(st.f_frsize));
    QCOMPARE(valueOf(*table, QStringLiteral("MaxLength")).trimmed(), MainB::GroupedNumber(st.f_namemax));
    QCOMPARE(valueOf(*table, QStringLiteral("SysName")), QString::fromStdString(Drives::mountOf("/").fsType));
    const QStringList labels = column(*table, 0);
    // The order is fixed: "Type" is the second row and "ACLS" is the last.
    QVERIFY(labels.indexOf(QStringLiteral("Type")) == 1 && labels.indexOf(QStringLiteral("ACLS")) == labels.size() - 1);
    QVERIFY(table->percent.has_value());
    // The percent bar's whole is the total size computed from statvfs.
    QCOMPARE(table->percent->whole, uint64_t(st.f_blocks) * st.f_frsize);
    QVERIFY(script.criticalTexts().isEmpty());
}

void TestInfoCommands::driveInformationNeedsADrive()
{
    ScriptedInteraction script;
    // A relative path and a pseudo file system both fail to find a lettered drive, and each
    // failure raises the same critical message once.
    QVERIFY(!DrvInfo("relative/path").has_value());
    QVERIFY(!DrvInfo("/proc/self").has_value()); // a pseudo file system has no letter
    QCOMPARE(script.criticalTexts(), QStringList(2, QStringLiteral("ﾄﾞﾗｲﾌﾞ情報の取得に失敗しました。")));
}

void TestInfoCommands::allDrivesListEveryLetteredDrive()
{
    const InfoTable table = AllDrv();
    QCOMPARE(table.caption, QStringLiteral("全ﾄﾞﾗｲﾌﾞ情報"));
    QCOMPARE(table.columns.size(), size_t(6));
    // An empty table is correct only when there are no drives at all.
    QCOMPARE(table.rows.empty(), Drives::list().empty()); // a chroot that sees no mount has none
    for (const InfoRow &row : table.rows) {
        QCOMPARE(row.cells.size(), 6);
        // The first character of the first cell is the drive letter. Mapping it back must give the
        // mount point stored as the row's path.
        QCOMPARE(Drives::mountPointOfLetter(row.cells[0].at(0).toLatin1()), row.path);
        const InfoPercent percent = PercentOfDriveRow(row);
        // For every row the used part must not exceed the whole, and the row's cells are printed
        // when it does.
        QVERIFY2(percent.part <= percent.whole, qPrintable(row.cells.join(u'|')));
    }
}

void TestInfoCommands::aMountThatNeverAnswersLeavesItsSizesEmpty()
{
    if (!rootIsOnADrive())
        QSKIP("no mounted file system holds / here (a chroot): there is no drive to describe");
    ScriptedInteraction script;
    // Declared after script, so it is destroyed first. Its destructor removes the hook and opens
    // the gate, releasing any statvfs call still blocked.
    HangingStatVfs hanging;
    // The window fills after the wait with what needs no answer from the mount.
    const std::optional<InfoTable> one = DrvInfo("/");
    QVERIFY(one.has_value());
    // With statvfs hung, only the rows that need nothing from the mount remain: Drive, and Type
    // taken from the mount table.
    QCOMPARE(column(*one, 0), (QStringList{"Drive", "Type"}));
    QVERIFY(valueOf(*one, QStringLiteral("Type")) != DriveTypeText(InfoSystem::DriveNoRoot));
    QVERIFY(one->percent.has_value());
    // The percent bar still exists, but with a whole of 0, because no size ever arrived.
    QCOMPARE(one->percent->whole, uint64_t(0));
    const InfoTable all = AllDrv();
    QCOMPARE(all.rows.size(), Drives::list().size()); // every drive is still listed
    for (const InfoRow &row : all.rows)
        QCOMPARE(row.cells.mid(2), QStringList(4, QString()));
    QVERIFY(script.criticalTexts().isEmpty());
}

void TestInfoCommands::componentVersions()
{
    const InfoTable table = DllsVer();
    // There are six components in a fixed order. Index 3 is UnZip32.DLL, the one loaded below.
    QCOMPARE(column(table, 0), (QStringList{"Kel32.DLL", "UnLha32.DLL", "Ish32.DLL", "UnZip32.DLL", "CAB32.DLL", "Pim.DLL"}));
    for (const InfoRow &row : table.rows)
        QCOMPARE(row.cells[1], QStringLiteral("ﾘﾝｸされていません")); // nothing loaded in this test
    // Loading changes what DllsVer reports for that row. ReleaseComponents at the end undoes the
    // load.
    MainB::LoadDll("UnZip32.DLL");
    const InfoTable loaded = DllsVer();
    QCOMPARE(loaded.rows[3].cells[1], QStringLiteral("1.10"));
    QVERIFY(loaded.rows[3].cells[2].contains(QLatin1String("libarchive")));
    MainB::ReleaseComponents();
}

void TestInfoCommands::folderSizeAndProperties()
{
    ShownFolder shown;
    ScriptedInteraction script;
    const FileList &files = MainB::Files();
    // Properties of a folder gives a DirSize table, computed by walking the folder.
    const std::optional<InfoTable> size = Properties(shown.folder, files.entry(shown.indexOf("sub")));
    QVERIFY(size.has_value());
    QCOMPARE(size->mode, InfoMode::DirSize);
    QCOMPARE(size->caption, QStringLiteral("ﾌﾟﾛﾊﾟﾃｨ - sub"));
    QCOMPARE(valueOf(*size, QStringLiteral("ﾌｧｲﾙ単位")).trimmed(), QStringLiteral("3"));
    QCOMPARE(valueOf(*size, QStringLiteral("ﾌｧｲﾙ数")).trimmed(), QStringLiteral("1"));
    QCOMPARE(valueOf(*size, QStringLiteral("ﾌｫﾙﾀﾞ数")).trimmed(), QStringLiteral("0"));
    QCOMPARE(valueOf(*size, QStringLiteral("種類")), QStringLiteral("ﾌｧｲﾙ ﾌｫﾙﾀﾞ"));
    QCOMPARE(valueOf(*size, QStringLiteral("場所")), QString::fromStdString(shown.folder));

    const std::optional<InfoTable> file = Properties(shown.folder, files.entry(shown.indexOf("a,b.txt")));
    // Properties of a plain file gives a Property table instead.
    QCOMPARE(file->mode, InfoMode::Property);
    QCOMPARE(valueOf(*file, QStringLiteral("ｻｲｽﾞ")), QStringLiteral("4 ﾊﾞｲﾄ"));
    // The MS-DOS name is upper-cased with the comma kept, and "属性" shows only the archive flag.
    QCOMPARE(valueOf(*file, QStringLiteral("MS-DOS ﾌｧｲﾙ名")), QStringLiteral("A,B.TXT"));
    QCOMPARE(valueOf(*file, QStringLiteral("属性")), QStringLiteral("---A"));
    QVERIFY(!valueOf(*file, QStringLiteral("種類")).isEmpty());
    QVERIFY(script.criticalTexts().isEmpty());

    // A folder the walk cannot read: message -999 with the partial totals still shown.
    InfoSystem::DirSize partial;
    // This partial result is built by hand: 7 files and one unreadable folder with EACCES, so no
    // real locked folder is needed.
    partial.files = 7;
    partial.walk.unreadable = {shown.folder + "/sub/locked"};
    partial.walk.firstErrno = EACCES;
    // DirSize still shows the partial totals, and raises exactly one critical text carrying the
    // first errno.
    const InfoTable shownAnyway = DirSize(shown.folder, files.entry(shown.indexOf("sub")), partial);
    QCOMPARE(valueOf(shownAnyway, QStringLiteral("ﾌｧｲﾙ数")).trimmed(), QStringLiteral("7"));
    QCOMPARE(script.criticalTexts(), QStringList{QStringLiteral("  Last Error = %1").arg(EACCES)});
}

void TestInfoCommands::propertiesOfAShortcut()
{
    // A desktop entry is this system's shortcut: its rows follow the file's own, and the
    // icon it names is the file's icon.
    ShownFolder shown;
    ScriptedInteraction script;
    // The icon lives in the scratch folder, outside the shown folder, so it never appears in the
    // listing.
    const std::string icon = shown.scratch.path() + "/tool.png";
    QVERIFY(writeFile(icon, "png"));
    const std::string name = "\x83\x65.desktop"; // a Shift-JIS name
    QVERIFY(writeFile(shown.folder + "/" + name, "[Desktop Entry]\nType=Application\nName=Tool\nExec=/usr/bin/env -i %f\n"
                                                  "Path=/tmp\nIcon=" + icon + "\n"));
    // The folder is read again, so the new .desktop file gets an entry that indexOf can find.
    MainB::Files().ReadFolder(shown.folder);
    const FileList &files = MainB::Files();
    const InfoTable table = Property(shown.folder, files.entry(shown.indexOf(name)));
    const QStringList labels = column(table, 0);
    // Shortcut rows start right after the "属性" row, which is the last row for a plain file.
    const int first = int(labels.indexOf(QStringLiteral("属性"))) + 1;
    QCOMPARE(labels.mid(first), (QStringList{"ｼｮｰﾄｶｯﾄのﾀｲﾄﾙ", "ﾘﾝｸ先", "作業ﾌｫﾙﾀﾞ", "ｺﾏﾝﾄﾞﾗｲﾝ", "ｱｲｺﾝ ﾌｧｲﾙ", "ｱｲｺﾝ ｲﾝﾃﾞｯｸｽ"}));
    // The first word of Exec becomes the link target, and the whole Exec line becomes the command
    // line. Path gives the working folder, and the icon index is 0.
    QCOMPARE(column(table, 1).mid(first),
             (QStringList{"Tool", "/usr/bin/env", "/tmp", "/usr/bin/env -i %f", QString::fromStdString(icon), "0"}));
    QCOMPARE(table.iconFile, icon);
    // The desktop file's icon becomes the table's icon file, counted as one.
    QCOMPARE(table.iconCount, QStringLiteral("1 個"));

    // A plain file has neither shortcut rows nor icons of its own.
    const InfoTable plain = Property(shown.folder, files.entry(shown.indexOf("README.TXT")));
    QCOMPARE(column(plain, 0).last(), QStringLiteral("属性"));
    QVERIFY(plain.iconFile.empty());
    QVERIFY(plain.iconCount.isEmpty());
    QVERIFY(script.criticalTexts().isEmpty());
}

void TestInfoCommands::listSearchMovesOnAndDoesNotWrap()
{
    ShownFolder shown;
    ScriptedInteraction script;
    FileList &files = MainB::Files();
    script.answerFind(QStringLiteral("rea"));
    // FindStr(0) asks through the dialog. "rea" matches without regard to case, so both READ.ME
    // and README.TXT qualify, and READ.ME comes first.
    const int first = FindStr(0);
    QCOMPARE(files.entry(first).name, std::string("READ.ME")); // the list is in name order
    files.cursor = first;
    // FindStr(1) repeats the remembered text, starting after the cursor.
    const int next = FindStr(1);
    QCOMPARE(files.entry(next).name, std::string("README.TXT"));
    files.cursor = next;
    QCOMPARE(FindStr(1), -1); // no wrap to READ.ME
    QCOMPARE(script.criticalTexts(), QStringList{kNotFound});
    // The typed text goes to the front of the findFile history.
    QCOMPARE(RegB::Settings().findFile[0], std::string("rea"));

    // A year is a name like any other, not a cancel.
    script.answerFind(QStringLiteral("2001"));
    QCOMPARE(files.entry(FindStr(0)).name, std::string("2001"));
    QCOMPARE(LastFindText(), QStringLiteral("2001"));
    QVERIFY(script.scriptUsedUp());
}

void TestInfoCommands::listSearchCancelAndNextWithoutText()
{
    ShownFolder shown;
    ScriptedInteraction script;
    // With no text remembered, FindStr(1) returns -1 with no dialog and no message.
    QCOMPARE(FindStr(1), -1); // nothing remembered: nothing happens
    script.cancelFind();
    QCOMPARE(FindStr(0), -1);
    // Mode 2 returns -1 without a message or a history entry.
    QCOMPARE(FindStr(2), -1); // Ctrl alone is no search
    QVERIFY(script.criticalTexts().isEmpty());
    QVERIFY(RegB::Settings().findFile[0].empty());
    script.answerFind(QStringLiteral("zzz"));
    QCOMPARE(FindStr(0), -1);
    QCOMPARE(script.criticalTexts(), QStringList{kNotFound});
    // A search that found nothing still keeps its text in the history.
    QCOMPARE(RegB::Settings().findFile[0], std::string("zzz")); // found or not, the text is kept
}

void TestInfoCommands::driveSearchListsRecords()
{
    ShownFolder shown;
    ScriptedInteraction script;
    // This searches the shown folder and its subfolders for *.TXT without regard to case. READ.ME
    // and the folder "sub" are not hits.
    script.answerFind(QStringLiteral("*.TXT"), {}, true);
    const std::optional<InfoTable> table = FindDrive();
    QVERIFY(table.has_value());
    QCOMPARE(table->mode, InfoMode::FindInfo);
    QCOMPARE(table->caption, QStringLiteral("検索 - *.TXT (%1)").arg(QString::fromStdString(shown.folder)));
    // The icon count equals the number of hits: three.
    QCOMPARE(table->iconCount, QStringLiteral("3 個"));
    std::set<std::string> paths;
    for (const InfoRow &row : table->rows) {
        paths.insert(row.path);
        QCOMPARE(row.cells.size(), 5);
    }
    QCOMPARE(paths, (std::set<std::string>{shown.folder + "/README.TXT", shown.folder + "/a,b.txt",
                                           shown.folder + "/sub/\x83\x65\x83\x58\x83\x67.txt"}));
    for (const InfoRow &row : table->rows)
        if (row.path.find("a,b") != std::string::npos)
            QCOMPARE(row.cells.mid(0, 3), (QStringList{"a,b.txt", QString::fromStdString(shown.folder + "/"),
                                                       MainB::PaddedNumber(4)}));
    // The status bar reads "Searching..." during the walk and is then cleared.
    QCOMPARE(script.statusTexts(), (QStringList{"Searching...", QString()}));
    // The searched place goes to the front of the findDir history.
    QCOMPARE(RegB::Settings().findDir[0], shown.folder);
}

void TestInfoCommands::driveSearchMessages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("under");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing found") << "*.zip" << "" << true << kNotFound;
    // READ.ME lies outside "sub", and subfolders are off, so nothing is found.
    QTest::newRow("only the folder") << "*.ME" << "sub" << false << kNotFound;
    // A missing place and a letter with no drive give the same message, 76.
    QTest::newRow("place that is not there") << "*.*" << "/nonexistent/place" << true << MainB::MessageText(76);
    QTest::newRow("a letter no drive has") << "*.*" << "B:" << true << MainB::MessageText(76);
}

void TestInfoCommands::driveSearchMessages()
{
    QFETCH(QString, name);
    QFETCH(QString, place);
    QFETCH(bool, under);
    QFETCH(QString, message);
    ShownFolder shown;
    ScriptedInteraction script;
    script.answerFind(name, place.toStdString(), under);
    QVERIFY(!FindDrive().has_value());
    QCOMPARE(script.criticalTexts(), QStringList{message});
    // Whatever the failure, the name typed is kept in the history.
    QCOMPARE(RegB::Settings().findFile[0], name.toStdString());
}

void TestInfoCommands::driveSearchHistoryKeepsOneEntry()
{
    ShownFolder shown;
    ScriptedInteraction script;
    SettingsStore &settings = RegB::Settings();
    settings.findDir[0] = "/elsewhere";
    settings.findDir[1] = "/Tmp/Place";
    // "/Tmp/Place" differs from the new place only in case. It is dropped, the new place goes to
    // the front, "/elsewhere" moves to slot 1, and slot 2 is left empty.
    script.answerFind(QStringLiteral("x"), "/tmp/place", true);
    FindDrive();
    QCOMPARE(settings.findDir[0], std::string("/tmp/place"));
    QCOMPARE(settings.findDir[1], std::string("/elsewhere"));
    QVERIFY(settings.findDir[2].empty());
}

void TestInfoCommands::searchResultNamesUnreadableFolders_data()
{
    QTest::addColumn<QStringList>("unreadable");
    QTest::addColumn<QString>("summary");
    QTest::newRow("all read") << QStringList{} << QString();
    // The summary states the full count of unreadable folders and names them. With none it is
    // empty.
    QTest::newRow("one") << QStringList{"/t/locked"} << QStringLiteral("読めないﾌｫﾙﾀﾞ 1 個: /t/locked");
    // At most three folders are named, followed by "..." when there are more; the count stays 4.
    QTest::newRow("more than named") << QStringList{"/t/a", "/t/b", "/t/c", "/t/d"}
                                     << QStringLiteral("読めないﾌｫﾙﾀﾞ 4 個: /t/a, /t/b, /t/c, ...");
}

void TestInfoCommands::searchResultNamesUnreadableFolders()
{
    QFETCH(QStringList, unreadable);
    QFETCH(QString, summary);
    InfoSystem::FindResult result;
    // The fields are folder, name, size and last-write seconds; one hit gives one row whatever the
    // unreadable list holds.
    result.hits.push_back(InfoSystem::FoundFile{"/t", "x.txt", 1, 0});
    for (const QString &folder : unreadable)
        result.walk.unreadable.push_back(folder.toStdString());
    const InfoTable table = FindInfo(QStringLiteral("*.txt"), "/t", result);
    QCOMPARE(table.rows.size(), size_t(1));
    QCOMPARE(table.summary, summary);
}

QTEST_GUILESS_MAIN(TestInfoCommands)
#include "tst_infocommands.moc"
