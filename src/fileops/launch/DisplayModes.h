#pragma once
// The screen's display modes and changing them (KelEnumDisplay, KelNowDisplay and
// KelChangeDisplay), through xrandr on X11. Where xrandr or X11 is missing (Wayland)
// there are no modes, and nothing is changed.
#include <QString>
#include <vector>

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bits = 0; // colour depth
};

namespace Launch {

constexpr int kMaxDisplayModes = 51;

// The modes of the first connected output in `xrandr --query` output, each once, at
// most kMaxDisplayModes, all with depth bits; current is the index of the one in use
// (-1 if none is marked) and output that output's name.
std::vector<DisplayMode> ParseXrandrModes(const QString &text, int bits, int &current, QString &output);

// KelEnumDisplay and KelNowDisplay in one: the modes of the screen and which is in use.
std::vector<DisplayMode> KelEnumDisplay(int bits, int &current);
// Switches the first connected output to mode; false when it could not be done.
bool KelChangeDisplay(const DisplayMode &mode);

} // namespace Launch
