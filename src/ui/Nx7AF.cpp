/*
 * Builds and runs one modal dialog that changes either the four DOS attribute bits or the three
 * time stamps of the marked entries or of the cursor entry. The static entry points construct it,
 * call prepare with page 0 or 1, exec it and return m_bOK. prepare fills the page and disables the
 * other tab, and cmdOK_Click picks the change to apply by which tab is still enabled. On OK it
 * turns the marks and scope check boxes into flags, converts the page's input, hands both to the
 * apply call and sets m_bOK from the batch report. cmdAll_Click only copies one typed date into
 * all three rows; checking that it is a real date waits for OK.
 */
#include "Nx7AF.h"

#include "AttributeCommands.h"
#include "DosAttributes.h"
#include "FileEntry.h"
#include "FileList.h"
#include "FileStamps.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "Named.h"
#include "Path.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <linux/msdos_fs.h>
#include <sys/stat.h>

namespace {

// Entry i is the bit of check box chkAttr{i}; prepare reads and cmdOK_Click writes in this same
// order, so the order must stay in step with the captions in the constructor.
constexpr uint32_t kAttrBits[4] = {ATTR_RO, ATTR_HIDDEN, ATTR_SYS, ATTR_ARCH};
// Where cmdAll takes year, month, day, hour, minute and second from ("1997/05/01 12:30:00").
constexpr int kAllPositions[6][2] = {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}};
// Run-time errors of a field: not a number (type mismatch), no real date (invalid argument).
constexpr int kNotNumeric = 13;
constexpr int kInvalidDate = 5;

// True only for one to four characters that QChar::isDigit accepts: "2024" and "05" pass; "",
// "12345", "-1" and " 5" fail. Four is also the fields' maximum length, so a typed field is never
// refused for length alone.
bool isNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 4)
        return false;
    for (QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

// Pads with leading zeros to width 2: 5 gives "05" and 12 gives "12". A value of three or more
// digits is kept whole, not cut.
QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

// Each control gets a fixed object name (chkAttr0-3, txtDate0-25, txtAll, cmdAll and so on) so
// that findChild can reach it; tab 0 is the attribute page and tab 1 the time-stamp page.
Nx7AF::Nx7AF(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Nx7AF"));
    m_tabAttr = named(new QTabWidget(this), QStringLiteral("tabAttr"));

    auto *attrPage = new QWidget;
    auto *attrLayout = new QVBoxLayout(attrPage);
    const char *attrCaptions[4] = {"&ReadOnly", "&Hidden", "&System", "&Archive"};
    for (int i = 0; i < 4; ++i) {
        m_chkAttr[size_t(i)] = named(new QCheckBox(QString::fromLatin1(attrCaptions[i]), attrPage),
                                     QStringLiteral("chkAttr%1").arg(i));
        attrLayout->addWidget(m_chkAttr[size_t(i)]);
    }
    attrLayout->addStretch();
    m_tabAttr->addTab(attrPage, QStringLiteral("属性"));

    auto *timePage = new QWidget;
    auto *timeGrid = new QGridLayout(timePage);
    // A row's group base plus its part number gives a field's index, so creation uses 0-5, access
    // 10-15 and write 20-25. Indexes 6-9 and 16-19 of the 26-slot m_txtDate stay null, so callers
    // index only through a group base.
    const std::pair<int, const char *> rows[3] = {{kCreation, "作成(&C):"}, {kAccess, "ｱｸｾｽ(&A):"}, {kWrite, "更新(&W):"}};
    const char *rowLabels[3] = {"Label1", "Label4", "Label7"};
    for (int row = 0; row < 3; ++row) {
        auto *label = named(new QLabel(QString::fromUtf8(rows[row].second), timePage), QString::fromLatin1(rowLabels[row]));
        timeGrid->addWidget(label, row, 0);
        for (int part = 0; part < 6; ++part) {
            const int index = rows[row].first + part;
            QLineEdit *field = named(new QLineEdit(timePage), QStringLiteral("txtDate%1").arg(index));
            field->setMaxLength(4);
            // Wide enough for five zeros plus a margin, so a four-digit year fits at any font.
            field->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8);
            m_txtDate[size_t(index)] = field;
            timeGrid->addWidget(field, row, part + 1);
            // The row label's mnemonic moves focus to the row's year field.
            if (part == 0)
                label->setBuddy(field);
        }
    }
    auto *label2 = named(new QLabel(QStringLiteral("一括(&T):"), timePage), QStringLiteral("Label2"));
    m_txtAll = named(new QLineEdit(timePage), QStringLiteral("txtAll"));
    m_txtAll->setPlaceholderText(QStringLiteral("YYYY/MM/DD hh:mm:ss"));
    label2->setBuddy(m_txtAll);
    m_cmdAll = named(new QPushButton(QStringLiteral("ｾｯﾄ(&S)"), timePage), QStringLiteral("cmdAll"));
    timeGrid->addWidget(label2, 3, 0);
    timeGrid->addWidget(m_txtAll, 3, 1, 1, 5);
    timeGrid->addWidget(m_cmdAll, 3, 6);
    m_tabAttr->addTab(timePage, QStringLiteral("ﾀｲﾑｽﾀﾝﾌﾟ"));

    m_chkAll = named(new QCheckBox(QStringLiteral("全ﾌｧｲﾙ(&L)"), this), QStringLiteral("chkAll"));
    m_chkUnder = named(new QCheckBox(QStringLiteral("階層下を含む(&U)"), this), QStringLiteral("chkUnder"));
    m_chkNoAttr = named(new QCheckBox(QStringLiteral("属性を見ない(&N)"), this), QStringLiteral("chkNoAttr"));
    m_imgMark = named(new QLabel(this), QStringLiteral("imgMark"));
    m_imgMark->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    m_lblMark = named(new QLabel(QStringLiteral("Marked"), this), QStringLiteral("lblMark"));
    m_cmdOK = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdCancel = named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), QStringLiteral("cmdCancel"));

    auto *scope = new QHBoxLayout;
    scope->addWidget(m_imgMark);
    scope->addWidget(m_lblMark);
    scope->addWidget(m_chkAll);
    scope->addWidget(m_chkUnder);
    scope->addWidget(m_chkNoAttr);
    scope->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabAttr);
    layout->addLayout(scope);
    layout->addLayout(buttons);

    connect(m_chkAll, &QCheckBox::clicked, this, &Nx7AF::chkAll_Click);
    connect(m_txtAll, &QLineEdit::textChanged, this, &Nx7AF::txtAll_Change);
    connect(m_cmdAll, &QPushButton::clicked, this, &Nx7AF::cmdAll_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &Nx7AF::cmdOK_Click);
    // Cancel goes straight to reject and leaves m_bOK at the false that prepare set.
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The value of exec is not used; the answer is m_bOK, which only cmdOK_Click can make true.
bool Nx7AF::VB4SetAttr(int iDir, QWidget *parent)
{
    Nx7AF dialog(parent);
    dialog.prepare(iDir, 0);
    dialog.exec();
    return dialog.result();
}

bool Nx7AF::VB4SetTime(int iDir, QWidget *parent)
{
    Nx7AF dialog(parent);
    dialog.prepare(iDir, 1);
    dialog.exec();
    return dialog.result();
}

void Nx7AF::prepare(int iDir, int page)
{
    // The busy state covers only the filling, not the modal run.
    interaction().setBusy(true);
    m_bOK = false;
    // With marks the scope is the marks, so the scope boxes are hidden and the mark picture shown.
    // chkAll is enabled only with no marks and iDir == 3, and chkUnder stays disabled until
    // chkAll_Click enables it.
    const bool marked = MainB::Files().markCount() > 0;
    m_chkAll->setVisible(!marked);
    m_chkUnder->setVisible(!marked);
    m_lblMark->setVisible(marked);
    m_imgMark->setVisible(marked);
    m_chkAll->setEnabled(!marked && iDir == 3);
    m_chkAll->setChecked(false);
    m_chkUnder->setEnabled(false);
    m_chkUnder->setChecked(false);

    // With no shown entry the name is empty, the fallback bits are 0 and every stamp is 0.
    const FileEntry *entry = MiscB::ShownEntry();
    const std::string name = entry ? entry->name : std::string();
    if (page == 0) {
        // The true bits of the one entry shown; the list keeps its cheap rules.
        const std::string path = MainB::AddPathSeparator(MainB::Files().currentFolder) + name;
        struct stat st {};
        // When stat succeeds the bits come from the file itself; otherwise the list entry's stored
        // attributes, or 0 without an entry.
        const uint32_t bits = ::stat(path.c_str(), &st) == 0 ? OnDisk::ReadDosAttributes(path, st)
                                                             : (entry ? entry->attributes : 0);
        for (int i = 0; i < 4; ++i)
            m_chkAttr[size_t(i)]->setChecked(bits & kAttrBits[i]);
        setWindowTitle(QStringLiteral("属性 - ") + NameCodec::display(name));
    } else {
        const int64_t write = entry ? entry->lastWriteTime : 0;
        // Without a birth time the creation row shows the last write (it is never applied).
        const int64_t stamps[3] = {entry && entry->creationTime ? entry->creationTime : write,
                                   entry ? entry->lastAccessTime : 0, write};
        const int groups[3] = {kCreation, kAccess, kWrite};
        for (int g = 0; g < 3; ++g) {
            // Each stamp is split into six parts; the year is written unpadded and the rest with
            // two digits, so 1 May 1997 12:30:00 gives "1997", "05", "01", "12", "30", "00".
            const HelperLib::SystemTime t = HelperLib::KelStampToSystem(stamps[g]);
            const int parts[6] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
            for (int part = 0; part < 6; ++part)
                m_txtDate[size_t(groups[g] + part)]->setText(part == 0 ? QString::number(parts[0]) : twoDigits(parts[part]));
        }
        // Clearing fires txtAll_Change with empty text, which leaves cmdAll disabled until
        // something is typed.
        m_txtAll->clear();
        m_cmdAll->setEnabled(false);
        setWindowTitle(QStringLiteral("ﾀｲﾑｽﾀﾝﾌﾟ - ") + NameCodec::display(name));
    }
    m_tabAttr->setCurrentIndex(page);
    // Disabling the unused tab is what later routes OK to the attribute or the time-stamp branch.
    m_tabAttr->setTabEnabled(page, true);
    m_tabAttr->setTabEnabled(1 - page, false);
    interaction().setBusy(false);
}

void Nx7AF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    RegB::CenterWindow(this);
}

void Nx7AF::chkAll_Click()
{
    m_chkUnder->setEnabled(m_chkAll->isChecked());
}

void Nx7AF::txtAll_Change()
{
    // Enabled by any text; emptying the box leaves it so.
    if (!m_txtAll->text().isEmpty())
        m_cmdAll->setEnabled(true);
}

// Each part is cut at a fixed position and width from kAllPositions, and the characters between
// them are never checked, so "1997-05-01T12:30:00" is accepted too. A short or non-numeric part,
// as in "1997/5/01 ..." where the month reads "5/", beeps, focuses the box and fills nothing.
void Nx7AF::cmdAll_Click()
{
    const QString text = m_txtAll->text();
    if (text.isEmpty())
        return;
    QString parts[6];
    for (int i = 0; i < 6; ++i) {
        parts[i] = text.mid(kAllPositions[i][0], kAllPositions[i][1]);
        if (parts[i].size() != kAllPositions[i][1] || !isNumber(parts[i])) {
            interaction().beep();
            m_txtAll->setFocus();
            return;
        }
    }
    // All three rows get the same six values; whether they form a real date is checked only by
    // groupStamp on OK.
    for (int group : {kCreation, kAccess, kWrite}) {
        for (int i = 0; i < 6; ++i)
            m_txtDate[size_t(group + i)]->setText(parts[i]);
    }
}

bool Nx7AF::groupStamp(int first, int64_t &stamp)
{
    int values[6];
    for (int i = 0; i < 6; ++i) {
        QLineEdit *field = m_txtDate[size_t(first + i)];
        // Spaces around a field are allowed; "", letters or five digits stop the conversion with
        // message kNotNumeric and focus on that field.
        const QString text = field->text().trimmed();
        if (!isNumber(text)) {
            MainB::ShowMessage(kNotNumeric);
            field->setFocus();
            return false;
        }
        values[i] = text.toInt();
    }
    // The six numbers pass as typed; when they name no real time, for example 1997/02/30, the
    // message shows them rebuilt as "1997/02/30 00:00:00" and focus goes to the group's year
    // field.
    if (!HelperLib::KelSystemToStamp({values[0], values[1], values[2], values[3], values[4], values[5]}, stamp)) {
        const QString shown = QStringLiteral("%1/%2/%3 %4:%5:%6").arg(values[0]).arg(twoDigits(values[1]), twoDigits(values[2]),
                                                                      twoDigits(values[3]), twoDigits(values[4]), twoDigits(values[5]));
        MainB::ShowItemMessage(kInvalidDate, NameCodec::fromTyped(shown));
        m_txtDate[size_t(first)]->setFocus();
        return false;
    }
    return true;
}

void Nx7AF::cmdOK_Click()
{
    // The scope comes from whether anything is marked plus the three check boxes as they stand at
    // OK.
    const unsigned flags = MiscB::ScopeFlags(MainB::Files().markCount() > 0, m_chkAll->isChecked(),
                                             m_chkUnder->isChecked(), m_chkNoAttr->isChecked());
    int result = 0;
    if (m_tabAttr->isTabEnabled(0)) {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            if (m_chkAttr[size_t(i)]->isChecked())
                bits |= kAttrBits[i];
        }
        result = MiscB::ApplyAttributes(flags, bits);
    } else {
        int64_t creation = 0, access = 0, write = 0;
        // The groups are converted in the order creation, access, write, and the first failure
        // stops the rest.
        if (!groupStamp(kCreation, creation) || !groupStamp(kAccess, access) || !groupStamp(kWrite, write))
            return; // nothing applied; the window stays for a correction
        result = MiscB::ApplyTimeStamps(flags, creation, access, write);
    }
    // The window closes after any run; the caller learns from m_bOK whether the list must be read
    // again.
    m_bOK = MiscB::ReportBatchResult(result);
    accept();
}
