/*
 * The options dialog shows five tabs: colours and fonts, file paths, favourite tools, favourite
 * folders, and other operation flags. The constructor builds every tab and its widgets. Form_Load
 * then copies the settings from RegB::Settings into the widgets and into working arrays for the
 * tool and folder slots, which the list handlers edit in place. cmdOK_Click writes the widgets and
 * arrays back into the same store and records in m_listLookChanged whether the main font or the
 * colours changed, while Cancel only rejects. Path fields are read and written as bytes through
 * ByteLineEdit's setBytes and bytes.
 */
#include "Nx7OF.h"

#include "ByteLineEdit.h"
#include "ColorRef.h"
#include "ColorSwatch.h"
#include "CommandMacro.h"
#include "FileList.h"
#include "ListChooser.h"
#include "NameCodec.h"
#include "Named.h"
#include "ProgramBrowse.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

namespace {

// The colour slots behind the swatches lblColor(0 ... 6); slot 5 is not shown.
constexpr std::array<int, 7> kSwatchSlots = {ColorBackground, ColorCursor, ColorReadOnly, ColorHidden,
                                              ColorSystem, ColorFolder, ColorNormal};
// Entry i captions swatch i, using the same index as kSwatchSlots.
constexpr std::array<const char *, 7> kSwatchCaptions = {"背景", "ｶｰｿﾙ", "読み取り専用", "隠しﾌｧｲﾙ",
                                                         "ｼｽﾃﾑﾌｧｲﾙ", "ﾌｫﾙﾀﾞ", "通常ﾌｧｲﾙ"};
// The descriptions after each macro's short form in cboMacro, in table order.
constexpr std::array<const char *, MainB::kMacroCount> kMacroDescriptions = {
    "  ﾄﾞﾗｲﾌﾞ名", "  ﾊﾟｽ名", "  ﾌｧｲﾙ名(拡張子含む)", "  ﾌｧｲﾙ名(含まず)", "  拡張子", "  $そのもの", "  追加ﾊﾟﾗﾒｰﾀを入力"};
// The drag threshold choices run from 3 to 17 pixels inclusive, giving fifteen items in cboDrag.
constexpr int kFirstDrag = 3, kLastDrag = 17;

// Builds numbered object names: ("lblColor", 2) gives "lblColor2".
QString arrayName(const char *name, int index)
{
    return QString::fromLatin1(name) + QString::number(index);
}

QPushButton *button(const char *caption, const QString &name, QWidget *parent)
{
    return named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

// The label's & mnemonic moves focus to the buddy widget.
QLabel *buddyLabel(const char *caption, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(QString::fromUtf8(caption), parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

Nx7OF::Nx7OF(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Nx7OF"));
    setWindowTitle(QStringLiteral("ｵﾌﾟｼｮﾝ"));
    m_sTab = named(new QTabWidget(this), QStringLiteral("sTab"));
    m_sTab->addTab(createColorFontTab(), QStringLiteral("ｶﾗｰ/ﾌｫﾝﾄ"));
    m_sTab->addTab(createFileTab(), QStringLiteral("ﾌｧｲﾙ"));
    m_sTab->addTab(createToolTab(), QStringLiteral("ﾂｰﾙ"));
    m_sTab->addTab(createFolderTab(), QStringLiteral("ﾌｫﾙﾀﾞ"));
    m_sTab->addTab(createOperationTab(), QStringLiteral("ｵﾍﾟﾚｰｼｮﾝ他"));

    m_cmdOK = button("OK", QStringLiteral("cmdOK"), this);
    m_cmdOK->setDefault(true);
    m_cmdCancel = button("ｷｬﾝｾﾙ", QStringLiteral("cmdCancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_sTab);
    layout->addLayout(buttons);

    connect(m_cmdOK, &QPushButton::clicked, this, &Nx7OF::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Form_Load runs last because it fills widgets that the create...Tab calls have just made.
    Form_Load();
}

QWidget *Nx7OF::createColorFontTab()
{
    auto *tab = new QWidget;
    auto *grpCol = named(new QGroupBox(QStringLiteral("ｶﾗｰ(&C)"), tab), QStringLiteral("grpCol"));
    auto *colors = new QGridLayout(grpCol);
    // The seven swatches fill a four-row grid in two column pairs. Swatches 0 to 3 go to rows 0 to
    // 3 in columns 0 and 1, and swatches 4 to 6 go to rows 0 to 2 in columns 2 and 3. For example,
    // swatch 5 sits at row 1, with the swatch in column 2 and its caption in column 3.
    for (int i = 0; i < 7; ++i) {
        m_lblColor[size_t(i)] = named(new ColorSwatch(grpCol), arrayName("lblColor", i));
        colors->addWidget(m_lblColor[size_t(i)], i % 4, (i / 4) * 2);
        colors->addWidget(new QLabel(QString::fromUtf8(kSwatchCaptions[size_t(i)]), grpCol), i % 4, (i / 4) * 2 + 1);
        connect(m_lblColor[size_t(i)], &ColorSwatch::clicked, this, [this, i] { lblColor_Click(i); });
    }

    auto *grpFont = named(new QGroupBox(QStringLiteral("ﾌｫﾝﾄ(&F)"), tab), QStringLiteral("grpFont"));
    auto *fonts = new QGridLayout(grpFont);
    // Index 0 is the main window's font (oFont, oPoint) and index 1 the viewer's (oFontV,
    // oPointV), as Form_Load and cmdOK_Click read them.
    const char *fontCaptions[2] = {"ﾒｲﾝﾌｫｰﾑ:", "内臓ﾋﾞｭｰﾜ:"};
    for (int i = 0; i < 2; ++i) {
        m_lblFontName[size_t(i)] = named(new QLabel(grpFont), arrayName("lblFontName", i));
        m_lblFontSize[size_t(i)] = named(new QLabel(grpFont), arrayName("lblFontSize", i));
        m_cmdFont[size_t(i)] = button("変更...", arrayName("cmdFont", i), grpFont);
        fonts->addWidget(new QLabel(QString::fromUtf8(fontCaptions[i]), grpFont), i, 0);
        fonts->addWidget(m_lblFontName[size_t(i)], i, 1);
        fonts->addWidget(m_lblFontSize[size_t(i)], i, 2);
        fonts->addWidget(m_cmdFont[size_t(i)], i, 3);
        connect(m_cmdFont[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdFont_Click(i); });
    }
    fonts->setColumnStretch(1, 1);
    m_cboTab = named(new QComboBox(tab), QStringLiteral("cboTab"));
    // The stored oTab is the index in this list, not the width: oTab 1 selects "4".
    m_cboTab->addItems({QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8")});
    fonts->addWidget(buddyLabel("ﾀﾌﾞ(&T):", m_cboTab, grpFont), 2, 0);
    fonts->addWidget(m_cboTab, 2, 1, Qt::AlignLeft);

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(grpCol);
    layout->addWidget(grpFont);
    layout->addStretch();
    return tab;
}

QWidget *Nx7OF::createFileTab()
{
    auto *tab = new QWidget;
    auto *layout = new QGridLayout(tab);
    const char *captions[4] = {"ｴﾃﾞｨﾀ(&E):", "ﾋﾞｭｰﾜ(&V):", "ﾊﾞｯｸｱｯﾌﾟ情報ﾌｧｲﾙ(&U):", "ﾌｧｲﾙ削除ﾘｽﾄ登録ﾌｧｲﾙ(&L):"};
    for (int i = 0; i < 4; ++i) {
        // Fields 0 to 3 hold oEdit, oView, oBackup and oList, in that order.
        m_txtEdit[size_t(i)] = named(new ByteLineEdit(tab), arrayName("txtEdit", i));
        m_cmdEdit[size_t(i)] = button("参照...", arrayName("cmdEdit", i), tab);
        // Each field takes two grid rows: the label on row 2i across both columns, and the field
        // with its button on row 2i+1. Row 8, after the last pair, takes the stretch.
        layout->addWidget(buddyLabel(captions[i], m_txtEdit[size_t(i)], tab), 2 * i, 0, 1, 2);
        layout->addWidget(m_txtEdit[size_t(i)], 2 * i + 1, 0);
        layout->addWidget(m_cmdEdit[size_t(i)], 2 * i + 1, 1);
        connect(m_cmdEdit[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdEdit_Click(i); });
    }
    layout->setRowStretch(8, 1);
    return tab;
}

QWidget *Nx7OF::createToolTab()
{
    auto *tab = new QWidget;
    m_lstTool = named(new QListWidget(tab), QStringLiteral("lstTool"));
    const char *captions[5] = {"入力(&I)", "参照(&B)...", "削除(&D)", "追加(&A)", "ｶﾚﾝﾄ(&C)"};
    for (int i = 0; i < 5; ++i) {
        // Button indices are 0 input, 1 browse, 2 delete, 3 add and 4 current. Index 3 is laid out
        // next to the macro box; the others sit beside the list.
        m_cmdTool[size_t(i)] = button(captions[i], arrayName("cmdTool", i), tab);
        connect(m_cmdTool[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdTool_Click(i); });
    }
    m_txtNik = named(new ByteLineEdit(tab), QStringLiteral("txtNik"));
    auto *frame2 = named(new QGroupBox(QStringLiteral("ｺﾏﾝﾄﾞﾗｲﾝ(&C):"), tab), QStringLiteral("Frame2"));
    m_txtCmd = named(new ByteLineEdit(frame2), QStringLiteral("txtCmd"));
    m_cboMacro = named(new QComboBox(frame2), QStringLiteral("cboMacro"));

    auto *side = new QVBoxLayout;
    for (int i : {0, 1, 2, 4})
        side->addWidget(m_cmdTool[size_t(i)]);
    side->addStretch();
    auto *list = new QHBoxLayout;
    list->addWidget(m_lstTool, 1);
    list->addLayout(side);
    auto *nick = new QHBoxLayout;
    nick->addWidget(buddyLabel("登録名(&N):", m_txtNik, tab));
    nick->addWidget(m_txtNik, 1);
    auto *macro = new QHBoxLayout;
    macro->addWidget(buddyLabel("ﾏｸﾛ(&M):", m_cboMacro, frame2));
    macro->addWidget(m_cboMacro, 1);
    macro->addWidget(m_cmdTool[3]);
    auto *frameLayout = new QVBoxLayout(frame2);
    frameLayout->addWidget(m_txtCmd);
    frameLayout->addLayout(macro);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(buddyLabel("お気に入りのﾂｰﾙ(&T):", m_lstTool, tab));
    layout->addLayout(list, 1);
    layout->addLayout(nick);
    layout->addWidget(frame2);

    connect(m_lstTool, &QListWidget::currentRowChanged, this, &Nx7OF::lstTool_Click);
    // Double-clicking a tool does the same as the browse button.
    connect(m_lstTool, &QListWidget::itemDoubleClicked, this, [this] { cmdTool_Click(1); });
    // Typing writes through into the slot's working entry.
    connect(m_txtCmd, &QLineEdit::textEdited, this, [this] {
        if (const int slot = m_lstTool->currentRow(); slot >= 0)
            m_toolCmds[size_t(slot)] = m_txtCmd->bytes();
    });
    connect(m_txtNik, &QLineEdit::textEdited, this, [this] {
        if (const int slot = m_lstTool->currentRow(); slot >= 0)
            m_toolNicks[size_t(slot)] = m_txtNik->bytes();
    });
    return tab;
}

QWidget *Nx7OF::createFolderTab()
{
    auto *tab = new QWidget;
    m_lstDir = named(new QListWidget(tab), QStringLiteral("lstDir"));
    const char *captions[4] = {"入力(&I)", "参照(&B)...", "削除(&D)", "ｶﾚﾝﾄﾌｫﾙﾀﾞを登録(&R)"};
    auto *side = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        // Button indices are 0 input, 1 browse, 2 delete and 3 register the current folder.
        m_cmdDir[size_t(i)] = button(captions[i], arrayName("cmdDir", i), tab);
        side->addWidget(m_cmdDir[size_t(i)]);
        connect(m_cmdDir[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdDir_Click(i); });
    }
    side->addStretch();
    auto *frame3 = named(new QGroupBox(tab), QStringLiteral("Frame3"));
    m_TxtArc = named(new ByteLineEdit(frame3), QStringLiteral("TxtArc"));
    m_cmdArc = button("参照(&S)...", QStringLiteral("cmdArc"), frame3);
    auto *frameLayout = new QHBoxLayout(frame3);
    frameLayout->addWidget(buddyLabel("解凍先&U):", m_TxtArc, frame3));
    frameLayout->addWidget(m_TxtArc, 1);
    frameLayout->addWidget(m_cmdArc);

    auto *list = new QHBoxLayout;
    list->addWidget(m_lstDir, 1);
    list->addLayout(side);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(buddyLabel("お気に入りのﾌｫﾙﾀﾞ(&F):", m_lstDir, tab));
    layout->addLayout(list, 1);
    layout->addWidget(frame3);

    connect(m_lstDir, &QListWidget::currentRowChanged, this, &Nx7OF::lstDir_Click);
    connect(m_cmdArc, &QPushButton::clicked, this, &Nx7OF::cmdArc_Click);
    return tab;
}

QWidget *Nx7OF::createOperationTab()
{
    auto *tab = new QWidget;
    const auto check = [tab](const char *caption, const char *name, QWidget *parent) {
        // A null parent places the box directly on the tab.
        return named(new QCheckBox(QString::fromUtf8(caption), parent ? parent : tab), QString::fromLatin1(name));
    };
    m_chkSfx = check("自己解凍書庫はMS-DOS形式で作成(&X)", "chkSfx", nullptr);
    m_cboDrag = named(new QComboBox(tab), QStringLiteral("cboDrag"));
    for (int pixels = kFirstDrag; pixels <= kLastDrag; ++pixels)
        m_cboDrag->addItem(QString::number(pixels));
    m_chkWave = check("起動時に音を鳴らさない(&W)", "chkWave", nullptr);
    m_chkExpl = check("ｴｸｽﾌﾟﾛｰﾗｰ風 ﾌﾛｰﾃｨﾝｸﾞﾒﾆｭｰ(&F)", "chkExpl", nullptr);
    m_chkEntr = check("Enter(ﾀﾞﾌﾞﾙ ｸﾘｯｸ)で起動(&E)", "chkEntr", nullptr);
    auto *frame1 = named(new QGroupBox(tab), QStringLiteral("Frame1"));
    m_chkSame = check("同じﾌｫﾙﾀﾞは作らない(&S)", "chkSame", frame1);
    m_chkUndo = check("ｺﾞﾐ箱へ(&U)", "chkUndo", frame1);
    m_chkConf = check("問い合わせをしない(&N)  常にYes", "chkConf", frame1);
    auto *frameLayout = new QVBoxLayout(frame1);
    for (QCheckBox *box : {m_chkSame, m_chkUndo, m_chkConf})
        frameLayout->addWidget(box);

    auto *drag = new QHBoxLayout;
    drag->addWidget(buddyLabel("ﾄﾞﾗｯｸﾞ開始のﾋﾟｸｾﾙ数(&P):", m_cboDrag, tab));
    drag->addWidget(m_cboDrag);
    drag->addStretch();
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(m_chkSfx);
    layout->addLayout(drag);
    layout->addWidget(m_chkWave);
    layout->addWidget(m_chkExpl);
    layout->addWidget(m_chkEntr);
    layout->addWidget(frame1);
    layout->addStretch();
    return tab;
}

// Fills every widget from the store; font names and paths are shown through NameCodec::display.
void Nx7OF::Form_Load()
{
    const SettingsStore &s = RegB::Settings();
    const std::pair<const std::string *, int> fonts[2] = {{&s.oFont, s.oPoint}, {&s.oFontV, s.oPointV}};
    for (int i = 0; i < 2; ++i) {
        m_lblFontName[size_t(i)]->setText(NameCodec::display(*fonts[i].first));
        m_lblFontSize[size_t(i)]->setText(QString::number(fonts[i].second));
    }
    // A stored tab choice outside the list selects nothing and is kept unless the user picks one.
    m_cboTab->setCurrentIndex(s.oTab >= 0 && s.oTab < m_cboTab->count() ? s.oTab : -1);
    // Swatch i shows the colour of slot kSwatchSlots[i]; for example, swatch 5 shows ColorFolder.
    for (size_t i = 0; i < m_lblColor.size(); ++i)
        m_lblColor[i]->setColorRef(s.color[size_t(kSwatchSlots[i])]);
    const std::string *files[4] = {&s.oEdit, &s.oView, &s.oBackup, &s.oList};
    for (size_t i = 0; i < m_txtEdit.size(); ++i)
        m_txtEdit[i]->setBytes(*files[i]);

    m_lstTool->clear();
    for (int slot = 0; slot < kListSlots; ++slot) {
        const ToolEntry &tool = s.tools[size_t(slot)];
        m_toolNames[size_t(slot)] = tool.name;
        m_toolCmds[size_t(slot)] = tool.cmd;
        // A tool that has a name but no nick gets the file name of its name as its nick. Since
        // cmdOK_Click writes m_toolNicks back, that default is saved on OK.
        m_toolNicks[size_t(slot)] = tool.nick.empty() && !tool.name.empty() ? MainB::FileNameOf(tool.name) : tool.nick;
        m_lstTool->addItem(RegB::SlotLabel(slot) + NameCodec::display(tool.name));
    }
    // Each macro line is its short form followed by the matching description. kMacroDescriptions
    // has kMacroCount entries, so the indexes line up.
    for (int i = 0; i < MainB::kMacroCount; ++i)
        m_cboMacro->addItem(QString::fromUtf8(MainB::CommandMacros()[size_t(i)].shortForm.data(),
                                              qsizetype(MainB::CommandMacros()[size_t(i)].shortForm.size()))
                            + QString::fromUtf8(kMacroDescriptions[size_t(i)]));
    m_cboMacro->setCurrentIndex(0);
    for (QPushButton *b : m_cmdTool)
        b->setEnabled(false);
    for (QPushButton *b : m_cmdDir)
        b->setEnabled(false);

    m_lstDir->clear();
    for (int slot = 0; slot < kListSlots; ++slot) {
        // m_dirs is the working copy of the favourites that cmdOK_Click writes back.
        m_dirs[size_t(slot)] = s.dirLike[size_t(slot)];
        m_lstDir->addItem(RegB::SlotLabel(slot) + NameCodec::display(m_dirs[size_t(slot)]));
    }
    m_TxtArc->setBytes(s.oUnPack);

    // The same seven pairs appear in cmdOK_Click in the same order, so a new flag needs an entry
    // in both.
    const std::pair<QCheckBox *, bool> checks[] = {{m_chkUndo, s.oUndo}, {m_chkSame, s.oSame}, {m_chkConf, s.oConf},
                                                   {m_chkEntr, s.oEntr}, {m_chkExpl, s.oExpl}, {m_chkWave, s.oWave},
                                                   {m_chkSfx, s.oSfx}};
    for (const auto &[box, on] : checks)
        box->setChecked(on);
    const int drag = m_cboDrag->findText(QString::number(s.oDrag));
    // A stored threshold that is not in the list falls back to the first item: oDrag 20 shows "3",
    // and OK then saves 3.
    m_cboDrag->setCurrentIndex(drag >= 0 ? drag : 0);
}

void Nx7OF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring happens after the show so the dialog's final size is known.
    RegB::CenterWindow(this);
}

void Nx7OF::cmdOK_Click()
{
    SettingsStore &s = RegB::Settings();
    // Takes a snapshot of the main font name, its point size and the whole colour table, compared
    // after all the writes to set m_listLookChanged; the viewer font is not part of it.
    const auto before = std::tuple(s.oFont, s.oPoint, s.color);
    std::string *fontNames[2] = {&s.oFont, &s.oFontV};
    int *fontSizes[2] = {&s.oPoint, &s.oPointV};
    // Names go back through NameCodec::fromShown, which gets the stored name alongside the shown
    // text. A size label that is not a number reads as 0.
    for (size_t i = 0; i < 2; ++i) {
        *fontNames[i] = NameCodec::fromShown(m_lblFontName[i]->text(), *fontNames[i]);
        *fontSizes[i] = m_lblFontSize[i]->text().toInt();
    }
    // A current index of -1, which comes from a stored value outside the list, keeps the old oTab.
    if (m_cboTab->currentIndex() >= 0)
        s.oTab = m_cboTab->currentIndex();
    for (size_t i = 0; i < m_lblColor.size(); ++i)
        s.color[size_t(kSwatchSlots[i])] = m_lblColor[i]->colorRef();
    std::string *files[4] = {&s.oEdit, &s.oView, &s.oBackup, &s.oList};
    for (size_t i = 0; i < m_txtEdit.size(); ++i)
        *files[i] = m_txtEdit[i]->bytes();
    for (size_t slot = 0; slot < size_t(kListSlots); ++slot) {
        // Tools and favourite folders are copied from the working arrays one slot at a time, for
        // all kListSlots slots.
        s.tools[slot] = ToolEntry{m_toolNames[slot], m_toolCmds[slot], m_toolNicks[slot]};
        s.dirLike[slot] = m_dirs[slot];
    }
    s.oUnPack = m_TxtArc->bytes();
    const std::pair<bool *, QCheckBox *> checks[] = {{&s.oUndo, m_chkUndo}, {&s.oSame, m_chkSame}, {&s.oConf, m_chkConf},
                                                     {&s.oEntr, m_chkEntr}, {&s.oExpl, m_chkExpl}, {&s.oWave, m_chkWave},
                                                     {&s.oSfx, m_chkSfx}};
    for (const auto &[flag, box] : checks)
        *flag = box->isChecked();
    // The items run from 3 to 17, so oDrag is always saved in that range.
    s.oDrag = m_cboDrag->currentText().toInt();
    m_listLookChanged = before != std::tuple(s.oFont, s.oPoint, s.color);
    accept();
}

void Nx7OF::lblColor_Click(int index)
{
    ColorSwatch *swatch = m_lblColor[size_t(index)];
    // A cancelled colour dialog returns an invalid colour, which leaves the swatch as it was.
    const QColor chosen = QColorDialog::getColor(colorOfRef(swatch->colorRef()), this);
    if (chosen.isValid())
        swatch->setColorRef(refOfColor(chosen));
}

void Nx7OF::cmdFont_Click(int index)
{
    QLabel *name = m_lblFontName[size_t(index)];
    QLabel *size = m_lblFontSize[size_t(index)];
    // Start from the family in use: a stored Windows name is shown through its substitute.
    const QFont current(name->text(), size->text().toInt());
    bool ok = false;
    // QFontInfo gives the family actually matched for the stored name, so the font dialog starts
    // on a family it can list.
    const QFont chosen = QFontDialog::getFont(&ok, QFont(QFontInfo(current).family(), current.pointSize()), this);
    if (!ok)
        return;
    name->setText(chosen.family());
    // The size is rounded to whole points: 10.5 is shown as 11.
    size->setText(QString::number(qRound(chosen.pointSizeF())));
}

void Nx7OF::cmdEdit_Click(int index)
{
    // An empty program name leaves the field unchanged.
    const std::string program = BrowseProgram(this);
    if (!program.empty())
        m_txtEdit[size_t(index)]->setBytes(program);
}
