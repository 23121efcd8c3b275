/*
 * Builds the registry-copy window from two frames, source and destination, each with a root-key
 * combo and a subkey line, and runs one copy per press of 実行. cmdDo_Click checks the two subkeys
 * with RegB::ValidCopyKeys, then passes each root as the combo's index added to RegB::kRootKeyBase
 * to RegB::PimCopy, and shows the outcome in the coloured message label. The window stays open
 * after a copy. Focus entering any of the four fields clears that label through eventFilter.
 */
#include "Nx7PimF.h"

#include "Interaction.h"
#include "Named.h"
#include "RegistryCopy.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Nx7PimF::Nx7PimF(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Nx7PimF"));
    setWindowTitle(QStringLiteral("ﾚｼﾞｽﾄﾘ ｺﾋﾟｰ"));
    // The order of these names matters: a combo's index plus RegB::kRootKeyBase is the root code
    // handed to PimCopy, so this list must stay in step with those codes.
    const QStringList roots{QStringLiteral("HKEY_CLASSES_ROOT"),     QStringLiteral("HKEY_CURRENT_USER"),
                            QStringLiteral("HKEY_LOCAL_MACHINE"),    QStringLiteral("HKEY_USERS"),
                            QStringLiteral("HKEY_PERFORMANCE_DATA"), QStringLiteral("HKEY_CURRENT_CONFIG"),
                            QStringLiteral("HKEY_DYN_DATA")};
    // Row 0 holds the source captions and row 1 the destination captions; each row is the frame
    // title and then the two field labels.
    const char *const frames[2][3] = {{"ｺﾋﾟｰ元(&S)", "ﾒｲﾝｷｰ(&M):", "ｻﾌﾞｷｰ(&S):"},
                                      {"ｺﾋﾟｰ先(&D)", "ﾒｲﾝｷｰ(&N):", "ｻﾌﾞｷｰ(&T):"}};
    auto *main = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        auto *frame = named(new QGroupBox(QString::fromUtf8(frames[i][0]), this), QStringLiteral("Frame%1").arg(i + 1));
        m_cboKey[i] = named(new QComboBox(frame), QStringLiteral("cboKey%1").arg(i));
        m_cboKey[i]->addItems(roots);
        // Starts on the current-user root, using the same index offset that cmdDo_Click adds back.
        m_cboKey[i]->setCurrentIndex(int(RegB::kCurrentUserRoot - RegB::kRootKeyBase));
        m_txtSub[i] = named(new QLineEdit(frame), QStringLiteral("txtSub%1").arg(i));
        m_txtSub[i]->setMinimumWidth(280);
        // Both fields of each side are watched so that eventFilter sees focus entering any of
        // them.
        for (QWidget *field : {static_cast<QWidget *>(m_cboKey[i]), static_cast<QWidget *>(m_txtSub[i])})
            field->installEventFilter(this);
        auto *form = new QFormLayout(frame);
        form->addRow(QString::fromUtf8(frames[i][1]), m_cboKey[i]);
        form->addRow(QString::fromUtf8(frames[i][2]), m_txtSub[i]);
        main->addWidget(frame);
    }
    m_lblMes = named(new QLabel(this), "lblMes");
    m_cmdDo = named(new QPushButton(QStringLiteral("実行"), this), "cmdDo");
    m_cmdDo->setDefault(true);
    m_cmdCancel = named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "cmdCancel");
    connect(m_cmdDo, &QPushButton::clicked, this, &Nx7PimF::cmdDo_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_lblMes, 1);
    buttons->addWidget(m_cmdDo);
    buttons->addWidget(m_cmdCancel);
    main->addLayout(buttons);
    adjustSize();
    // Centres the dialog on the parent's top-level window: the frame's centre minus the dialog's
    // own centre gives the top-left corner.
    if (parent) // over the main window
        move(parent->window()->frameGeometry().center() - rect().center());
}

void Nx7PimF::cmdDo_Click()
{
    const std::string source = m_txtSub[0]->text().toStdString();
    const std::string destination = m_txtSub[1]->text().toStdString();
    // An invalid pair beeps and shows a red message, and no copy is attempted.
    if (!RegB::ValidCopyKeys(source, destination)) {
        interaction().beep();
        showResult(QStringLiteral("ｷｰが無効"), Qt::red);
        return;
    }
    // The old result is cleared before the copy, so it cannot be read as belonging to this copy
    // while the busy state is on.
    interaction().setBusy(true);
    m_lblMes->clear();
    const bool copied = RegB::PimCopy(RegB::kRootKeyBase + uint32_t(m_cboKey[0]->currentIndex()), source,
                                      RegB::kRootKeyBase + uint32_t(m_cboKey[1]->currentIndex()), destination, 0);
    showResult(copied ? QStringLiteral("成功") : QStringLiteral("失敗"), copied ? Qt::blue : Qt::red);
    interaction().setBusy(false);
}

void Nx7PimF::showResult(const QString &text, Qt::GlobalColor color)
{
    // QLabel draws its text in the WindowText palette role, so setting that role colours the
    // message.
    QPalette palette = m_lblMes->palette();
    palette.setColor(QPalette::WindowText, color);
    m_lblMes->setPalette(palette);
    m_lblMes->setText(text);
}

bool Nx7PimF::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        m_lblMes->clear(); // the result of the last copy no longer belongs to what is typed
    // The event is passed on unchanged, so the field still receives focus.
    return QDialog::eventFilter(watched, event);
}
