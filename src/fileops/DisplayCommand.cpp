/*
 * Lists the display modes that Launch::KelEnumDisplay reports for the screen's colour depth and
 * lets the user pick one. After a Yes to the question, the pick goes to Launch::KelChangeDisplay.
 * VB4SetDisplay only fills the caller's three values; ChangeDisplay starts them at zero, so a
 * width still at zero means nothing was chosen.
 */
#include "DisplayCommand.h"

#include "DisplayModes.h"
#include "Interaction.h"

#include <QStringList>

namespace MiscB {
namespace {

// Formats a mode as width, height and bits, e.g. 1920, 1080, 32 gives "1920 x 1080 x 32"; the list
// items and the question share this text.
QString modeText(int width, int height, int bits)
{
    return QStringLiteral("%1 x %2 x %3").arg(width).arg(height).arg(bits);
}

} // namespace

void VB4SetDisplay(int &lWidth, int &lHeight, int &lBits, int screenBits)
{
    Interaction &ui = interaction();
    ui.setBusy(true);
    // Filled through the reference by KelEnumDisplay, then given to the chooser as the preselected
    // row.
    int current = -1;
    const std::vector<DisplayMode> modes = Launch::KelEnumDisplay(screenBits, current);
    QStringList items;
    for (const DisplayMode &mode : modes)
        items << modeText(mode.width, mode.height, mode.bits);
    ui.setBusy(false);
    const int chosen = ui.chooseFromList(QStringLiteral("ﾃﾞｨｽﾌﾟﾚｲ変更"), items, current);
    // A negative choice, or one past the list, leaves the three values untouched.
    if (chosen < 0 || chosen >= int(modes.size()))
        return;
    lWidth = modes[size_t(chosen)].width;
    lHeight = modes[size_t(chosen)].height;
    lBits = modes[size_t(chosen)].bits;
}

void ChangeDisplay(int screenBits)
{
    int width = 0, height = 0, bits = 0;
    VB4SetDisplay(width, height, bits, screenBits);
    if (width <= 0)
        return;
    const QString question = QStringLiteral("ﾃﾞｨｽﾌﾟﾚｲﾓｰﾄﾞを ") + modeText(width, height, bits) + QStringLiteral(" に変更しますか?");
    if (interaction().question(QStringLiteral("ﾃﾞｨｽﾌﾟﾚｲﾓｰﾄﾞ変更の確認"), question, Interaction::Buttons::YesNoCancel)
        == Interaction::Answer::Yes)
        Launch::KelChangeDisplay({width, height, bits}); // its result is not used
}

} // namespace MiscB
