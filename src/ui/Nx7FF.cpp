/*
 * Builds and runs the find dialog. The constructor lays out an editable name box, an editable
 * place box with a browse button, a subfolder check box, and OK and Cancel buttons. VB4GetFind
 * fills both boxes from the stored history and hides the place controls unless bMode is set. It
 * then runs the dialog modally and turns the result into a FindAnswer. OK refuses an empty name.
 * Each place history item keeps its raw bytes as item data, so a place picked from history comes
 * back as those bytes rather than as the re-encoded shown text.
 */
#include "Nx7FF.h"

#include "FileList.h"
#include "FolderChooser.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "Nx7IF.h"
#include "SettingsStore.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Nx7FF::Nx7FF(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Nx7FF"));
    setWindowTitle(QStringLiteral("検索"));
    // Both boxes accept free text but never add it as an item (NoInsert), so typing never changes
    // the history lists built in VB4GetFind.
    const auto combo = [this](const char *name) {
        auto *box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumContentsLength(36);
        return box;
    };
    // With auto-default off, a focused button does not take Enter; only OK, made default below,
    // answers it.
    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    m_cboFind = combo("cboFind");
    m_cboPlace = combo("cboPlace");
    auto *lblFind = new QLabel(QStringLiteral("名前(N):"), this);
    lblFind->setBuddy(m_cboFind);
    m_lblPlace = new QLabel(QStringLiteral("探す場所(&L):"), this);
    m_lblPlace->setObjectName(QStringLiteral("lblPlace"));
    m_lblPlace->setBuddy(m_cboPlace);
    m_cmdBrose = button("cmdBrose", QStringLiteral("参照(&B)..."));
    m_chkUnder = new QCheckBox(QStringLiteral("ｻﾌﾞﾌｫﾙﾀﾞも探す(&S)"), this);
    m_chkUnder->setObjectName(QStringLiteral("chkUnder"));
    m_chkUnder->setChecked(true);
    m_cmdOK = button("cmdOK", QStringLiteral("OK"));
    m_cmdOK->setDefault(true);
    m_cmdCancel = button("cmdCancel", QStringLiteral("ｷｬﾝｾﾙ"));
    connect(m_cmdOK, &QPushButton::clicked, this, &Nx7FF::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdBrose, &QPushButton::clicked, this, &Nx7FF::cmdBrose_Click);

    auto *grid = new QGridLayout;
    grid->addWidget(lblFind, 0, 0);
    grid->addWidget(m_cboFind, 0, 1);
    grid->addWidget(m_lblPlace, 1, 0);
    grid->addWidget(m_cboPlace, 1, 1);
    grid->addWidget(m_cmdBrose, 1, 2);
    grid->addWidget(m_chkUnder, 2, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    buttons->addStretch();
    auto *main = new QHBoxLayout(this);
    main->addLayout(grid, 1);
    main->addLayout(buttons);
}

void Nx7FF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The base class handles the event first; then focus goes to the name box each time the dialog
    // appears.
    m_cboFind->setFocus();
}

void Nx7FF::cmdOK_Click()
{
    if (m_cboFind->currentText().isEmpty()) {
        // An empty name shows message -23 and keeps the dialog open with focus on the name box.
        MainB::ShowMessage(-23);
        m_cboFind->setFocus();
        return;
    }
    accept();
}

void Nx7FF::cmdBrose_Click()
{
    // The program's own chooser: Qt's folder dialog loses names that are not UTF-8.
    FolderChooser::BrowseInto(m_cboPlace, MainB::Files().currentFolder, this);
}

bool Nx7FF::VB4GetFind(bool bMode, Interaction::FindAnswer &answer, QWidget *parent)
{
    Nx7FF dialog(parent);
    const SettingsStore &settings = RegB::Settings();
    for (const std::string &name : settings.findFile)
        if (!name.empty())
            dialog.m_cboFind->addItem(NameCodec::display(name));
    for (const std::string &place : settings.findDir)
        if (!place.empty())
            dialog.m_cboPlace->addItem(NameCodec::display(place), QByteArray::fromStdString(place));
    // Clearing the edit text after filling stops the first history entry from showing as a
    // preselected name or place.
    dialog.m_cboFind->setCurrentText(QString());
    dialog.m_cboPlace->setCurrentText(QString());
    // The visibility is set before adjustSize, so with bMode false the dialog shrinks to the name
    // row and buttons.
    for (QWidget *placeControl : {static_cast<QWidget *>(dialog.m_lblPlace), static_cast<QWidget *>(dialog.m_cboPlace),
                                  static_cast<QWidget *>(dialog.m_cmdBrose), static_cast<QWidget *>(dialog.m_chkUnder)})
        placeControl->setVisible(bMode);
    dialog.adjustSize();
    RegB::CenterWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    answer.name = dialog.m_cboFind->currentText();
    answer.under = dialog.m_chkUnder->isChecked();
    // What is shown of a name that is not UTF-8 is not its bytes: take the bytes of the
    // history entry the text stands for, and encode only what the user typed.
    const QString placeText = dialog.m_cboPlace->currentText();
    std::string place = NameCodec::fromTyped(placeText);
    // Only an exact match of the whole shown text counts as a history entry. An edited entry is
    // treated as typed text and encoded from scratch.
    if (const int index = dialog.m_cboPlace->findText(placeText, Qt::MatchExactly); index >= 0)
        place = dialog.m_cboPlace->itemData(index).toByteArray().toStdString();
    // NormalizeFolder runs on both sources alike, so a typed "C" and a history "C:" end up in the
    // same form.
    answer.place = Nx7IF::NormalizeFolder(place);
    return true;
}
