/*
 * A modal dialog that asks for one answer in one of three modes: a line of text, a folder from an
 * editable box filled with the folder history, or a drive from a list. Each static VB4Get function
 * builds its own dialog, sets m_inputMode and the widget contents, and then calls run, which shows
 * only that mode's widgets and returns m_inputResult. OK copies the active widget's value into
 * m_inputResult, while every reject path stores kCancelToken there; this is how callers tell a
 * cancel from an empty answer. Folder answers are mapped back to bytes and passed through
 * NormalizeFolder.
 */
#include "Nx7IF.h"

#include "Drives.h"
#include "FileList.h"
#include "FolderChooser.h"
#include "NameCodec.h"
#include "SettingsStore.h"
#include "TypedFolderBox.h"
#include "WindowPlacement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cctype>

const QString Nx7IF::kCancelToken = QStringLiteral("@@ZH5_FTHRLJ");

Nx7IF::Nx7IF(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Nx7IF"));
    m_imgIcon = new QLabel(this);
    m_imgIcon->setObjectName(QStringLiteral("imgIcon"));
    m_imgIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    m_lblMsg = new QLabel(this);
    m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
    m_lblMsg->setWordWrap(true);
    m_txtInp = new QLineEdit(this);
    m_txtInp->setObjectName(QStringLiteral("txtInp"));
    m_cboInp = new QComboBox(this);
    m_cboInp->setObjectName(QStringLiteral("cboInp"));
    MakeTypedFolderBox(m_cboInp);
    m_cboInp->setMinimumContentsLength(40);
    m_Drv = new QListWidget(this);
    m_Drv->setObjectName(QStringLiteral("Drv"));

    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // With auto-default off, focusing a button does not make it the default, so Enter keeps
        // going to cmdOK.
        b->setAutoDefault(false);
        return b;
    };
    m_cmdOK = button("cmdOK", QStringLiteral("OK"));
    m_cmdOK->setDefault(true);
    m_cmdCancel = button("cmdCancel", QStringLiteral("ｷｬﾝｾﾙ"));
    m_cmdBrose = button("cmdBrose", QStringLiteral("参照(&B)..."));
    m_cmdSmall = button("cmdSmall", QStringLiteral("小文字(&S)"));
    connect(m_cmdOK, &QPushButton::clicked, this, &Nx7IF::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &Nx7IF::cmdCancel_Click);
    connect(m_cmdBrose, &QPushButton::clicked, this, &Nx7IF::cmdBrose_Click);
    connect(m_cmdSmall, &QPushButton::clicked, this, [this] { m_txtInp->setText(m_txtInp->text().toLower()); });
    // Double-clicking a drive confirms it the same way OK does.
    connect(m_Drv, &QListWidget::itemDoubleClicked, this, &Nx7IF::cmdOK_Click);

    auto *inputs = new QVBoxLayout;
    inputs->addWidget(m_lblMsg);
    inputs->addWidget(m_txtInp);
    inputs->addWidget(m_cboInp);
    inputs->addWidget(m_Drv);
    auto *top = new QHBoxLayout;
    top->addWidget(m_imgIcon, 0, Qt::AlignTop);
    top->addLayout(inputs, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdBrose);
    buttons->addWidget(m_cmdSmall);
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(buttons);
    setMinimumWidth(420);
}

// cmdBrose is shown in folder mode as the browse button, and in text mode with case buttons as the
// upper-case button. The size is fixed before centring so the window is centred at its final size,
// and focus goes to the mode's input.
QString Nx7IF::run()
{
    m_txtInp->setVisible(m_inputMode == ModeText);
    m_cboInp->setVisible(m_inputMode == ModeFolder);
    m_Drv->setVisible(m_inputMode == ModeDrive);
    m_cmdBrose->setVisible(m_inputMode == ModeFolder || (m_inputMode == ModeText && m_caseButtons));
    m_cmdSmall->setVisible(m_inputMode == ModeText && m_caseButtons);
    adjustSize();
    RegB::CenterWindow(this);
    QWidget *focus = m_inputMode == ModeText ? static_cast<QWidget *>(m_txtInp)
                   : m_inputMode == ModeFolder ? static_cast<QWidget *>(m_cboInp)
                                               : static_cast<QWidget *>(m_Drv);
    focus->setFocus();
    exec();
    return m_inputResult;
}

void Nx7IF::cmdOK_Click()
{
    switch (m_inputMode) {
    case ModeDrive:
        // No selected drive gives an empty answer, which VB4GetDrv treats like a cancel.
        m_inputResult = m_Drv->currentItem() ? m_Drv->currentItem()->text() : QString();
        break;
    case ModeFolder: m_inputResult = m_cboInp->currentText(); break;
    default: m_inputResult = m_txtInp->text(); break;
    }
    accept();
}

void Nx7IF::cmdCancel_Click()
{
    reject();
}

void Nx7IF::reject()
{
    // Escape and the window's close button count as a cancel, like cmdCancel.
    m_inputResult = kCancelToken;
    QDialog::reject();
}

// In text mode this button upper-cases the text in place. In folder mode it browses into the
// folder box, starting from the list's current folder.
void Nx7IF::cmdBrose_Click()
{
    if (m_inputMode == ModeText) {
        m_txtInp->setText(m_txtInp->text().toUpper()); // "大文字(&L)"
        return;
    }
    FolderChooser::BrowseInto(m_cboInp, MainB::Files().currentFolder, this);
}

bool Nx7IF::VB4GetTxt(const QString &sMsg, const QString &sTtl, const QString &sDef, QString &sTxt, bool caseButtons,
                      QWidget *parent)
{
    Nx7IF dialog(parent);
    dialog.m_inputMode = ModeText;
    dialog.m_txtInp->setText(sDef);
    dialog.m_txtInp->selectAll();
    dialog.m_caseButtons = caseButtons;
    if (caseButtons)
        dialog.m_cmdBrose->setText(QStringLiteral("大文字(&L)"));
    // The prompt is the message with the request appended; an empty message leaves the label
    // blank.
    if (!sMsg.isEmpty())
        dialog.m_lblMsg->setText(sMsg + QStringLiteral("入力してください。"));
    dialog.setWindowTitle(sTtl);
    const QString result = dialog.run();
    // Anything but the token, including an empty text, counts as OK.
    if (result != kCancelToken) {
        sTxt = result;
        return true;
    }
    sTxt.clear();
    return false;
}

// Anything after a NUL byte is dropped first. Examples: "d" becomes "d:"; "/home/x/" becomes
// "/home/x"; "a//" becomes "a/", since only one separator goes; and "/" stays as it is, because a
// one-byte answer is never trimmed.
std::string Nx7IF::NormalizeFolder(const std::string &answer)
{
    std::string folder = answer.substr(0, answer.find('\0'));
    if (folder.empty())
        return folder;
    // A drive letter becomes a drive; "/" is a path, not a letter.
    if (folder.size() == 1 && std::isalpha(static_cast<unsigned char>(folder[0])))
        folder += ':';
    // One trailing separator goes; a 0x5C byte that ends a Shift-JIS character ("表")
    // is part of the name, not a backslash.
    const bool backslash = folder.back() == '\\' && !NameCodec::isCp932TrailByte(folder, folder.size() - 1);
    if (folder.size() > 1 && (folder.back() == '/' || backslash))
        folder.pop_back();
    return folder;
}

bool Nx7IF::VB4GetDir(const QString &sMsg, const QString &sTitle, const std::string &sDef, std::string &sRet,
                      QWidget *parent)
{
    Nx7IF dialog(parent);
    dialog.m_inputMode = ModeFolder;
    // Each history entry shows its display text and keeps its exact bytes as item data; empty
    // entries are skipped.
    for (const std::string &folder : RegB::Settings().dirHist)
        if (!folder.empty())
            dialog.m_cboInp->addItem(NameCodec::display(folder), QByteArray::fromStdString(folder));
    dialog.m_lblMsg->setText(sMsg);
    dialog.m_cboInp->setCurrentText(NameCodec::display(sDef));
    dialog.setWindowTitle(sTitle.isEmpty() ? QStringLiteral("NX7") : sTitle);
    const QString result = dialog.run();
    if (result == kCancelToken) {
        sRet.clear();
        return false;
    }
    // What is shown of a name that is not UTF-8 is not its bytes: take the bytes of
    // the entry the text stands for, and encode only what the user typed.
    std::string bytes = NameCodec::fromTyped(result);
    // The order is as follows. An exact match of a listed entry's text gives that entry's bytes.
    // Otherwise, text still equal to the shown default gives sDef's bytes. Otherwise, the typed
    // text is encoded.
    if (const int index = dialog.m_cboInp->findText(result, Qt::MatchExactly); index >= 0)
        bytes = dialog.m_cboInp->itemData(index).toByteArray().toStdString();
    else if (result == NameCodec::display(sDef))
        bytes = sDef;
    sRet = NormalizeFolder(bytes);
    return true;
}

QString Nx7IF::VB4GetDrv(QWidget *parent)
{
    Nx7IF dialog(parent);
    dialog.m_inputMode = ModeDrive;
    for (const Drive &d : Drives::list())
        dialog.m_Drv->addItem(QStringLiteral("%1:  %2").arg(QChar::fromLatin1(d.letter), NameCodec::display(d.mountPoint)));
    if (dialog.m_Drv->count() > 0)
        dialog.m_Drv->setCurrentRow(0);
    dialog.m_lblMsg->setText(QStringLiteral("ﾄﾞﾗｲﾌﾞを選択してください。"));
    dialog.setWindowTitle(QStringLiteral("ﾄﾞﾗｲﾌﾞ選択"));
    const QString result = dialog.run();
    if (result == kCancelToken || result.isEmpty())
        return {};
    // Only the first character is returned, upper-cased: "c:  /mnt/c" gives "C".
    return result.left(1).toUpper();
}
