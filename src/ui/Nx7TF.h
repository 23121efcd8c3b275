#pragma once
// The list chooser: one modal list of favourite tools, favourite folders, the folder
// history or display modes. Its placement is remembered ("PosTool").
#include <QDialog>

class QListWidget;
class QPushButton;

class Nx7TF : public QDialog
{
    Q_OBJECT
public:
    // Shows items under caption with current selected; the index chosen, or -1 when
    // the window was closed without a choice (ChooserResult).
    static int Choose(const QString &caption, const QStringList &items, int current, QWidget *owner);

    explicit Nx7TF(QWidget *parent = nullptr);
    void done(int result) override;

private:
    // An item whose text from its third character on is empty is an empty slot.
    bool isChoosable(int row) const;
    void lstTool_Click();
    void cmdOK_Click();

    int m_chooserResult = -1;
    QListWidget *m_lstTool = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};
