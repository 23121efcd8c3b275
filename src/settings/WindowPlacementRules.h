#pragma once
// Where a remembered window goes: pulled back inside the screen, or centred at its
// design size when nothing is remembered. All values in twips.
#include "SettingsStore.h"

struct PlacedRect {
    int32_t x, y, width, height;
};

namespace RegB {

constexpr int kTwipsPerPixel = 15;

PlacedRect PlaceWindow(const WindowPlacement &remembered, int32_t screenWidth, int32_t screenHeight,
                       int32_t designWidth, int32_t designHeight);
// The slot of the six remembered windows ("Nx7F", "Nx7EF", "Nx7VF", "Nx7DF",
// "Nx7TF", "Nx7XF"), or -1 for any other window.
int WindowSlotOf(const QString &windowName);

} // namespace RegB
