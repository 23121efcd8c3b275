#include "FileProgressWindow.h"

#include "FileOperate.h"
#include "NameCodec.h"
#include "NumberText.h"
#include "Nx7CF.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString captionOf(FileOps::Operation operation)
{
    switch (operation) {
    case FileOps::Operation::Move: return QStringLiteral("移動しています...");
    case FileOps::Operation::Copy: return QStringLiteral("ｺﾋﾟｰしています...");
    case FileOps::Operation::Delete: break;
    }
    return QStringLiteral("削除しています...");
}

} // namespace

FileProgressWindow::FileProgressWindow(FileOps::Operation operation, std::function<void()> cancel, QWidget *parent)
    : CancelWindow(std::move(cancel), parent)
{
    setObjectName(QStringLiteral("FileProgressWindow"));
    setWindowTitle(captionOf(operation));
    auto *layout = new QVBoxLayout(this);
    m_lblItem = new QLabel(this);
    m_lblItem->setObjectName(QStringLiteral("lblItem"));
    m_lblItem->setMinimumWidth(420);
    m_lblCount = new QLabel(this);
    m_lblCount->setObjectName(QStringLiteral("lblCount"));
    m_barBytes = new QProgressBar(this);
    m_barBytes->setObjectName(QStringLiteral("barBytes"));
    m_barBytes->setRange(0, 1000);
    layout->addWidget(m_lblItem);
    layout->addWidget(m_lblCount);
    layout->addWidget(m_barBytes);
    layout->addWidget(cmdCancel(), 0, Qt::AlignRight);
    show();
}

void FileProgressWindow::update(const FileOps::Progress &state)
{
    m_lblItem->setText(NameCodec::display(state.currentItem));
    m_lblCount->setText(QStringLiteral("%1 / %2 個    %3 / %4 ﾊﾞｲﾄ")
                            .arg(MainB::GroupedNumber(state.itemsDone), MainB::GroupedNumber(state.itemsTotal),
                                 MainB::GroupedNumber(state.bytesDone), MainB::GroupedNumber(state.bytesTotal)));
    const uint64_t total = state.bytesTotal ? state.bytesTotal : state.itemsTotal;
    const uint64_t done = state.bytesTotal ? state.bytesDone : state.itemsDone;
    m_barBytes->setValue(total ? int(std::min<uint64_t>(done, total) * 1000 / total) : 0);
}

void InstallFileOperationWindows(QWidget *mainWindow)
{
    FileOps::SetProgressViewFactory([mainWindow](FileOps::Operation operation, std::function<void()> cancel) {
        return std::make_unique<FileProgressWindow>(operation, std::move(cancel), mainWindow);
    });
    MiscB::SetCopyDestinationDialog([mainWindow](int iDir, bool bMove, std::string &sRtnDir) {
        return Nx7CF::VB4SetCopy(iDir, bMove, sRtnDir, mainWindow);
    });
}
