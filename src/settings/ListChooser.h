#pragma once
// What the list chooser offers and what its choice means: favourite tools, favourite
// folders and the folder history, each shown as its 36 labelled slots. The choosing
// itself goes through the interaction seam (the chooser window in the program).
#include <QString>

namespace RegB {

// "0." to "9.", then "A." to "Z.": the label before each of the 36 slots.
QString SlotLabel(int slot);

// The key of a favourite tool's slot: slots 0-9 give the keypad codes 96-105, slots
// 10-35 the letter codes 65-90.
int ToolKeyOfSlot(int slot);

// VB4SetTool: the key code of the tool chosen, or -1.
int VB4SetTool();
// VB4SetFold: iSel 0 offers the favourite folders ("DirLike"), any other value the
// history ("DirHist"); the slot chosen, or -1.
int VB4SetFold(int iSel);

} // namespace RegB
