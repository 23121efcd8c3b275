#pragma once
// An editable folder box whose list is only a suggestion: matching is case-sensitive
// (Linux names are), a suggestion shows in the popup and never fills in the text,
// and Enter takes exactly what was typed.
class QComboBox;

void MakeTypedFolderBox(QComboBox *box);
