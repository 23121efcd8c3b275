/*
 * Copy and move destination dialog. VB4SetCopy builds it, lets prepare fill the three folder lists
 * from the settings slots and show the source and a mode picture, then runs it modally. On OK,
 * cmdOK_Click resolves the destination text to name bytes and records m_bOK and m_bNoConf, from
 * which VB4SetCopy derives its result code.
 */
#include "Nx7CF.h"

#include "FileList.h"
#include "FolderChooser.h"
#include "Interaction.h"
#include "NameCodec.h"
#include "SettingsStore.h"
#include "TypedFolderBox.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// This local helper takes a Latin-1 C string for the object name.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Each item keeps the folder's bytes beside the text shown.
void addFolder(QComboBox *box, const std::string &folder)
{
    // The item data keeps the folder's own bytes, so destinationBytes can hand back exactly what
    // was stored even when the displayed text could not be turned back into the same bytes.
    box->addItem(NameCodec::display(folder), QByteArray::fromStdString(folder));
}

} // namespace

Nx7CF::Nx7CF(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Nx7CF"));
    auto *grid = new QGridLayout(this);
    auto *label1 = named(new QLabel(QStringLiteral("ｶﾚﾝﾄﾌｫﾙﾀﾞ:"), this), "Label1");
    m_lblDir = named(new QLabel(this), "lblDir");
    auto *label3 = named(new QLabel(QStringLiteral("元(&S):"), this), "Label3");
    m_txtSour = named(new QLineEdit(this), "txtSour");
    m_txtSour->setReadOnly(true);
    label3->setBuddy(m_txtSour);
    const QIcon icons[3] = {style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                            style()->standardIcon(QStyle::SP_FileIcon), style()->standardIcon(QStyle::SP_DirIcon)};
    auto *images = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_imgMode[i] = new QLabel(this);
        m_imgMode[i]->setObjectName(QStringLiteral("imgMode%1").arg(i));
        m_imgMode[i]->setPixmap(icons[i].pixmap(32, 32));
        m_imgMode[i]->setVisible(false);
        images->addWidget(m_imgMode[i]);
    }
    auto *lblDest = named(new QLabel(QStringLiteral("先(&D):"), this), "lblDest");
    m_cboDest = named(new QComboBox(this), "cboDest");
    MakeTypedFolderBox(m_cboDest);
    lblDest->setBuddy(m_cboDest);
    auto *label2 = named(new QLabel(QStringLiteral("履歴(&H):"), this), "Label2");
    m_cboHist = named(new QComboBox(this), "cboHist");
    label2->setBuddy(m_cboHist);
    auto *label5 = named(new QLabel(QStringLiteral("好み(&L):"), this), "Label5");
    m_cboLike = named(new QComboBox(this), "cboLike");
    label5->setBuddy(m_cboLike);
    m_cmdOld = named(new QPushButton(QStringLiteral("ひとつ前のﾌｫﾙﾀﾞをｾｯﾄ(&O)"), this), "cmdOld");
    m_cmdBrose = named(new QPushButton(QStringLiteral("参照(&B)..."), this), "cmdBrose");
    m_cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    m_cmdOK->setDefault(true);
    m_cmdCancel = named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "cmdCancel");
    m_chkConf = named(new QCheckBox(QStringLiteral("問い合わせをしない(&N)"), this), "chkConf");

    grid->addWidget(label1, 0, 0);
    grid->addWidget(m_lblDir, 0, 1, 1, 2);
    grid->addWidget(label3, 1, 0);
    grid->addWidget(m_txtSour, 1, 1);
    grid->addLayout(images, 1, 2);
    grid->addWidget(lblDest, 2, 0);
    grid->addWidget(m_cboDest, 2, 1, 1, 2);
    grid->addWidget(label2, 3, 0);
    grid->addWidget(m_cboHist, 3, 1, 1, 2);
    grid->addWidget(label5, 4, 0);
    grid->addWidget(m_cboLike, 4, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdOld);
    buttons->addWidget(m_cmdBrose);
    buttons->addStretch();
    grid->addLayout(buttons, 5, 0, 1, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_chkConf);
    bottom->addStretch();
    bottom->addWidget(m_cmdOK);
    bottom->addWidget(m_cmdCancel);
    grid->addLayout(bottom, 6, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(480);

    // activated is emitted only when the user picks an item, so the clearing and filling in
    // prepare never overwrite the destination.
    connect(m_cboHist, &QComboBox::activated, this, &Nx7CF::cboHist_Click);
    connect(m_cboLike, &QComboBox::activated, this, &Nx7CF::cboLike_Click);
    connect(m_cmdOld, &QPushButton::clicked, this, &Nx7CF::cmdOld_Click);
    connect(m_cmdBrose, &QPushButton::clicked, this, &Nx7CF::cmdBrose_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &Nx7CF::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &Nx7CF::cmdCancel_Click);
}

// The busy state covers only prepare, not the modal run. On cancel sRtnDir is left as it was.
int Nx7CF::VB4SetCopy(int iDir, bool bMove, std::string &sRtnDir, QWidget *parent)
{
    interaction().setBusy(true);
    Nx7CF dialog(parent);
    dialog.prepare(iDir, bMove);
    interaction().setBusy(false);
    dialog.exec();
    if (!dialog.accepted())
        return Cancelled;
    sRtnDir = dialog.destination();
    return dialog.noConfirmation() ? OkNoConfirmation : Ok;
}

void Nx7CF::prepare(int iDir, bool bMove)
{
    m_bOK = false;
    const SettingsStore &settings = RegB::Settings();
    m_cboDest->clear();
    m_cboHist->clear();
    m_cboLike->clear();
    // Empty slots are skipped, so an item's index need not equal its slot number; cmdOld_Click
    // takes item 1 of the history as it is listed.
    for (int slot = 0; slot < kListSlots; ++slot) {
        if (!settings.dirCopy[size_t(slot)].empty())
            addFolder(m_cboDest, settings.dirCopy[size_t(slot)]);
        if (!settings.dirLike[size_t(slot)].empty())
            addFolder(m_cboLike, settings.dirLike[size_t(slot)]);
        if (!settings.dirHist[size_t(slot)].empty())
            addFolder(m_cboHist, settings.dirHist[size_t(slot)]);
    }
    const FileList &files = MainB::Files();
    m_lblDir->setText(NameCodec::display(files.currentFolder));
    // The destination starts empty even though cboDest now holds the copy destinations.
    m_cboDest->setEditText(QString());
    int image = 0;
    // With no marks the source is the cursor entry's name, or empty for an empty list, and the
    // picture is 1 for iDir 0 and 2 otherwise. With marks image stays 0.
    if (files.markCount() == 0) {
        m_txtSour->setText(files.count() > 0 ? NameCodec::display(files.entry(files.cursor).name) : QString());
        // Only a copy with iDir 0 counts as a single copy, which lets OK accept an empty
        // destination.
        m_bSingleCopy = iDir == 0 && !bMove;
        image = iDir == 0 ? 1 : 2;
    } else {
        m_txtSour->setText(QStringLiteral("ﾏｰｸされたﾌｧｲﾙ"));
        m_bSingleCopy = false;
    }
    for (int i = 0; i < 3; ++i)
        m_imgMode[i]->setVisible(i == image);
    m_chkConf->setChecked(settings.oConf);
    setWindowTitle(bMove ? QStringLiteral("移動") : QStringLiteral("ｺﾋﾟｰ"));
}

void Nx7CF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    RegB::CenterWindow(this);
    // The destination box takes focus once the window is placed.
    m_cboDest->setFocus();
}

void Nx7CF::setDestination(const QString &text)
{
    m_cboDest->setEditText(text);
    m_cboDest->setFocus();
}

void Nx7CF::cboHist_Click(int index)
{
    setDestination(m_cboHist->itemText(index));
}

void Nx7CF::cboLike_Click(int index)
{
    setDestination(m_cboLike->itemText(index));
}

void Nx7CF::cmdOld_Click()
{
    // Item 0 is the folder shown now; the one before it is item 1.
    if (m_cboHist->count() >= 2)
        m_cboDest->setEditText(m_cboHist->itemText(1));
}

void Nx7CF::cmdBrose_Click()
{
    FolderChooser::BrowseInto(m_cboDest, MainB::Files().currentFolder, this);
    m_cboDest->setFocus();
}

std::string Nx7CF::destinationBytes() const
{
    QString text = m_cboDest->currentText();
    // Trailing spaces are dropped first, so "/data/out  " is looked up as "/data/out".
    while (text.endsWith(u' '))
        text.chop(1);
    // The lists are searched in the order destinations, history, favourites, and the first exact
    // match returns its stored bytes; otherwise the typed text is converted to bytes.
    for (const QComboBox *box : {m_cboDest, m_cboHist, m_cboLike}) {
        const int index = box->findText(text, Qt::MatchExactly);
        if (index >= 0)
            return box->itemData(index).toByteArray().toStdString();
    }
    return NameCodec::fromTyped(text);
}

void Nx7CF::cmdOK_Click()
{
    m_sDest = destinationBytes();
    // An empty destination beeps and keeps the dialog open, except for a single copy, which goes
    // into the current folder.
    if (m_sDest.empty()) {
        if (!m_bSingleCopy) {
            interaction().beep();
            return;
        }
        m_sDest = MainB::Files().currentFolder;
    }
    m_bOK = true;
    // The check box is read only here, so its state at OK is what VB4SetCopy reports.
    m_bNoConf = m_chkConf->isChecked();
    accept();
}

void Nx7CF::cmdCancel_Click()
{
    m_bOK = false;
    reject();
}
