#pragma once
// The program's own folder chooser behind "参照(&B)...": a tree of folders read with
// the byte-path folder reader, so every name on disk is there (names that are not
// UTF-8 included), shown as the list shows them; the choice comes back as bytes.
#include <QDialog>
#include <string>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

class FolderChooser : public QDialog
{
    Q_OBJECT
public:
    // The browse button of a folder box: starts at the folder the box's text stands
    // for (startWhenEmpty when it is empty); the choice becomes the box's text, with
    // its bytes kept in an item so that the dialog's answer is byte-exact.
    static void BrowseInto(QComboBox *box, const std::string &startWhenEmpty, QWidget *parent);

    explicit FolderChooser(QWidget *parent = nullptr);
    // Expands the tree down to folder and selects it.
    void showFolder(const std::string &folder);
    // The selected folder's bytes; empty when none is selected.
    std::string selectedFolder() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidgetItem *addFolderItem(QTreeWidgetItem *parent, const std::string &path, const std::string &name);
    // Reads an item's subfolders the first time it opens.
    void fill(QTreeWidgetItem *item);
    QTreeWidgetItem *child(QTreeWidgetItem *item, const std::string &name);

    QTreeWidget *m_tvDir = nullptr;
};

namespace HelperLib {

// The helper library's folder browse: opens the chooser on start (or its nearest
// existing parent; empty: the folder shown) and returns the chosen folder's bytes, ""
// when cancelled.
std::string KelGetFolderEx(const std::string &start, QWidget *owner = nullptr);

} // namespace HelperLib
