// The menu bar and the list's pop-up menu. Most items hand a key to the dispatcher,
// so an item and its key behave identically; an item whose command is not there yet
// is present and does nothing.
#include "Nx7F.h"

#include "Components.h"
#include "FileList.h"
#include "Interaction.h"
#include "KeyCodes.h"
#include "MessageTable.h"
#include "Nx7OF.h"
#include "SystemInformation.h"
#include "Unpack.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>

namespace {

// An item that hands keyCode with shift to the dispatcher; keyCode 0: no key.
struct Item {
    const char *name;
    const char *caption;
    // An item left with key code 0 is only created; addItems connects nothing to it.
    int keyCode = 0;
    int shift = 0;
};
// A separator in a table of items.
constexpr Item kSeparator{nullptr, nullptr};

QMenu *addMenu(QMenuBar *bar, const char *name, const char *caption)
{
    QMenu *menu = bar->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QMenu *addSubmenu(QMenu *parent, const char *name, const char *caption)
{
    QMenu *menu = parent->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QLatin1String(name));
    return menu;
}

} // namespace

void Nx7F::buildMenus()
{
    const auto addItems = [this](QMenu *menu, std::initializer_list<Item> items) {
        for (const Item &item : items) {
            if (!item.name) {
                menu->addSeparator();
                continue;
            }
            QAction *action = menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(QLatin1String(item.name));
            // An item with a key goes through Form_KeyDown, so it takes the same table lookup and
            // cursorRow checks as the key itself.
            if (item.keyCode != 0)
                connect(action, &QAction::triggered, this,
                        [this, item] { Form_KeyDown(item.keyCode, item.shift); });
        }
    };
    // Items are looked up by object name, here and in disableMenusOfAbsentComponents, so each name
    // must stay unique within the window.
    const auto action = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    QMenuBar *bar = menuBar();

    QMenu *file = addMenu(bar, "mFile", "ﾌｧｲﾙ(&F)");
    // Each key code is the letter pressed; for example, choosing the copy item dispatches 'C' as
    // if C were typed.
    addItems(file, {{"mOpe0", "ｺﾋﾟｰ(&C)...", 'C'}, {"mOpe1", "移動(&M)...", 'M'}, {"mOpe2", "削除(&D)...", 'D'},
                    kSeparator, {"mOpe5", "属性変更(&A)...", 'A'}, {"mOpe6", "ﾀｲﾑｽﾀﾝﾌﾟ変更(&T)...", 'T'},
                    kSeparator, {"mOpe9", "ｿｰﾄ(&S)...", 'S'}, kSeparator});
    addItems(addSubmenu(file, "mNew", "新規作成(&N)"),
             {{"mNew0", "ﾌｫﾙﾀﾞ(&K)...", 'K'}, {"mNew1", "ｼｮｰﾄｶｯﾄ(&U)", 'N'}});
    addItems(file, {{"mReName", "名前変更(R)...", 'R'}});
    addItems(addSubmenu(file, "mArrange", "ﾌｧｲﾙの整理(&O)"),
             {{"mArrange0", "ﾌﾟﾘﾌｨｸｽ(&P)...", 'A', ShiftBit}, {"mArrange1", "子文字(&L)", Vk::Comma, ShiftBit},
              {"mArrange2", "大文字(&U)", Vk::Period, ShiftBit}, kSeparator,
              {"mArrange5", "指定ﾌｧｲﾙ削除(&D)", 'K', ShiftBit}});
    addItems(file, {{"mProp", "ﾌﾟﾛﾊﾟﾃｨ(&P)...", 'P'}, kSeparator, {"mExit", "終了(&X)"}});
    // The exit item has no key, so it is connected directly.
    connect(action("mExit"), &QAction::triggered, this, &Nx7F::mExit_Click);

    addItems(addMenu(bar, "mEdit", "編集(&E)"),
             {{"mEdit0", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ(&C)"}, {"mEdit1", "貼り付け(&P)"},
              {"mEdit2", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞのﾃﾞｰﾀのISH復元(&I)"}, kSeparator,
              {"mEdit4", "ﾌｧｲﾙ検索(&F)...", 'F'}, {"mEdit5", "次を検索(&N)", 'F', ShiftBit},
              {"mEdit6", "ﾄﾞﾗｲﾌﾞ検索(&D)..."}, kSeparator, {"mEdit8", "全ﾏｰｸ(&M)", Vk::Home}});
    // F3 triggers this item, which dispatches Shift+F like the find-next key.
    action("mEdit5")->setShortcut(Qt::Key_F3);
    connect(action("mEdit6"), &QAction::triggered, this, &Nx7F::VB4FindDrive);
    connect(action("mEdit2"), &QAction::triggered, this, [this] {
        if (ArcB::RestoreIshFromClipboard(QGuiApplication::clipboard()->text()))
            RefreshList(false);
    });

    QMenu *view = addMenu(bar, "mView", "表示(&V)");
    addItems(view, {{"mView0", "ﾂｰﾙﾊﾞｰ(&T)"}, {"mView1", "ｽﾃｰﾀｽﾊﾞｰ(&S)"}, kSeparator,
                    {"mView3", "ﾌｧｲﾙの表示(&V)", 'V', ShiftBit}, {"mView4", "ﾀﾞﾝﾌﾟ(&D)", 'M', ShiftBit},
                    {"mView5", "画像表示(&G)", 'G'}, kSeparator, {"mView7", "ﾄﾞﾗｲﾌﾞ情報(&I)", 'I'},
                    {"mView8", "ｷｰ情報(&K)", Vk::End}, {"mView9", "ﾌｨﾙﾀの変更(&F)..."},
                    {"mView10", "最新の情報に更新(&R)"}, kSeparator, {"mView12", "ｵﾌﾟｼｮﾝ(&O)..."}});
    // Both toggles start checked to match the shown bars; entry 0 (toolbar) or 1 (status bar) is
    // passed to toggleBar.
    for (int entry : {0, 1}) {
        QAction *toggle = action(entry == 0 ? "mView0" : "mView1");
        toggle->setCheckable(true);
        toggle->setChecked(true);
        connect(toggle, &QAction::triggered, this, [this, entry] { toggleBar(entry); });
    }
    connect(action("mView9"), &QAction::triggered, this, &Nx7F::changeFilter);
    connect(action("mView12"), &QAction::triggered, this, &Nx7F::mView12_Click);
    action("mView10")->setShortcut(Qt::Key_F5);
    // F5 rereads the current folder, keeping its view (false).
    connect(action("mView10"), &QAction::triggered, this, [this] { RefreshList(false); });

    QMenu *move = addMenu(bar, "mMove", "移動(&M)");
    addItems(move, {{"mMove0", "ﾌｫﾙﾀﾞの変更(&L)...", 'L'}, {"mMove1", "ﾌｫﾙﾀﾞの選択(&B)...", 'L', ShiftBit},
                    {"mMove2", "お気に入りのﾌｫﾙﾀﾞ(&E)...", 'E'}, {"mMove3", "履歴(&H)...", 'H'},
                    {"mMove4", "上の階層へ(&U)", Vk::Back}, kSeparator});
    addItems(addSubmenu(move, "mSys", "特殊ﾌｫﾙﾀﾞ(&S)"),
             {{"mSys0", "&Windows"}, {"mSys1", "&System"}, {"mSys2", "&Temporary"}});

    QMenu *boot = addMenu(bar, "mBoot", "起動(&B)");
    addItems(boot, {{"mBoot0", "ｴｸｽﾌﾟﾛｰﾗｰ(&E)"}, {"mBoot1", "別の&NX7"}, kSeparator,
                    {"mBoot5", "自動起動(&B)", 'B', ShiftBit}, {"mBoot6", "同期起動(&Y)", 'Y', ShiftBit},
                    {"mBoot7", "関連付けられたﾌｧｲﾙ(A)", 'Y'}, kSeparator,
                    {"mBoot11", "お気に入りのﾂｰﾙ(&X)...", 'X'}, {"mBoot12", "入力して起動(&I)...", 'B'},
                    kSeparator, {"mBoot16", "ｽﾀｰﾄ ﾒﾆｭｰ(&T)"}, {"mBoot17", "ﾃﾞｽｸﾄｯﾌﾟ ｼｮｰﾄｶｯﾄ(&S)"}, kSeparator,
                    {"mEditor", "編集(&E)", 'E', ShiftBit}, {"mStr", "文字列(&J)", 'J'}});

    QMenu *archive = addMenu(bar, "mA", "書庫関連(&A)");
    addItems(addSubmenu(archive, "mPack", "圧縮'(&P)"),
             {{"mPack0", "&LHA", 'P', ShiftBit}, {"mPack1", "&ISH", 'I', ShiftBit}, {"mPack2", "&ZIP", 'Z', ShiftBit},
              {"mPack3", "&CAB"}});
    action("mPack3")->setEnabled(false); // there is no CAB packing
    addItems(archive, {{"mUnPack", "復元(&U)", 'U'}});

    QMenu *disk = addMenu(bar, "mDrive", "ﾃﾞｨｽｸ(&D)");
    addItems(disk, {{"mVolume", "ﾎﾞﾘｭｰﾑﾗﾍﾞﾙ変更(V)...", 'V'}, kSeparator});
    addItems(addSubmenu(disk, "mDisk", "ﾃﾞｨｽｸ操作(&K)"), {{"mDisk0", "ｺﾋﾟｰ(&C)..."}, {"mDisk1", "ﾌｫｰﾏｯﾄ(&F)..."}});
    addItems(disk, {{"mEject", "ｲｼﾞｪｸﾄ(&E)..."}});
    addItems(addSubmenu(disk, "mNet", "ﾈｯﾄﾜｰｸ ﾄﾞﾗｲﾌﾞ(&N)"), {{"mNet0", "割り当て(&M)..."}, {"mNet1", "切断(&D)..."}});
    addItems(disk, {{"mShare", "共有(&S)..."}, kSeparator, {"mAllDrv", "全ﾄﾞﾗｲﾌﾞ情報(&A)"}});
    connect(action("mAllDrv"), &QAction::triggered, this, &Nx7F::showAllDrives);
    // This item only shows message -99.
    connect(action("mShare"), &QAction::triggered, this, [] { MainB::ShowMessage(-99); });

    QMenu *system = addMenu(bar, "mSystem", "ｼｽﾃﾑ(&S)");
    addItems(addSubmenu(system, "mCtlP", "ｺﾝﾄﾛｰﾙ ﾊﾟﾈﾙ(&C)"), {{"mCtlP0", "&0 本体"}});
    addItems(system, {{"mTask", "ﾀｽｸ情報(&T)"}, {"mDisp", "ﾃﾞｨｽﾌﾟﾚｲ(&P)..."}, {"mMSInfo", "ｼｽﾃﾑ情報(&I)..."},
                      kSeparator, {"mBack", "ﾊﾞｯｸｱｯﾌﾟ(&B)..."}});
    addItems(addSubmenu(system, "mTest", "ﾃｽﾄ"), {{"mTest0", "ﾃｽﾄ"}});
    connect(action("mMSInfo"), &QAction::triggered, this, &RegB::StartSystemInformation);
    connect(action("mBack"), &QAction::triggered, this, &Nx7F::mBack_Click);

    addItems(addMenu(bar, "mReg", "ﾚｼﾞｽﾄﾘ(&R)"),
             {{"mPim0", "ﾌｧｲﾙの関連付け(&A)..."}, {"mPim1", "ﾚｼﾞｽﾄﾘ ｺﾋﾟｰ(&C)..."}});

    addItems(addMenu(bar, "mHelp", "ﾍﾙﾌﾟ(&H)"),
             {{"mHelp0", "ﾄﾋﾟｯｸの検索(&H)"}, kSeparator, {"mHelp2", "ﾎｰﾑﾍﾟｰｼﾞへ(&W)..."},
              {"mHelp3", "DLLのﾊﾞｰｼﾞｮﾝ(&L)"}, kSeparator, {"mHelp5", "ﾊﾞｰｼﾞｮﾝ情報(&A)"}});
    action("mHelp0")->setShortcut(Qt::Key_F1);
    connect(action("mHelp3"), &QAction::triggered, this, &Nx7F::showComponentVersions);
}

void Nx7F::buildPopupMenu()
{
    m_mP = new QMenu(this);
    m_mP->setObjectName(QStringLiteral("mP"));
    // Every pop-up item has a key, so unlike addItems this loop connects each one without a check.
    const Item items[] = {{"mPop0", "ｺﾞﾐ箱へ(&T)", 'D', ShiftBit},   {"mPop1", "指定ﾌｧｲﾙ削除(&K)", 'K', ShiftBit},
                          {"mPop2", "自動起動(&B)", 'B', ShiftBit}, {"mPop3", "ﾀｲﾌﾟ(&V)", 'V', ShiftBit},
                          {"mPop4", "ﾀﾞﾝﾌﾟ(&D)", 'M', ShiftBit},    {"mPop5", "画像表示(&G)", 'G'},
                          {"mPop6", "ﾌｧｲﾙ編集(&E)", 'E', ShiftBit}, {"mPop7", "書庫ﾌｧｲﾙの復元(&U)", 'U'},
                          {"mPop8", "ISH作成(&I)", 'I', ShiftBit},  {"mPop9", "ﾌﾟﾛﾊﾟﾃｨ(&P)", 'P'}};
    for (const Item &item : items) {
        QAction *action = m_mP->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QLatin1String(item.name));
        connect(action, &QAction::triggered, this, [this, item] { Form_KeyDown(item.keyCode, item.shift); });
    }
}

void Nx7F::disableMenusOfAbsentComponents()
{
    using MainB::ComponentPresent;
    // A menu is looked for first, and its menuAction is disabled so the whole submenu greys out.
    // Otherwise a plain action is disabled, and an unknown name is ignored.
    auto disable = [this](const char *name) {
        if (auto *menu = findChild<QMenu *>(QLatin1String(name)))
            menu->menuAction()->setEnabled(false);
        else if (auto *action = findChild<QAction *>(QLatin1String(name)))
            action->setEnabled(false);
    };
    // The archive menu is disabled only when all three components are absent; otherwise only the
    // items each one needs are disabled.
    if (!ComponentPresent(Component::Unlha) && !ComponentPresent(Component::Ish) && !ComponentPresent(Component::Unzip))
        disable("mA");
    if (!ComponentPresent(Component::Unlha))
        disable("mPack0");
    if (!ComponentPresent(Component::Unzip))
        disable("mPack2");
    if (!ComponentPresent(Component::Pim))
        disable("mReg");
    if (!ComponentPresent(Component::Ish)) {
        disable("mPack1");
        disable("mEdit2");
    }
}

void Nx7F::changeFilter()
{
    FileList &files = MainB::Files();
    QString answer;
    // A false return means the dialog was cancelled.
    if (!interaction().getText(QStringLiteral("ﾌｨﾙﾀを"), QStringLiteral("ﾌｨﾙﾀの指定"), files.displayFilter, answer))
        return;
    // An empty answer, or one equal to the current filter ignoring case (e.g. "*.txt" against
    // "*.TXT"), causes no reread.
    if (answer.isEmpty() || answer.compare(files.displayFilter, Qt::CaseInsensitive) == 0)
        return;
    // The filter is stored in upper case, which is what the case-blind comparison above relies on.
    files.displayFilter = answer.toUpper();
    RefreshList(false);
}

void Nx7F::mView12_Click()
{
    Nx7OF dialog(this);
    // The list is redrawn only when the options were accepted and the list's look changed.
    // ApplyListFont recomputes the metrics and scroll range before the repaint.
    if (dialog.exec() == QDialog::Accepted && dialog.listLookChanged()) {
        ApplyListFont();
        RedrawAll();
    }
}
