#pragma once
// picPer: the percentage bar of the information window (vbDspPer). The whole number of
// percent is printed centred in blue on white, then a blue box over the part is drawn
// with the not-xor pen, so the covered part of the text shows inverted.
#include <QWidget>
#include <cstdint>

class PercentBar : public QWidget
{
    Q_OBJECT
public:
    explicit PercentBar(QWidget *parent = nullptr);

    void vbDspPer(uint64_t part, uint64_t whole);
    // The text shown: a blank, the whole percent and "%" (" 0%" for 0 of 0).
    QString text() const;
    // The bar as drawn at size.
    QImage render(const QSize &size) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_ratio = 0;
    bool m_empty = true;
};
