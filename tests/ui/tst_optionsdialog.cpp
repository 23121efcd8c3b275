// The options window on its own: its controls are filled from the settings, edited by
// name and confirmed or cancelled; the settings must then hold exactly the change.
#include "ColorSwatch.h"
#include "Controls.h"
#include "FileList.h"
#include "KeyValueStore.h"
#include "NameCodec.h"
#include "Nx7OF.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "WhenModal.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

// Shift-JIS bytes: "テスト", "ツール" and "表" (whose second byte is a backslash).
const std::string kTest = "\x83\x65\x83\x58\x83\x67";
const std::string kTool = "\x83\x63\x81\x5b\x83\x8b";
// Sits inside the edit program path, so a Shift-JIS byte pair whose second byte is a backslash has
// to survive the dialog's load and OK unchanged; shiftJisSlots compares it byte for byte.
const std::string kHyo = "\x95\x5c";

// The settings as the store file would hold them, so a comparison covers every value.
QByteArray storeText(const SettingsStore &settings)
{
    // Serialising through the store's own writer means two settings compare equal only if every
    // written value matches, including values on no tab of the dialog; on a mismatch QCOMPARE
    // shows the differing text.
    KeyValueStore store;
    RegB::WriteStore(settings, store);
    return QByteArray::fromStdString(store.serialize());
}

// Wraps raw std::string bytes so a comparison reports byte differences, with no text conversion
// between the settings and the expected value.
QByteArray bytes(const std::string &s)
{
    return QByteArray::fromStdString(s);
}

// QAbstractButton::click emits clicked as a user click would, and it works without the dialog
// being shown.
void click(QWidget *dialog, const QString &button)
{
    child<QPushButton>(dialog, button)->click();
}

// Replaces rather than appends: selecting everything first makes the typed keys overwrite the box,
// so txtEdit1 holding /usr/bin/less ends up exactly /usr/bin/more.
void retype(QWidget *dialog, const QString &box, const QString &text)
{
    auto *edit = child<QLineEdit>(dialog, box);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

using Edit = std::function<void(Nx7OF &, ScriptedInteraction &)>;
using Expect = std::function<void(SettingsStore &)>;

// A family the font dialog offers, so that it keeps the one set.
QString offeredFamily()
{
    // value(0) rather than [0] returns an empty QString instead of reading out of range when the
    // system offers no families.
    return QFontDatabase::families().value(0);
}

} // namespace

// Registering the std::function aliases as metatypes lets QTest::addColumn and QFETCH carry
// per-row edit and expectation callbacks.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Expect)

class TestOptionsDialog : public QObject
{
    Q_OBJECT

    TestEnvironment m_env;
    // Folder created for this test and made the main window's current folder, with tool.sh under
    // the cursor; curDir and the folder registration row expect this path.
    std::string m_here;
    // Built once in initTestCase after m_here exists, and copied into the live settings before
    // every test by init.
    SettingsStore m_fixture;

    // Settings with something other than the default in every value, colour slot 5
    // and a colour reference no Qt colour holds included.
    SettingsStore fixture() const
    {
        SettingsStore s;
        s.curDir = m_here;
        // Starts from the default palette, so only the two slots changed below differ from it.
        s.color = RegB::DefaultColors();
        s.color[ColorVolume] = 0x123456;
        s.color[ColorHidden] = 0x80000005;
        s.placements[PosView] = {15, 30, 3000, 2000};
        // The one value holding the backslash-bearing Shift-JIS character; no edit row touches it,
        // so every OK must write its bytes back as loaded.
        s.oEdit = "/opt/" + kHyo + "/edit";
        s.oView = "/usr/bin/less";
        s.oBackup = "/var/backup.jobs";
        s.oList = "/var/delete.lst";
        s.oFont = "IPAGothic";
        s.oFontV = "IPAMincho";
        s.oUnPack = "/tmp/unpack";
        s.oPoint = 11;
        s.oPointV = 9;
        s.oCenter = 300;
        // oDrag is the distance itself, so the drag combo shows the text 7.
        s.oDrag = 7;
        // oTab is a choice index: for 2 the tab combo shows its third item, whose text is 8.
        s.oTab = 2;
        // oWave is left false, so the start-up sound box loads unchecked.
        s.oUndo = s.oConf = s.oExpl = s.oSfx = true;
        s.dirLike[0] = "/home/" + kTest;
        s.dirLike[1] = "/srv/data";
        // Slot 10 is the row labelled A in the folder list; the folder delete rows clear it.
        s.dirLike[10] = "/opt";
        s.dirHist[0] = "/var";
        s.dirCopy[0] = "/mnt";
        s.findFile[0] = "*.txt";
        s.findDir[0] = "/usr";
        // Slot 0 has a Shift-JIS name and nick but an ASCII command, so conversion and byte
        // preservation can be checked field by field.
        s.tools[0] = {"/usr/bin/" + kTool, "-x $C", kTool};
        s.tools[1] = {"/usr/bin/vim", "$P$C", "vim"};
        // Slot 11 is the row labelled B; the nick row retypes it.
        s.tools[11] = {"/bin/ls", "-l", "ls"};
        s.toolBar = "0,1,2";
        return s;
    }

private slots:
    void initTestCase()
    {
        // Has to be set before fixture() runs, which copies m_here into curDir.
        m_here = m_env.root() + "/shown";
        // mkdir must return 0, so the folder has to be new in the test root.
        QVERIFY(::mkdir(m_here.c_str(), 0700) == 0);
        QVERIFY(writeFile(m_here + "/tool.sh", "#!/bin/sh\n"));
        // Makes m_here the main window's current folder, the path the registration row expects in
        // its slot.
        MainB::ChangeFolder(m_here, true);
        MainB::Files().Refresh(true);
        // Puts the file cursor on tool.sh, which the cursor-file row copies into an empty tool
        // slot; the entry is searched for by name because its index in the listing is not fixed.
        for (int i = 0; i < MainB::Files().count(); ++i)
            if (MainB::Files().entry(i).name == "tool.sh")
                MainB::Files().cursor = i;
        // Confirms the cursor landed, so a later tool-slot failure cannot come from the setup.
        QCOMPARE(MainB::CursorPath(), m_here + "/tool.sh");
        m_fixture = fixture();
    }

    // Each test starts from the fixture, undoing whatever a previous test's OK stored.
    void init() { RegB::Settings() = m_fixture; }

    void loadShowsTheSettings()
    {
        ScriptedInteraction ui;
        Nx7OF dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ｵﾌﾟｼｮﾝ"));
        auto *tabs = child<QTabWidget>(&dialog, QStringLiteral("sTab"));
        QCOMPARE(tabs->count(), 5);
        const QStringList captions{QStringLiteral("ｶﾗｰ/ﾌｫﾝﾄ"), QStringLiteral("ﾌｧｲﾙ"), QStringLiteral("ﾂｰﾙ"),
                                   QStringLiteral("ﾌｫﾙﾀﾞ"), QStringLiteral("ｵﾍﾟﾚｰｼｮﾝ他")};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(tabs->tabText(i), captions[i]);

        QCOMPARE(child<QLabel>(&dialog, QStringLiteral("lblFontName0"))->text(), QStringLiteral("IPAGothic"));
        QCOMPARE(child<QLabel>(&dialog, QStringLiteral("lblFontSize1"))->text(), QStringLiteral("9"));
        QCOMPARE(child<QComboBox>(&dialog, QStringLiteral("cboTab"))->currentText(), QStringLiteral("8"));
        // The swatch keeps the raw reference, so a value that no QColor holds still loads
        // unchanged.
        QCOMPARE(child<ColorSwatch>(&dialog, QStringLiteral("lblColor3"))->colorRef(), 0x80000005u);
        // Swatch 5 holds ColorFolder, the slot the colour dialog row later changes.
        QCOMPARE(child<ColorSwatch>(&dialog, QStringLiteral("lblColor5"))->colorRef(), m_fixture.color[ColorFolder]);
        // The Shift-JIS bytes are shown as converted text; OK still has to write back the original
        // bytes.
        QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("txtEdit0"))->text(), QStringLiteral("/opt/表/edit"));
        QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("TxtArc"))->text(), QStringLiteral("/tmp/unpack"));
        QCOMPARE(child<QComboBox>(&dialog, QStringLiteral("cboDrag"))->currentText(), QStringLiteral("7"));
        QVERIFY(child<QCheckBox>(&dialog, QStringLiteral("chkUndo"))->isChecked());
        QVERIFY(!child<QCheckBox>(&dialog, QStringLiteral("chkWave"))->isChecked());

        // Both lists show one row per slot, labelled 0 to 9 and then A to Z, so row 9 starts with
        // 9. and row 35 of an empty slot is just Z.
        for (const char *name : {"lstTool", "lstDir"}) {
            auto *list = child<QListWidget>(&dialog, QLatin1String(name));
            QCOMPARE(list->count(), kListSlots);
            QCOMPARE(list->item(9)->text().left(2), QStringLiteral("9."));
            QCOMPARE(list->item(35)->text(), QStringLiteral("Z."));
        }
        // A filled slot shows its label followed by the tool's name as text.
        QCOMPARE(child<QListWidget>(&dialog, QStringLiteral("lstTool"))->item(0)->text(), QStringLiteral("0./usr/bin/ツール"));
        QCOMPARE(child<QListWidget>(&dialog, QStringLiteral("lstDir"))->item(10)->text(), QStringLiteral("A./opt"));

        auto *macros = child<QComboBox>(&dialog, QStringLiteral("cboMacro"));
        // Seven macros with $D selected first; cmdTool3 appends the code of the selected one to
        // the tool's command.
        QCOMPARE(macros->count(), 7);
        QCOMPARE(macros->currentText(), QStringLiteral("$D  ﾄﾞﾗｲﾌﾞ名"));
        QCOMPARE(macros->itemText(6), QStringLiteral("$R  追加ﾊﾟﾗﾒｰﾀを入力"));
        // The list buttons wait for a choice in their list.
        for (int i = 0; i < 5; ++i)
            QVERIFY(!child<QPushButton>(&dialog, QStringLiteral("cmdTool%1").arg(i))->isEnabled());
        // Choosing a folder row enables only the folder buttons; the tool buttons wait for a tool
        // row.
        child<QListWidget>(&dialog, QStringLiteral("lstDir"))->setCurrentRow(2);
        for (int i = 0; i < 4; ++i)
            QVERIFY(child<QPushButton>(&dialog, QStringLiteral("cmdDir%1").arg(i))->isEnabled());
        QVERIFY(!child<QPushButton>(&dialog, QStringLiteral("cmdTool0"))->isEnabled());
    }

    // One edit of one control, then OK: the settings are the old ones with exactly the
    // expected change; every other value, on every tab and beyond them, stays.
    void okStoresExactlyTheChange_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Expect>("expect");
        // Choosing a row also loads that slot into the name, command and nick boxes that the rows
        // below edit.
        const auto selectTool = [](Nx7OF &d, int slot) { child<QListWidget>(&d, QStringLiteral("lstTool"))->setCurrentRow(slot); };
        const auto selectDir = [](Nx7OF &d, int slot) { child<QListWidget>(&d, QStringLiteral("lstDir"))->setCurrentRow(slot); };

        QTest::newRow("main font from the font dialog") << Edit([](Nx7OF &d, ScriptedInteraction &) {
            // The handler is set up before the click that opens the font dialog, so it is in place
            // when that dialog appears.
            whenModal([](QWidget *modal) {
                auto *fonts = qobject_cast<QFontDialog *>(modal);
                QVERIFY(fonts);
                // A family the database offers, so the font dialog keeps it instead of
                // substituting another; 16 becomes oPoint.
                fonts->setCurrentFont(QFont(offeredFamily(), 16));
                fonts->accept();
            });
            click(&d, QStringLiteral("cmdFont0"));
        }) << Expect([](SettingsStore &s) {
            // The expectation converts the family through NameCodec::fromTyped, so the comparison
            // is made on the bytes the store writes.
            s.oFont = NameCodec::fromTyped(offeredFamily());
            s.oPoint = 16;
        });
        QTest::newRow("viewer font name") << Edit([](Nx7OF &d, ScriptedInteraction &) {
            // Setting the label text directly stands for a font choice; OK reads the label, as the
            // expected oFontV shows.
            child<QLabel>(&d, QStringLiteral("lblFontName1"))->setText(QStringLiteral("VL ゴシック"));
        }) << Expect([](SettingsStore &s) { s.oFontV = "VL ゴシック"; });
        QTest::newRow("tab width") << Edit([](Nx7OF &d, ScriptedInteraction &) {
            // Index 0 stores oTab 0, the index and not the item's text.
            child<QComboBox>(&d, QStringLiteral("cboTab"))->setCurrentIndex(0);
        }) << Expect([](SettingsStore &s) { s.oTab = 0; });
        QTest::newRow("folder colour from the colour dialog") << Edit([](Nx7OF &d, ScriptedInteraction &) {
            whenModal([](QWidget *modal) {
                auto *colors = qobject_cast<QColorDialog *>(modal);
                QVERIFY(colors);
                // Red 0x12, green 0x34, blue 0x56; the stored reference keeps red in the low byte
                // and blue in the third, so the setting becomes 0x563412.
                colors->setCurrentColor(QColor(0x12, 0x34, 0x56));
                colors->accept();
            });
            // A mouse event sent to the swatch widget itself, not a method call.
            QTest::mouseClick(child<ColorSwatch>(&d, QStringLiteral("lblColor5")), Qt::LeftButton);
        }) << Expect([](SettingsStore &s) { s.color[ColorFolder] = 0x563412; });
        QTest::newRow("viewer program typed") << Edit([](Nx7OF &d, ScriptedInteraction &) {
            // txtEdit1 holds oView; box 0 holds oEdit and box 3 the delete list.
            retype(&d, QStringLiteral("txtEdit1"), QStringLiteral("/usr/bin/more"));
        }) << Expect([](SettingsStore &s) { s.oView = "/usr/bin/more"; });
        QTest::newRow("delete list typed") << Edit([](Nx7OF &d, ScriptedInteraction &) {
            retype(&d, QStringLiteral("txtEdit3"), QStringLiteral("/var/del.lst"));
        }) << Expect([](SettingsStore &s) { s.oList = "/var/del.lst"; });
        QTest::newRow("unpack folder typed") << Edit([](Nx7OF &d, ScriptedInteraction &) {
            retype(&d, QStringLiteral("TxtArc"), QStringLiteral("/tmp/out"));
        }) << Expect([](SettingsStore &s) { s.oUnPack = "/tmp/out"; });
        QTest::newRow("trash switched off") << Edit([](Nx7OF &d, ScriptedInteraction &) {
            // Clicking the checked box unchecks it, and OK stores false.
            child<QCheckBox>(&d, QStringLiteral("chkUndo"))->click();
        }) << Expect([](SettingsStore &s) { s.oUndo = false; });
        QTest::newRow("start-up sound switched off") << Edit([](Nx7OF &d, ScriptedInteraction &) {
            // The box loads unchecked, so the click checks it and OK stores true.
            child<QCheckBox>(&d, QStringLiteral("chkWave"))->click();
        }) << Expect([](SettingsStore &s) { s.oWave = true; });
        QTest::newRow("drag distance") << Edit([](Nx7OF &d, ScriptedInteraction &) {
            // Picks the item whose text is 12, and OK stores that number.
            child<QComboBox>(&d, QStringLiteral("cboDrag"))->setCurrentText(QStringLiteral("12"));
        }) << Expect([](SettingsStore &s) { s.oDrag = 12; });
        QTest::newRow("tool name typed into the input box") << Edit([=](Nx7OF &d, ScriptedInteraction &ui) {
            selectTool(d, 1);
            // Scripts the text the input box returns; cmdTool0 opens the box for the selected slot
            // 1 and stores the reply as its name.
            ui.typeText(QStringLiteral("/usr/bin/nvim"));
            click(&d, QStringLiteral("cmdTool0"));
        }) << Expect([](SettingsStore &s) { s.tools[1].name = "/usr/bin/nvim"; });
        QTest::newRow("cursor file into an empty tool slot") << Edit([=](Nx7OF &d, ScriptedInteraction &) {
            selectTool(d, 5);
            // cmdTool4 fills the selected slot from the file under the cursor: its full path as
            // name, an empty command and its file name as nick.
            click(&d, QStringLiteral("cmdTool4"));
        }) << Expect([this](SettingsStore &s) { s.tools[5] = {m_here + "/tool.sh", "", "tool.sh"}; });
        QTest::newRow("tool options typed") << Edit([=](Nx7OF &d, ScriptedInteraction &) {
            selectTool(d, 1);
            auto *cmd = child<QLineEdit>(&d, QStringLiteral("txtCmd"));
            // Moves the cursor to the end without selecting, so the keys append: $P$C plus " -R"
            // gives $P$C -R.
            cmd->end(false);
            QTest::keyClicks(cmd, QStringLiteral(" -R"));
        }) << Expect([](SettingsStore &s) { s.tools[1].cmd = "$P$C -R"; });
        QTest::newRow("macro added to a Shift-JIS command line") << Edit([=](Nx7OF &d, ScriptedInteraction &) {
            selectTool(d, 0);
            // Index 4 is $E; appended to slot 0's -x $C it gives -x $C$E, while the Shift-JIS name
            // and nick keep their bytes.
            child<QComboBox>(&d, QStringLiteral("cboMacro"))->setCurrentIndex(4);
            click(&d, QStringLiteral("cmdTool3"));
        }) << Expect([](SettingsStore &s) { s.tools[0].cmd = "-x $C$E"; });
        QTest::newRow("tool nick typed") << Edit([=](Nx7OF &d, ScriptedInteraction &) {
            selectTool(d, 11);
            retype(&d, QStringLiteral("txtNik"), QStringLiteral("list"));
        }) << Expect([](SettingsStore &s) { s.tools[11].nick = "list"; });
        QTest::newRow("tool deleted") << Edit([=](Nx7OF &d, ScriptedInteraction &ui) {
            selectTool(d, 1);
            // Yes confirms the delete prompt, and the slot becomes an empty tool with all three
            // fields cleared.
            ui.answer(Interaction::Answer::Yes);
            click(&d, QStringLiteral("cmdTool2"));
        }) << Expect([](SettingsStore &s) { s.tools[1] = {}; });
        QTest::newRow("folder typed into the input box") << Edit([=](Nx7OF &d, ScriptedInteraction &ui) {
            selectDir(d, 1);
            ui.typeText(QStringLiteral("/srv/other"));
            click(&d, QStringLiteral("cmdDir0"));
        }) << Expect([](SettingsStore &s) { s.dirLike[1] = "/srv/other"; });
        QTest::newRow("current folder registered") << Edit([=](Nx7OF &d, ScriptedInteraction &) {
            selectDir(d, 3);
            // cmdDir3 writes the main window's current folder, m_here, into the selected slot.
            click(&d, QStringLiteral("cmdDir3"));
        }) << Expect([this](SettingsStore &s) { s.dirLike[3] = m_here; });
        QTest::newRow("folder deleted") << Edit([=](Nx7OF &d, ScriptedInteraction &ui) {
            selectDir(d, 10);
            ui.answer(Interaction::Answer::Yes);
            click(&d, QStringLiteral("cmdDir2"));
        }) << Expect([](SettingsStore &s) { s.dirLike[10].clear(); });
        QTest::newRow("folder delete answered No") << Edit([=](Nx7OF &d, ScriptedInteraction &ui) {
            selectDir(d, 10);
            ui.answer(Interaction::Answer::No);
            // No keeps the slot, so the expectation leaves the fixture as it is; the scripted
            // answer must still be used up.
            click(&d, QStringLiteral("cmdDir2"));
        }) << Expect([](SettingsStore &) {});
    }

    void okStoresExactlyTheChange()
    {
        QFETCH(Edit, edit);
        QFETCH(Expect, expect);
        ScriptedInteraction ui;
        // The expected settings are the fixture with just this row's change applied.
        SettingsStore expected = m_fixture;
        expect(expected);
        Nx7OF dialog;
        dialog.show(); // the colour swatch takes a real click
        edit(dialog, ui);
        click(&dialog, QStringLiteral("cmdOK"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Every scripted answer and input must have been asked for, so a row whose button never
        // reached its prompt fails here.
        QVERIFY(ui.scriptUsedUp());
        QCOMPARE(storeText(RegB::Settings()), storeText(expected));
    }

    void deleteAsksWithTheSlotText()
    {
        ScriptedInteraction ui;
        Nx7OF dialog;
        child<QListWidget>(&dialog, QStringLiteral("lstTool"))->setCurrentRow(0);
        // Cancel on the delete prompt keeps the tool, and the prompt is recorded for the checks
        // below.
        ui.answer(Interaction::Answer::Cancel);
        click(&dialog, QStringLiteral("cmdTool2"));
        QCOMPARE(ui.asked().size(), size_t(1));
        QCOMPARE(ui.asked()[0].title, QStringLiteral("削除確認"));
        // The question names the tool by its name converted from Shift-JIS, followed by the fixed
        // question text.
        QCOMPARE(ui.asked()[0].text, QStringLiteral("/usr/bin/ツール を削除しますか？"));
        QVERIFY(ui.asked()[0].buttons == Interaction::Buttons::YesNoCancel);
        // An empty slot is deleted without a question, a cancelled input box changes nothing.
        child<QListWidget>(&dialog, QStringLiteral("lstDir"))->setCurrentRow(20);
        // Slot 20 is empty, so its delete asks nothing: the count below is two, not three.
        click(&dialog, QStringLiteral("cmdDir2"));
        child<QListWidget>(&dialog, QStringLiteral("lstDir"))->setCurrentRow(1);
        // The next input box reports cancel, which leaves dirLike[1] as it was.
        ui.cancelInput();
        click(&dialog, QStringLiteral("cmdDir0"));
        QCOMPARE(ui.asked().size(), size_t(2));
        QCOMPARE(ui.asked()[1].title, QStringLiteral("お気に入りのﾌｫﾙﾀﾞ名の登録"));
        QCOMPARE(ui.asked()[1].text, QStringLiteral("ﾌｫﾙﾀﾞ名を")); // the box adds "入力してください。"
        // The box offers the slot's current folder as its initial text.
        QCOMPARE(ui.asked()[1].initial, QStringLiteral("/srv/data"));
        click(&dialog, QStringLiteral("cmdOK"));
        // OK after only cancelled actions must store the fixture unchanged.
        QCOMPARE(storeText(RegB::Settings()), storeText(m_fixture));
    }

    void cancelLeavesEverything()
    {
        ScriptedInteraction ui;
        Nx7OF dialog;
        child<QLabel>(&dialog, QStringLiteral("lblFontSize0"))->setText(QStringLiteral("20"));
        child<ColorSwatch>(&dialog, QStringLiteral("lblColor0"))->setColorRef(0xFFFFFF);
        retype(&dialog, QStringLiteral("txtEdit0"), QStringLiteral("/bin/ed"));
        child<QListWidget>(&dialog, QStringLiteral("lstDir"))->setCurrentRow(4);
        // Registers the current folder into slot 4 inside the dialog; the cancel must drop this
        // too.
        click(&dialog, QStringLiteral("cmdDir3"));
        child<QCheckBox>(&dialog, QStringLiteral("chkSfx"))->click();
        click(&dialog, QStringLiteral("cmdCancel"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // No list appearance change is reported after the cancel, even though a font size and a
        // colour were edited.
        QVERIFY(!dialog.listLookChanged());
        QCOMPARE(storeText(RegB::Settings()), storeText(m_fixture));
    }

    // Choices the lists do not hold: a drag distance outside 3 ... 17 shows the first
    // item and OK stores it; a tab choice outside the three shows none and is kept.
    void choicesOutsideTheLists()
    {
        ScriptedInteraction ui;
        // Set before the dialog is built, since the dialog reads the settings when it is
        // constructed.
        RegB::Settings().oDrag = 20;
        RegB::Settings().oTab = 7;
        Nx7OF dialog;
        // 20 is not an item, so the combo falls back to its first item, 3.
        QCOMPARE(child<QComboBox>(&dialog, QStringLiteral("cboDrag"))->currentText(), QStringLiteral("3"));
        QCOMPARE(child<QComboBox>(&dialog, QStringLiteral("cboTab"))->currentIndex(), -1);
        click(&dialog, QStringLiteral("cmdOK"));
        // OK reads the combo, so the stored 20 is replaced by 3.
        QCOMPARE(RegB::Settings().oDrag, 3);
        // With no tab item selected, OK leaves the stored 7 alone.
        QCOMPARE(RegB::Settings().oTab, 7);
    }

    // A tool without a nick gets the file name of its program, shown and stored.
    void emptyNickTakesTheFileName()
    {
        ScriptedInteraction ui;
        RegB::Settings().tools[2] = {"/opt/tools/VIEW.EXE", "", ""};
        Nx7OF dialog;
        child<QListWidget>(&dialog, QStringLiteral("lstTool"))->setCurrentRow(2);
        // The nick box shows the last path component with its case as it is.
        QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("txtNik"))->text(), QStringLiteral("VIEW.EXE"));
        click(&dialog, QStringLiteral("cmdOK"));
        QCOMPARE(bytes(RegB::Settings().tools[2].nick), QByteArray("VIEW.EXE"));
    }

    // Favourite folders and tools in Shift-JIS keep their bytes through OK unless the
    // user changes their text; a changed text is stored as what was typed.
    void shiftJisSlots_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("toolName");
        QTest::addColumn<QByteArray>("toolCmd");
        const QByteArray folder = bytes("/home/" + kTest);
        const QByteArray name = bytes("/usr/bin/" + kTool);
        const QByteArray cmd = "-x $C";
        // Nothing is touched, so every Shift-JIS byte must come back as loaded.
        QTest::newRow("untouched") << Edit([](Nx7OF &, ScriptedInteraction &) {}) << folder << name << cmd;
        QTest::newRow("slots chosen, input boxes left as offered") << Edit([](Nx7OF &d, ScriptedInteraction &ui) {
            child<QListWidget>(&d, QStringLiteral("lstDir"))->setCurrentRow(0);
            // The scripted replies equal the text the boxes offer, so the slots keep their
            // original bytes, not a re-encoding.
            ui.typeText(QStringLiteral("/home/テスト"));
            click(&d, QStringLiteral("cmdDir0"));
            child<QListWidget>(&d, QStringLiteral("lstTool"))->setCurrentRow(0);
            ui.typeText(QStringLiteral("/usr/bin/ツール"));
            click(&d, QStringLiteral("cmdTool0"));
        }) << folder << name << cmd;
        QTest::newRow("both edited") << Edit([](Nx7OF &d, ScriptedInteraction &ui) {
            child<QListWidget>(&d, QStringLiteral("lstDir"))->setCurrentRow(0);
            // Changed text is stored as the UTF-8 bytes of what was typed, which is what these
            // source literals hold.
            ui.typeText(QStringLiteral("/home/テスト2"));
            click(&d, QStringLiteral("cmdDir0"));
            child<QListWidget>(&d, QStringLiteral("lstTool"))->setCurrentRow(0);
            ui.typeText(QStringLiteral("/usr/bin/ツール2"));
            click(&d, QStringLiteral("cmdTool0"));
        }) << QByteArray("/home/テスト2") << QByteArray("/usr/bin/ツール2") << cmd;
        QTest::newRow("command typed") << Edit([](Nx7OF &d, ScriptedInteraction &) {
            child<QListWidget>(&d, QStringLiteral("lstTool"))->setCurrentRow(0);
            // After the slot loads, the command box's cursor is at the end, so the keys append to
            // -x $C and the name keeps its bytes.
            QTest::keyClicks(child<QLineEdit>(&d, QStringLiteral("txtCmd")), QStringLiteral(" -v"));
        }) << folder << name << QByteArray("-x $C -v");
    }

    void shiftJisSlots()
    {
        QFETCH(Edit, edit);
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, toolName);
        QFETCH(QByteArray, toolCmd);
        ScriptedInteraction ui;
        Nx7OF dialog;
        edit(dialog, ui);
        click(&dialog, QStringLiteral("cmdOK"));
        const SettingsStore &s = RegB::Settings();
        QCOMPARE(bytes(s.dirLike[0]), folder);
        QCOMPARE(bytes(s.tools[0].name), toolName);
        QCOMPARE(bytes(s.tools[0].cmd), toolCmd);
        // No row edits the nick or oEdit, so both must keep their bytes, the backslash-bearing
        // edit path included.
        QCOMPARE(bytes(s.tools[0].nick), bytes(kTool));
        QCOMPARE(bytes(s.oEdit), bytes(m_fixture.oEdit));
    }
};

QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
