#pragma once
// The helper library's two display windows: a read-only text window and a hex dump
// window. Both are modeless, owned by owner (over which they open), closed by Esc,
// and free themselves.
#include <QString>
#include <QWidget>
#include <string_view>

class QPlainTextEdit;

class TextWindow : public QWidget
{
    Q_OBJECT
public:
    // fixedPitch: a fixed-pitch font without wrapping, for the dump.
    TextWindow(QWidget *owner, const QString &name, const QString &title, const QString &text, bool fixedPitch);
    QString text() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPlainTextEdit *m_txtText;
};

namespace HelperLib {

TextWindow *KelText(QWidget *owner, const QString &title, const QString &text);
// The dump of bytes (their offsets counted from 0).
TextWindow *KelDump(QWidget *owner, std::string_view bytes, const QString &title);

} // namespace HelperLib
