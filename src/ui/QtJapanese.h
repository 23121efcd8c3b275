#pragma once
// Qt's own texts (the standard buttons Yes/No/Cancel/OK, the standard dialogs) in
// Japanese, as the rest of the program: Qt's translation shipped by Debian's
// qt6-translations-l10n, loaded whatever the user's locale.
class QCoreApplication;

// True when the translation was found and installed.
bool InstallQtJapanese(QCoreApplication &app);
