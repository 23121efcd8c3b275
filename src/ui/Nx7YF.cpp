#include "Nx7YF.h"

#include "ChildWatch.h"
#include "Interaction.h"
#include "ProgramStart.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

Nx7YF *Nx7YF::StartAndWait(const std::vector<std::string> &argv, const std::string &folder, QWidget *owner)
{
    auto *window = new Nx7YF(owner);
    window->Form_Load(argv, folder);
    return window;
}

Nx7YF::Nx7YF(QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Nx7YF"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window takes no input while this window is up.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("NX7"));
    m_lblMsg = new QLabel(this);
    m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
    m_lblMsg->setText(QStringList{QString(), QStringLiteral("　　只今、待機しております。"), QString(),
                                  QStringLiteral("　待機を解除するには、マウスの"),
                                  QStringLiteral("　右ボタンをクリックしてください｡ ")}
                          .join(QLatin1Char('\n')));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblMsg);
    setFixedSize(300, 150);
}

void Nx7YF::Form_Load(const std::vector<std::string> &argv, const std::string &folder)
{
    if (QWidget *owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    show();
    m_waiting = true;
    const Launch::Started started = argv.empty() ? Launch::Started{ENOENT, -1}
                                                 : Launch::StartProgram(argv, folder, Launch::Ownership::Owned);
    if (started.error != 0) {
        DoEnd(QStringLiteral("起動に失敗しました。"));
        return;
    }
    m_watch = new ChildWatch(started.pid, this);
    connect(m_watch, &ChildWatch::ended, this, [this] { DoEnd(QStringLiteral("子プロセスは終了しました。")); });
}

void Nx7YF::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton || !m_waiting)
        return;
    // The program goes on; the watch still reaps it when it ends.
    if (m_watch)
        m_watch->release();
    m_watch = nullptr;
    DoEnd(QStringLiteral("子プロセスの待機は解除されました。"));
}

void Nx7YF::DoEnd(const QString &msg)
{
    if (m_ending)
        return;
    m_ending = true;
    interaction().beep();
    m_lblMsg->setText(m_lblMsg->text() + QStringLiteral("\n\n") + msg + QStringLiteral("  "));
    QTimer::singleShot(kEndMessageMs, this, [this] {
        m_waiting = false;
        close();
    });
}

void Nx7YF::closeEvent(QCloseEvent *event)
{
    // Nobody closes it while it waits. The program's own end is not held up: the
    // window goes with its owner without a close.
    if (m_waiting) {
        event->ignore();
        return;
    }
    emit finished();
    event->accept();
    // The main window takes the keys again, with or without a window manager.
    if (QWidget *owner = parentWidget())
        owner->activateWindow();
}
