// The settings store: defaults, value kinds and byte layouts, history lists, window
// placement rules, and what happens to a damaged store file.
#include "KeyValueStore.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "ScriptedInteraction.h"
#include "SystemInformation.h"
#include "WindowPlacementRules.h"

#include <QTest>
#include <sys/stat.h>

using namespace RegB;

// Only the slots that touch files build a TestEnvironment; the byte-layout, colour, file-location,
// trimming, history, placement, window-slot and ordering tests work on in-memory stores only.
class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void emptyStoreGivesDefaults();
    void firstSaveWritesEveryValue();
    void valuesSurviveSaveAndLoad();
    void booleansReadNonZeroAsTrue_data();
    void booleansReadNonZeroAsTrue();
    void blobsKeepTheirByteLayout();
    void missingColorKeepsSlotFive();
    void emptyFileLocationsTakeDefaults();
    void foundEditorIsUsedButNotStored_data();
    void foundEditorIsUsedButNotStored();
    void trimAtNull_data();
    void trimAtNull();
    void addToHistory_data();
    void addToHistory();
    void placement_data();
    void placement();
    void windowSlots();
    void damagedStoreIsKeptAside_data();
    void damagedStoreIsKeptAside();
    void unknownValuesSurviveASave();
    void manyValuesKeepTheirOrderAndLastWins();
    void interruptedSavesAreRemoved();
    void noSystemInformationProgram();
};

// With no store file the load is not damaged and every value takes its default; a placement with
// zero width and height means nothing is remembered, which PlaceWindow answers by centring.
void TestSettings::emptyStoreGivesDefaults()
{
    TestEnvironment env;
    SettingsStore s;
    const LoadReport report = LoadSettings(s);
    QVERIFY(!report.damaged);
    QCOMPARE(s.curDir, std::string());
    QCOMPARE(QString::fromStdString(s.oFont), QString::fromUtf8("ＭＳ Ｐゴシック"));
    QCOMPARE(QString::fromStdString(s.oFontV), QString::fromUtf8("ＭＳ Ｐゴシック"));
    QCOMPARE(s.oPoint, 10);
    QCOMPARE(s.oPointV, 10);
    QCOMPARE(s.oTab, 1);
    QCOMPARE(s.oDrag, 5);
    QCOMPARE(s.oCenter, 250);
    QVERIFY(!s.oUndo && !s.oSame && !s.oConf && !s.oEntr && !s.oExpl && !s.oWave && !s.oSfx);
    for (int i = 0; i < kListSlots; ++i)
        QVERIFY(s.dirLike[i].empty() && s.dirHist[i].empty() && s.dirCopy[i].empty() && s.tools[i].name.empty());
    for (const WindowPlacement &p : s.placements)
        QVERIFY(p.width == 0 && p.height == 0);
    QCOMPARE(s.color, DefaultColors());
    // Files a Windows program kept beside itself live beside the store.
    QCOMPARE(s.oList, env.configHome() + "/TAVS/NX7.LST");
    QCOMPARE(s.oBackup, env.configHome() + "/TAVS/NX7._UP");
}

// The first save writes every slot of every list, empty ones included, all numbers and all blobs,
// and creates the file readable and writable by its owner only.
void TestSettings::firstSaveWritesEveryValue()
{
    TestEnvironment env;
    SettingsStore s;
    LoadSettings(s);
    QVERIFY(SaveSettings(s));
    KeyValueStore store;
    QCOMPARE(store.load(env.storeFile()), KeyValueStore::LoadResult::Loaded);
    std::string text;
    QVERIFY(store.getString(kMainKey, "Version", text));
    QCOMPARE(text, std::string("1.10"));
    // A list value is named by its stem and a two-digit slot, so slot 5 of DirHist is "DirHist05".
    for (const char *stem : {"DirLike", "DirHist", "DirCopy"})
        for (int i = 0; i < kListSlots; ++i)
            QVERIFY2(store.getString(kMainKey, stem + QString::asprintf("%02d", i).toStdString(), text), stem);
    for (int i = 0; i < kListSlots; ++i) {
        const std::string slot = QString::asprintf("%02d", i).toStdString();
        QVERIFY(store.getString(kFindKey, "File" + slot, text) && store.getString(kFindKey, "Dir" + slot, text));
        QVERIFY(store.getString(kToolKey, "Name" + slot, text) && store.getString(kToolKey, "Cmd" + slot, text)
                && store.getString(kToolKey, "Nick" + slot, text));
    }
    int32_t n = 0;
    for (const char *name : {"OPoint", "OPointV", "OCenter", "ODrag", "OTab", "OUndo", "OSame", "OConf", "OEntr",
                             "OExpl", "OWave", "OSfx"})
        QVERIFY2(store.getNumber(kMainKey, name, n), name);
    KeyValueStore::Blob blob;
    // 32 bytes are eight colours of four bytes each; each Pos blob is four 4-byte integers, hence
    // 16.
    QVERIFY(store.getBlob(kMainKey, "Color", blob) && blob.size() == 32);
    for (const char *name : {"PosMain", "PosView", "PosList", "PosGrap", "PosTool", "PosStrg"})
        QVERIFY2(store.getBlob(kMainKey, name, blob) && blob.size() == 16, name);
    // Masking with 0777 keeps only the permission bits of st_mode.
    struct stat st {};
    QCOMPARE(::stat(env.storeFile().c_str(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
}

void TestSettings::valuesSurviveSaveAndLoad()
{
    TestEnvironment env;
    SettingsStore s;
    LoadSettings(s);
    // Raw high bytes, quotes, a backslash and, in the next line, a line break must all come back
    // unchanged, so the text form of the store has to escape them.
    s.curDir = "/tmp/\x95\x5c\xff name \"quoted\" back\\slash";
    s.dirHist[3] = "/line\nbreak";
    s.tools[35] = {"gimp", "$C -n", "画像"};
    s.oConf = true;
    s.oCenter = -7;
    // A negative left edge is kept as stored; pulling a window back onto the screen happens only
    // in PlaceWindow, never on save or load.
    s.placements[PosView] = {-150, 30, 4500, 3000};
    s.color[ColorCursor] = 0x00123456;
    s.toolBar = "0,1,2,-1,3";
    QVERIFY(SaveSettings(s));

    SettingsStore back;
    QVERIFY(!LoadSettings(back).damaged);
    QCOMPARE(back.curDir, s.curDir);
    QCOMPARE(back.dirHist[3], s.dirHist[3]);
    QCOMPARE(back.tools[35].name, s.tools[35].name);
    QCOMPARE(back.tools[35].cmd, s.tools[35].cmd);
    QCOMPARE(back.tools[35].nick, s.tools[35].nick);
    QVERIFY(back.oConf);
    QCOMPARE(back.oCenter, -7);
    QCOMPARE(back.placements[PosView].left, -150);
    QCOMPARE(back.placements[PosView].height, 3000);
    QCOMPARE(back.color[ColorCursor], 0x00123456u);
    QCOMPARE(back.toolBar, s.toolBar);
}

void TestSettings::booleansReadNonZeroAsTrue_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("read");
    QTest::newRow("-1") << -1 << true;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("2") << 2 << true;
    QTest::newRow("0") << 0 << false;
}

// Reading treats any non-zero number as true; writing always stores true as -1 and false as 0, so
// a stored 2 is written back as -1.
void TestSettings::booleansReadNonZeroAsTrue()
{
    QFETCH(int, stored);
    QFETCH(bool, read);
    TestEnvironment env;
    KeyValueStore store;
    store.setNumber(kMainKey, "OUndo", stored);
    SettingsStore s;
    ReadStore(store, s);
    QCOMPARE(s.oUndo, read);
    KeyValueStore written;
    WriteStore(s, written);
    int32_t back = 99;
    QVERIFY(written.getNumber(kMainKey, "OUndo", back));
    QCOMPARE(back, read ? -1 : 0);
}

// Each 4-byte integer is stored lowest byte first: -2 becomes FE FF FF FF, and 640 * 15 = 9600 =
// 0x2580 becomes 80 25 00 00.
void TestSettings::blobsKeepTheirByteLayout()
{
    SettingsStore s;
    s.color = DefaultColors();
    s.placements[PosMain] = {1, -2, 0x01020304, 640 * 15};
    KeyValueStore store;
    WriteStore(s, store);
    KeyValueStore::Blob color, pos;
    QVERIFY(store.getBlob(kMainKey, "Color", color));
    QVERIFY(store.getBlob(kMainKey, "PosMain", pos));
    // Slot 0 light grey, slot 2 red, slot 6 yellow: red in the lowest byte.
    const KeyValueStore::Blob expectedColor{192, 192, 192, 0, 128, 128, 128, 0, 255, 0, 0, 0, 0, 0, 255, 0,
                                            128, 0, 128, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0};
    QCOMPARE(color, expectedColor);
    const KeyValueStore::Blob expectedPos{1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1, 0x80, 0x25, 0, 0};
    QCOMPARE(pos, expectedPos);
    // And the text form parses back to the same bytes.
    KeyValueStore reparsed;
    // Serialising and parsing again must give the same bytes, so a blob survives the hex text
    // form.
    QVERIFY(reparsed.parse(store.serialize()));
    KeyValueStore::Blob again;
    QVERIFY(reparsed.getBlob(kMainKey, "PosMain", again));
    QCOMPARE(again, expectedPos);
}

// Reading a store with no Color value sets the other colour slots to their defaults, while
// ColorVolume keeps the value the settings already held, and ColorNormal reads 0.
void TestSettings::missingColorKeepsSlotFive()
{
    SettingsStore s;
    s.color.fill(0x00ABCDEF);
    ReadStore(KeyValueStore(), s);
    QCOMPARE(s.color[ColorVolume], 0x00ABCDEFu);
    QCOMPARE(s.color[ColorBackground], DefaultColors()[ColorBackground]);
    QCOMPARE(s.color[ColorNormal], 0u);
}

// An empty file location counts as unset and takes the name in ConfigFolder(); a non-empty path is
// kept as given, even outside that folder.
void TestSettings::emptyFileLocationsTakeDefaults()
{
    KeyValueStore store;
    store.setString(kMainKey, "OBackup", "");
    store.setString(kMainKey, "OList", "/etc/mylist.lst");
    SettingsStore s;
    ReadStore(store, s);
    // ConfigFolder() must end with a separator, because the file name is appended to it directly.
    QCOMPARE(s.oBackup, ConfigFolder() + "NX7._UP");
    QCOMPARE(s.oList, std::string("/etc/mylist.lst"));
}

// An editor found at start serves while the user has chosen none, and is not written
// back: installed later, another editor takes effect.
void TestSettings::foundEditorIsUsedButNotStored_data()
{
    QTest::addColumn<QString>("stored"); // "OEdit" and "OView" in the store; empty: none
    QTest::addColumn<QString>("inForce");
    QTest::newRow("nothing chosen") << "" << "mousepad";
    QTest::newRow("the user's choice") << "kate" << "kate";
}

// A script made in a private bin folder becomes the whole PATH while LoadSettings searches; PATH
// is restored right after, so later tests see the usual search path.
void TestSettings::foundEditorIsUsedButNotStored()
{
    QFETCH(QString, stored);
    QFETCH(QString, inForce);
    TestEnvironment env;
    const std::string bin = env.root() + "/bin";
    ::mkdir(bin.c_str(), 0755);
    QVERIFY(writeFile(bin + "/mousepad", "#!/bin/sh\n"));
    ::chmod((bin + "/mousepad").c_str(), 0755);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(bin));
    if (!stored.isEmpty()) {
        SettingsStore chosen;
        chosen.oEdit = chosen.oView = stored.toStdString();
        // The user's choice is saved before the load below, so that load reads it from the store.
        QVERIFY(SaveSettings(chosen));
    }
    SettingsStore s;
    LoadSettings(s);
    qputenv("PATH", path);

    QCOMPARE(QString::fromStdString(s.editor()), inForce);
    QCOMPARE(QString::fromStdString(s.viewer()), inForce);
    QVERIFY(SaveSettings(s));
    KeyValueStore store;
    QCOMPARE(store.load(env.storeFile()), KeyValueStore::LoadResult::Loaded);
    std::string edit, view;
    store.getString(kMainKey, "OEdit", edit);
    store.getString(kMainKey, "OView", view);
    // When nothing was chosen, edit stays empty whether or not the value exists, so this proves
    // the found program was not written back.
    QCOMPARE(QString::fromStdString(edit), stored);
    QCOMPARE(QString::fromStdString(view), stored);
}

void TestSettings::trimAtNull_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("plain") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("trailing blanks") << QByteArray("abc   ") << QByteArray("abc");
    // Giving the length 7 keeps the NUL and "def" in the buffer; without it QByteArray would stop
    // at the NUL and the cut would go untested.
    QTest::newRow("nul cuts") << QByteArray("abc\0def", 7) << QByteArray("abc");
    QTest::newRow("only blanks") << QByteArray("   ") << QByteArray("");
    QTest::newRow("inner blank kept") << QByteArray("a b") << QByteArray("a b");
}

// The buffer is cut at its first NUL and then trailing blanks are dropped, while blanks inside are
// kept; only blanks leave an empty string.
void TestSettings::trimAtNull()
{
    QFETCH(QByteArray, buffer);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(TrimAtNull(buffer.toStdString())), expected);
}

void TestSettings::addToHistory_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("into empty") << QStringList{} << "/a" << QStringList{"/a"};
    QTest::newRow("new goes first")
        << QStringList{"/a", "/b"} << "/c" << QStringList{"/c", "/a", "/b"};
    // "/tmp/x" at index 4 matches ignoring case, so it leaves that place, the entries after it
    // close the gap, and the new spelling "/TMP/X" goes first.
    QTest::newRow("duplicate ignoring case moves up, rest unchanged")
        << QStringList{"/a", "/b", "/c", "/d", "/tmp/x", "/e", "/f"} << "/TMP/X"
        << QStringList{"/TMP/X", "/a", "/b", "/c", "/d", "/e", "/f"};
    QTest::newRow("already first") << QStringList{"/a", "/b"} << "/a" << QStringList{"/a", "/b"};
    QStringList full, shifted{"/new"};
    for (int i = 0; i < kListSlots; ++i)
        full << QString("/f%1").arg(i);
    shifted += full.mid(0, kListSlots - 1);
    // A new item into a full list pushes every entry down one slot, and the last one falls off.
    QTest::newRow("full list drops slot 35") << full << "/new" << shifted;
}

// Slots past the given entries start empty; all kListSlots slots are compared, so trailing ones
// must stay empty after the insert.
void TestSettings::addToHistory()
{
    QFETCH(QStringList, before);
    QFETCH(QString, item);
    QFETCH(QStringList, after);
    SlotList list;
    for (int i = 0; i < before.size(); ++i)
        list[size_t(i)] = before[i].toStdString();
    AddToHistory(list, item.toStdString());
    for (int i = 0; i < kListSlots; ++i)
        QCOMPARE(QString::fromStdString(list[size_t(i)]), i < after.size() ? after[i] : QString());
}

void TestSettings::placement_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // Screen 15000 x 12000 twips, design size 6000 x 4000.
    QTest::newRow("inside kept") << 100 << 200 << 3000 << 2000 << 100 << 200;
    QTest::newRow("negative pulled to 0") << -500 << -1 << 3000 << 2000 << 0 << 0;
    // 14000 + 3000 passes the 15000 edge, so x = 15000 - 3000 = 12000; likewise y = 12000 - 2000 =
    // 10000.
    QTest::newRow("past right edge pulled back") << 14000 << 11000 << 3000 << 2000 << 12000 << 10000;
    // A width of 20000 exceeds the screen's 15000, so the window starts at the left edge.
    QTest::newRow("wider than screen at 0") << 100 << 0 << 20000 << 2000 << 0 << 0;
    // A zero width or height means nothing remembered: the design size is centred, giving (15000 -
    // 6000) / 2 = 4500 and (12000 - 4000) / 2 = 4000.
    QTest::newRow("nothing remembered centres") << 7 << 7 << 0 << 2000 << 4500 << 4000;
    QTest::newRow("zero height centres") << 7 << 7 << 3000 << 0 << 4500 << 4000;
}

void TestSettings::placement()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, x);
    QFETCH(int, y);
    // The arguments are the stored rectangle, the screen width and height, then the design width
    // and height, all in twips.
    const PlacedRect r = PlaceWindow({left, top, width, height}, 15000, 12000, 6000, 4000);
    QCOMPARE(r.x, x);
    QCOMPARE(r.y, y);
}

void TestSettings::windowSlots()
{
    QCOMPARE(WindowSlotOf("Nx7F"), int(PosMain));
    QCOMPARE(WindowSlotOf("Nx7XF"), int(PosStrg));
    // A window name with no placement slot gives -1.
    QCOMPARE(WindowSlotOf("Nx7CF"), -1);
}

void TestSettings::damagedStoreIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("content");
    // Each row is one kind of parse failure: bytes outside the syntax, a value before any section,
    // an unterminated string, a non-hex number, and a blob with an odd count of hex digits.
    QTest::newRow("garbage") << QByteArray("\x01\x02 not a store\n");
    QTest::newRow("value outside a section") << QByteArray("\"CurDir\"=\"/x\"\n");
    QTest::newRow("cut in the middle of a string") << QByteArray("[TAVS\\NX7]\n\"CurDir\"=\"/ho");
    QTest::newRow("bad number") << QByteArray("[TAVS\\NX7]\n\"OPoint\"=dword:zz\n");
    QTest::newRow("odd blob") << QByteArray("[TAVS\\NX7]\n\"Color\"=hex:c0,c\n");
}

// A damaged store is kept aside unchanged while defaults take effect; the next save writes a new
// store and leaves the kept copy as it was.
void TestSettings::damagedStoreIsKeptAside()
{
    QFETCH(QByteArray, content);
    TestEnvironment env;
    ::mkdir((env.configHome() + "/TAVS").c_str(), 0700);
    QVERIFY(writeFile(env.storeFile(), content.toStdString()));
    SettingsStore s;
    const LoadReport report = LoadSettings(s);
    QVERIFY(report.damaged);
    QVERIFY(!report.keptAsidePath.empty());
    QCOMPARE(QByteArray::fromStdString(readFile(report.keptAsidePath)), content);
    QCOMPARE(s.oPoint, 10); // defaults in force
    s.curDir = "/new";
    QVERIFY(SaveSettings(s));
    QCOMPARE(QByteArray::fromStdString(readFile(report.keptAsidePath)), content);
    SettingsStore back;
    QVERIFY(!LoadSettings(back).damaged);
    QCOMPARE(back.curDir, std::string("/new"));
}

// A value name the settings do not know is read with the store and written back by the save
// instead of being dropped.
void TestSettings::unknownValuesSurviveASave()
{
    TestEnvironment env;
    ::mkdir((env.configHome() + "/TAVS").c_str(), 0700);
    QVERIFY(writeFile(env.storeFile(), "[TAVS\\NX7]\n\"FutureOption\"=dword:00000003\n"));
    SettingsStore s;
    LoadSettings(s);
    QVERIFY(SaveSettings(s));
    KeyValueStore store;
    store.load(env.storeFile());
    int32_t n = 0;
    QVERIFY(store.getNumber(kMainKey, "FutureOption", n));
    QCOMPARE(n, 3);
}

void TestSettings::manyValuesKeepTheirOrderAndLastWins()
{
    // Groups and values are written back in the order they were first read; a
    // name given twice keeps its first place and its last value.
    std::string text = "[B]\n";
    for (int i = 0; i < 3000; ++i)
        text += "\"v" + std::to_string(i) + "\"=dword:00000001\n";
    // The second [B] gives v7 again as a string; it replaces the number while keeping v7's first
    // place.
    text += "[A]\n\"x\"=\"1\"\n[B]\n\"v7\"=\"again\"\n";
    KeyValueStore store;
    QVERIFY(store.parse(text));
    std::string value;
    QVERIFY(store.getString("B", "v7", value));
    QCOMPARE(value, std::string("again"));
    int32_t n = 0;
    QVERIFY(store.getNumber("B", "v2999", n));
    // Group A holds only "x", so values do not leak from one group into another.
    QVERIFY(!store.getNumber("A", "v1", n));
    const std::string written = store.serialize();
    QVERIFY(written.find("[B]") < written.find("[A]"));
    QVERIFY(written.find("\"v6\"=") < written.find("\"v7\"=\"again\""));
    QVERIFY(written.find("\"v7\"=\"again\"") < written.find("\"v8\"="));
    // Only one [B] is written, so the repeated group was merged into the first.
    QCOMPARE(written.find("[B]", written.find("[B]") + 1), std::string::npos);
}

// Only regular files named as the store plus a dot and exactly six letters or digits are removed;
// five or seven characters, a hyphen, another base name, no dot, the kept-aside name, and a folder
// with a six-letter suffix all stay.
void TestSettings::interruptedSavesAreRemoved()
{
    TestEnvironment env;
    const std::string folder = env.configHome() + "/TAVS";
    ::mkdir(folder.c_str(), 0700);
    QVERIFY(writeFile(env.storeFile(), "[TAVS\\NX7]\n"));
    // What a save killed before its rename leaves: the temporary file, empty or in part.
    const std::vector<std::string> leftovers{"NX7.conf.a1B2c3", "NX7.conf.ZZZZZZ"};
    // Not a save's temporary file: kept.
    const std::vector<std::string> kept{"NX7.conf", "NX7.conf.damaged-20260101-120000", "NX7.conf.abcde",
                                        "NX7.conf.abcdefg", "NX7.conf.ab-def", "other.conf.a1B2c3", "NX7.confXa1B2c3"};
    for (const std::string &name : leftovers)
        QVERIFY(writeFile(folder + "/" + name, "[TAVS\\NX7]\n\"Cur"));
    for (const std::string &name : kept)
        if (name != "NX7.conf")
            QVERIFY(writeFile(folder + "/" + name, "x"));
    ::mkdir((folder + "/NX7.conf.qwerty").c_str(), 0700); // a folder, not a leftover
    KeyValueStore::removeInterruptedSaves(env.storeFile());
    struct stat st;
    for (const std::string &name : leftovers)
        QVERIFY2(::lstat((folder + "/" + name).c_str(), &st) != 0, name.c_str());
    for (const std::string &name : kept)
        QVERIFY2(::lstat((folder + "/" + name).c_str(), &st) == 0, name.c_str());
    QVERIFY(::lstat((folder + "/NX7.conf.qwerty").c_str(), &st) == 0);
}

// With PATH pointing at a missing folder the system information program cannot be found, so
// StartSystemInformation must report exactly one critical message, recorded by the scripted
// interaction.
void TestSettings::noSystemInformationProgram()
{
    ScriptedInteraction ui;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    StartSystemInformation();
    qputenv("PATH", path);
    QCOMPARE(ui.criticalTexts(), QStringList{QString::fromUtf8("ｼｽﾃﾑ情報を使用できませんでした。")});
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
