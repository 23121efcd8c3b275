#pragma once
// The toolbar's customise dialog: the buttons in their order, each shown or hidden,
// with separators between groups. The layout is a comma-separated list of button
// keys in which "|" stands for a separator.
#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QListWidget;

class ToolbarDialog : public QDialog
{
    Q_OBJECT
public:
    // buttons: every button as (key, text shown), in their default order.
    ToolbarDialog(const std::vector<std::pair<QString, QString>> &buttons, const QString &layout,
                  const QString &defaultLayout, QWidget *parent = nullptr);
    // The layout of the checked rows, top to bottom.
    QString layout() const;

private:
    void fill(const QString &layout);
    void addSeparatorRow(int row);
    void moveCurrent(int step);

    std::vector<std::pair<QString, QString>> m_buttons;
    QListWidget *m_list = nullptr;
};
