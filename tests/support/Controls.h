#pragma once
// For tests of windows: a control found by its name, or a stop of the whole test
// program when the window has none (a renamed control is a fault, not a skip).
#include <QString>
#include <QWidget>

template <typename T>
T *child(QWidget *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}
