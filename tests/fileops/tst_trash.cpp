// Delete with undo moves items into the freedesktop Trash of a private home, names
// byte for byte, each with a valid .trashinfo.
#include "FileIo.h"
#include "FileOperation.h"
#include "ScriptedCallbacks.h"
#include "TestEnvironment.h"
#include "TreeSnapshot.h"

#include <QDateTime>
#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <sys/stat.h>

using namespace FileOps;

namespace {

// The trash and home of this test only; set before anything asks GLib for them.
ScratchFolder *g_home = nullptr;

// Turns each "%XX" into the byte with that hex value, so "%20" becomes a space; a '%' among the
// last two characters is copied as it stands.
std::string percentDecoded(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Searches for "\nKey=", so a key only matches at the start of a line; this is why the caller puts
// a newline in front of the info text.
std::string valueOf(const std::string &info, const std::string &key)
{
    const size_t at = info.find("\n" + key + "=");
    if (at == std::string::npos)
        return {};
    // Skips the newline, the key and the "=", hence key size plus 2; with no newline after the
    // value the substring runs to the end of the text.
    const size_t start = at + key.size() + 2;
    return info.substr(start, info.find('\n', start) - start);
}

} // namespace

class TestTrash : public QObject
{
    Q_OBJECT

private slots:
    // Names are raw bytes, including bytes that are not valid UTF-8, so the trash has to keep them
    // byte for byte.
    void trashKeepsNamesAndRecordsOrigin_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("folder");
        QTest::newRow("plain") << QByteArray("plain.txt") << false;
        QTest::newRow("Shift-JIS") << QByteArray("\x83\x65\x83\x58\x83\x67.txt") << false;
        QTest::newRow("stray bytes, blank") << QByteArray("bad \xff\xfe name") << false;
        QTest::newRow("folder with a Shift-JIS name") << QByteArray("\x95\x5c\x8e\xa6") << true;
    }
    void trashKeepsNamesAndRecordsOrigin()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        // Matches XDG_DATA_HOME as set in main.
        const std::string dataHome = g_home->path() + "/data";
        ScratchFolder work(g_home->path());
        const std::string path = work.path() + "/" + name.toStdString();
        if (folder) {
            mkdir(path.c_str(), 0755);
            WriteFile(path + "/inside", "in");
        } else {
            WriteFile(path, "content");
        }
        ScriptedCallbacks callbacks;

        // NoConfirmation means nothing is asked, and AllowUndo sends the item to the trash instead
        // of deleting it.
        const Result r = FileOperation(systemFileIo(), callbacks).run({Operation::Delete, {path}, {}, NoConfirmation | AllowUndo});

        QCOMPARE(r.code(), 0);
        QVERIFY(!Exists(path));
        // The trashed item must keep exactly the original name's bytes.
        const std::string trashed = dataHome + "/Trash/files/" + name.toStdString();
        QCOMPARE(readFile(folder ? trashed + "/inside" : trashed), std::string(folder ? "in" : "content"));
        // The newline in front lets valueOf find keys on the first line and lets the header check
        // include the start of the text.
        const std::string info = "\n" + readFile(dataHome + "/Trash/info/" + name.toStdString() + ".trashinfo");
        QVERIFY2(info.starts_with("\n[Trash Info]\n"), info.c_str());
        // The stored Path, once percent-decoded, must equal the original path byte for byte.
        QCOMPARE(percentDecoded(valueOf(info, "Path")), path);
        const QString date = QString::fromStdString(valueOf(info, "DeletionDate"));
        QVERIFY2(QDateTime::fromString(date, Qt::ISODate).isValid(), qPrintable(date));

        // The desktop's own trash backend (gvfs, in a session bus of its own so that it
        // sees this test's home) lists the item under its name's bytes.
        QProcess gio;
        gio.start(QStringLiteral("dbus-run-session"),
                  {QStringLiteral("--"), QStringLiteral("gio"), QStringLiteral("trash"), QStringLiteral("--list")});
        QVERIFY2(gio.waitForFinished(30000), "dbus-run-session and gio (packages dbus, gvfs) are needed");
        QCOMPARE(gio.exitCode(), 0);
        const QByteArray listing = gio.readAllStandardOutput();
        // The listing shows each item as a percent-encoded trash URI followed by a tab.
        QVERIFY2(listing.contains("trash:///" + name.toPercentEncoding() + "\t"), listing.constData());
    }
};

// HOME and the XDG folders are set before QCoreApplication and before any test runs, so every
// later lookup sees the private home; `home` outlives qExec.
int main(int argc, char **argv)
{
    ScratchFolder home;
    g_home = &home;
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/config").c_str(), 1);
    QCoreApplication app(argc, argv);
    TestTrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trash.moc"
