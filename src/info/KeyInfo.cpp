/*
 * Builds two fixed tables for the information window. KeyInfo copies the constant kKeys list, row
 * by row, into a three-column key table, converting each UTF-8 literal to QString. DllsVer walks
 * kComponents: a component that MainB::ComponentPresent reports gets the shared archiver version
 * and a notice from noticeOf, and any other gets a not-linked row. Neither function reads files or
 * settings beyond that presence check.
 */
#include "KeyInfo.h"

#include "archive/components/ArchiverVersion.h"
#include "Components.h"

#include <archive.h>

namespace Info {
namespace {

// The three texts become the row's cells in this order.
struct KeyRow {
    const char *key;
    const char *group;
    const char *description;
};

// The key reference of the main window, in the order the window lists it.
constexpr KeyRow kKeys[] = {
    {"A", "ﾌｧｲﾙ", "属性変更"},
    {"A + SHIFT", "編集", "ファイルの整理(プリフィクス)"},
    {"B", "ﾂｰﾙ", "オプションを入力して起動"},
    {"B + SHIFT", "ﾂｰﾙ", "判定して起動"},
    {"C", "ﾌｧｲﾙ", "コピー"},
    {"D", "ﾌｧｲﾙ", "削除"},
    {"D + SHIFT", "ﾌｧｲﾙ", "ゴミ箱へ移動"},
    {"E", "移動", "お気に入りのフォルダ選択"},
    {"E + SHIFT", "ﾂｰﾙ", "ファイルの編集"},
    {"F", "編集", "ファイル検索"},
    {"F + SHIFT", "編集", "次を検索"},
    {"G", "表示", "ファイルの画像表示"},
    {"H", "移動", "履歴フォルダ選択"},
    {"I", "表示", "カレントドライブ情報"},
    {"I + SHIFT", "書庫", "ISH作成"},
    {"J", "ﾂｰﾙ", "文字列"},
    {"K", "ﾌｧｲﾙ", "フォルダ作成"},
    {"K + SHIFT", "編集", "指定ファイル削除"},
    {"L", "移動", "フォルダ変更"},
    {"L + SHIFT", "移動", "フォルダ選択"},
    {"M", "ﾌｧｲﾙ", "移動"},
    {"M + SHIFT", "表示", "ファイルのダンプ"},
    {"N", "ﾌｧｲﾙ", "ショートカット作成"},
    {"P", "ﾌｧｲﾙ", "プロパティ"},
    {"P + SHIFT", "書庫", "LZH書庫作成"},
    {"Q", "ﾌｧｲﾙ", "終了"},
    {"R", "ﾌｧｲﾙ", "名前変更"},
    {"S", "ﾌｧｲﾙ", "ソート"},
    {"T", "ﾌｧｲﾙ", "タイムスタンプ変更"},
    {"U", "書庫", "圧縮ファイルの復元"},
    {"V", "ﾌｧｲﾙ", "ボリュームラベル変更"},
    {"V + SHIFT", "表示", "ファイルの表示"},
    {"X", "ﾂｰﾙ", "お気に入りのツールを選択"},
    {"Y", "ﾂｰﾙ", "関連付けられたファイル起動"},
    {"Y + SHIFT", "ﾂｰﾙ", "同期をとって起動"},
    {"Z + SHIFT", "書庫", "ZIP圧縮"},
    {"0-9", "移動", "お気に入りのフォルダへ移動"},
    {"BS", "移動", "上の階層へ移動"},
    {"SPACE", "編集", "マーク設定／解除"},
    {"HOME", "編集", "全マーク設定／解除"},
    {"HELP", "表示", "キー情報"},
    {"↑", "移動", "一行上へ"},
    {"↓", "移動", "一行下へ"},
    {"ROLL UP", "移動", "一頁上へ"},
    {"ROLL DOWN", "移動", "一頁下へ"},
    {"HOME + CTRL", "移動", "最初へ"},
    {"HELP + CTRL", "移動", "最終へ"},
    {"ENTER", "表示", "ファイルの表示"},
    {"ENTER + SHIFT", "ﾂｰﾙ", "ファイルの編集"},
    {"< + SHIFT", "編集", "ファイルの整理(小文字)"},
    {"> + SHIFT", "編集", "ファイルの整理(大文字)"},
    {"0-9, A-Z + CTRL", "ﾂｰﾙ", "お気に入りのツール起動"},
    {"F1", "表示", "ヘルプ"},
    {"F3", "編集", "次を検索"},
    {"F5", "表示", "最新の情報に更新"},
    {"F9", "ﾂｰﾙ", "リージョン設定／解除"},
    {"DEL + SHIFT", "", "フォルダ高速完全削除"},
};

struct ComponentRow {
    const char *name;
    Component component;
};

// Six components, listed in the order of the table rows; the names are only display text.
constexpr ComponentRow kComponents[] = {
    {"Kel32.DLL", Component::Helper}, {"UnLha32.DLL", Component::Unlha}, {"Ish32.DLL", Component::Ish},
    {"UnZip32.DLL", Component::Unzip}, {"CAB32.DLL", Component::Cab},    {"Pim.DLL", Component::Pim},
};

// The rights notice of a component: the code that does its work.
QString noticeOf(Component component)
{
    // Unzip and Cab append libarchive's version string, Helper and Pim append the running Qt
    // version, and any other component gets the bare notice.
    switch (component) {
    case Component::Unzip:
    case Component::Cab: return QStringLiteral("NX7; ") + QString::fromUtf8(archive_version_string());
    case Component::Helper:
    case Component::Pim: return QStringLiteral("NX7; Qt ") + QString::fromLatin1(qVersion());
    default: return QStringLiteral("NX7");
    }
}

} // namespace

InfoTable KeyInfo()
{
    InfoTable table;
    table.mode = InfoMode::KeyInfo;
    table.caption = QStringLiteral("ｷｰ情報");
    // Widths are in "A" units, 14, 4 and 20; the leading blanks in the later titles are part of
    // the header.
    table.addColumn(QStringLiteral("ｷｰ"), InfoColumn::Unit::A, 14);
    table.addColumn(QStringLiteral(" 所属"), InfoColumn::Unit::A, 4);
    table.addColumn(QStringLiteral(" 説明"), InfoColumn::Unit::A, 20);
    for (const KeyRow &key : kKeys)
        table.rows.push_back(InfoRow{{QString::fromUtf8(key.key), QString::fromUtf8(key.group),
                                      QString::fromUtf8(key.description)}, 1, {}});
    return table;
}

InfoTable DllsVer()
{
    InfoTable table;
    table.mode = InfoMode::DllsVer;
    table.caption = QStringLiteral("DLLs ﾊﾞｰｼﾞｮﾝ");
    table.addColumn(QStringLiteral("DLL名"));
    table.addColumn(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"));
    table.addColumn(QStringLiteral("著作権"), InfoColumn::Unit::A, 30);
    for (const ComponentRow &row : kComponents) {
        // Every present component shows the same version, kArchiverVersion divided by 100 with two
        // decimals, so 123 shows as "1.23".
        if (MainB::ComponentPresent(row.component))
            table.addInfoRow(QLatin1String(row.name), QString::number(kArchiverVersion / 100.0, 'f', 2),
                             noticeOf(row.component));
        else
            table.addInfoRow(QLatin1String(row.name), QStringLiteral("ﾘﾝｸされていません"), QString());
    }
    return table;
}

} // namespace Info
