// The list pane of the main window: fonts, the scroll bar, drawing rows and the
// cursor bar. Only the visible rows are ever drawn, whatever the folder's size.
#include "Nx7F.h"

#include "FileList.h"
#include "ListBox.h"
#include "NameCodec.h"
#include "NumberText.h"
#include "SettingsStore.h"

#include <QPainter>
#include <QScrollBar>

namespace {

QColor colorOf(uint32_t ref)
{
    // The colour value holds red in its lowest byte, then green, then blue. Example: 0x00FF8000
    // gives red 0x00, green 0x80, blue 0xFF.
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// The text colour of a row, first match wins.
QColor rowColor(uint32_t attributes)
{
    const ColorTable &c = RegB::Settings().color;
    // The order sets precedence. For example, a hidden read-only folder gets the hidden colour.
    if (attributes & AttrSystem)
        return colorOf(c[ColorSystem]);
    if (attributes & AttrHidden)
        return colorOf(c[ColorHidden]);
    if (attributes & AttrReadOnly)
        return colorOf(c[ColorReadOnly]);
    if (attributes & AttrFolder)
        return colorOf(c[ColorFolder]);
    if (attributes & AttrVolume)
        return colorOf(c[ColorVolume]);
    return colorOf(c[ColorNormal]);
}

QString sizeColumnText(const FileEntry &e)
{
    // The volume check comes first, so a volume entry shows <VOL> even if it also counts as a
    // folder.
    if (e.attributes & AttrVolume)
        return QStringLiteral("<VOL>");
    if (e.isFolder())
        return QStringLiteral("<DIR>");
    return QString::number(e.size);
}

} // namespace

void Nx7F::ApplyListFont()
{
    const SettingsStore &settings = RegB::Settings();
    QFont font(NameCodec::display(settings.oFont), settings.oPoint);
    for (ListBox *box : {m_picName, m_picSize})
        box->setFont(font);
    const QFontMetrics metrics(font);
    // The width of 'A' is the column unit for the mark, the name offset and the size column.
    m_charWidth = metrics.horizontalAdvance(QLatin1Char('A'));
    m_lineHeight = metrics.height();
    SetupScroll(false);
}

int Nx7F::firstVisible() const
{
    return m_Vsb->value();
}

void Nx7F::scrollTo(int row)
{
    const int before = m_Vsb->value();
    m_Vsb->setValue(row); // a change redraws everything through Vsb_Change
    // An unchanged value (already there, or clamped) sends no change signal, so the cursor rows
    // are repainted here instead.
    if (m_Vsb->value() == before)
        DrawCursor();
}

void Nx7F::SetupScroll(bool newFolder)
{
    // Until ApplyListFont sets a line height, nothing is computed; this also avoids dividing by
    // zero.
    if (m_lineHeight == 0)
        return;
    // Only whole rows count. Example: a height of 400 with 18-pixel lines gives 22 rows, and 50
    // entries give a maximum of 28.
    m_visibleRows = m_picName->height() / m_lineHeight;
    const int count = MainB::Files().count();
    const QSignalBlocker block(m_Vsb); // a clamped value is redrawn by the caller
    m_Vsb->setMaximum(qMax(count - m_visibleRows, 0));
    m_Vsb->setPageStep(qMax(m_visibleRows, 1));
    m_Vsb->setSingleStep(1);
    if (newFolder)
        m_Vsb->setValue(0);
    // The scroll bar is disabled when every row fits. The cursor moves check this to choose
    // between scrolling and just redrawing the cursor.
    m_Vsb->setEnabled(m_Vsb->maximum() >= 1);
}

void Nx7F::DrawRow(QPainter &painter, ListBox *box, int index, int row)
{
    const FileEntry &e = MainB::Files().entry(index);
    painter.setPen(rowColor(e.attributes));
    const int baseline = row * m_lineHeight + painter.fontMetrics().ascent();
    if (box == m_picName) {
        if (e.marked())
            painter.drawText(m_charWidth / 2, baseline, QStringLiteral("*"));
        painter.drawText(2 * m_charWidth, baseline, NameCodec::display(e.name));
        return;
    }
    // Right-aligned to end at 9 characters; a size wider than the column starts at 0.
    const QString size = sizeColumnText(e);
    const int sizeWidth = painter.fontMetrics().horizontalAdvance(size);
    // Example: with 8-pixel characters the column ends at 72; a 40-pixel size text starts at 32.
    const int x = qMax(0, 9 * m_charWidth - sizeWidth);
    painter.drawText(x, baseline, size + QStringLiteral("  ") + MainB::FileTimeText(e.lastWriteTime));
}

void Nx7F::paintList(ListBox *box, QPainter &painter, const QRect &dirty)
{
    const ColorTable &colors = RegB::Settings().color;
    // The background is filled before any early return, so an empty or not yet measured pane is
    // still cleared.
    painter.fillRect(dirty, colorOf(colors[ColorBackground]));
    const FileList &files = MainB::Files();
    if (m_lineHeight == 0)
        return;
    if (files.count() == 0) {
        // "No Files." appears only in the name box and not while m_reading is set.
        if (box == m_picName && !m_reading) {
            painter.setPen(colorOf(colors[ColorNormal]));
            painter.drawText(0, painter.fontMetrics().ascent(), QStringLiteral("No Files."));
        }
        return;
    }
    const int first = firstVisible();
    const int last = qMin(first + m_visibleRows - 1, files.count() - 1);
    // The dirty rectangle is turned into rows, and toRow is clamped to the last filled row.
    // Example: first 10, 20 visible rows and 25 entries give last 24, so at most row 14.
    const int fromRow = qMax(0, dirty.top() / m_lineHeight);
    const int toRow = qMin(last - first, dirty.bottom() / m_lineHeight);
    for (int row = fromRow; row <= toRow; ++row) {
        const int index = first + row;
        if (box == m_picName && index == files.cursor)
            painter.fillRect(0, row * m_lineHeight, m_cursorBarWidth, m_lineHeight, colorOf(colors[ColorCursor]));
        DrawRow(painter, box, index, row);
    }
}

void Nx7F::updateRow(int index, int width)
{
    const int row = index - firstVisible();
    if (row >= 0 && row < m_visibleRows)
        m_picName->update(0, row * m_lineHeight, width, m_lineHeight);
}

void Nx7F::DrawCursor()
{
    FileList &files = MainB::Files();
    const int newWidth = m_picName->width();
    if (files.previousCursor >= 0)
        updateRow(files.previousCursor, qMax(m_cursorBarWidth, newWidth));
    if (files.cursor >= 0) {
        m_cursorBarWidth = newWidth;
        updateRow(files.cursor, newWidth);
        files.previousCursor = files.cursor;
    }
}

void Nx7F::RedrawAll()
{
    FileList &files = MainB::Files();
    m_cursorBarWidth = m_picName->width();
    // previousCursor is resynced after a full repaint, and set to -1 on an empty list so
    // DrawCursor repaints no stale row.
    files.previousCursor = files.count() > 0 ? files.cursor : -1;
    m_picName->update();
    m_picSize->update();
}

void Nx7F::Vsb_Change()
{
    RedrawAll();
    m_picName->setFocus();
}
