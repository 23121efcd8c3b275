/*
 * Asks for the sort key and direction for the shown folder and runs the sort when OK is pressed.
 * VB4SetSort builds the dialog, calls prepare, runs exec, and then returns m_bOK rather than the
 * dialog's exec code. prepare must come before exec, because it fills the read-only folder box and
 * resets the radio buttons and m_bOK. OK hides the window, passes the key and direction to
 * MiscB::SortShownFolder, stores that call's result, and accepts. Cancel leaves m_bOK false.
 */
#include "Nx7SF.h"

#include "FileList.h"
#include "Interaction.h"
#include "NameCodec.h"
#include "Named.h"
#include "SortCommand.h"
#include "WindowPlacement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Nx7SF::Nx7SF(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Nx7SF"));
    setWindowTitle(QStringLiteral("ｿｰﾄ条件の指定"));
    auto *label1 = named(new QLabel(QStringLiteral("ｶﾚﾝﾄﾌｫﾙﾀﾞ:"), this), QStringLiteral("Label1"));
    m_txtDir = named(new QLineEdit(this), QStringLiteral("txtDir"));
    m_txtDir->setReadOnly(true);

    auto *frame1 = named(new QGroupBox(QStringLiteral("ｿｰﾄ種別(&K)"), this), QStringLiteral("Frame1"));
    auto *kinds = new QVBoxLayout(frame1);
    // The caption order gives the key index, 0 to 3, that cmdOK_Click passes to the sort.
    const char *kindCaptions[4] = {"ﾌｧｲﾙ名(&N)", "拡張子(&E)", "ｻｲｽﾞ(&S)", "ﾀｲﾑｽﾀﾝﾌﾟ(&T)"};
    for (int i = 0; i < 4; ++i) {
        m_optKind[size_t(i)] = named(new QRadioButton(QString::fromUtf8(kindCaptions[i]), frame1),
                                     QStringLiteral("optKind%1").arg(i));
        kinds->addWidget(m_optKind[size_t(i)]);
    }
    auto *frame2 = named(new QGroupBox(QStringLiteral("ｿｰﾄ順序(&O)"), this), QStringLiteral("Frame2"));
    auto *orders = new QVBoxLayout(frame2);
    // Index 0 is ascending; cmdOK_Click passes "descending" as true whenever button 0 is
    // unchecked.
    const char *orderCaptions[2] = {"昇順(&U)", "降順(&D)"};
    for (int i = 0; i < 2; ++i) {
        m_optOrder[size_t(i)] = named(new QRadioButton(QString::fromUtf8(orderCaptions[i]), frame2),
                                      QStringLiteral("optOrder%1").arg(i));
        orders->addWidget(m_optOrder[size_t(i)]);
    }
    orders->addStretch();
    auto *lblCare = named(new QLabel(QStringLiteral("ﾌｧｲﾙをソートして結果を書き込みます。使用には十分注意してください。"), this),
                          QStringLiteral("lblCare"));
    lblCare->setWordWrap(true);
    m_cmdOK = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdCancel = named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), QStringLiteral("cmdCancel"));

    auto *folder = new QHBoxLayout;
    folder->addWidget(label1);
    folder->addWidget(m_txtDir, 1);
    auto *frames = new QHBoxLayout;
    frames->addWidget(frame1);
    frames->addWidget(frame2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(folder);
    layout->addLayout(frames);
    layout->addWidget(lblCare);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(m_cmdOK, &QPushButton::clicked, this, &Nx7SF::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool Nx7SF::VB4SetSort(QWidget *parent)
{
    Nx7SF dialog(parent);
    dialog.prepare();
    dialog.exec();
    // A cancelled dialog returns false, because prepare reset m_bOK and only cmdOK_Click sets it.
    return dialog.result();
}

void Nx7SF::prepare()
{
    // Everything is reset on each call, so no choice carries over from an earlier sort.
    m_bOK = false;
    m_txtDir->setText(NameCodec::display(MainB::Files().currentFolder));
    m_optKind[0]->setChecked(true);
    m_optOrder[0]->setChecked(true);
}

void Nx7SF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring happens after the base showEvent, once the window is being shown. Focus then starts
    // on the first key button.
    RegB::CenterWindow(this);
    m_optKind[0]->setFocus();
}

void Nx7SF::cmdOK_Click()
{
    int key = 0;
    // Scanning downward, the lowest checked index wins; with no button checked, the key stays 0
    // (name). For example, with サイズ checked the key is 2.
    for (int i = 3; i >= 0; --i) {
        if (m_optKind[size_t(i)]->isChecked())
            key = i;
    }
    // The window is hidden while the sort runs, and accept then closes it.
    hide();
    m_bOK = MiscB::SortShownFolder(key, !m_optOrder[0]->isChecked());
    accept();
}
