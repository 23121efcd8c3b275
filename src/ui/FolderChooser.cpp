/*
 * Shows a folder tree read lazily from "/". Each item keeps its full path as bytes, and fill reads
 * an item's subfolders the first time it is expanded or walked through. showFolder walks a path
 * one name at a time through child, which fills each level as it goes, and selectedFolder returns
 * the current item's bytes. KelGetFolderEx resolves a relative start against the folder shown and
 * runs the dialog. BrowseInto connects that to a combo box and keeps the chosen bytes as item
 * data, so the text never has to be converted back.
 */
#include "FolderChooser.h"

#include "FileList.h"
#include "FolderReader.h"
#include "NameCodec.h"
#include "Path.h"
#include "WindowPlacement.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// These are data roles on column 0 of each item: the path as bytes, and whether the item's
// children have been read.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;

std::string pathOf(const QTreeWidgetItem *item)
{
    return item->data(0, kPathRole).toByteArray().toStdString();
}

// The bytes a folder box's text stands for: an item's bytes when the text is one
// of them, else what was typed.
std::string bytesOfBoxText(const QComboBox *box)
{
    const QString text = box->currentText().trimmed();
    const int index = box->findText(text, Qt::MatchExactly);
    // An entry whose data is empty counts as typed text, so plain entries of the box go through
    // fromTyped.
    if (index >= 0 && !box->itemData(index).toByteArray().isEmpty())
        return box->itemData(index).toByteArray().toStdString();
    return NameCodec::fromTyped(text);
}

} // namespace

FolderChooser::FolderChooser(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FolderChooser"));
    setWindowTitle(QStringLiteral("ﾌｫﾙﾀﾞの参照"));
    auto *label = new QLabel(QStringLiteral("ﾌｫﾙﾀﾞを選択してください。"), this);
    label->setObjectName(QStringLiteral("lblMsg"));
    m_tvDir = new QTreeWidget(this);
    m_tvDir->setObjectName(QStringLiteral("tvDir"));
    m_tvDir->setHeaderHidden(true);
    m_tvDir->setColumnCount(1);
    m_tvDir->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tvDir->header()->setStretchLastSection(false);
    connect(m_tvDir, &QTreeWidget::itemExpanded, this, &FolderChooser::fill);
    connect(m_tvDir, &QTreeWidget::itemActivated, this, &QDialog::accept);
    m_tvDir->installEventFilter(this);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_tvDir, 1);
    layout->addWidget(buttons);
    resize(420, 480);

    // The root is the only top-level item, and showFolder starts every walk from topLevelItem(0).
    addFolderItem(nullptr, "/", "/");
}

QTreeWidgetItem *FolderChooser::addFolderItem(QTreeWidgetItem *parent, const std::string &path, const std::string &name)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tvDir);
    item->setText(0, NameCodec::display(name));
    item->setData(0, kPathRole, QByteArray::fromStdString(path));
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator); // until it is read
    return item;
}

void FolderChooser::fill(QTreeWidgetItem *item)
{
    // The flag makes reading happen once per item, so subfolders created later do not appear while
    // the dialog is open.
    if (item->data(0, kFilledRole).toBool())
        return;
    item->setData(0, kFilledRole, true);
    const std::string path = pathOf(item);
    for (const std::string &name : ReadSubfolderNames(path))
        addFolderItem(item, MainB::AddPathSeparator(path) + name, name);
    // Once the item has been read, a folder with no subfolders loses its expand arrow.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem *FolderChooser::child(QTreeWidgetItem *item, const std::string &name)
{
    fill(item);
    // The path is built with AddPathSeparator, exactly as fill builds it, so the match is an exact
    // byte comparison.
    const std::string path = MainB::AddPathSeparator(pathOf(item)) + name;
    for (int i = 0; i < item->childCount(); ++i)
        if (pathOf(item->child(i)) == path)
            return item->child(i);
    return nullptr;
}

void FolderChooser::showFolder(const std::string &folder)
{
    const std::string target = MainB::NearestExistingFolder(folder);
    QTreeWidgetItem *item = m_tvDir->topLevelItem(0);
    // The walk starts at the root and skips the leading '/', then splits on '/'. For example,
    // "/home//user" gives "home", then an empty name that is skipped, then "user".
    size_t from = 1;
    while (from < target.size()) {
        const size_t slash = target.find('/', from);
        const std::string name = target.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        from = slash == std::string::npos ? target.size() : slash + 1;
        if (name.empty())
            continue;
        QTreeWidgetItem *next = child(item, name);
        if (!next)
            break; // hidden from the reader (no access): stop at the last one found
        // Expanding fires itemExpanded and so fill, but child has already filled the item, so the
        // flag turns that call into a no-op.
        item->setExpanded(true);
        item = next;
    }
    m_tvDir->setCurrentItem(item);
    m_tvDir->scrollToItem(item);
}

std::string FolderChooser::selectedFolder() const
{
    const QTreeWidgetItem *item = m_tvDir->currentItem();
    return item ? pathOf(item) : std::string();
}

bool FolderChooser::eventFilter(QObject *watched, QEvent *event)
{
    // Backspace goes to the parent folder, as in the list (the tree would take it for
    // a search by typing).
    if (watched == m_tvDir && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace) {
        if (QTreeWidgetItem *item = m_tvDir->currentItem(); item && item->parent())
            m_tvDir->setCurrentItem(item->parent());
        // The key is consumed even at the root, where there is no parent, so the tree never
        // receives it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

std::string HelperLib::KelGetFolderEx(const std::string &start, QWidget *owner)
{
    const std::string &shown = MainB::Files().currentFolder;
    // An empty start means the folder shown in the list.
    std::string from = start.empty() ? shown : start;
    if (from.front() != '/') // typed relative to the folder shown
        from = MainB::AddPathSeparator(shown) + from;
    FolderChooser dialog(owner);
    dialog.showFolder(from);
    RegB::CenterWindow(&dialog);
    // Cancelling gives an empty string, which BrowseInto treats as no choice.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFolder() : std::string();
}

void FolderChooser::BrowseInto(QComboBox *box, const std::string &startWhenEmpty, QWidget *parent)
{
    const std::string typed = bytesOfBoxText(box);
    const std::string chosen = HelperLib::KelGetFolderEx(typed.empty() ? startWhenEmpty : typed, parent);
    if (chosen.empty())
        return;
    const QString shown = NameCodec::display(chosen);
    // Items are matched by their bytes, not their text. Two paths that display alike stay separate
    // items, and choosing the same folder twice adds it only once.
    if (box->findData(QByteArray::fromStdString(chosen)) < 0)
        box->addItem(shown, QByteArray::fromStdString(chosen));
    box->setCurrentText(shown);
}
