#pragma once
// For tests of modal dialogs: acts on the dialog once its modal loop is running.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs act on the active modal widget as soon as there is one.
inline void whenModal(std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}
