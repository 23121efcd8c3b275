#pragma once
// The wait window of the run-and-wait command: it starts a program, keeps the main
// window from taking input while the program runs, and closes itself when the program
// ends or when the user releases the wait with a right click (the program goes on).
#include <QWidget>
#include <string>
#include <vector>

class ChildWatch;
class QLabel;

class Nx7YF : public QWidget
{
    Q_OBJECT
public:
    // Opens over owner, starts argv in folder and waits. The window deletes itself
    // when it is done; an empty argv is a start that failed.
    static Nx7YF *StartAndWait(const std::vector<std::string> &argv, const std::string &folder, QWidget *owner);

    explicit Nx7YF(QWidget *owner);
    bool waiting() const { return m_waiting; }
    // How long a closing message stays, in milliseconds (one second).
    static constexpr int kEndMessageMs = 1000;

signals:
    // The window has closed; the main window takes input again.
    void finished();

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void Form_Load(const std::vector<std::string> &argv, const std::string &folder);
    // Shows msg for a second, then closes; only the first call counts.
    void DoEnd(const QString &msg);

    bool m_waiting = false;
    bool m_ending = false;
    QLabel *m_lblMsg = nullptr;
    ChildWatch *m_watch = nullptr;
};
