// The string tool through its controls: every conversion with its edge values, the
// clipboard, the dump of a text's Shift-JIS bytes, help, close, and the J key.
#include "Components.h"
#include "HelpWindow.h"
#include "HelperWindows.h"
#include "Nx7F.h"
#include "Nx7XF.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// Exercises the string tool Nx7XF through its widgets. init resets the settings and opens a tool
// with no owner, and cleanup deletes it. A test types into txtInp, puts "old" into txtOut, clicks
// a cmdStr<index> button and then checks txtOut's text and which box has focus. Other tests cover
// the clipboard, the KelDump dump window, help and close with its saved placement, and opening the
// tool from the main window with J or the mStr action.
class TestStringTool : public QObject
{
    Q_OBJECT

    TestEnvironment m_env;
    // A QPointer becomes null when the tool is destroyed, so cleanup's delete does nothing after a
    // test whose tool closed itself.
    QPointer<Nx7XF> m_tool;

    QLineEdit *box(const char *name) const { return m_tool->findChild<QLineEdit *>(QLatin1String(name)); }
    // Types input, leaves "old" in the output box and presses button index.
    void press(int index, const QString &input)
    {
        box("txtInp")->setText(input);
        // With "old" preset, a test can tell an action that writes output from one that clears it
        // and from one that leaves it alone, as Copy and Dump do.
        box("txtOut")->setText(QStringLiteral("old"));
        // Button object names are "cmdStr" followed by the index, taken from Nx7XF's constants.
        m_tool->findChild<QPushButton *>(QStringLiteral("cmdStr%1").arg(index))->click();
    }
    // After an action that did something the output has the focus; after one that did
    // nothing the output is empty and the input has the focus.
    void verifyOutcome(bool done, const QString &output)
    {
        if (done) {
            QCOMPARE(box("txtOut")->text(), output);
            QCOMPARE(m_tool->focusWidget(), box("txtOut"));
        } else {
            QCOMPARE(box("txtOut")->text(), QString());
            QCOMPARE(m_tool->focusWidget(), box("txtInp"));
        }
    }

private slots:
    void init()
    {
        // Resets the settings so that placements saved by an earlier test, such as PosStrg in
        // helpAndClose, do not carry over.
        RegB::Settings() = SettingsStore{};
        m_tool = Nx7XF::Dsp(nullptr);
    }
    void cleanup()
    {
        delete m_tool;
    }

    void conversions_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("output");
        const int hex = Nx7XF::ToHex, dec = Nx7XF::ToDecimal, bits = Nx7XF::Bits;
        QTest::newRow("10-16 255") << hex << "255" << true << "FF";
        QTest::newRow("10-16 0") << hex << "0" << true << "0";
        // Decimal input is read as 32 bits, and negatives print as their unsigned pattern, so -1
        // gives FFFFFFFF. Anything from -2147483648 to 4294967295 is accepted; one past either end
        // fails.
        QTest::newRow("10-16 -1") << hex << "-1" << true << "FFFFFFFF";
        QTest::newRow("10-16 largest") << hex << "2147483647" << true << "7FFFFFFF";
        QTest::newRow("10-16 smallest") << hex << "-2147483648" << true << "80000000";
        QTest::newRow("10-16 largest unsigned") << hex << "4294967295" << true << "FFFFFFFF";
        // Surrounding blanks and a leading plus sign are accepted, but full-width digits are not.
        QTest::newRow("10-16 blanks around") << hex << " +42 " << true << "2A";
        QTest::newRow("10-16 beyond 32 bits") << hex << "4294967296" << false << "";
        QTest::newRow("10-16 far beyond 32 bits") << hex << "99999999999999999999999" << false << "";
        QTest::newRow("10-16 below 32 bits") << hex << "-2147483649" << false << "";
        QTest::newRow("10-16 empty") << hex << "" << false << "";
        QTest::newRow("10-16 blanks") << hex << "   " << false << "";
        QTest::newRow("10-16 sign only") << hex << "-" << false << "";
        QTest::newRow("10-16 not a number") << hex << "12a" << false << "";
        QTest::newRow("10-16 full-width digits") << hex << "１２" << false << "";
        // Up to eight hex digits in either case are read as a signed 32-bit value, so FFFFFFFF
        // gives -1. A ninth digit or a 0x prefix fails.
        QTest::newRow("16-10 FF") << dec << "FF" << true << "255";
        QTest::newRow("16-10 lower case") << dec << "ff" << true << "255";
        QTest::newRow("16-10 0") << dec << "0" << true << "0";
        QTest::newRow("16-10 FFFFFFFF is -1") << dec << "FFFFFFFF" << true << "-1";
        QTest::newRow("16-10 7FFFFFFF") << dec << "7FFFFFFF" << true << "2147483647";
        QTest::newRow("16-10 80000000") << dec << "80000000" << true << "-2147483648";
        QTest::newRow("16-10 blanks around") << dec << " 1f " << true << "31";
        QTest::newRow("16-10 nine digits") << dec << "100000000" << false << "";
        QTest::newRow("16-10 GG") << dec << "GG" << false << "";
        QTest::newRow("16-10 prefix") << dec << "0x1F" << false << "";
        QTest::newRow("16-10 empty") << dec << "" << false << "";
        QTest::newRow("16-10 blanks") << dec << "  " << false << "";
        // Binary output is padded on the left to a multiple of four digits: 5 gives 0101 and 256,
        // nine bits long, gives 000100000000. Negatives show all 32 bits.
        QTest::newRow("bits 5") << bits << "5" << true << "0101";
        QTest::newRow("bits 255") << bits << "255" << true << "11111111";
        QTest::newRow("bits 256") << bits << "256" << true << "000100000000";
        QTest::newRow("bits 0") << bits << "0" << true << "0000";
        QTest::newRow("bits -1") << bits << "-1" << true << QString(32, u'1');
        QTest::newRow("bits smallest") << bits << "-2147483648" << true << "1" + QString(31, u'0');
        QTest::newRow("bits beyond 32 bits") << bits << "4294967296" << false << "";
        QTest::newRow("bits not a number") << bits << "FF" << false << "";
        QTest::newRow("bits empty") << bits << "" << false << "";
    }
    void conversions()
    {
        QFETCH(int, button);
        QFETCH(QString, input);
        QFETCH(bool, done);
        QFETCH(QString, output);
        press(button, input);
        verifyOutcome(done, output);
    }

    void copyAndPaste()
    {
        const QString text = QStringLiteral("ｱｲｳ 表示");
        // Copy puts the input on the clipboard and leaves the output unchanged, but still moves
        // focus to it.
        press(Nx7XF::Copy, text);
        verifyOutcome(true, QStringLiteral("old"));
        QCOMPARE(QApplication::clipboard()->text(), text);

        // Paste ignores the input and writes the clipboard into the output. An empty clipboard
        // counts as nothing done, so the output is cleared.
        press(Nx7XF::Paste, QStringLiteral("ignored"));
        verifyOutcome(true, text);

        QApplication::clipboard()->setText(QString());
        press(Nx7XF::Paste, QStringLiteral("ignored"));
        verifyOutcome(false, QString());
    }

    void dump_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("firstLine"); // empty: no dump
        // Half-width katakana, an NEC special character and a wave dash are one or two
        // bytes in Shift-JIS and nothing like their UTF-8; Hangul has no Shift-JIS form.
        QTest::newRow("Shift-JIS-only characters")
            << QStringLiteral("ｱ①～A한")
            << QStringLiteral("00000000  B1 87 40 81 60 41 3F") + QString(9 * 3, u' ') + QStringLiteral("  ..@.`A?");
        // Each repeated character takes two bytes in Shift-JIS (82 A0). kDumpLimit/2 − 1 of them
        // plus one ASCII byte stays one byte under the limit and is dumped; kDumpLimit/2 of them
        // reaches the limit, gives no window and counts as not done.
        QTest::newRow("just under the limit")
            << QString(Nx7XF::kDumpLimit / 2 - 1, QChar(0x3042)) + QLatin1Char('a')
            << QStringLiteral("00000000  82 A0 82 A0 82 A0 82 A0-82 A0 82 A0 82 A0 82 A0  ................");
        QTest::newRow("at the limit") << QString(Nx7XF::kDumpLimit / 2, QChar(0x3042)) << QString();
        // Empty input still expects a window, because the no-dump branch below requires non-empty
        // input.
        QTest::newRow("empty") << QString() << QString();
    }
    void dump()
    {
        QFETCH(QString, input);
        QFETCH(QString, firstLine);
        press(Nx7XF::Dump, input);
        auto *window = m_tool->findChild<TextWindow *>(QStringLiteral("KelDump"));
        if (firstLine.isEmpty() && !input.isEmpty()) {
            QVERIFY(!window);
            verifyOutcome(false, QString());
            return;
        }
        QVERIFY(window);
        // The dump window is titled with the input text, and only its first line is compared.
        QCOMPARE(window->windowTitle(), input);
        QCOMPARE(window->text().section(QLatin1Char('\n'), 0, 0), firstLine);
        verifyOutcome(true, QStringLiteral("old"));
    }

    void helpAndClose()
    {
        auto owner = std::make_unique<QWidget>();
        // Owned by a widget, so the help window can be looked up as a child of the same owner.
        QPointer<Nx7XF> tool = Nx7XF::Dsp(owner.get());
        QCOMPARE(Nx7XF::Dsp(owner.get()), tool.data()); // one string tool at a time
        tool->move(120, 90);
        tool->findChild<QPushButton *>(QStringLiteral("cmdStr%1").arg(Nx7XF::Help))->click();
        auto *help = owner->findChild<HelpWindow *>(QStringLiteral("HelpWindow"));
        QVERIFY(help && help->isVisible());

        tool->findChild<QPushButton *>(QStringLiteral("cmdStr%1").arg(Nx7XF::Close))->click();
        // Close removes the tool later rather than at once, so the test polls until the QPointer
        // clears. Closing must also have saved a placement with a positive size in PosStrg.
        QTRY_VERIFY(!tool);
        const WindowPlacement &slot = RegB::Settings().placements[PosStrg];
        QVERIFY(slot.width > 0 && slot.height > 0);
    }

    void keyJOpensTheToolOverTheMainWindow()
    {
        MainB::LoadDll("Kel32.DLL");
        ScriptedInteraction ui;
        // Points the main window at the test root, so Form_Load lists a real folder.
        RegB::Settings().curDir = m_env.root();
        Nx7F main;
        main.Form_Load(false);
        // Waits for the window to be shown so the key click reaches it.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTest::keyClick(&main, Qt::Key_J);
        auto *tool = main.findChild<Nx7XF *>(QStringLiteral("Nx7XF"));
        QVERIFY(tool && tool->isVisible());
        main.findChild<QAction *>(QStringLiteral("mStr"))->trigger();
        // Triggering mStr while the tool is open must reuse it, not create a second child.
        QCOMPARE(main.findChildren<Nx7XF *>().size(), 1);
    }
};

QTEST_MAIN(TestStringTool)
#include "tst_stringtool.moc"
