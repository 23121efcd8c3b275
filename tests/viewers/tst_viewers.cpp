// The viewer windows and commands through their controls: the text viewer with find,
// the find dialog, the dump, the external viewer, and the picture window.
#include "Components.h"
#include "FileList.h"
#include "MessageTable.h"
#include "Nx7DF.h"
#include "Nx7EF.h"
#include "Nx7F.h"
#include "Nx7RF.h"
#include "RunError.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "ViewerCommands.h"
#include "ViewerTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns the first visible top-level widget with this object name, or null. Hidden widgets are
// skipped, so a window that was closed no longer counts as open.
QWidget *topLevel(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// One icon file holding the images of several single-image ones.
std::string joinIcons(const std::vector<std::string> &icons)
{
    // Writes the low byte first, so 300 becomes the bytes 44 and 1; u32 builds on it the same way.
    const auto u16 = [](int v) { return std::string{char(v & 255), char(v >> 8)}; };
    const auto u32 = [&](int v) { return u16(v & 0xFFFF) + u16(v >> 16); };
    // The ICO header is a reserved 0, type 1 and the image count, followed by one 16-byte
    // directory entry per image.
    std::string header = u16(0) + u16(1) + u16(int(icons.size()));
    std::string data;
    // Image data starts after the 6-byte header and all the entries. With two icons the first
    // image is at 6 + 32 = 38 and the second at 38 plus the first image's size.
    int offset = 6 + 16 * int(icons.size());
    for (const std::string &icon : icons) {
        // Each input is a one-image icon, so its own header and single entry take 22 bytes and the
        // image follows.
        const std::string image = icon.substr(22);
        // Bytes 6 to 17 are that entry without its 4-byte offset; the offset is replaced by the
        // image's place in the joined file.
        header += icon.substr(6, 12) + u32(offset); // the entry with its new offset
        data += image;
        offset += int(image.size());
    }
    return header + data;
}

void closeAll()
{
    // Every top-level window is closed, and pending events are processed so the next test starts
    // with none of them showing.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    QApplication::processEvents();
}

} // namespace

class TestViewers : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Each test starts from default settings, so values such as oView, curDir or findFile[0]
        // set by one test never reach another.
        RegB::Settings() = SettingsStore();
        m_ui.reset(); // the old one uninstalls itself before the new one installs
        // Tests read from this object what was asked and which critical texts were shown, so
        // messages are checked instead of being shown as dialogs.
        m_ui = std::make_unique<ScriptedInteraction>();
    }
    // Closing every window here keeps topLevel lookups in the next test limited to windows that
    // test opened.
    void cleanup() { closeAll(); }
    void viewerShowsTheFileAndItsEncoding();
    void rtfShowsItsText();
    void findAndFindNext();
    void findWithNothingFound();
    void longFileShowsItsFirstPart();
    void unreadableFilesGiveTheirNumber();
    void findDialog_data();
    void findDialog();
    void emptyFindTextKeepsTheDialog();
    void dumpTitle_data();
    void dumpTitle();
    void externalViewerGetsThePathAsOneArgument();
    void pictureWindow();
    void pictureErrorsOpenNoWindow();
    void saveAs();
    void iconsOfAnIconFile();
    void noIconsNoWindow();
    void keysOfTheMainWindow_data();
    void keysOfTheMainWindow();

private:
    TestEnvironment m_env;
    std::unique_ptr<ScriptedInteraction> m_ui;
    // Writes the bytes under the test root and returns the full path, so each test gets its file
    // in a fresh place.
    std::string file(const std::string &name, const std::string &bytes)
    {
        const std::string path = m_env.root() + "/" + name;
        writeFile(path, bytes);
        return path;
    }
};

void TestViewers::viewerShowsTheFileAndItsEncoding()
{
    // "表示ab\r\nｶﾅ" in CP932, under a name that is CP932 too.
    const std::string path = file("\x95\x5C.txt", "\x95\x5C\x8E\xA6" "ab\r\n\xB6\xC5");
    RegB::Settings().oPointV = 14;
    RegB::Settings().oTab = 2; // 8 characters
    QWidget caller;
    Nx7EF *viewer = Nx7EF::VB4View(path, &caller);
    QCOMPARE(viewer->Rt()->font().pointSize(), 14);
    // The tab stop must equal eight advances of a space in the viewer's own font, which is 14
    // point here.
    QCOMPARE(viewer->Rt()->tabStopDistance(), QFontMetricsF(viewer->Rt()->font()).horizontalAdvance(u' ') * 8);
    QAction *noWrap = viewer->findChild<QAction *>(QStringLiteral("mFind8"));
    QCOMPARE(viewer->Rt()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // mFind8 turns wrapping off, and the action stays checked afterwards.
    noWrap->trigger();
    QVERIFY(noWrap->isChecked());
    QCOMPARE(viewer->Rt()->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The title holds the name decoded from the file system and the encoding detected from the
    // content.
    QCOMPARE(viewer->windowTitle(), QStringLiteral("View - 表.txt [Shift_JIS]"));
    // The CR LF pair is shown as a single line feed.
    QCOMPARE(viewer->Rt()->toPlainText(), QStringLiteral("表示ab\nｶﾅ"));
    QCOMPARE(viewer->positionText(), QStringLiteral("1 :1"));
    QCOMPARE(viewer->windowModality(), Qt::WindowModal); // the caller waits
    QTextCursor cursor = viewer->Rt()->textCursor();
    cursor.setPosition(6);
    viewer->Rt()->setTextCursor(cursor);
    QCOMPARE(viewer->positionText(), QStringLiteral("2 :2"));
    viewer->Rt()->selectAll();
    viewer->CopyText();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("表示ab\nｶﾅ"));
}

void TestViewers::rtfShowsItsText()
{
    // The escaped bytes are read in the code page named in the header, and the paragraph mark
    // becomes a line feed.
    Nx7EF *viewer = Nx7EF::VB4View(file("a.rtf", "{\\rtf1\\ansicpg932{\\fonttbl{\\f0 x;}}\\'95\\'5c\\par ab}"), nullptr);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("View - a.rtf [RTF]"));
    QCOMPARE(viewer->Rt()->toPlainText(), QStringLiteral("表\nab"));
}

void TestViewers::findAndFindNext()
{
    Nx7EF *viewer = Nx7EF::VB4View(file("find.txt", "ab cab ab abab"), nullptr);
    QAction *next = viewer->findChild<QAction *>(QStringLiteral("Next"));
    // Find next is offered only after a search has been made.
    QVERIFY(!next->isEnabled());
    // Without the case option, "AB" matches "ab". FromTop begins the search at the text's start,
    // not at the cursor.
    viewer->findWithOptions(QStringLiteral("AB"), Nx7RF::WholeWord | Nx7RF::FromTop);
    QCOMPARE(viewer->Rt()->textCursor().selectionStart(), 0);
    QCOMPARE(viewer->Rt()->textCursor().selectedText(), QStringLiteral("ab"));
    QVERIFY(next->isEnabled());
    // The search text is kept as the newest entry of the find history.
    QCOMPARE(RegB::Settings().findFile[0], std::string("AB"));
    // F3 repeats the last search with the same options. Whole word skips the "ab" at 4 inside
    // "cab" and the "abab" at 10.
    QTest::keyClick(viewer, Qt::Key_F3);
    QCOMPARE(viewer->Rt()->textCursor().selectionStart(), 7); // not the ab inside cab
    // Plain search from here: the ab directly after the last match is found too.
    viewer->findWithOptions(QStringLiteral("ab"), 0);
    // The plain search begins at the current selection's start, so the match already selected at 7
    // is found again.
    QCOMPARE(viewer->Rt()->textCursor().selectionStart(), 7);
    // Without whole word, the "ab" at 10 at the front of "abab" now counts.
    viewer->FindNextMatch();
    QCOMPARE(viewer->Rt()->textCursor().selectionStart(), 10);
    viewer->FindNextMatch();
    QCOMPARE(viewer->Rt()->textCursor().selectionStart(), 12);
    // No message appears while each search still finds something.
    QVERIFY(m_ui->asked().empty());
}

void TestViewers::findWithNothingFound()
{
    Nx7EF *viewer = Nx7EF::VB4View(file("find.txt", "abc"), nullptr);
    // "abc" holds "ab" only inside a word, so the whole-word search finds nothing.
    viewer->findWithOptions(QStringLiteral("ab"), Nx7RF::WholeWord);
    // Exactly one warning is recorded for the failed search.
    QCOMPARE(m_ui->asked().size(), size_t(1));
    QCOMPARE(m_ui->asked()[0].kind, QStringLiteral("warning"));
    QCOMPARE(m_ui->asked()[0].title, QStringLiteral("NX7"));
    QCOMPARE(m_ui->asked()[0].text, QStringLiteral("検索文字列はありません。"));
    // A failed search enables neither Next nor mFind6 and leaves nothing selected.
    QVERIFY(!viewer->findChild<QAction *>(QStringLiteral("Next"))->isEnabled());
    QVERIFY(!viewer->findChild<QAction *>(QStringLiteral("mFind6"))->isEnabled());
    QVERIFY(!viewer->Rt()->textCursor().hasSelection());
}

void TestViewers::longFileShowsItsFirstPart()
{
    // Lines "あい" (7 bytes with the line feed): the limit falls 2 bytes into an "あ".
    std::string text;
    // Whole lines are added until the file passes the limit by at least 10 bytes, so it is always
    // cut.
    while (text.size() < Nx7EF::kViewLimit + 10)
        text += "\xE3\x81\x82\xE3\x81\x84\n";
    Nx7EF *viewer = Nx7EF::VB4View(file("long.txt", text), nullptr);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("View - long.txt [UTF-8] (最初の4MBです)"));
    // whole is the largest multiple of 7 not above the limit, the end of the last complete line.
    // The 2 bytes of the cut character are dropped rather than shown broken.
    const size_t whole = Nx7EF::kViewLimit / 7 * 7;
    QCOMPARE(Nx7EF::kViewLimit - whole, uint64_t(2));
    QCOMPARE(viewer->Rt()->toPlainText(), QString::fromUtf8(text.data(), qsizetype(whole)));
}

void TestViewers::unreadableFilesGiveTheirNumber()
{
    const std::string fifo = m_env.root() + "/fifo";
    // A FIFO opens without a writer only in non-blocking mode, so it tests that reading never
    // waits.
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    // Both return at once: no writer is waited for.
    QCOMPARE(errorOf([&] { Nx7EF::VB4View(fifo, nullptr); }), 75);
    QCOMPARE(errorOf([&] { MainB::ShowDump(nullptr, fifo); }), 75);
    QCOMPARE(errorOf([&] { Nx7EF::VB4View(m_env.root() + "/gone.txt", nullptr); }), 53);
    // A failed open leaves neither a viewer nor a dump window behind.
    QVERIFY(!topLevel(QStringLiteral("Nx7EF")));
    QVERIFY(!topLevel(QStringLiteral("KelDump")));
}

void TestViewers::findDialog_data()
{
    QTest::addColumn<bool>("word");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("fromTop");
    // options is a bit set: whole word 1, case 2, from top 4, so all three give 1 + 2 + 4 = 7.
    QTest::addColumn<int>("options");
    QTest::newRow("none") << false << false << false << 0;
    QTest::newRow("whole word") << true << false << false << 1;
    QTest::newRow("case") << false << true << false << 2;
    QTest::newRow("all") << true << true << true << 7;
}

void TestViewers::findDialog()
{
    QFETCH(bool, word);
    QFETCH(bool, matchCase);
    QFETCH(bool, fromTop);
    QFETCH(int, options);
    // The newest history entry fills the combo box's first item when the dialog is built.
    RegB::Settings().findFile[0] = "older";
    Nx7RF dialog;
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("cboFind"))->itemText(0), QStringLiteral("older"));
    dialog.setText(QStringLiteral("ｶﾅ"));
    dialog.findChild<QCheckBox *>(QStringLiteral("chkWord"))->setChecked(word);
    dialog.findChild<QCheckBox *>(QStringLiteral("chkCase"))->setChecked(matchCase);
    // optPos1 selects searching from the top; optPos0 selects the other start.
    dialog.findChild<QRadioButton *>(fromTop ? QStringLiteral("optPos1") : QStringLiteral("optPos0"))->setChecked(true);
    dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.options(), options);
    QCOMPARE(dialog.text(), QStringLiteral("ｶﾅ"));
}

void TestViewers::emptyFindTextKeepsTheDialog()
{
    Nx7RF dialog;
    dialog.show();
    dialog.setText(QString());
    // With empty text, OK shows a critical message and leaves the dialog open instead of accepting
    // it.
    dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_ui->criticalTexts(), QStringList{MainB::MessageText(-23)});
    // Cancel still closes the dialog as rejected afterwards.
    dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestViewers::dumpTitle_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("lines");
    // 20000 bytes at 16 a line give 1250 lines, each ending in a line feed.
    QTest::newRow("20000 bytes whole") << 20000 << "dump.bin" << 1250;
    // One byte over: only the first 20000 are dumped, and the title says the dump is cut.
    QTest::newRow("20001 bytes cut") << 20001 << "dump.bin (最初の20KBです)" << 1250;
    // An empty file still opens the window, with no lines.
    QTest::newRow("empty") << 0 << "dump.bin" << 0;
}

void TestViewers::dumpTitle()
{
    QFETCH(int, size);
    QFETCH(QString, title);
    QFETCH(int, lines);
    MainB::ShowDump(nullptr, file("dump.bin", std::string(size_t(size), 'A')));
    QWidget *window = topLevel(QStringLiteral("KelDump"));
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), title);
    const QString text = window->findChild<QPlainTextEdit *>()->toPlainText();
    QCOMPARE(text.count(u'\n'), lines);
}

void TestViewers::externalViewerGetsThePathAsOneArgument()
{
    // The viewer is a script that writes its arguments, one a line.
    const std::string out = m_env.root() + "/args";
    // The script writes to a temporary name and then renames it, so the poll below never reads a
    // half-written file.
    const std::string script = file("show args", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + out
                                                     + ".tmp\"\nmv \"" + out + ".tmp\" \"" + out + "\"\n");
    QCOMPARE(::chmod(script.c_str(), 0755), 0);
    // The program path is quoted because it holds a blank; -x is passed before the file.
    RegB::Settings().oView = "\"" + script + "\" -x";
    // The name holds a blank, a semicolon, a command substitution and CP932 bytes. Getting it back
    // unchanged as one line shows that no shell splits or runs it.
    const std::string path = file("a b; $(x) \x95\x5C.txt", "text");
    MainB::ViewFile(path, false, nullptr);
    // The external viewer runs apart from the test, so the file is polled for up to 5 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(::access(out.c_str(), F_OK) == 0, 5000);
    QCOMPARE(readFile(out), "-x\n" + path + "\n");
    // With an external viewer set, the built-in viewer does not open.
    QVERIFY(!topLevel(QStringLiteral("Nx7EF")));

    RegB::Settings().oView = "/no/such/viewer";
    // A viewer program that does not exist is reported as a run error.
    QCOMPARE(errorOf([&] { MainB::ViewFile(path, false, nullptr); }), 53);
}

void TestViewers::pictureWindow()
{
    QWidget owner;
    // The file is named .bmp but holds PNG bytes, so it is read by its content; the title gives
    // the pixel size.
    Nx7DF *window = Nx7DF::VB4DrawGrphics(file("red.bmp", pictureBytes(QSize(40, 30), Qt::red, "PNG")), &owner);
    QCOMPARE(window->windowTitle(), QStringLiteral("red.bmp - 40 x 30"));
    QCOMPARE(window->picture().pixelColor(5, 5), QColor(Qt::red));

    // Paste is offered only with a picture on the clipboard.
    QAction *paste = window->findChild<QAction *>(QStringLiteral("mBmp3"));
    QApplication::clipboard()->setText(QStringLiteral("only text"));
    // Emitting aboutToShow runs the check that decides whether Paste is enabled.
    emit window->popupMenu()->aboutToShow();
    QVERIFY(!paste->isEnabled());
    QImage blue(7, 9, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QApplication::clipboard()->setImage(blue);
    emit window->popupMenu()->aboutToShow();
    QVERIFY(paste->isEnabled());
    paste->trigger();
    // The pasted image replaces the picture, and the title becomes ClipData with the new size.
    QCOMPARE(window->windowTitle(), QStringLiteral("ClipData - 7 x 9"));
    window->findChild<QAction *>(QStringLiteral("mBmp2"))->trigger(); // copy
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(7, 9));
}

void TestViewers::pictureErrorsOpenNoWindow()
{
    // A six-byte file with the metafile extension fails with its own number, a missing file with
    // another; no window remains after either.
    QCOMPARE(errorOf([&] { Nx7DF::VB4DrawGrphics(file("m.wmf", "\xD7\xCD\xC6\x9A\0\0"), nullptr); }), 481);
    QCOMPARE(errorOf([&] { Nx7DF::VB4DrawGrphics(m_env.root() + "/gone.bmp", nullptr); }), 53);
    QVERIFY(!topLevel(QStringLiteral("Nx7DF")));
}

void TestViewers::saveAs()
{
    Nx7DF *window = Nx7DF::VB4DrawGrphics(file("y.bmp", pictureBytes(QSize(3, 2), Qt::yellow, "BMP")), nullptr);
    const std::string target = m_env.root() + "/saved \x95\x5C.bmp";
    // A name with CP932 bytes is saved as BMP without any critical message.
    window->saveAs(target);
    QVERIFY2(m_ui->criticalTexts().isEmpty(), qPrintable(m_ui->criticalTexts().join(u'|')));
    QImage saved;
    QVERIFY(saved.loadFromData(QByteArray::fromStdString(readFile(target)), "BMP"));
    QCOMPARE(saved.size(), QSize(3, 2));

    // A folder that is not there: the error is shown and nothing is written.
    window->saveAs(m_env.root() + "/no/such/folder.bmp");
    QCOMPARE(m_ui->criticalTexts(), QStringList{MainB::MessageText(53)});
    // The missing folder is not created by the failed save.
    QVERIFY(::access((m_env.root() + "/no").c_str(), F_OK) != 0);
}

void TestViewers::iconsOfAnIconFile()
{
    // The 16 x 16 icon comes first in the file and the 32 x 32 one second.
    const std::string path = file("two.ico", joinIcons({pictureBytes(QSize(16, 16), Qt::blue, "ICO"),
                                                        pictureBytes(QSize(32, 32), Qt::red, "ICO")}));
    QWidget owner;
    owner.resize(200, 200);
    Nx7DF *window = Nx7DF::VB4DrawIcons(path, &owner);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("ｱｲｺﾝ - two.ico 1個"));
    window->resize(200, 100);
    const QImage shown = window->grab().toImage();
    // The 32 x 32 icon fills the top-left cell, so (31, 31) is its last pixel.
    QCOMPARE(shown.pixelColor(31, 31), QColor(Qt::red));   // the large icon, 32 x 32
    // The 16 x 16 icon starts 35 pixels lower; (16, 51) is just past its corner and is no longer
    // blue.
    QCOMPARE(shown.pixelColor(15, 35 + 15), QColor(Qt::blue)); // the small one a row below
    QVERIFY(shown.pixelColor(16, 35 + 16) != QColor(Qt::blue));
    // No menu over icons.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), window->mapToGlobal(QPoint(5, 5)));
    // A context-menu event over the icons does not open the popup menu used for pictures.
    QApplication::sendEvent(window, &event);
    QVERIFY(!window->popupMenu()->isVisible());
}

void TestViewers::noIconsNoWindow()
{
    // A file that is not an icon, or is missing, gives no window and no message.
    QVERIFY(!Nx7DF::VB4DrawIcons(file("plain.txt", "text"), nullptr));
    QVERIFY(!Nx7DF::VB4DrawIcons(m_env.root() + "/gone.ico", nullptr));
    // An icon file whose image data ends after its header: known as an icon file, but
    // nothing can be drawn.
    const std::string cut = pictureBytes(QSize(32, 32), Qt::red, "ICO").substr(0, 22 + 40 + 8);
    QVERIFY(!Nx7DF::VB4DrawIcons(file("cut.ico", cut), nullptr));
    // Only the cut icon file gives a message; the two earlier calls stay silent.
    QCOMPARE(m_ui->asked().size(), size_t(1));
    QCOMPARE(m_ui->asked()[0].text, QStringLiteral("False!!"));
    QVERIFY(!topLevel(QStringLiteral("Nx7DF")));
}

void TestViewers::keysOfTheMainWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("window"); // the window that opens, or empty
    QTest::addColumn<int>("message");    // the message shown instead, or 0
    const int shift = Qt::ShiftModifier;
    QTest::newRow("Shift+V views") << "a.txt" << int(Qt::Key_V) << shift << "Nx7EF" << 0;
    QTest::newRow("Enter views a text") << "a.txt" << int(Qt::Key_Return) << 0 << "Nx7EF" << 0;
    QTest::newRow("Shift+M dumps") << "a.txt" << int(Qt::Key_M) << shift << "KelDump" << 0;
    // On a FIFO a critical message is shown and no window opens.
    QTest::newRow("Shift+M on a FIFO") << "fifo" << int(Qt::Key_M) << shift << "" << 75;
    QTest::newRow("Shift+V on a FIFO") << "fifo" << int(Qt::Key_V) << shift << "" << 75;
    QTest::newRow("G shows a picture") << "p.bmp" << int(Qt::Key_G) << 0 << "Nx7DF" << 0;
    QTest::newRow("Enter on a picture") << "p.bmp" << int(Qt::Key_Return) << 0 << "Nx7DF" << 0;
    // Enter picks the window by file type, and a metafile gives a message instead.
    QTest::newRow("Enter on a metafile") << "m.wmf" << int(Qt::Key_Return) << 0 << "" << 481;
}

void TestViewers::keysOfTheMainWindow()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, window);
    QFETCH(int, message);
    const std::string folder = m_env.root() + "/shown";
    ::mkdir(folder.c_str(), 0700);
    writeFile(folder + "/a.txt", "text");
    writeFile(folder + "/p.bmp", pictureBytes(QSize(8, 8), Qt::green, "BMP"));
    writeFile(folder + "/m.wmf", "\xD7\xCD\xC6\x9A\0\0");
    ::mkfifo((folder + "/fifo").c_str(), 0600);
    MainB::LoadDll("Kel32.DLL");
    RegB::Settings().curDir = folder;
    // With no external viewer set, Shift+V and Enter open the built-in viewer.
    RegB::Settings().oView.clear();
    Nx7F main;
    main.Form_Load(false);
    // The cursor is put on the entry with this name; a negative index would mean it was not
    // listed.
    MainB::Files().cursor = MainB::FindEntry(name, 0, 3);
    QVERIFY(MainB::Files().cursor >= 0);
    QTest::keyClick(&main, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (!window.isEmpty())
        QVERIFY(topLevel(window));
    // Either exactly the expected critical message was shown, or none at all.
    QCOMPARE(m_ui->criticalTexts(), message ? QStringList{MainB::MessageText(message)} : QStringList());
    // Closing here keeps a window from one data row from answering the next row's lookup.
    closeAll();
}

QTEST_MAIN(TestViewers)
#include "tst_viewers.moc"
