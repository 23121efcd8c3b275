/*
 * One window class with two roles chosen by the constructor. The plain one is a fixed 320x120
 * frameless start-up screen painted by VB4DrawStarting. The ViewerRole one is a modal window that
 * deletes itself on close and shows either a picture in a scroll area, with a save, copy and paste
 * menu, or a set of icons painted straight onto it. VB4DrawGrphics and VB4DrawIcons create, size
 * and show a viewer, restore its remembered placement and return it. m_viewer tells the paint,
 * key, menu and close handlers which role they serve.
 */
#include "Nx7DF.h"

#include "AtomicFile.h"
#include "IconFile.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "PictureFile.h"
#include "RunError.h"
#include "WindowPlacement.h"
#include "helperlib/HelperLib.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

Nx7DF::Nx7DF(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Nx7DF"));
    setWindowTitle(QStringLiteral("Now, Loading..."));
    setFixedSize(320, 120);
}

Nx7DF::Nx7DF(QWidget *owner, ViewerRole)
    : QWidget(owner, Qt::Window)
    , m_viewer(true)
{
    setObjectName(QStringLiteral("Nx7DF"));
    // The viewer is deleted when closed, so a pointer returned by the VB4Draw functions is invalid
    // once the window closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // Modal to the owner's window when there is one, otherwise to the whole application.
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    m_picView = new QLabel;
    m_picView->setObjectName(QStringLiteral("picView"));
    m_picView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A picture larger than the window scrolls instead of being cut off.
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_picView);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    m_mBmp = new QMenu(this);
    m_mBmp->setObjectName(QStringLiteral("mBmp"));
    QAction *save = m_mBmp->addAction(QStringLiteral("名前を付けて保存(&A)..."), this, [this] {
        const std::string path = SaveAsDialog();
        if (!path.empty())
            saveAs(path);
    });
    save->setObjectName(QStringLiteral("mBmp0"));
    m_mBmp->addSeparator();
    m_mBmp->addAction(QStringLiteral("ｺﾋﾟｰ(&C)"), this, &Nx7DF::copyPicture)->setObjectName(QStringLiteral("mBmp2"));
    QAction *paste = m_mBmp->addAction(QStringLiteral("貼り付け(&P)"), this, &Nx7DF::pastePicture);
    paste->setObjectName(QStringLiteral("mBmp3"));
    // Paste is enabled each time the menu opens, only when the clipboard holds an image.
    connect(m_mBmp, &QMenu::aboutToShow, this, [paste] { paste->setEnabled(ClipboardHasFormat(false)); });
}

void Nx7DF::showAsStartupScreen()
{
    // Centred on the primary screen; without one the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    // repaint paints at once instead of waiting for the event loop.
    repaint(); // at once, before the settings load
}

Nx7DF *Nx7DF::VB4DrawGrphics(const std::string &sPath, QWidget *fmOwner)
{
    // A picture larger than most of the screen is decoded to fit it; the caption keeps
    // the picture's own size.
    const QScreen *screen = fmOwner ? fmOwner->screen() : QGuiApplication::primaryScreen();
    // The room is nine tenths of the screen's available size, in integer steps: 1920x1080 gives
    // 1728x972. Without a screen an empty size is passed.
    const QSize room = screen ? screen->availableSize() * 9 / 10 : QSize();
    const Viewers::Picture picture = Viewers::ReadPicture(sPath, room);
    auto *window = new Nx7DF(fmOwner, ViewerRole{});
    window->setPicture(picture.image, NameCodec::display(HelperLib::TavExtractFile(sPath))
                                          + QStringLiteral(" - %1 x %2").arg(picture.fileSize.width())
                                                .arg(picture.fileSize.height()));
    // Without a remembered placement the window takes the picture's size.
    window->resize(picture.image.size().expandedTo(QSize(160, 120)));
    // The restored placement, when one is remembered, replaces the size set above.
    RegB::RestoreWindowPlacement(window);
    window->show();
    return window;
}

Nx7DF *Nx7DF::VB4DrawIcons(const std::string &sPath, QWidget *fmOwner)
{
    const QStyle *style = QApplication::style();
    const int large = style->pixelMetric(QStyle::PM_LargeIconSize);
    const int small = style->pixelMetric(QStyle::PM_SmallIconSize);
    const Viewers::IconSet icons = Viewers::ReadIcons(sPath, QSize(large, large), QSize(small, small));
    // No icons yields no window; icons without any large ones give a notice and no window either.
    if (icons.count < 1)
        return nullptr;
    if (icons.large.empty()) {
        interaction().notice(QStringLiteral("NX7"), QStringLiteral("False!!"));
        return nullptr;
    }
    auto *window = new Nx7DF(fmOwner, ViewerRole{});
    // Icons are painted on the window itself, so the scroll area is hidden so as not to cover
    // them.
    window->m_scroll->hide();
    window->m_largeIcons = icons.large;
    window->m_smallIcons = icons.small;
    window->setWindowTitle(QStringLiteral("ｱｲｺﾝ - ") + NameCodec::display(HelperLib::TavExtractFile(sPath))
                           + QStringLiteral(" %1個").arg(icons.count));
    window->resize(320, 160);
    RegB::RestoreWindowPlacement(window);
    window->show();
    return window;
}

void Nx7DF::setPicture(const QImage &image, const QString &caption)
{
    m_picture = image;
    m_picView->setPixmap(QPixmap::fromImage(image));
    m_picView->resize(image.size());
    setWindowTitle(caption);
}

std::string Nx7DF::SaveAsDialog()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp *.BMP)"), QStringLiteral("すべてのﾌｧｲﾙ (*)")});
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return NameCodec::fromTyped(dialog.selectedFiles().constFirst());
}

void Nx7DF::saveAs(const std::string &path)
{
    // Encoded in memory, then written under a temporary name and renamed: a failed
    // save (no room, no permission) is reported and never leaves a partial file.
    QByteArray bmp;
    // The buffer writes straight into bmp, which then holds the whole file.
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    if (!m_picture.save(&buffer, "BMP")) {
        MainB::ShowMessage(481);
        return;
    }
    // A nonzero errno from the write is turned into its run-time error message.
    if (const int err = MainB::WriteFileAtomically(path, std::string_view(bmp.constData(), size_t(bmp.size()))))
        MainB::ShowMessage(RunError::fromErrno(err));
}

void Nx7DF::copyPicture()
{
    QApplication::clipboard()->setImage(m_picture);
}

void Nx7DF::pastePicture()
{
    const QImage image = QApplication::clipboard()->image();
    if (image.isNull()) {
        MainB::ShowMessage(481);
        return;
    }
    setPicture(image, QStringLiteral("ClipData - %1 x %2").arg(image.width()).arg(image.height()));
}

bool Nx7DF::ClipboardHasFormat(bool wantText)
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && (wantText ? data->hasText() : data->hasImage());
}

void Nx7DF::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu belongs to the picture viewer only; the icon viewer and the start-up screen show
    // none.
    if (m_viewer && m_largeIcons.empty())
        m_mBmp->popup(event->globalPos());
}

void Nx7DF::keyPressEvent(QKeyEvent *event)
{
    if (m_viewer && event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void Nx7DF::closeEvent(QCloseEvent *event)
{
    if (m_viewer) {
        // Placement is saved only for viewers, so the start-up screen never records one.
        RegB::SaveWindowPlacement(this);
        if (QWidget *owner = parentWidget())
            owner->activateWindow(); // the owner takes the keys again
    }
    QWidget::closeEvent(event);
}

void Nx7DF::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The picture viewer paints nothing here; its QLabel shows the picture.
    if (!m_viewer)
        VB4DrawStarting(painter);
    else if (!m_largeIcons.empty())
        drawIcons(painter);
}

void Nx7DF::drawIcons(QPainter &painter)
{
    // Rows of the large icons wrapping at the window's width, then the small ones
    // below them at two thirds of the spacing; each at its own size.
    const QStyle *s = style();
    int w = s->pixelMetric(QStyle::PM_LargeIconSize);
    int h = w;
    int x = 0, y = 0;
    // After each icon x moves on by w + 3 and wraps once x passes width - w. With width 320 and w
    // 32, icons land at x = 0, 35, ..., 280, and the next x of 315 wraps, so nine fit on a row.
    const auto drawRow = [&](const std::vector<QImage> &icons) {
        for (const QImage &icon : icons) {
            painter.drawImage(x, y, icon);
            x += w + 3;
            if (x > width() - w) {
                x = 0;
                y += h + 3;
            }
        }
    };
    drawRow(m_largeIcons);
    // The small icons start a new row below the last row of large icons.
    x = 0;
    y += h + 3;
    // Two thirds in integers: 32 becomes 21, a step of 24.
    w = w * 2 / 3;
    h = h * 2 / 3;
    drawRow(m_smallIcons);
}

void Nx7DF::VB4DrawStarting(QPainter &painter)
{
    // Dark blue with bands of 2 pixels fading from bright blue to black downwards.
    painter.fillRect(rect(), QColor(0, 0, 64));
    const int h = height();
    // Bands three pixels tall every two pixels overlap by one; blue is 255 - 255*y/h in integers,
    // so with h 120 the band at y 60 gets 128 and the one at y 120 gets 0.
    for (int y = 0; y <= h; y += 2)
        painter.fillRect(QRect(-1, y - 1, width() + 1, 3), QColor(0, 0, qBound(0, 255 - 255 * y / h, 255)));
    QFont title = font();
    title.setPointSize(24);
    title.setBold(true);
    painter.setFont(title);
    const QFontMetrics titleMetrics(title);
    // A black copy offset 3 pixels right and down, then white on top, gives the title a shadow.
    painter.setPen(Qt::black);
    painter.drawText(13, 7 + titleMetrics.ascent(), QStringLiteral("NX7"));
    painter.setPen(Qt::white);
    painter.drawText(10, 4 + titleMetrics.ascent(), QStringLiteral("NX7"));
    QFont version = font();
    version.setPointSize(16);
    painter.setFont(version);
    const QFontMetrics versionMetrics(version);
    const int w = titleMetrics.horizontalAdvance(QStringLiteral("NX7"));
    // The version sits 35 pixels right of the title, with its baseline set by the difference of
    // the two font heights so the smaller text lines up low against the larger.
    const int y = titleMetrics.height() - versionMetrics.height() + 4;
    painter.drawText(w + 35, y + versionMetrics.ascent(),
                     QStringLiteral("Ver ") + QCoreApplication::applicationVersion());
}
