/*
 * A modal find dialog: an editable combo box filled from the stored find history, whole-word and
 * case checkboxes, and a choice between the top and the current position. vbGetFind builds it on
 * the stack, proposes a text, runs it, and returns the bit mask that cmdOK_Click assembled, or -1
 * on cancel.
 */
#include "Nx7RF.h"

#include "MessageTable.h"
#include "NameCodec.h"
#include "SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Nx7RF::Nx7RF(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Nx7RF"));
    setWindowTitle(QStringLiteral("検索"));

    auto *label = new QLabel(QStringLiteral("検索文字列(&F):"), this);
    m_cboFind = new QComboBox(this);
    m_cboFind->setObjectName(QStringLiteral("cboFind"));
    m_cboFind->setEditable(true);
    // Typed texts are not added to the list; the list comes only from the history in the settings.
    m_cboFind->setInsertPolicy(QComboBox::NoInsert);
    m_cboFind->setMinimumWidth(260);
    label->setBuddy(m_cboFind);
    // Empty history slots are skipped.
    for (const std::string &slot : RegB::Settings().findFile)
        if (!slot.empty())
            m_cboFind->addItem(NameCodec::display(slot));

    m_chkWord = new QCheckBox(QStringLiteral("完全に一致(&O):"), this);
    m_chkWord->setObjectName(QStringLiteral("chkWord"));
    m_chkCase = new QCheckBox(QStringLiteral("大小文字の区別(&S)"), this);
    m_chkCase->setObjectName(QStringLiteral("chkCase"));

    auto *frame = new QGroupBox(QStringLiteral("検索開始(&P)"), this);
    m_optPosTop = new QRadioButton(QStringLiteral("文頭(&T)"), frame);
    m_optPosTop->setObjectName(QStringLiteral("optPos1"));
    m_optPosHere = new QRadioButton(QStringLiteral("現在の位置(&C)"), frame);
    m_optPosHere->setObjectName(QStringLiteral("optPos0"));
    // The search starts at the current position unless the user picks the top.
    m_optPosHere->setChecked(true);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_optPosTop);
    frameLayout->addWidget(m_optPosHere);

    auto *cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As default button, OK is pressed by Enter in the combo box.
    cmdOK->setDefault(true);
    auto *cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &Nx7RF::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *left = new QVBoxLayout;
    auto *findRow = new QHBoxLayout;
    findRow->addWidget(label);
    findRow->addWidget(m_cboFind, 1);
    left->addLayout(findRow);
    left->addWidget(m_chkWord);
    left->addWidget(m_chkCase);
    left->addWidget(frame);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
}

QString Nx7RF::text() const
{
    return m_cboFind->currentText();
}

void Nx7RF::setText(const QString &text)
{
    m_cboFind->setEditText(text);
    m_cboFind->lineEdit()->selectAll();
}

void Nx7RF::cmdOK_Click()
{
    // An empty text shows message -23 and keeps the dialog open with focus back on the text.
    if (text().isEmpty()) {
        MainB::ShowMessage(-23);
        m_cboFind->setFocus();
        return;
    }
    // For example, whole word with the search from the top gives 1 | 4 = 5.
    m_options = (m_chkWord->isChecked() ? WholeWord : 0) | (m_chkCase->isChecked() ? CaseSensitive : 0)
              | (m_optPosTop->isChecked() ? FromTop : 0);
    accept();
}

int Nx7RF::vbGetFind(QWidget *parent, QString &sFind)
{
    Nx7RF dialog(parent);
    dialog.setText(sFind);
    dialog.m_cboFind->setFocus();
    // On cancel sFind is left as it was.
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    sFind = dialog.text();
    return dialog.options();
}
