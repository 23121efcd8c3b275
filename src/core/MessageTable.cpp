/*
 * Turns a numeric message code into Japanese text and shows it to the user. Positive codes go to
 * the run-time error table, and negative ones to the program's own table. Code -999 gives the last
 * system error alone, and codes below -1000 give a count of failed items. Anything unlisted gets
 * an "Unknown Error!!" line with the code's magnitude. The Show functions build their text through
 * MessageText, add an item or reason when given, and pass it to showText, which ends the busy
 * state, beeps and opens a critical box.
 */
#include "MessageTable.h"

#include "Interaction.h"
#include "NameCodec.h"
#include "helperlib/HelperLib.h"

#include <map>

namespace MainB {
namespace {

// Shared ending added to most negative-code messages, so each reads as "<operation> failed".
const QString kFailed = QStringLiteral("失敗しました。");

const std::map<int, QString> &negativeTable()
{
    // Function-local static: built on first use and reused by every later lookup.
    static const std::map<int, QString> table{
        {-1, QStringLiteral("ｼｮｰﾄｶｯﾄ作成に") + kFailed},
        {-2, QStringLiteral("ﾌｧｲﾙ･ｵﾍﾟﾚｰｼｮﾝに") + kFailed},
        {-4, QStringLiteral("ﾎﾞﾘｭｰﾑﾗﾍﾞﾙ設定に") + kFailed},
        {-5, QStringLiteral("ﾄﾞﾗｲﾌﾞ情報の取得に") + kFailed},
        {-6, QStringLiteral("ﾌｧｲﾙｿｰﾄに") + kFailed},
        {-7, QStringLiteral("複数のﾌｧｲﾙが選択されています。")},
        {-8, QStringLiteral("書庫ﾌｧｲﾙではありません。")},
        {-9, QStringLiteral("ISHﾌｧｲﾙではありません。")},
        {-10, QStringLiteral("起動に") + kFailed},
        {-11, QStringLiteral("ｺﾋﾟｰに") + kFailed},
        {-15, QStringLiteral("ﾃﾞｨﾚｸﾄﾘではありません。")},
        {-21, QStringLiteral("ﾌｧｲﾙは見つかりませんでした。")},
        {-22, QStringLiteral("選択されていません。")},
        {-23, QStringLiteral("検索する名前を入力してください。")},
        {-31, QStringLiteral("不正なUNCです。ｻﾌﾞﾌｫﾙﾀﾞを指定してください。")},
        {-32, QStringLiteral("ｼｽﾃﾑ情報を使用できませんでした。")},
        {-98, QStringLiteral("Kel32.DLL") + QStringLiteral(" が見つかりません。")},
        {-99, QStringLiteral("工事中☆\u3000しばらくお待ちください(__;)")},
    };
    return table;
}

QString unknown(int code)
{
    // Widened to qint64 before qAbs, so the most negative int still gives its magnitude. For
    // example, code -3, which is not in the table, reads "Unknown Error!!  No.3".
    return QStringLiteral("Unknown Error!!  No.") + QString::number(qAbs(qint64(code)));
}

void showText(const QString &text)
{
    Interaction &ui = interaction();
    ui.setBusy(false);
    ui.beep();
    ui.critical(QStringLiteral("NX7"), text);
}

} // namespace

QString RunTimeErrorText(int number)
{
    static const std::map<int, QString> texts{
        {5, QStringLiteral("プロシージャの呼び出し、または引数が不正です。")},
        {6, QStringLiteral("オーバーフローしました。")},
        {7, QStringLiteral("メモリが不足しています。")},
        {9, QStringLiteral("インデックスが有効範囲にありません。")},
        {11, QStringLiteral("0 で除算しました。")},
        {13, QStringLiteral("型が一致しません。")},
        {52, QStringLiteral("ファイル名または番号が不正です。")},
        {53, QStringLiteral("ファイルが見つかりません。")},
        {54, QStringLiteral("ファイル モードが不正です。")},
        {55, QStringLiteral("ファイルは既に開かれています。")},
        {57, QStringLiteral("デバイス I/O エラーです。")},
        {58, QStringLiteral("既に同名のファイルが存在しています。")},
        {61, QStringLiteral("ディスクの空き容量が不足しています。")},
        {62, QStringLiteral("ファイルにこれ以上データがありません。")},
        {67, QStringLiteral("ファイルが多すぎます。")},
        {68, QStringLiteral("デバイスが準備されていません。")},
        {70, QStringLiteral("書き込みできません。")},
        {71, QStringLiteral("ディスクが準備されていません。")},
        {74, QStringLiteral("ディスク名は変更できません。")},
        {75, QStringLiteral("パス名が無効です。")},
        {76, QStringLiteral("パスが見つかりません。")},
        {481, QStringLiteral("ピクチャが不正です。")},
    };
    const auto it = texts.find(number);
    return it != texts.end() ? it->second
                             : QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。 (%1)").arg(number);
}

QString MessageText(int code, const std::optional<QString> &detail)
{
    // Any detail, even an empty string, skips every table below.
    if (detail)
        return unknown(code);
    const QString last = QStringLiteral("  Last Error = ") + QString::number(HelperLib::KelGetLastErr());
    if (code > 0)
        return RunTimeErrorText(code);
    if (code == -999)
        return last;
    // A count of failed items: -1003 gives "3 個失敗しました。" followed by the last error. The qint64
    // keeps -1000 - code from overflowing.
    if (code < -1000)
        return QString::number(-1000 - qint64(code)) + QStringLiteral(" 個") + kFailed + last;
    const auto it = negativeTable().find(code);
    // Codes with no entry, such as -12 or 0, fall through to unknown.
    return it != negativeTable().end() ? it->second : unknown(code);
}

void ShowMessage(int code, const std::optional<QString> &detail)
{
    showText(MessageText(code, detail));
}

void ShowItemMessage(int code, std::string_view item)
{
    showText(MessageText(code) + QStringLiteral("\n\n'") + NameCodec::display(item) + QStringLiteral("'"));
}

void ShowMessageWithReason(int code, const QString &reason)
{
    showText(reason.isEmpty() ? MessageText(code) : MessageText(code) + QStringLiteral("\n\n") + reason);
}

} // namespace MainB
