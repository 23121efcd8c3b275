/*
 * Builds and shows the modal version box. Dsp makes a dialog on the stack, puts the program name
 * and version in its labels, gives the picture a 48-pixel copy of the owner's icon, sizes the box
 * and centres it on the owner, then blocks in exec. The constructor only creates and lays out the
 * widgets.
 */
#include "Aboutf.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

void Aboutf::Dsp(QWidget *fmOwner, const QString &sPrg, const QString &sVer)
{
    Aboutf box(fmOwner);
    if (fmOwner)
        box.m_picAbout->setPixmap(fmOwner->windowIcon().pixmap(48, 48));
    box.m_lblName->setText(sPrg);
    box.m_lblVer->setText(QStringLiteral("Version ") + sVer);
    box.adjustSize();
    // The move comes after adjustSize, so rect() already has its final size and the offset between
    // the two centres puts the box's middle on the owner's middle.
    if (fmOwner)
        box.move(fmOwner->geometry().center() - box.rect().center());
    box.exec();
}

Aboutf::Aboutf(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Aboutf"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    const auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto line = [this] {
        auto *f = new QFrame(this);
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    };
    m_picAbout = label("picAbout");
    m_lblName = label("lblName");
    m_lblVer = label("lblVer");
    m_lblCopy = label("lblCopy");
    m_lblCopy->setText(QStringLiteral("キーボードで操作するファイル マネージャー"));
    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // The picture spans rows 0 and 1 of column 0, beside the name and the version. The separators
    // and the description span both columns, and OK sits at the right of the last row.
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_picAbout, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(m_lblName, 0, 1);
    layout->addWidget(m_lblVer, 1, 1);
    layout->addWidget(line(), 2, 0, 1, 2);
    layout->addWidget(m_lblCopy, 3, 0, 1, 2);
    layout->addWidget(line(), 4, 0, 1, 2);
    layout->addWidget(m_cmdOK, 5, 1, Qt::AlignRight);
}
