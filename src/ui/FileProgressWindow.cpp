/*
 * Shows a file operation's progress in a CancelWindow. The constructor builds the labels and bar
 * from the request, starts the clock and shows itself at once. The engine then calls update
 * through ProgressView, which refreshes the texts, the bar, and a rate that TransferRate works out
 * from clock samples. InstallFileOperationWindows registers a factory, so each request gets its
 * own window parented to the main window.
 */
#include "FileProgressWindow.h"

#include "NameCodec.h"
#include "NumberText.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Delete, and any value that is neither Move nor Copy, ends with the delete caption.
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

FileProgressWindow::FileProgressWindow(const FileOps::Request &request, std::function<void()> cancel, QWidget *parent)
    : CancelWindow(std::move(cancel), parent)
{
    setObjectName(QStringLiteral("FileProgressWindow"));
    setWindowTitle(captionOf(request.operation));
    auto *layout = new QVBoxLayout(this);
    m_lblItem = new QLabel(this);
    m_lblItem->setObjectName(QStringLiteral("lblItem"));
    m_lblItem->setMinimumWidth(420);
    m_lblTarget = new QLabel(QStringLiteral("先: ") + NameCodec::display(request.destination), this);
    m_lblTarget->setObjectName(QStringLiteral("lblTarget"));
    // A delete has no destination, so its target line is hidden.
    m_lblTarget->setVisible(request.operation != FileOps::Operation::Delete);
    m_lblCount = new QLabel(this);
    m_lblCount->setObjectName(QStringLiteral("lblCount"));
    m_barBytes = new QProgressBar(this);
    m_barBytes->setObjectName(QStringLiteral("barBytes"));
    // The bar counts in thousandths, which gives finer steps than percent.
    m_barBytes->setRange(0, 1000);
    m_lblSpeed = new QLabel(this);
    m_lblSpeed->setObjectName(QStringLiteral("lblSpeed"));
    layout->addWidget(m_lblItem);
    layout->addWidget(m_lblTarget);
    layout->addWidget(m_lblCount);
    layout->addWidget(m_barBytes);
    layout->addWidget(m_lblSpeed);
    layout->addWidget(cmdCancel(), 0, Qt::AlignRight);
    m_clock.start();
    show();
}

void FileProgressWindow::update(const FileOps::Progress &state)
{
    m_lblItem->setText(NameCodec::display(state.currentItem));
    m_lblCount->setText(QStringLiteral("%1 / %2 個    %3 / %4 ﾊﾞｲﾄ")
                            .arg(MainB::GroupedNumber(state.itemsDone), MainB::GroupedNumber(state.itemsTotal),
                                 MainB::GroupedNumber(state.bytesDone), MainB::GroupedNumber(state.bytesTotal)));
    // The bar follows bytes when there are any and items otherwise. For example, 3 of 12 items
    // with no bytes gives 3*1000/12 = 250. The min holds done at total, so the bar never goes past
    // 1000.
    const uint64_t total = state.bytesTotal ? state.bytesTotal : state.itemsTotal;
    const uint64_t done = state.bytesTotal ? state.bytesDone : state.itemsDone;
    m_barBytes->setValue(total ? int(std::min<uint64_t>(done, total) * 1000 / total) : 0);
    // A delete moves no data: it has no speed to show.
    m_lblSpeed->setVisible(state.bytesTotal > 0);
    // Each sample pairs the milliseconds since the window opened with the bytes done, and the
    // speed and remaining time are read from those samples.
    m_rate.sample(m_clock.elapsed(), state.bytesDone);
    m_lblSpeed->setText(QStringLiteral("速度: %1    残り時間: %2")
                            .arg(TransferRate::speedText(m_rate.bytesPerSecond()),
                                 TransferRate::timeText(m_rate.secondsLeft(state.bytesTotal))));
}

void InstallFileOperationWindows(QWidget *mainWindow)
{
    FileOps::SetProgressViewFactory([mainWindow](const FileOps::Request &request, std::function<void()> cancel) {
        // A new window is made for each request. It has the main window as its Qt parent and goes
        // to the engine as a unique_ptr.
        return std::make_unique<FileProgressWindow>(request, std::move(cancel), mainWindow);
    });
}
