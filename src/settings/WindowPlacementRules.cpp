/*
 * Decides where a window opens: a remembered rectangle pulled back onto the screen, else centred
 * at its design size; WindowSlotOf maps window names to placement slots.
 */
#include "WindowPlacementRules.h"

namespace RegB {
namespace {

// pos 900, size 300 and screen 1000 give 700. A window wider than the screen, or any negative pos,
// gives 0.
int32_t clampAxis(int32_t pos, int32_t size, int32_t screen)
{
    if (pos < 0)
        return 0;
    if (pos + size > screen)
        pos = screen - size;
    return pos < 0 ? 0 : pos;
}

} // namespace

PlacedRect PlaceWindow(const WindowPlacement &remembered, int32_t screenWidth, int32_t screenHeight,
                       int32_t designWidth, int32_t designHeight)
{
    // Used only when both width and height are nonzero. Otherwise a 600-wide design on a 1000-wide
    // screen gets left (1000 - 600) / 2 = 200.
    if (remembered.width != 0 && remembered.height != 0)
        return {clampAxis(remembered.left, remembered.width, screenWidth),
                clampAxis(remembered.top, remembered.height, screenHeight),
                remembered.width, remembered.height};
    return {(screenWidth - designWidth) / 2, (screenHeight - designHeight) / 2, designWidth, designHeight};
}

int WindowSlotOf(const QString &windowName)
{
    // Same order as WindowSlot; an unknown name gives -1.
    static const char *const names[WindowSlotCount] = {"Nx7F", "Nx7EF", "Nx7VF", "Nx7DF", "Nx7TF", "Nx7XF"};
    for (int slot = 0; slot < WindowSlotCount; ++slot)
        if (windowName == QLatin1String(names[slot]))
            return slot;
    return -1;
}

} // namespace RegB
