#pragma once
// "ﾃﾞｨｽﾌﾟﾚｲ(&P)...": choosing a display mode from the list and switching to it after
// a question.
namespace MiscB {

// VB4SetDisplay: the modes of the screen (colour depth screenBits) in the list
// chooser, the one in use selected. On a choice the three values get that mode;
// otherwise they stay as the caller set them.
void VB4SetDisplay(int &lWidth, int &lHeight, int &lBits, int screenBits);

// Chooses a mode, asks "ﾃﾞｨｽﾌﾟﾚｲﾓｰﾄﾞを W x H x B に変更しますか?" and on Yes switches.
void ChangeDisplay(int screenBits);

} // namespace MiscB
