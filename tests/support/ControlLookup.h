#pragma once
// For tests of windows: a control found by its objectName; a missing one ends the
// test at once with its name, rather than as a crash on a null pointer later.
#include <QWidget>

template <typename T>
T *child(QWidget *window, const QString &name)
{
    T *widget = window->findChild<T *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}
