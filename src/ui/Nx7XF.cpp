/*
 * Makes one string-tool window per owner. Dsp looks for a direct child named "Nx7XF" before making
 * a new one, so the object name set in the constructor is what keeps the window single. Each
 * button sends its Action index to cmdStr_Click, which carries it out on the input line's text
 * through run. On success, focus moves to the output line. On failure, the output is cleared and
 * focus returns to the input.
 */
#include "Nx7XF.h"

#include "HelperWindows.h"
#include "HelpWindow.h"
#include "NameCodec.h"
#include "Named.h"
#include "helperlib/NumberStrings.h"
#include "Startup.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The help page of the string tool.
constexpr int kHelpTopic = 98;

} // namespace

Nx7XF *Nx7XF::Dsp(QWidget *owner)
{
    // Only direct children are searched, so a tool window owned by another window is not reused.
    auto *window = owner ? owner->findChild<Nx7XF *>(QStringLiteral("Nx7XF"), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window)
        window = new Nx7XF(owner);
    window->show();
    window->raise();
    window->activateWindow();
    window->m_txtInp->setFocus();
    return window;
}

Nx7XF::Nx7XF(QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("Nx7XF"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("文字列"));
    m_txtInp = named(new QLineEdit(this), "txtInp");
    m_txtOut = named(new QLineEdit(this), "txtOut");
    auto *lblInp = new QLabel(QStringLiteral("入力(&I):"), this);
    lblInp->setBuddy(m_txtInp);
    auto *lblOut = new QLabel(QStringLiteral("出力(&O):"), this);
    lblOut->setBuddy(m_txtOut);

    auto *layout = new QGridLayout(this);
    layout->addWidget(lblInp, 0, 0);
    layout->addWidget(m_txtInp, 0, 1, 1, 4);
    layout->addWidget(lblOut, 1, 0);
    layout->addWidget(m_txtOut, 1, 1, 1, 4);
    // Buttons go four to a row, starting at grid row 2, column 1. Position 5 (Bits) therefore
    // lands in row 3, column 2.
    const std::pair<int, const char *> buttons[] = {
        {ToHex, "10-16(&N)"}, {ToDecimal, "16-10(&X)"}, {Copy, "ｺﾋﾟｰ(&C)"}, {Paste, "ﾍﾟｰｽﾄ(&P)"},
        {Dump, "ﾀﾞﾝﾌﾟ(&U)"},  {Bits, "ﾋﾞｯﾄ(&B)"},      {Help, "ﾍﾙﾌﾟ(&H)"}, {Close, "閉じる"}};
    int position = 0;
    for (const auto &[index, caption] : buttons) {
        // Object names come from the Action index, not the position: cmdStr0 to cmdStr5, then
        // cmdStr8 and cmdStr9.
        auto *button = named(new QPushButton(QString::fromUtf8(caption), this), QStringLiteral("cmdStr%1").arg(index));
        button->setAutoDefault(false);
        // The structured binding is copied into the lambda's own capture, because a binding itself
        // cannot be captured in C++17.
        connect(button, &QPushButton::clicked, this, [this, index = index] { cmdStr_Click(index); });
        layout->addWidget(button, 2 + position / 4, 1 + position % 4);
        ++position;
    }
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 1);
    layout->setColumnStretch(3, 1);
    layout->setColumnStretch(4, 1);
    resize(440, sizeHint().height());
    RegB::RestoreWindowPlacement(this);
}

void Nx7XF::cmdStr_Click(int index)
{
    if (run(index, m_txtInp->text())) {
        // After Close the window is gone, so focus is not moved.
        if (index != Close)
            m_txtOut->setFocus();
        return;
    }
    m_txtOut->clear();
    m_txtInp->setFocus();
}

bool Nx7XF::run(int index, const QString &input)
{
    bool ok = false;
    switch (index) {
    case ToHex: {
        const uint32_t value = HelperLib::DecimalToNum(input, ok);
        if (ok)
            m_txtOut->setText(HelperLib::NumToHex(value));
        return ok;
    }
    case ToDecimal: {
        const int32_t value = HelperLib::KelHexToNum(input, ok);
        if (ok)
            m_txtOut->setText(QString::number(value));
        return ok;
    }
    case Copy:
        QApplication::clipboard()->setText(input);
        return true;
    case Paste: {
        const QString text = QApplication::clipboard()->text();
        if (text.isEmpty())
            return false;
        m_txtOut->setText(text);
        return true;
    }
    case Dump: {
        // The bytes a Windows program saw: the text in the Japanese code page.
        const std::string bytes = NameCodec::toCp932Replacing(input);
        // A text of 20000 bytes or more returns false, which clears the output.
        if (bytes.size() >= size_t(kDumpLimit))
            return false;
        HelperLib::KelDump(this, bytes, input);
        return true;
    }
    case Bits: {
        const uint32_t value = HelperLib::DecimalToNum(input, ok);
        if (ok)
            m_txtOut->setText(QString::fromLatin1(
                HelperLib::KelNumToBitStr(value, 4 * int(HelperLib::NumToHex(value).size()))));
        return ok;
    }
    case Help:
        // Help opens over the owner when there is one, otherwise over this window.
        HelpWindow::ShowTopic(parentWidget() ? parentWidget() : this, QString::fromStdString(MainB::HelpFile()),
                              kHelpTopic);
        return true;
    case Close:
        close();
        return true;
    default:
        return false;
    }
}

void Nx7XF::closeEvent(QCloseEvent *event)
{
    RegB::SaveWindowPlacement(this);
    // The owner is brought forward so it takes the keys when the tool closes.
    if (QWidget *owner = parentWidget()) {
        owner->raise();
        owner->activateWindow();
    }
    QWidget::closeEvent(event);
}

void Nx7XF::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window, since a plain QWidget window has no dialog rejection.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}
