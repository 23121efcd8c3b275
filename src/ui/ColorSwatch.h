#pragma once
// A colour swatch of the options: shows one colour of the list and holds its stored
// colour reference exactly (red in the lowest byte), so a value the dialog cannot
// show as such still goes back to the settings unchanged. A click asks for a new one.
#include <QLabel>
#include <cstdint>

class ColorSwatch : public QLabel
{
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget *parent = nullptr);

    uint32_t colorRef() const { return m_ref; }
    void setColorRef(uint32_t ref);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    uint32_t m_ref = 0;
};
