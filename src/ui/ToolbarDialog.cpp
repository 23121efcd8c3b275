/*
 * Lets the user reorder, show and hide toolbar buttons and insert separators in a list, then turns
 * the list back into a layout string. fill builds the rows from a layout: listed keys become
 * checked rows in that order, and every remaining known button follows unchecked. layout reads
 * back only the checked rows. Each row keeps its key in the user data role, and separators hold
 * "|".
 */
#include "ToolbarDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kSeparatorKey = QStringLiteral("|");
constexpr int kKeyRole = Qt::UserRole;
}

ToolbarDialog::ToolbarDialog(const std::vector<std::pair<QString, QString>> &buttons, const QString &layout,
                             const QString &defaultLayout, QWidget *parent)
    : QDialog(parent)
    , m_buttons(buttons)
{
    setObjectName(QStringLiteral("ToolbarDialog"));
    setWindowTitle(QStringLiteral("ﾂｰﾙﾊﾞｰのﾕｰｻﾞｰ設定"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstButtons"));
    // Rows can also be reordered by dragging within the list.
    m_list->setDragDropMode(QAbstractItemView::InternalMove);

    auto *side = new QVBoxLayout;
    const auto button = [this, side](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        side->addWidget(b);
        return b;
    };
    connect(button("cmdUp", QStringLiteral("上へ(&U)")), &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(button("cmdDown", QStringLiteral("下へ(&D)")), &QPushButton::clicked, this, [this] { moveCurrent(1); });
    connect(button("cmdSep", QStringLiteral("区切り(&S)")), &QPushButton::clicked, this,
            [this] { addSeparatorRow(qMax(m_list->currentRow(), 0)); });
    connect(button("cmdReset", QStringLiteral("ﾘｾｯﾄ(&R)")), &QPushButton::clicked, this,
            [this, defaultLayout] { fill(defaultLayout); });
    side->addStretch();

    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(side);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(box);
    fill(layout);
}

void ToolbarDialog::fill(const QString &layout)
{
    m_list->clear();
    QStringList shown;
    // Example: layout "a,|,b" with buttons a, b, c gives the rows a (checked), separator, b
    // (checked), c (unchecked). Unknown keys are dropped, and a repeated button key is shown once.
    for (const QString &key : layout.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (key == kSeparatorKey) {
            addSeparatorRow(m_list->count());
            continue;
        }
        for (const auto &[buttonKey, text] : m_buttons)
            if (buttonKey == key && !shown.contains(key)) {
                auto *item = new QListWidgetItem(text, m_list);
                item->setData(kKeyRole, key);
                item->setCheckState(Qt::Checked);
                shown << key;
            }
    }
    // Buttons missing from the layout are still listed, unchecked, so the user can turn them on.
    for (const auto &[key, text] : m_buttons)
        if (!shown.contains(key)) {
            auto *item = new QListWidgetItem(text, m_list);
            item->setData(kKeyRole, key);
            item->setCheckState(Qt::Unchecked);
        }
}

void ToolbarDialog::addSeparatorRow(int row)
{
    auto *item = new QListWidgetItem(QStringLiteral("――― 区切り ―――"));
    item->setData(kKeyRole, kSeparatorKey);
    // A separator is created checked, so it counts in layout(); unchecking it drops it.
    item->setCheckState(Qt::Checked);
    m_list->insertItem(row, item);
}

void ToolbarDialog::moveCurrent(int step)
{
    const int row = m_list->currentRow();
    const int target = row + step;
    // Nothing moves when there is no current row or when the move would leave the list, e.g. Up on
    // row 0.
    if (row < 0 || target < 0 || target >= m_list->count())
        return;
    QListWidgetItem *item = m_list->takeItem(row);
    m_list->insertItem(target, item);
    m_list->setCurrentRow(target);
}

QString ToolbarDialog::layout() const
{
    QStringList keys;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            keys << m_list->item(i)->data(kKeyRole).toString();
    return keys.join(QLatin1Char(','));
}
