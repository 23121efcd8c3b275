#pragma once
// The string tool "文字列": numbers between decimal, hexadecimal and binary, the
// clipboard, and a dump of a text's bytes. A modeless window beside the main window,
// one at a time.
#include <QWidget>

class QLineEdit;
class QPushButton;

class Nx7XF : public QWidget
{
    Q_OBJECT
public:
    // The buttons of cmdStr, by index.
    enum Action { ToHex = 0, ToDecimal = 1, Copy = 2, Paste = 3, Dump = 4, Bits = 5, Help = 8, Close = 9 };
    // The dump shows texts shorter than this many bytes.
    static constexpr int kDumpLimit = 20000;

    // Shows owner's string tool, making it when there is none.
    static Nx7XF *Dsp(QWidget *owner);

    explicit Nx7XF(QWidget *owner);
    void cmdStr_Click(int index);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Carries out one button's action; false when it did nothing.
    bool run(int index, const QString &input);

    QLineEdit *m_txtInp = nullptr;
    QLineEdit *m_txtOut = nullptr;
};
