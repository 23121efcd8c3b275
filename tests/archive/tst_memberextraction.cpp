// Extract and view: the member is picked by its whole path, lands in a private folder
// of its own (never beside the user's files in the temporary folder), and the folder
// goes with the last holder.
#include "ArchiveTestSupport.h"
#include "Components.h"
#include "MemberExtraction.h"
#include "ScriptedInteraction.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace TestSupport;

namespace {

// A single zero byte ends the member list after the stored members.
QByteArray endMarker()
{
    return QByteArray(1, '\0');
}

} // namespace

class TestMemberExtraction : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void stripToLastSep_data();
    void stripToLastSep();
    void privateFolderBase_data();
    void privateFolderBase();
    void sameNameInAnotherFolderIsNotTaken();
    void failureShowsTheOutputAndLeavesNoFolder_data();
    void failureShowsTheOutputAndLeavesNoFolder();

private:
    // Lists whatever is in the runtime folder; an empty list means every private folder was
    // removed.
    QStringList privateFolders() const;
    QTemporaryDir m_dir;
    std::string m_archive;
};

// Both A and B hold a README.TXT with different text, and "A/" is a folder member. Together they
// test picking by the whole path and refusing a folder.
void TestMemberExtraction::initTestCase()
{
    prepareEnvironment(m_dir);
    MainB::LoadDll("UnLha32.DLL");
    m_archive = path(m_dir, "docs.lzh");
    writeFile(m_archive, storedMember("A/README.TXT", "from A\n") + storedMember("B/README.TXT", "from B\n")
                             + storedMember("A/", {}) + endMarker());
}

// Before each test the runtime folder is emptied and both variables are pointed back at m_dir.
// privateFolderBase changes them, and privateFolders must see only this test's folders.
void TestMemberExtraction::init()
{
    QDir(QString::fromStdString(path(m_dir, "runtime"))).removeRecursively();
    QDir().mkpath(QString::fromStdString(path(m_dir, "runtime")));
    QDir().mkpath(QString::fromStdString(path(m_dir, "tmp")));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(path(m_dir, "runtime")));
    qputenv("TMPDIR", QByteArray::fromStdString(path(m_dir, "tmp")));
}

QStringList TestMemberExtraction::privateFolders() const
{
    return QDir(QString::fromStdString(path(m_dir, "runtime"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// Everything up to and including the last separator is dropped. A separator that does not occur
// leaves the text whole, a trailing separator leaves "", and an empty separator changes nothing.
void TestMemberExtraction::stripToLastSep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("stripped");
    QTest::newRow("nested") << "DOC/SUB/README.TXT" << "/" << "README.TXT";
    QTest::newRow("bare name") << "README.TXT" << "/" << "README.TXT";
    QTest::newRow("backslash") << "DOC\\README.TXT" << "\\" << "README.TXT";
    QTest::newRow("other separator stays") << "DOC\\README.TXT" << "/" << "DOC\\README.TXT";
    QTest::newRow("ends in separator") << "DOC/" << "/" << "";
    QTest::newRow("empty separator") << "DOC/README.TXT" << "" << "DOC/README.TXT";
}

void TestMemberExtraction::stripToLastSep()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, stripped);
    QCOMPARE(QString::fromStdString(ArcB::StripToLastSep(text.toStdString(), separator.toStdString())), stripped);
}

// XDG_RUNTIME_DIR is used only if it is set and exists; "gone" is never created, so TMPDIR wins.
// With neither set the result is "/tmp".
void TestMemberExtraction::privateFolderBase_data()
{
    QTest::addColumn<QByteArray>("runtime");
    QTest::addColumn<QByteArray>("tmp");
    QTest::addColumn<QString>("base"); // "runtime", "tmp" or "/tmp"
    QTest::newRow("runtime folder first") << QByteArray("runtime") << QByteArray("tmp") << "runtime";
    QTest::newRow("no runtime folder") << QByteArray() << QByteArray("tmp") << "tmp";
    QTest::newRow("runtime folder missing") << QByteArray("gone") << QByteArray("tmp") << "tmp";
    QTest::newRow("neither") << QByteArray() << QByteArray() << "/tmp";
}

void TestMemberExtraction::privateFolderBase()
{
    QFETCH(QByteArray, runtime);
    QFETCH(QByteArray, tmp);
    QFETCH(QString, base);
    // An empty value unsets the variable; otherwise it is pointed at that name under m_dir.
    const auto setOrUnset = [this](const char *name, const QByteArray &relative) {
        if (relative.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, QByteArray::fromStdString(path(m_dir, relative.toStdString())));
    };
    setOrUnset("XDG_RUNTIME_DIR", runtime);
    setOrUnset("TMPDIR", tmp);
    // "/tmp" is used as it stands; any other base is joined under m_dir, so "tmp" becomes
    // m_dir/tmp.
    const std::string expected = base.startsWith('/') ? base.toStdString() : path(m_dir, base.toStdString());
    QCOMPARE(ArcB::PrivateFolderBase(), expected);
}

// A file named like the member already sits in TMPDIR; it must be neither returned nor changed.
void TestMemberExtraction::sameNameInAnotherFolderIsNotTaken()
{
    // A file of the member's name in the temporary folder is the user's own.
    const std::string users = path(m_dir, "tmp/README.TXT");
    writeFile(users, "the user's own file\n");
    ScriptedInteraction user;
    // The folder belongs to the returned object; member.reset() drops the last holder, after which
    // privateFolders must be empty.
    std::shared_ptr<ArcB::ExtractedMember> member = ArcB::ExtractMember(m_archive, "A/README.TXT");
    QVERIFY(member);
    QVERIFY(user.asked().empty());
    QCOMPARE(readFile(member->file()), QByteArray("from A\n"));
    QCOMPARE(QString::fromStdString(member->file()), QString::fromStdString(member->folder()) + "/README.TXT");
    // rfind with position 0 is a starts-with test: the private folder sits under the runtime
    // folder.
    QVERIFY(member->folder().rfind(path(m_dir, "runtime") + "/", 0) == 0);
    // Only the one member: B's file of the same name is not in the folder.
    QCOMPARE(QDir(QString::fromStdString(member->folder())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"README.TXT"});
    const QFileInfo folder(QString::fromStdString(member->folder()));
    // Neither group nor others may read or write the private folder.
    QCOMPARE(folder.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
             QFile::Permissions());

    member.reset();
    QVERIFY(privateFolders().isEmpty());
    QCOMPARE(readFile(users), QByteArray("the user's own file\n"));
}

// A missing member, a folder member and a missing archive must each show one output window titled
// LHA and leave no private folder behind.
void TestMemberExtraction::failureShowsTheOutputAndLeavesNoFolder_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("member");
    QTest::newRow("member not in the archive") << "docs.lzh" << "C/README.TXT";
    QTest::newRow("a folder member") << "docs.lzh" << "A/";
    QTest::newRow("archive gone") << "gone.lzh" << "A/README.TXT";
}

void TestMemberExtraction::failureShowsTheOutputAndLeavesNoFolder()
{
    QFETCH(QString, archive);
    QFETCH(QString, member);
    ScriptedInteraction user;
    QVERIFY(!ArcB::ExtractMember(path(m_dir, archive.toStdString()), member.toStdString()));
    QCOMPARE(user.asked().size(), size_t(1));
    QCOMPARE(user.asked()[0].kind, QStringLiteral("output"));
    QCOMPARE(user.asked()[0].title, QStringLiteral("LHA"));
    QVERIFY(privateFolders().isEmpty());
}

QTEST_MAIN(TestMemberExtraction)
#include "tst_memberextraction.moc"
