#pragma once
// The text viewer: one file as read-only text with its encoding in the caption, a
// toolbar (copy, find, find next, close), the caret's "line :column", find and
// whole-word find, and wrapping that can be switched off. A file longer than
// kViewLimit shows its first kViewLimit bytes and says so in the caption; a line
// longer than kLongestLine characters shows broken into several.
#include "viewers/components/RegularFile.h"
#include "TextSearch.h"

#include <QWidget>
#include <cstdint>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;

class Nx7EF : public QWidget
{
    Q_OBJECT
public:
    static constexpr uint64_t kViewLimit = 4u << 20;
    // Longer lines are shown broken into lines of this many characters.
    static constexpr qsizetype kLongestLine = 4096;

    // Opens a viewer on path, modeless, blocking only caller (nullptr: no caller)
    // while it is open. A file that cannot be read throws RunError (53 missing, 70 no
    // permission, 75 a FIFO, device or folder) and opens no window.
    static Nx7EF *VB4View(const std::string &path, QWidget *caller);

    // The pop-up menu's actions and the toolbar's buttons share these.
    void CopyText();
    void FindFirst();
    void FindNextMatch();
    void ToggleNoWrap();

    // Runs a find as FindFirst does after its dialog answered with options.
    void findWithOptions(const QString &text, int options);

    QPlainTextEdit *Rt() const { return m_Rt; }
    QString positionText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit Nx7EF(QWidget *caller);
    void showFile(const std::string &path, const Viewers::FileHead &head);
    void applyFont();
    void findFrom(qsizetype start);
    void ShowFindResult();
    void Rt_SelChange();

    QToolBar *m_TB;
    QLabel *m_picPos;
    QPlainTextEdit *m_Rt;
    QMenu *m_mFind;
    QAction *m_next;     // toolbar "Next"
    QAction *m_mFind6;   // "次を検索(&N)    F3"
    QAction *m_mFind8;   // "折り返しなし(&M)"
    QString m_haystack; // the text shown, searched as it stands
    Viewers::TextSearch m_search;
    qsizetype m_lastFound = -1; // index of the last match; -1 after a failed search
};
