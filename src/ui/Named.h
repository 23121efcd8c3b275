#pragma once
// Gives a control the name it is known by (its objectName), so tests and the window's
// own code find it with findChild.
#include <QString>

template <typename T>
T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}
