/*
 * Shows one file as read-only text in a window that blocks only its caller. VB4View reads the file
 * head before building anything, then showFile decodes RTF or plain text, breaks long lines and
 * fills both the editor and m_haystack with that text. Searches run over m_haystack, and their
 * indices select the match in the editor, so the two must keep the same text. m_lastFound links
 * FindFirst, FindNextMatch and ShowFindResult, and it enables or disables the Next actions.
 * Closing the window saves its placement.
 */
#include "Nx7EF.h"

#include "Interaction.h"
#include "NameCodec.h"
#include "Nx7RF.h"
#include "viewers/components/RegularFile.h"
#include "RtfText.h"
#include "SettingsStore.h"
#include "TextDecoding.h"
#include "WindowPlacement.h"
#include "helperlib/HelperLib.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

Nx7EF::Nx7EF(QWidget *caller)
    : QWidget(caller, Qt::Window)
{
    setObjectName(QStringLiteral("Nx7EF"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The caller takes no input while its viewer is open; other windows stay usable.
    setWindowModality(caller ? Qt::WindowModal : Qt::NonModal);

    m_TB = new QToolBar(this);
    m_TB->setObjectName(QStringLiteral("TB"));
    m_TB->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each toolbar action takes its key as object name and its tip as both tooltip and status tip.
    const auto button = [this](const char *key, const QString &tip, std::function<void()> slot) {
        QAction *action = m_TB->addAction(QString::fromLatin1(key), this, slot);
        action->setObjectName(QString::fromLatin1(key));
        action->setToolTip(tip);
        action->setStatusTip(tip);
        return action;
    };
    button("Copy", QStringLiteral("ｺﾋﾟｰ"), [this] { CopyText(); });
    button("Find", QStringLiteral("検索"), [this] { FindFirst(); });
    m_next = button("Next", QStringLiteral("次を検索"), [this] { FindNextMatch(); });
    button("Exit", QStringLiteral("閉じる"), [this] { close(); });
    // The expanding spacer pushes the position label to the toolbar's right end.
    auto *spacer = new QWidget(m_TB);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_TB->addWidget(spacer);
    m_picPos = new QLabel(m_TB);
    m_picPos->setObjectName(QStringLiteral("picPos"));
    m_picPos->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    m_picPos->setMinimumWidth(90);
    m_TB->addWidget(m_picPos);

    m_Rt = new QPlainTextEdit(this);
    m_Rt->setObjectName(QStringLiteral("Rt"));
    m_Rt->setReadOnly(true);
    m_Rt->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_Rt->setContextMenuPolicy(Qt::CustomContextMenu);
    // Both signals feed the position label, so a selection change that leaves the caret where it
    // was still updates it.
    connect(m_Rt, &QPlainTextEdit::cursorPositionChanged, this, &Nx7EF::Rt_SelChange);
    connect(m_Rt, &QPlainTextEdit::selectionChanged, this, &Nx7EF::Rt_SelChange);

    m_mFind = new QMenu(this);
    m_mFind->setObjectName(QStringLiteral("mFind"));
    const auto item = [this](int index, const QString &caption, std::function<void()> slot) {
        QAction *action = m_mFind->addAction(caption, this, slot);
        action->setObjectName(QStringLiteral("mFind%1").arg(index));
        return action;
    };
    item(0, QStringLiteral("ｺﾋﾟｰ(&C)"), [this] { CopyText(); });
    item(1, QStringLiteral("すべて選択(&L)"), [this] { m_Rt->selectAll(); });
    m_mFind->addSeparator();
    item(5, QStringLiteral("検索(&F)..."), [this] { FindFirst(); });
    m_mFind6 = item(6, QStringLiteral("次を検索(&N)    F3"), [this] { FindNextMatch(); });
    m_mFind->addSeparator();
    m_mFind8 = item(8, QStringLiteral("折り返しなし(&M)"), [this] { ToggleNoWrap(); });
    m_mFind8->setCheckable(true);
    m_mFind->addSeparator();
    item(10, QStringLiteral("閉じる(&X)"), [this] { close(); });
    connect(m_Rt, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_mFind->popup(m_Rt->viewport()->mapToGlobal(pos)); });
    // Next stays disabled until a search succeeds; ShowFindResult switches both Next actions with
    // each result.
    m_next->setEnabled(false);
    m_mFind6->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2); // room for the separator lines below the toolbar
    layout->addWidget(m_TB);
    layout->addWidget(m_Rt, 1);

    applyFont();
    resize(640, 480);
    // The 640x480 size is set first because RestoreWindowPlacement passes the current size to
    // PlaceWindow.
    RegB::RestoreWindowPlacement(this);
}

void Nx7EF::applyFont()
{
    const SettingsStore &settings = RegB::Settings();
    QFont font(QString::fromStdString(settings.oFontV));
    // A point size of zero or less falls back to 10.
    font.setPointSize(settings.oPointV > 0 ? settings.oPointV : 10);
    setFont(font);
    m_Rt->setFont(font);
    static const int tabWidths[] = {2, 4, 8};
    // oTab 0, 1 or 2 picks 2, 4 or 8 characters, and any other value gives 4. The tab stop is that
    // many space widths: a 7-pixel space with oTab 2 gives 56 pixels.
    const int chars = tabWidths[settings.oTab >= 0 && settings.oTab <= 2 ? settings.oTab : 1];
    m_Rt->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(u' ') * chars);
}

Nx7EF *Nx7EF::VB4View(const std::string &path, QWidget *caller)
{
    // Read first: a file that cannot be shown gives its message and opens no window.
    const Viewers::FileHead head = Viewers::ReadFileHead(path, kViewLimit);
    // The window is created only after ReadFileHead returned, because a throw there must leave no
    // window behind.
    auto *viewer = new Nx7EF(caller);
    viewer->showFile(path, head);
    // Called once here so the label shows the starting position before the caret first moves.
    viewer->Rt_SelChange();
    return viewer;
}

void Nx7EF::showFile(const std::string &path, const Viewers::FileHead &head)
{
    QString caption = QStringLiteral("View");
    const std::string name = HelperLib::TavExtractFile(path);
    if (!name.empty())
        caption += QStringLiteral(" - ") + NameCodec::display(name);
    QString text, kind = QStringLiteral("RTF");
    // RTF is recognised by its bytes and turned into text. Other bytes are decoded, and the
    // decoder is told whether the bytes stop before the end of the file.
    if (Viewers::IsRtf(head.bytes)) {
        text = Viewers::RtfToText(head.bytes);
    } else {
        Viewers::DecodedText decoded = Viewers::DecodeText(head.bytes, head.truncated());
        text = std::move(decoded.text);
        kind = Viewers::EncodingName(decoded.encoding);
    }
    caption += QStringLiteral(" [%1]").arg(kind);
    if (head.truncated())
        caption += QStringLiteral(" (最初の%1MBです)").arg(kViewLimit >> 20);
    // The text after line breaking is kept, so search offsets in m_haystack are offsets in m_Rt's
    // document.
    m_haystack = Viewers::BreakLongLines(text, kLongestLine);
    m_Rt->setPlainText(m_haystack);
    setWindowTitle(caption);
    show();
}

QString Nx7EF::positionText() const
{
    return m_picPos->text();
}

void Nx7EF::Rt_SelChange()
{
    const QTextCursor cursor = m_Rt->textCursor();
    // The position is taken at the selection's end. For example, a caret after "ab" on the third
    // line has block number 2 and column 2, shown as "3 :3".
    const QTextBlock block = m_Rt->document()->findBlock(cursor.selectionEnd());
    const int column = cursor.selectionEnd() - block.position();
    m_picPos->setText(QStringLiteral("%1 :%2").arg(block.blockNumber() + 1).arg(column + 1));
}

void Nx7EF::CopyText()
{
    const QString selected = m_Rt->textCursor().selectedText();
    // An empty selection copies all the text. selectedText marks line breaks with U+2029, which is
    // turned back into newlines.
    QString text = selected.isEmpty() ? m_haystack : selected;
    text.replace(QChar::ParagraphSeparator, u'\n');
    QApplication::clipboard()->setText(text);
}

void Nx7EF::ToggleNoWrap()
{
    // noWrap is true while the editor still wraps, so each call flips the mode and the menu check.
    const bool noWrap = m_Rt->lineWrapMode() != QPlainTextEdit::NoWrap;
    m_mFind8->setChecked(noWrap);
    m_Rt->setLineWrapMode(noWrap ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

void Nx7EF::FindFirst()
{
    QString text = m_Rt->textCursor().selectedText();
    // The current selection is proposed and, on OK, replaced by the entered text; a negative
    // answer is a cancel.
    const int options = Nx7RF::vbGetFind(this, text);
    if (options < 0)
        return;
    findWithOptions(text, options);
}

void Nx7EF::findWithOptions(const QString &text, int options)
{
    // The searched text goes into the find history in the settings, encoded by NameCodec, so the
    // dialog offers it next time.
    RegB::AddToHistory(RegB::Settings().findFile, NameCodec::fromTyped(text));
    m_search.needle = text;
    m_search.wholeWord = options & Nx7RF::WholeWord;
    m_search.caseSensitive = options & Nx7RF::CaseSensitive;
    // Without FromTop the search starts at the selection's start, so a selected text equal to the
    // needle is found again where it is.
    findFrom(options & Nx7RF::FromTop ? 0 : m_Rt->textCursor().selectionStart());
}

void Nx7EF::FindNextMatch()
{
    // Continue right after the last match while it is still selected, so a match that
    // follows it directly ("abab") is found too; else from the selection.
    const QTextCursor cursor = m_Rt->textCursor();
    const bool onLastMatch = m_lastFound >= 0 && cursor.selectionStart() == m_lastFound;
    findFrom(onLastMatch ? m_lastFound + m_search.needle.size() : cursor.selectionStart());
}

void Nx7EF::findFrom(qsizetype start)
{
    // findIn gives -1 when there is no match at or after start.
    m_lastFound = m_search.findIn(m_haystack, start);
    ShowFindResult();
}

void Nx7EF::ShowFindResult()
{
    const bool found = m_lastFound >= 0;
    if (found) {
        QTextCursor cursor = m_Rt->textCursor();
        cursor.setPosition(int(m_lastFound));
        // The anchor sits at the match's start, so selectionStart equals m_lastFound, which
        // FindNextMatch checks.
        cursor.setPosition(int(m_lastFound + m_search.needle.size()), QTextCursor::KeepAnchor);
        m_Rt->setTextCursor(cursor);
    } else {
        // A failed search leaves the cursor where it was; m_lastFound is now -1, and the Next
        // actions are disabled.
        interaction().warning(QStringLiteral("NX7"), QStringLiteral("検索文字列はありません。"));
    }
    m_next->setEnabled(found);
    m_mFind6->setEnabled(found);
}

void Nx7EF::keyPressEvent(QKeyEvent *event)
{
    // F3 is handled here; the menu caption only shows the key.
    if (event->key() == Qt::Key_F3)
        FindNextMatch();
    else if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void Nx7EF::closeEvent(QCloseEvent *event)
{
    RegB::SaveWindowPlacement(this);
    // Focus goes back to the caller, which this window blocked while it was open.
    if (QWidget *caller = parentWidget())
        caller->activateWindow();
    event->accept();
}

void Nx7EF::paintEvent(QPaintEvent *)
{
    // Two lines below the toolbar set it off from the text.
    QPainter painter(this);
    // The two lines fall in the two-pixel layout spacing just below the toolbar: dark on top,
    // light below.
    const int y = m_TB->geometry().bottom() + 1;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, y, width(), y);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, y + 1, width(), y + 1);
}
