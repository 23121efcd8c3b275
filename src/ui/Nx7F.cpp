#include "Nx7F.h"

#include "Components.h"
#include "FileList.h"
#include "FolderListModel.h"
#include "Interaction.h"
#include "NameCodec.h"
#include "SettingsStore.h"
#include "Shutdown.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

QAction *addItem(QMenu *menu, const char *objectName, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(objectName));
    return action;
}

QMenu *addMenu(QMenuBar *bar, const char *objectName, const QString &caption)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(objectName));
    return menu;
}

} // namespace

Nx7F::Nx7F(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Nx7F"));
    setWindowTitle(QStringLiteral("NX7"));
    resize(640, 480);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *labels = new QHBoxLayout;
    m_lblInfo = new QLabel(central);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblCnt = new QLabel(QStringLiteral("0"), central);
    m_lblCnt->setObjectName(QStringLiteral("lblCnt"));
    m_lblSize = new QLabel(QStringLiteral("0"), central);
    m_lblSize->setObjectName(QStringLiteral("lblSize"));
    labels->addWidget(m_lblInfo, 1);
    labels->addWidget(m_lblCnt);
    labels->addWidget(m_lblSize);
    layout->addLayout(labels);

    m_model = new FolderListModel(this);
    m_picName = new QListView(central);
    m_picName->setObjectName(QStringLiteral("picName"));
    m_picName->setModel(m_model);
    m_picName->setUniformItemSizes(true);
    m_picName->installEventFilter(this);
    layout->addWidget(m_picName, 1);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("sb"));

    buildMenus();
}

void Nx7F::buildMenus()
{
    QMenu *file = addMenu(menuBar(), "mFile", QStringLiteral("ﾌｧｲﾙ(&F)"));
    connect(addItem(file, "mExit", QStringLiteral("終了(&X)")), &QAction::triggered, this, &Nx7F::mExit_Click);

    QMenu *edit = addMenu(menuBar(), "mEdit", QStringLiteral("編集(&E)"));
    addItem(edit, "mEdit0", QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ(&C)"));
    addItem(edit, "mEdit1", QStringLiteral("貼り付け(&P)"));
    addItem(edit, "mEdit2", QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞのﾃﾞｰﾀのISH復元(&I)"));

    QMenu *view = addMenu(menuBar(), "mView", QStringLiteral("表示(&V)"));
    connect(addItem(view, "mView9", QStringLiteral("ﾌｨﾙﾀの変更(&F)...")), &QAction::triggered, this,
            &Nx7F::changeFilter);

    QMenu *archive = addMenu(menuBar(), "mA", QStringLiteral("書庫(&A)"));
    QMenu *pack = archive->addMenu(QStringLiteral("圧縮(&P)"));
    pack->setObjectName(QStringLiteral("mPack"));
    addItem(pack, "mPack0", QStringLiteral("LZH"));
    addItem(pack, "mPack1", QStringLiteral("ISH"));
    addItem(pack, "mPack2", QStringLiteral("ZIP"));

    addMenu(menuBar(), "mReg", QStringLiteral("ﾚｼﾞｽﾄﾘ(&R)"));
}

void Nx7F::disableMenusOfAbsentComponents()
{
    using MainB::ComponentPresent;
    auto disable = [this](const char *name) {
        if (auto *menu = findChild<QMenu *>(QLatin1String(name)))
            menu->menuAction()->setEnabled(false);
        else if (auto *action = findChild<QAction *>(QLatin1String(name)))
            action->setEnabled(false);
    };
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

void Nx7F::Form_Load(bool secondInstance)
{
    if (secondInstance)
        RegB::CenterWindow(this);
    else
        RegB::RestoreWindowPlacement(this);

    QFont listFont(NameCodec::display(RegB::Settings().oFont), RegB::Settings().oPoint);
    m_picName->setFont(listFont);
    disableMenusOfAbsentComponents();

    SettingsStore &settings = RegB::Settings();
    if (MainB::PathExists(settings.curDir, 16))
        MainB::ChangeFolder(settings.curDir, true);
    else
        MainB::ChangeFolder(RegB::ProgramFolder(), true);
    settings.curDir = MainB::Files().currentFolder;
    show();
    RefreshList(true);
    emit firstFolderShown();
}

void Nx7F::RefreshList(bool newFolder)
{
    Interaction &ui = interaction();
    ui.setBusy(true);
    ui.statusText(QStringLiteral("Files Reading..."));
    FileList &files = MainB::Files();
    files.Refresh(newFolder, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    RegB::Settings().curDir = files.currentFolder;
    m_lblInfo->setText(MainB::DriveInfoText(files.currentFolder));
    m_lblCnt->setText(QStringLiteral("0"));
    m_lblSize->setText(QStringLiteral("0"));
    m_model->reset();
    if (files.count() > 0)
        m_picName->setCurrentIndex(m_model->index(files.cursor));
    setWindowTitle(QStringLiteral("NX7 - ") + NameCodec::display(files.currentFolder));
    ui.statusText(NameCodec::display(files.currentFolder));
    ui.setBusy(false);
}

void Nx7F::changeFilter()
{
    FileList &files = MainB::Files();
    QString answer;
    if (!interaction().getText(QStringLiteral("ﾌｨﾙﾀを"), QStringLiteral("ﾌｨﾙﾀの指定"), files.displayFilter, answer))
        return;
    if (answer.isEmpty() || answer.compare(files.displayFilter, Qt::CaseInsensitive) == 0)
        return;
    files.displayFilter = answer.toUpper();
    RefreshList(false);
}

void Nx7F::syncCursorToView()
{
    const QModelIndex current = m_picName->currentIndex();
    if (current.isValid())
        MainB::Files().cursor = current.row();
}

void Nx7F::openCursorEntry()
{
    syncCursorToView();
    FileList &files = MainB::Files();
    if (files.count() == 0)
        return;
    const int kind = MainB::EntryKind(files.cursor);
    if (kind == 2 || (kind == 3)) {
        const std::string target = kind == 2 ? MainB::ParentFolderOf(files.currentFolder) : MainB::CursorPath();
        if (target.empty())
            return;
        MainB::ChangeFolder(target, true);
        RefreshList(true);
    }
}

bool Nx7F::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picName && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            openCursorEntry();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Nx7F::mExit_Click()
{
    close();
}

void Nx7F::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded) {
        m_unloaded = true;
        syncCursorToView();
        RegB::SaveWindowPlacement(this, RegB::Settings().oCenter);
        MainB::ExitProgram();
    }
    event->accept();
}
