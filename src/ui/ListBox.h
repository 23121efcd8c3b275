#pragma once
// One of the two list boxes of the main window. It draws nothing of its own: its
// owner paints the rows into it and handles its mouse and drop events.
#include <QWidget>
#include <functional>

class ListBox : public QWidget
{
    Q_OBJECT
public:
    using Painter = std::function<void(ListBox *box, QPainter &painter, const QRect &dirty)>;

    ListBox(const QString &objectName, QWidget *parent);
    void setPainter(Painter painter) { m_painter = std::move(painter); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter m_painter;
};
