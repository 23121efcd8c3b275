// Copying keys of the settings store: what is copied, what is refused, and a copy into
// the program's own key surviving the save at exit.
#include "KeyValueStore.h"
#include "RegistryCopy.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"

#include <QTest>
#include <sys/stat.h>

namespace {

using RegB::kCurrentUserRoot;
// A root two above RegB::kRootKeyBase, so it differs from kCurrentUserRoot; the refusal rows use
// it both for a destination that names the source under another root and for a source under a root
// the copy will not read.
constexpr uint32_t kLocalMachineRoot = RegB::kRootKeyBase + 2;

// A store with the program's key, a key below it, a sibling whose name starts the same,
// and a backup key.
const char *const kStore = "[TAVS\\NX7]\n"
                           "\"CurDir\"=\"/saved\"\n"
                           "\"OPoint\"=dword:0000000c\n"
                           "[TAVS\\NX7\\FIND]\n"
                           "\"FindFile0\"=\"*.txt\"\n"
                           "[TAVS\\NX7X]\n"
                           "\"Other\"=\"x\"\n"
                           "[TAVS\\BAK]\n"
                           "\"CurDir\"=\"/old\"\n"
                           "\"Kept\"=\"k\"\n";

std::string value(const KeyValueStore &store, const std::string &subKey, const std::string &name)
{
    std::string out;
    return store.getString(subKey, name, out) ? out : std::string("<none>");
}

} // namespace

class TestRegistryCopy : public QObject
{
    Q_OBJECT

    TestEnvironment m_env;

    KeyValueStore stored() const
    {
        KeyValueStore store;
        store.load(m_env.storeFile());
        return store;
    }

private slots:
    // Runs once for the whole object, whose TestEnvironment lives as long as it does; mkdir fails
    // on an existing folder, so creating the TAVS folder per test would fail from the second test
    // on.
    void initTestCase()
    {
        QVERIFY(::mkdir((m_env.configHome() + "/TAVS").c_str(), 0700) == 0);
    }
    // Runs before every test function and every data row: resets the process-wide settings and
    // rewrites the file with kStore, so no test sees what an earlier copy wrote.
    void init()
    {
        RegB::Settings() = SettingsStore{};
        QVERIFY(writeFile(m_env.storeFile(), kStore));
    }

    void copiesTheKeyAndEverythingBelowIt()
    {
        // The copy takes paths that begin "Software\\" while the file's sections leave that part
        // out: "Software\\TAVS\\BAK" is the section [TAVS\\BAK], which is why the checks below
        // read "TAVS\\BAK".
        QVERIFY(RegB::PimCopy(kCurrentUserRoot, "Software\\TAVS\\NX7", kCurrentUserRoot, "Software\\TAVS\\BAK", 0));
        const KeyValueStore store = stored();
        QCOMPARE(value(store, "TAVS\\BAK", "CurDir"), std::string("/saved")); // same name: replaced
        QCOMPARE(value(store, "TAVS\\BAK", "Kept"), std::string("k"));       // other names stay
        int32_t point = 0;
        QVERIFY(store.getNumber("TAVS\\BAK", "OPoint", point) && point == 12);
        QCOMPARE(value(store, "TAVS\\BAK\\FIND", "FindFile0"), std::string("*.txt"));
        QCOMPARE(value(store, "TAVS\\NX7", "CurDir"), std::string("/saved")); // the source stays
        // NX7X begins with the same text as NX7 but is its sibling; any key whose name contains
        // NX7X must be the original section itself, so the sibling was not carried along with NX7.
        for (const std::string &key : store.subKeys())
            QVERIFY2(key.find("NX7X") == std::string::npos || key == "TAVS\\NX7X", key.c_str());
        // Settings() was reset in init and BAK is not the program's own key, so curDir stays
        // empty: the running settings are taken up again only when the copy lands on that key.
        QCOMPARE(RegB::Settings().curDir, std::string()); // not the running key: nothing re-read
    }

    void refusals_data()
    {
        QTest::addColumn<uint>("sourceRoot");
        QTest::addColumn<QString>("source");
        QTest::addColumn<uint>("destinationRoot");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<bool>("validKeys"); // false: "ｷｰが無効" before any copy
        const uint cu = kCurrentUserRoot, lm = kLocalMachineRoot;
        // validKeys is what ValidCopyKeys gives from the two paths alone; rows with true get past
        // that check and must be refused by PimCopy itself.
        QTest::newRow("no source") << cu << "" << cu << "Software\\A" << false;
        // Blanks and a lone separator reduce to nothing, so this destination counts as no key at
        // all.
        QTest::newRow("no destination") << cu << "Software\\TAVS\\BAK" << cu << " \\ " << false;
        QTest::newRow("the same key") << cu << "Software\\TAVS\\BAK" << cu << "Software\\TAVS\\BAK" << false;
        // Case and leading or trailing separators are ignored when comparing, so these two
        // spellings name the same key.
        QTest::newRow("the same key in other case")
            << cu << "software\\tavs\\bak" << cu << "\\SOFTWARE\\TAVS\\BAK\\" << false;
        // ValidCopyKeys takes no roots, so the same path under another root is already refused
        // from the names alone.
        QTest::newRow("the same name under another root")
            << cu << "Software\\TAVS\\BAK" << lm << "Software\\TAVS\\BAK" << false;
        QTest::newRow("below the source") << cu << "Software\\TAVS" << cu << "Software\\TAVS\\BAK\\Copy" << false;
        QTest::newRow("below the source in other case")
            << cu << "Software\\TAVS\\NX7" << cu << "SOFTWARE\\tavs\\nx7\\FIND\\x" << false;
        // These four pass the name check but the copy still fails: a source absent from the store,
        // a source under the other root, a path outside "Software", and the whole of "Software" as
        // source.
        QTest::newRow("missing source") << cu << "Software\\TAVS\\GONE" << cu << "Software\\TAVS\\NEW" << true;
        QTest::newRow("source under another root") << lm << "Software\\TAVS\\BAK" << cu << "Software\\TAVS\\NEW" << true;
        QTest::newRow("outside Software") << cu << "Control Panel\\TAVS\\BAK" << cu << "Software\\TAVS\\NEW" << true;
        // "Software2" begins with the text "Software" yet is not below it, so the names are valid;
        // the refusal here comes from PimCopy.
        QTest::newRow("all of Software") << cu << "Software" << cu << "Software2\\X" << true;
    }
    // Every row must leave the file byte for byte as kStore, so a refused copy writes nothing, not
    // even the same contents reformatted.
    void refusals()
    {
        QFETCH(uint, sourceRoot);
        QFETCH(QString, source);
        QFETCH(uint, destinationRoot);
        QFETCH(QString, destination);
        QFETCH(bool, validKeys);
        QCOMPARE(RegB::ValidCopyKeys(source.toStdString(), destination.toStdString()), validKeys);
        QVERIFY(!RegB::PimCopy(sourceRoot, source.toStdString(), destinationRoot, destination.toStdString(), 0));
        QCOMPARE(readFile(m_env.storeFile()), std::string(kStore));
    }

    // Being below another key is decided at a separator, not by a shared text start; copying NX7X
    // to NX also checks the reverse case, where the destination is a text prefix of the source.
    void siblingWithTheSameStartIsNotBelow()
    {
        QVERIFY(RegB::ValidCopyKeys("Software\\TAVS\\NX7", "Software\\TAVS\\NX7X"));
        QVERIFY(RegB::PimCopy(kCurrentUserRoot, "Software\\TAVS\\NX7X", kCurrentUserRoot, "Software\\TAVS\\NX", 0));
        QCOMPARE(value(stored(), "TAVS\\NX", "Other"), std::string("x"));
    }

    // The file fails to parse, so the copy returns false and leaves the file unchanged instead of
    // writing back only the part it could read.
    void damagedStoreIsLeftAlone()
    {
        const std::string damaged = "[TAVS\\BAK]\nnot a value line\n";
        QVERIFY(writeFile(m_env.storeFile(), damaged));
        QVERIFY(!RegB::PimCopy(kCurrentUserRoot, "Software\\TAVS\\BAK", kCurrentUserRoot, "Software\\TAVS\\NEW", 0));
        QCOMPARE(readFile(m_env.storeFile()), damaged);
    }

    void copyIntoTheRunningKeySurvivesTheSaveAtExit_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::newRow("as stored") << "Software\\TAVS\\NX7";
        // Case and the trailing separator are normalised before deciding that the destination is
        // the program's own key.
        QTest::newRow("other case, trailing separator") << "software\\tavs\\nx7\\";
    }
    void copyIntoTheRunningKeySurvivesTheSaveAtExit()
    {
        QFETCH(QString, destination);
        SettingsStore &running = RegB::Settings();
        // Loading kStore starts the run with curDir "/saved" and oPoint 12; the lines below then
        // change them in memory only.
        RegB::LoadSettings(running);
        running.curDir = "/running";
        running.oPoint = 14;
        running.dirHist[0] = "/visited"; // changed in this run, not saved yet

        QVERIFY(RegB::PimCopy(kCurrentUserRoot, "Software\\TAVS\\BAK", kCurrentUserRoot, destination.toStdString(), 0));
        // Values present in BAK take effect at once; oPoint is not in BAK, so it keeps the
        // in-memory 14, not the stored 12, and the unsaved history entry also stays.
        QCOMPARE(running.curDir, std::string("/old"));      // copied: in force at once
        QCOMPARE(running.oPoint, 14);                       // not in the copy: the running value
        QCOMPARE(running.dirHist[0], std::string("/visited"));

        // The save at exit writes the running values back; had the copy not been taken into them,
        // this save would put "/running" over the copied "/old".
        QVERIFY(RegB::SaveSettings(running));
        const KeyValueStore store = stored();
        QCOMPARE(value(store, "TAVS\\NX7", "CurDir"), std::string("/old"));
        QCOMPARE(value(store, "TAVS\\NX7", "Kept"), std::string("k"));
        QCOMPARE(value(store, "TAVS\\NX7\\FIND", "FindFile0"), std::string("*.txt"));
        // compare(0, 9, ...) matches keys below "TAVS\\NX7\\" (nine characters); a section such as
        // "tavs\\nx7" written under the lower-case spelling would fail here.
        for (const std::string &key : store.subKeys())
            QVERIFY2(key == "TAVS\\NX7" || key.compare(0, 9, "TAVS\\NX7\\") == 0 || key == "TAVS\\NX7X"
                         || key == "TAVS\\BAK",
                     key.c_str()); // no second section for the same key in another case
    }
};

QTEST_GUILESS_MAIN(TestRegistryCopy)
#include "tst_registrycopy.moc"
