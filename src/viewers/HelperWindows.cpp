#include "HelperWindows.h"

#include "HexDump.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace HelperLib {
namespace {

class TextWindow : public QWidget
{
public:
    TextWindow(QWidget *owner, const QString &name, const QString &title, const QString &text, bool fixedPitch)
        : QWidget(owner, Qt::Window)
    {
        setObjectName(name);
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(title);
        auto *view = new QPlainTextEdit(this);
        view->setObjectName(QStringLiteral("txtView"));
        view->setReadOnly(true);
        view->setLineWrapMode(fixedPitch ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        if (fixedPitch)
            view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        view->setPlainText(text);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        const int width = fixedPitch ? view->fontMetrics().horizontalAdvance(QString(80, u'0')) : 560;
        resize(width + 40, 420);
        if (owner) // over the window it belongs to
            move(owner->window()->frameGeometry().center() - rect().center());
        show();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            close();
        else
            QWidget::keyPressEvent(event);
    }
};

} // namespace

QWidget *KelText(QWidget *owner, const QString &title, const QString &text)
{
    return new TextWindow(owner, QStringLiteral("KelText"), title, text, false);
}

QWidget *KelDump(QWidget *owner, std::string_view bytes, const QString &title)
{
    return new TextWindow(owner, QStringLiteral("KelDump"), title, Viewers::HexDump(bytes), true);
}

} // namespace HelperLib
