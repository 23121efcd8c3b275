#pragma once
// A text box for a path or command line that is bytes: it shows the bytes as the list
// shows names and gives them back unchanged while the user leaves the text alone, so a
// Shift-JIS path does not become UTF-8 just because its dialog was confirmed.
#include <QLineEdit>
#include <string>

class ByteLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit ByteLineEdit(QWidget *parent = nullptr);

    void setBytes(const std::string &bytes);
    // The bytes set last while the text reads as they show; the typed text otherwise
    // (with the "\xHH" of undecodable bytes turned back into those bytes).
    std::string bytes() const;

private:
    std::string m_bytes;
};
