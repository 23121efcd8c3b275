/*
 * Builds the Japanese titles and messages that the engine's questions and failure reports show the
 * user. Paths go through NameCodec::display before they reach a QString, and a failure's reason
 * comes from its own text or from its error number.
 */
#include "OperationTexts.h"

#include "MessageTable.h"
#include "NameCodec.h"
#include "RunError.h"
#include "helperlib/HelperLib.h"

#include <cstring>

namespace FileOps {
namespace {

// Only the last component of the path is shown, so a long source path stays readable in a
// question.
QString nameText(const std::string &path)
{
    return NameCodec::display(HelperLib::TavExtractFile(path));
}

} // namespace

QString DeleteTitle(bool toTrash)
{
    return toTrash ? QStringLiteral("ごみ箱への移動の確認") : QStringLiteral("ファイルの削除の確認");
}

QString DeleteText(const std::vector<std::string> &items, bool toTrash)
{
    // A single item is named in quotes, and any other count is given as a number.
    const QString what = items.size() == 1
        ? QStringLiteral("'%1' ").arg(nameText(items.front()))
        : QStringLiteral("これらの %1 個の項目").arg(items.size());
    return what + (toTrash ? QStringLiteral("をごみ箱に移動しますか?") : QStringLiteral("を削除しますか?"));
}

QString MakeFolderTitle()
{
    return QStringLiteral("フォルダの作成の確認");
}

QString MakeFolderText(const std::string &folder)
{
    return QStringLiteral("フォルダ '%1' はありません。作成しますか?").arg(NameCodec::display(folder));
}

QString FailureTitle()
{
    return QStringLiteral("NX7");
}

QString FailureText(const Failure &failure, bool moreToDo)
{
    QString text = QStringLiteral("'%1' を処理できませんでした。\n\n%2")
                       .arg(NameCodec::display(failure.path), FailureReason(failure));
    if (moreToDo)
        text += QStringLiteral("\n\nこの項目をスキップして続けますか?");
    return text;
}

QString FailureReason(const Failure &failure)
{
    if (!failure.detail.empty())
        return QString::fromStdString(failure.detail);
    // glibc returns null for an error number it has no description for, and the parenthesised
    // system text is then left off.
    const char *system = strerrordesc_np(failure.error);
    return MainB::RunTimeErrorText(RunError::fromErrno(failure.error))
        + (system ? QStringLiteral(" (%1)").arg(QString::fromUtf8(system)) : QString());
}

} // namespace FileOps
