/*
 * Builds the Japanese overwrite question texts. Each names the file through NameCodec::display and
 * describes each file by size and modification time via SizeAndTimeText.
 */
#include "ReplaceQuestion.h"

#include "NameCodec.h"
#include "helperlib/HelperLib.h"

#include <QDateTime>
#include <QLocale>

namespace MainB {

QString OverwriteTitle()
{
    return QStringLiteral("ファイルの上書きの確認");
}

QString OverwriteText(const std::string &target, const struct stat &existing, const struct stat &incoming)
{
    // %1 is the displayed form of what TavExtractFile returns for target.
    return QStringLiteral("このフォルダには既に '%1' という名前のファイルがあります。\n\n"
                          "現在のファイル\n    %2\n\nを次のファイルで置き換えますか?\n    %3")
        .arg(NameCodec::display(HelperLib::TavExtractFile(target)), SizeAndTimeText(existing), SizeAndTimeText(incoming));
}

QString ReplaceMadeFileText(const std::string &target, const struct stat &existing)
{
    return QStringLiteral("このフォルダには既に '%1' という名前のファイルがあります。\n\n"
                          "現在のファイル\n    %2\n\nを置き換えますか?")
        .arg(NameCodec::display(HelperLib::TavExtractFile(target)), SizeAndTimeText(existing));
}

QString SizeAndTimeText(const struct stat &st)
{
    // A fixed US English locale gives comma grouping whatever the user's locale is.
    const QString size = QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(st.st_size)); // "1,234,567"
    // Only whole seconds are used, shown in local time.
    const QString time = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    return QStringLiteral("%1 バイト  %2").arg(size, time);
}

} // namespace MainB
