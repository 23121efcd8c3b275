// The toolbar, whose buttons replay keys, the status bar with its panels, the clock
// timer and the View menu entries that hide and show the bars.
#include "Nx7F.h"

#include "FileList.h"
#include "KeyCodes.h"
#include "NameCodec.h"
#include "NumberText.h"
#include "SettingsStore.h"
#include "ToolbarDialog.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

namespace {

// One toolbar button. Clicking it replays keyCode with its shift bits through the same dispatch a
// key press uses.
struct Button {
    const char *key;
    const char *caption;
    const char *toolTip;
    int keyCode; // 0: no key (the drive search)
    int shift;
};

// key is both the action's object name and the token stored in a layout string. FindD is the only
// entry with keyCode 0.
const Button kButtons[] = {
    {"UpDir", "上へ", "上の階層へ移動", Vk::Back, 0},
    {"Folder", "ﾌｫﾙﾀﾞ", "フォルダ選択", 'L', ShiftBit},
    {"Like", "お気に入り", "お気に入りのフォルダ選択", 'E', 0},
    {"Hist", "履歴", "履歴フォルダ選択", 'H', 0},
    {"Down", "↓", "下へ", Vk::Down, 0},
    {"Up", "↑", "上へ", Vk::Up, 0},
    {"Copy", "ｺﾋﾟｰ", "コピー", 'C', 0},
    {"Move", "移動", "移動", 'M', 0},
    {"Kill", "削除", "削除", 'D', 0},
    {"Attr", "属性", "属性変更", 'A', 0},
    {"Time", "日時", "タイムスタンプ変更", 'T', 0},
    {"Sort", "ｿｰﾄ", "ソート", 'S', 0},
    {"Find", "検索", "ファイル検索", 'F', 0},
    {"Find2", "次", "次を検索", 'F', ShiftBit},
    {"FindD", "ﾄﾞﾗｲﾌﾞ", "ドライブ検索", 0, 0},
    {"Boot", "起動", "判定して起動", 'B', ShiftBit},
    {"Tool", "ﾂｰﾙ", "お気に入りのツールを選択", 'X', 0},
    {"Unpk", "復元", "圧縮ファイルの復元", 'U', 0},
    {"Pack", "圧縮", "LZH書庫作成", 'P', ShiftBit},
    {"Prop", "ﾌﾟﾛﾊﾟﾃｨ", "プロパティ", 'P', 0},
    {"Info", "情報", "カレントドライブ情報", 'I', 0},
    {"Keys", "ｷｰ", "キー情報", Vk::End, 0},
    {"Edit", "編集", "ファイルの編集", Vk::Return, ShiftBit},
    {"Draw", "画像", "ファイルの画像表示", 'G', 0},
};

// "|" marks a separator. This layout is the fallback whenever a stored layout yields no buttons.
const QString kDefaultLayout = QStringLiteral(
    "UpDir,Folder,Like,Hist,|,Down,Up,|,Copy,Move,Kill,Attr,Time,Sort,|,Find,Find2,FindD,|,"
    "Boot,Tool,Unpk,Pack,|,Prop,Info,Keys,Edit,Draw");

} // namespace

void Nx7F::createToolbar()
{
    m_TB = new QToolBar(this);
    m_TB->setObjectName(QStringLiteral("TB"));
    m_TB->setMovable(false);
    m_TB->setFloatable(false);
    m_TB->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_TB->setContextMenuPolicy(Qt::CustomContextMenu);
    addToolBar(Qt::TopToolBarArea, m_TB);
    for (const Button &b : kButtons) {
        auto *action = new QAction(QString::fromUtf8(b.caption), this);
        const QString key = QLatin1String(b.key);
        action->setObjectName(key);
        action->setToolTip(QString::fromUtf8(b.toolTip));
        // key is captured by value, so each action keeps its own button key after the loop ends.
        connect(action, &QAction::triggered, this, [this, key] { tb_ButtonClick(key); });
        m_buttons[key] = action;
    }
    connect(m_TB, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        connect(menu.addAction(QStringLiteral("ﾂｰﾙﾊﾞｰのﾕｰｻﾞｰ設定(&C)...")), &QAction::triggered, this,
                &Nx7F::tb_Customize);
        menu.exec(m_TB->mapToGlobal(pos));
    });
    // The layout kept from the last run.
    applyToolbarLayout(QString::fromStdString(RegB::Settings().toolBar));
}

void Nx7F::applyToolbarLayout(const QString &layout)
{
    m_TB->clear();
    bool pendingSeparator = false;
    // Unknown keys and duplicates are skipped. A separator is added only between two buttons, so
    // leading, doubled and trailing ones drop out. Example: "|,Up,|,|,Up,Down,|" gives Up, a
    // separator, Down.
    for (const QString &key : layout.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (key == QLatin1String("|")) {
            pendingSeparator = !m_TB->actions().isEmpty();
            continue;
        }
        const auto it = m_buttons.find(key);
        if (it == m_buttons.end() || m_TB->actions().contains(it->second))
            continue;
        if (pendingSeparator)
            m_TB->addSeparator();
        pendingSeparator = false;
        m_TB->addAction(it->second);
    }
    // The check against kDefaultLayout ends the recursion once the default itself has been
    // applied.
    if (m_TB->actions().isEmpty() && layout != kDefaultLayout)
        applyToolbarLayout(kDefaultLayout);
}

QString Nx7F::toolbarLayout() const
{
    QStringList keys;
    // Produces the same comma-separated form that applyToolbarLayout reads, so the two round-trip.
    for (QAction *action : m_TB->actions())
        keys << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    return keys.join(QLatin1Char(','));
}

void Nx7F::tb_ButtonClick(const QString &key)
{
    for (const Button &b : kButtons) {
        if (key != QLatin1String(b.key))
            continue;
        // Codes that KeyIndex finds go to LetterKey and the rest to SpecialKey. A key not in the
        // table does nothing.
        if (b.keyCode == 0)
            VB4FindDrive();
        else if (MainB::KeyIndex(b.keyCode) != -1)
            LetterKey(b.keyCode, b.shift);
        else
            SpecialKey(b.keyCode, b.shift);
        return;
    }
}

void Nx7F::tb_Customize()
{
    std::vector<std::pair<QString, QString>> buttons;
    for (const Button &b : kButtons)
        buttons.emplace_back(QLatin1String(b.key),
                             QString::fromUtf8(b.caption) + QStringLiteral("  ") + QString::fromUtf8(b.toolTip));
    ToolbarDialog dialog(buttons, toolbarLayout(), kDefaultLayout, this);
    // On cancel, both the toolbar and the saved setting stay as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    applyToolbarLayout(dialog.layout());
    tb_Change();
}

void Nx7F::tb_Change()
{
    RegB::Settings().toolBar = toolbarLayout().toStdString();
}

void Nx7F::createStatusBar()
{
    QStatusBar *sb = statusBar();
    sb->setObjectName(QStringLiteral("sb"));
    for (const char *key : {"Path", "Count", "Size", "Date", "Time"}) {
        auto *panel = new QLabel(sb);
        panel->setObjectName(QLatin1String(key));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        // Path stretches over the free space on the left. The other panels sit at the right, sized
        // to their text.
        if (qstrcmp(key, "Path") == 0) {
            panel->setMinimumWidth(1);
            sb->addWidget(panel, 1);
        } else {
            panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sb->addPermanentWidget(panel);
        }
        m_panels[QLatin1String(key)] = panel;
    }
}

void Nx7F::ShowStatusText(const QString &text)
{
    // Empty text puts the current folder back in the panel.
    m_panels[QStringLiteral("Path")]->setText(text.isEmpty() ? NameCodec::display(MainB::Files().currentFolder) : text);
}

void Nx7F::UpdateStatusPanels()
{
    const FileList &files = MainB::Files();
    m_panels[QStringLiteral("Path")]->setText(NameCodec::display(files.currentFolder));
    m_panels[QStringLiteral("Count")]->setText(QString::number(files.count()));
    m_panels[QStringLiteral("Size")]->setText(MainB::GroupedNumber(files.totalSize()));
}

void Nx7F::Tim_Timer(const QDateTime &now)
{
    // The time without its seconds: the panels change once a minute.
    const QString time = now.time().toString(QStringLiteral("HH:mm:ss")).chopped(3);
    // The panels are written only when the minute text changes. Example: 09:41:27 becomes "09:41".
    // The date is written with it, so it also changes at midnight.
    if (time != m_lastTimeText) {
        m_panels[QStringLiteral("Date")]->setText(QLocale::system().toString(now.date(), QLocale::ShortFormat));
        m_panels[QStringLiteral("Time")]->setText(time);
    }
    m_lastTimeText = time;
}

void Nx7F::toggleBar(int entry)
{
    // mView0 controls the toolbar and mView1 the status bar. Each bar follows its menu item's
    // check state.
    const QAction *item = findChild<QAction *>(entry == 0 ? QStringLiteral("mView0") : QStringLiteral("mView1"));
    QWidget *bar = entry == 0 ? static_cast<QWidget *>(m_TB) : static_cast<QWidget *>(statusBar());
    bar->setVisible(item->isChecked());
    // The client area takes or gives back the space now; its resize lays the panes out.
    layout()->activate();
}
