#pragma once
// The key codes of the command set (the virtual-key numbering of the key tables) and
// the modifier bits, and the mapping of Qt's key events onto them.
#include <Qt>

namespace Vk {
enum : int {
    Back = 8, Return = 13, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36,
    Left = 37, Up = 38, Right = 39, Down = 40, Delete = 46,
    Digit0 = 48, KeyA = 65, KeyZ = 90, Numpad0 = 96, Numpad9 = 105,
    F1 = 112, F9 = 120, Comma = 188, Period = 190
};
}

// Modifier state: a bit set.
enum ShiftState : int { ShiftBit = 1, CtrlBit = 2, AltBit = 4 };

struct KeyStroke {
    int keyCode = 0; // 0: a key outside the command set
    int shift = 0;
};

namespace MainB {

// Keypad digits 0-9 give 0-9, letters A-Z give 10-35, every other code -1.
int KeyIndex(int keyCode);

// The key code and modifier state of a Qt key event. The keypad digits are told
// from the top-row digits by the keypad modifier; Shift+comma and Shift+period arrive
// as "<" and ">" and map back to their keys.
KeyStroke KeyStrokeOf(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace MainB
