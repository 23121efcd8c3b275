#pragma once
// KelText: a small read-only text window beside the main window (the task list).
#include <QWidget>

class QPlainTextEdit;

class TextWindow : public QWidget
{
    Q_OBJECT
public:
    // Opens a window titled title showing text; it goes when owner goes.
    static TextWindow *KelText(QWidget *owner, const QString &title, const QString &text);

    explicit TextWindow(QWidget *owner);
    QString text() const;

private:
    QPlainTextEdit *m_txtText = nullptr;
};
