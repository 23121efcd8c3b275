#pragma once
// While the main window reads a folder, the user's keys to it wait until the read has
// ended, as they did when the read kept all input out; but a key that leaves the
// folder stops the read at once, so a huge folder entered by mistake is not read to
// its end before the way back is taken.
#include "KeyCodes.h"

#include <QObject>
#include <functional>
#include <vector>

class QWidget;

class ReadingInputHold : public QObject
{
public:
    // leaves tells whether a key stroke leaves the folder; stop is then called. Input
    // to other windows (a viewer beside the list) goes on as usual.
    ReadingInputHold(QWidget *window, std::function<bool(const KeyStroke &)> leaves, std::function<void()> stop);
    ~ReadingInputHold() override;

    // The key strokes held back, in the order they were pressed; clicks, drops and
    // menu shortcuts are refused.
    const std::vector<KeyStroke> &heldKeys() const { return m_heldKeys; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<bool(const KeyStroke &)> m_leaves;
    std::function<void()> m_stop;
    std::vector<KeyStroke> m_heldKeys;
};
