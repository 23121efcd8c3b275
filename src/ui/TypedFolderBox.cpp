#include "TypedFolderBox.h"

#include <QComboBox>
#include <QCompleter>

void MakeTypedFolderBox(QComboBox *box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // The box's own completer works on its list; Qt's default for it ignores case and
    // fills the rest in, so "/dst/foo" became "/dst/Foo" and "/backup" "/backup2".
    QCompleter *completer = box->completer();
    completer->setCaseSensitivity(Qt::CaseSensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
}
