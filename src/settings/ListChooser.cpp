/*
 * Builds the 36 labelled entries of a slot list, hands them to the interaction seam's chooser and
 * turns the index picked into a result: a key code through ToolKeyOfSlot for tools, the slot
 * itself for folders.
 */
#include "ListChooser.h"

#include "Interaction.h"
#include "NameCodec.h"
#include "SettingsStore.h"

#include <QStringList>

namespace RegB {
namespace {

constexpr int kKeypadDigitZero = 96;
constexpr int kLetterA = 65;

// Each entry is the slot label followed by textOfSlot(slot). A label is always two characters, so
// an entry longer than two has text, and an empty slot such as "3." counts as no choice (-1), as
// does a cancelled or out-of-range index.
template <typename Text>
int chooseSlot(const QString &title, Text textOfSlot)
{
    Interaction &ui = interaction();
    ui.setBusy(true);
    QStringList items;
    for (int slot = 0; slot < kListSlots; ++slot)
        items << SlotLabel(slot) + textOfSlot(slot);
    ui.setBusy(false);
    const int chosen = ui.chooseFromList(title, items);
    // Only a slot with something in it is a choice.
    return chosen >= 0 && chosen < kListSlots && items[chosen].size() > 2 ? chosen : -1;
}

} // namespace

QString SlotLabel(int slot)
{
    // Slots 0-9 give digits and 10-35 give letters, so slot 11 gives 'A' + 1 = "B.".
    const QChar mark = slot < 10 ? QChar(u'0' + slot) : QChar(u'A' + (slot - 10));
    return QString(mark) + QLatin1Char('.');
}

int ToolKeyOfSlot(int slot)
{
    // Slot 4 gives 96 + 4 = 100 and slot 12 gives 65 + 2 = 67.
    return slot < 10 ? kKeypadDigitZero + slot : kLetterA + (slot - 10);
}

int VB4SetTool()
{
    const auto &tools = Settings().tools;
    const int slot = chooseSlot(QStringLiteral("お気に入りのﾂｰﾙ"),
                                [&](int s) { return NameCodec::display(tools[size_t(s)].nick); });
    return slot < 0 ? -1 : ToolKeyOfSlot(slot);
}

int VB4SetFold(int iSel)
{
    const SlotList &list = iSel == 0 ? Settings().dirLike : Settings().dirHist;
    return chooseSlot(iSel == 0 ? QStringLiteral("お気に入りのﾌｫﾙﾀﾞ") : QStringLiteral("ﾌｫﾙﾀﾞ履歴"),
                      [&](int s) { return NameCodec::display(list[size_t(s)]); });
}

} // namespace RegB
