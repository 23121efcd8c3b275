/*
 * Folder backup dialog: when constructed it reads the backup jobs, shows their names in cboCopy
 * and keeps each job's remaining text in the hidden lstCopy at the same index. Choosing a name
 * splits that text into the source and destination labels, and cmdDo runs the shown job with the
 * two options. The dialog closes after a run unless the run asks to stay open.
 */
#include "Nx7BF.h"

#include "FolderBackup.h"
#include "NameCodec.h"
#include "Named.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Nx7BF::Nx7BF(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Nx7BF"));
    setWindowTitle(QStringLiteral("ﾌｫﾙﾀﾞ ﾊﾞｯｸｱｯﾌﾟ"));
    auto *label = new QLabel(QStringLiteral("名前(&N):"), this);
    m_cboCopy = named(new QComboBox(this), "cboCopy");
    label->setBuddy(m_cboCopy);
    m_lstCopy = named(new QListWidget(this), "lstCopy");
    m_lblSour = named(new QLabel(this), "lblSour");
    m_lblDest = named(new QLabel(this), "lblDest");
    auto *frame1 = named(new QGroupBox(this), "Frame1");
    m_chkKel32 = named(new QCheckBox(QStringLiteral("日付が新しいものをｺﾋﾟｰ(&T)"), frame1), "chkKel32");
    m_chkDlg = named(new QCheckBox(QStringLiteral("問い合わせをしない(&O)"), frame1), "chkDlg");
    auto *options = new QVBoxLayout(frame1);
    options->addWidget(m_chkKel32);
    options->addWidget(m_chkDlg);
    m_cmdDo = named(new QPushButton(QStringLiteral("実行"), this), "cmdDo");
    m_cmdDo->setDefault(true);
    m_cmdExit = named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "cmdExit");

    auto *job = new QHBoxLayout;
    job->addWidget(label);
    job->addWidget(m_cboCopy, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdDo);
    buttons->addWidget(m_cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(job);
    layout->addWidget(m_lblSour);
    layout->addWidget(m_lblDest);
    layout->addWidget(frame1);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    // Form_Load runs after these connections, so its setCurrentIndex(0) already fills the two
    // labels through cboCopy_Click.
    connect(m_cboCopy, &QComboBox::currentIndexChanged, this, &Nx7BF::cboCopy_Click);
    connect(m_chkKel32, &QCheckBox::clicked, this, &Nx7BF::chkKel32_Click);
    connect(m_cmdDo, &QPushButton::clicked, this, &Nx7BF::cmdDo_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // Reading the jobs needs the controls and connections made above.
    Form_Load();
}

void Nx7BF::Form_Load()
{
    m_lblSour->clear();
    m_lblDest->clear();
    m_lstCopy->setVisible(false);
    // chkKel32 and chkDlg each carry a tooltip naming the API its copy uses.
    m_chkKel32->setToolTip(QStringLiteral("Kel32.DLLのAPIを使用"));
    m_chkDlg->setToolTip(QStringLiteral("OSのAPIを使用し、通常のｺﾋﾟｰと同様"));
    vb5ReadBackupInfo();
    // With no jobs cmdDo is disabled and both labels stay empty.
    if (m_cboCopy->count() > 0)
        m_cboCopy->setCurrentIndex(0);
    else
        m_cmdDo->setEnabled(false);
}

bool Nx7BF::vb5ReadBackupInfo()
{
    // Names and rest texts are added in the same order, so item i of cboCopy and item i of lstCopy
    // belong to the same job; cboCopy_Click depends on this. Clearing cboCopy emits index -1,
    // which empties the labels.
    std::vector<RegB::BackupJob> jobs;
    const bool read = MiscB::LoadBackupJobs(jobs);
    m_cboCopy->clear();
    m_lstCopy->clear();
    for (const RegB::BackupJob &job : jobs) {
        m_lstCopy->addItem(job.rest);
        m_cboCopy->addItem(job.name);
    }
    return read;
}

void Nx7BF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    RegB::CenterWindow(this);
}

void Nx7BF::cboCopy_Click(int index)
{
    QString source, destination;
    // An index outside lstCopy, such as -1 after a clear, leaves source and destination empty.
    if (index >= 0 && index < m_lstCopy->count())
        RegB::SplitBackupRest(m_lstCopy->item(index)->text(), source, destination);
    m_lblSour->setText(source);
    m_lblDest->setText(destination);
}

void Nx7BF::chkKel32_Click()
{
    // Ticking chkKel32 disables chkDlg; chkDlg keeps its checked state, which is still passed to
    // the run.
    m_chkDlg->setEnabled(!m_chkKel32->isChecked());
}

void Nx7BF::cmdDo_Click()
{
    // Without both a source and a destination the click does nothing and the dialog stays open.
    if (m_lblSour->text().isEmpty() || m_lblDest->text().isEmpty())
        return;
    // The shown texts are turned back into name bytes before the run; a true result keeps the
    // dialog open for another job.
    const bool stayOpen = MiscB::RunBackupJob(NameCodec::fromTyped(m_lblSour->text()),
                                              NameCodec::fromTyped(m_lblDest->text()), m_chkKel32->isChecked(),
                                              m_chkDlg->isChecked());
    if (!stayOpen)
        accept();
}
