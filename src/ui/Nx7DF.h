#pragma once
// The picture window. At start it is the start-up screen: "Now, Loading..." and the
// version, shown before the settings load and closed once the first folder is shown.
#include <QWidget>

class Nx7DF : public QWidget
{
    Q_OBJECT
public:
    explicit Nx7DF(QWidget *parent = nullptr);
    void showAsStartupScreen();

protected:
    void paintEvent(QPaintEvent *event) override;
};
