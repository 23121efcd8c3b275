/*
 * Translates Qt key events into the command set's key codes and modifier bits, and numbers the
 * keypad digits and letters 0-35 for the key tables.
 */
#include "KeyCodes.h"

namespace MainB {

int KeyIndex(int keyCode)
{
    // KeyA (65) gives 10 and KeyZ (90) gives 35; top-row digits and every other code fall through
    // to -1.
    if (keyCode >= Vk::Numpad0 && keyCode <= Vk::Numpad9)
        return keyCode - Vk::Numpad0;
    if (keyCode >= Vk::KeyA && keyCode <= Vk::KeyZ)
        return keyCode - Vk::KeyA + 10;
    return -1;
}

namespace {

int keyCodeOf(int qtKey, bool keypad)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return Vk::KeyA + (qtKey - Qt::Key_A);
    // The same Qt digit becomes Numpad0+n with the keypad flag, else Digit0+n, so only digits
    // depend on that flag.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (keypad ? Vk::Numpad0 : Vk::Digit0) + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return Vk::F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return Vk::Back;
    case Qt::Key_Return: case Qt::Key_Enter: return Vk::Return;
    case Qt::Key_Space: return Vk::Space;
    case Qt::Key_PageUp: return Vk::Prior;
    case Qt::Key_PageDown: return Vk::Next;
    case Qt::Key_End: return Vk::End;
    case Qt::Key_Home: return Vk::Home;
    case Qt::Key_Left: return Vk::Left;
    case Qt::Key_Up: return Vk::Up;
    case Qt::Key_Right: return Vk::Right;
    case Qt::Key_Down: return Vk::Down;
    case Qt::Key_Delete: return Vk::Delete;
    case Qt::Key_Comma: case Qt::Key_Less: return Vk::Comma;
    case Qt::Key_Period: case Qt::Key_Greater: return Vk::Period;
    // 0 stands for a key outside the command set, which the tables turn into no command.
    default: return 0;
    }
}

} // namespace

KeyStroke KeyStrokeOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    KeyStroke stroke;
    // Only Shift, Ctrl and Alt become bits; Meta is dropped.
    stroke.keyCode = keyCodeOf(qtKey, modifiers & Qt::KeypadModifier);
    if (modifiers & Qt::ShiftModifier)
        stroke.shift |= ShiftBit;
    if (modifiers & Qt::ControlModifier)
        stroke.shift |= CtrlBit;
    if (modifiers & Qt::AltModifier)
        stroke.shift |= AltBit;
    return stroke;
}

} // namespace MainB
