#include "Nx7DF.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

Nx7DF::Nx7DF(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Nx7DF"));
    setFixedSize(320, 120);
}

void Nx7DF::showAsStartupScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    repaint(); // at once, before the settings load
}

void Nx7DF::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(192, 192, 192));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont big = font();
    big.setPointSize(20);
    big.setBold(true);
    p.setFont(big);
    p.drawText(rect().adjusted(0, 10, 0, -50), Qt::AlignCenter, QStringLiteral("NX7"));
    p.setFont(font());
    p.drawText(rect().adjusted(0, 60, 0, -10), Qt::AlignCenter,
               QStringLiteral("Now, Loading...\nVersion %1").arg(QCoreApplication::applicationVersion()));
}
