#pragma once
// The end of the program: saving, releasing the components, and the signals and
// session end that take the same path as closing the main window.
#include <QObject>
#include <functional>

namespace MainB {

// Saves the settings, releases the components and ends the event loop. Runs once.
void ExitProgram();

} // namespace MainB

// Turns SIGTERM, SIGINT and SIGHUP into a call of onSignal on the event loop (the
// handler itself only writes a byte to a pipe).
class ShutdownSignals : public QObject
{
    Q_OBJECT
public:
    explicit ShutdownSignals(std::function<void()> onSignal, QObject *parent = nullptr);
    ~ShutdownSignals() override;

private:
    std::function<void()> m_onSignal;
};
