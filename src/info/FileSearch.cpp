/*
 * Serves the find dialog's two searches. FindStr takes its text from the dialog or from the stored
 * last match and passes it to MainB::FindEntry, so a repeated search continues after the cursor.
 * FindDrive resolves the dialog's place through PlaceFolder and checks its kind. It records the
 * name and place in the history, then runs KelFindFile inside RunWalk while the window is busy.
 * FindInfo turns the hits into a mode-4 table. The last matched text lives in one function-local
 * static, shared by FindStr, LastFindText and ForgetLastFindText.
 */
#include "FileSearch.h"

#include "Drives.h"
#include "FileList.h"
#include "FileType.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "NumberText.h"
#include "Path.h"
#include "SettingsStore.h"
#include "WalkRunner.h"
#include "Wildcard.h"
#include "helperlib/HelperLib.h"

#include <QHash>
#include <algorithm>
#include <sys/stat.h>

namespace Info {
namespace {

// The static is created on first use and lasts the whole run, so clearing it is the only way to
// forget a match.
QString &lastFindText()
{
    static QString text;
    return text;
}

// The type's comment by name only, once per distinct suffix: a result list of many
// files shares a handful of kinds.
class TypeNames
{
public:
    QString of(const std::string &name)
    {
        // The key runs from the first dot, so "a.tar.gz" and "b.tar.gz" share ".tar.gz" while
        // "c.gz" gets its own entry. A name with no dot is its own key.
        const size_t dot = name.find('.');
        const QByteArray key = QByteArray::fromStdString(dot == std::string::npos ? name : name.substr(dot));
        auto it = m_cache.find(key);
        if (it == m_cache.end())
            it = m_cache.insert(key, MainB::FileTypeOfName(name).comment());
        return *it;
    }

private:
    QHash<QByteArray, QString> m_cache;
};

bool isFolder(const std::string &path)
{
    // stat follows symbolic links, so a link to a folder counts as a folder; a failed stat counts
    // as not a folder.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "読めないﾌｫﾙﾀﾞ 2 個: /a, /b", the first few named; empty when every folder was read.
QString unreadableSummary(const std::vector<std::string> &folders)
{
    constexpr size_t kNamed = 3;
    if (folders.empty())
        return {};
    QStringList named;
    // With five folders, three are named, "..." is appended, and the count still reads 5.
    for (size_t i = 0; i < std::min(folders.size(), kNamed); ++i)
        named << NameCodec::display(folders[i]);
    if (folders.size() > kNamed)
        named << QStringLiteral("...");
    return QStringLiteral("読めないﾌｫﾙﾀﾞ %1 個: ").arg(folders.size()) + named.join(QStringLiteral(", "));
}

} // namespace

QString LastFindText()
{
    return lastFindText();
}

void ForgetLastFindText()
{
    lastFindText().clear();
}

int FindStr(int shift)
{
    int start = 0;
    QString text;
    if (shift == 0) {
        Interaction::FindAnswer answer;
        // A cancelled dialog or an empty answer returns -1 with no message.
        if (!interaction().getFind(false, answer) || answer.name.isEmpty())
            return -1;
        text = answer.name;
        // The typed text enters the history before the search, so it is kept even when nothing
        // matches.
        RegB::AddToHistory(RegB::Settings().findFile, NameCodec::fromTyped(text));
    } else if (shift & 1) {
        text = lastFindText();
        if (text.isEmpty())
            return -1;
        // Searching starts one past the cursor, so a repeat never finds the entry it is already
        // on.
        start = MainB::Files().cursor + 1;
    } else {
        // A nonzero shift without bit 1 does nothing.
        return -1;
    }
    const int found = MainB::FindEntry(text, start, 0);
    if (found < 0) {
        MainB::ShowMessage(-21);
        return -1;
    }
    // The text is stored only after a match, so a failed new search leaves the earlier text for
    // the next repeat.
    lastFindText() = text;
    return found;
}

std::string PlaceFolder(const std::string &place)
{
    const std::string shown = MainB::Files().currentFolder;
    if (place.empty())
        return shown;
    // A two-character place ending in ':' is taken as a drive letter before the absolute-path
    // test.
    if (place.size() == 2 && place[1] == ':')
        return Drives::mountPointOfLetter(place[0]);
    if (place[0] == '/')
        return place;
    return MainB::AddPathSeparator(shown) + place;
}

std::optional<InfoTable> FindDrive()
{
    Interaction::FindAnswer answer;
    if (!interaction().getFind(true, answer) || answer.name.isEmpty())
        return std::nullopt;
    const std::string &place = answer.place;
    const std::string folder = PlaceFolder(place);
    const int placeType = HelperLib::TavGetTypeOfUNC(folder);
    // Only kinds 0 to 2 are searched; anything else, including a negative failure result, shows
    // message -31.
    if (placeType < 0 || placeType > 2) {
        MainB::ShowMessage(-31);
        return std::nullopt;
    }
    SettingsStore &settings = RegB::Settings();
    RegB::AddToHistory(settings.findFile, NameCodec::fromTyped(answer.name));
    // The place is stored as typed, or as the resolved shown folder when the dialog left it empty.
    RegB::AddToHistory(settings.findDir, place.empty() ? folder : place);
    interaction().setBusy(true);
    interaction().statusText(QStringLiteral("Searching..."));
    const Wildcard pattern(answer.name);
    InfoSystem::FindResult result;
    bool placeIsFolder = false;
    // The place is asked on the worker too: a dead network mount blocks the first stat.
    result.walk = RunWalk([&](const InfoSystem::WalkOptions &options) {
        // placeIsFolder is written on the worker and read only after RunWalk has returned.
        placeIsFolder = !folder.empty() && isFolder(folder);
        if (placeIsFolder)
            result = InfoSystem::KelFindFile(folder, pattern, answer.under ? 0 : InfoSystem::kFindNoSubfolders, options);
        return result.walk;
    });
    interaction().statusText(QString());
    interaction().setBusy(false);
    if (!placeIsFolder) {
        MainB::ShowMessage(76); // path not found
        return std::nullopt;
    }
    if (result.walk.cancelled)
        return std::nullopt;
    // Unreadable folders are reported before the empty-hit check, so a search that found nothing
    // still explains why. The first failure's errno is set as the last error, and the message
    // number encodes the count: three folders give -1003.
    if (!result.walk.unreadable.empty()) {
        HelperLib::KelSetLastErr(result.walk.firstErrno);
        MainB::ShowItemMessage(-1000 - int(result.walk.unreadable.size()),
                               result.walk.unreadable.front());
    }
    if (result.hits.empty()) {
        MainB::ShowMessage(-21);
        return std::nullopt;
    }
    return FindInfo(answer.name, place.empty() ? folder : place, result);
}

InfoTable FindInfo(const QString &name, const std::string &place, const InfoSystem::FindResult &result)
{
    const std::vector<InfoSystem::FoundFile> &hits = result.hits;
    InfoTable table;
    table.mode = InfoMode::FindInfo;
    table.caption = QStringLiteral("検索 - ") + name + QStringLiteral(" (") + NameCodec::display(place) + QLatin1Char(')');
    table.addColumn(QStringLiteral("名前"));
    table.addColumn(QStringLiteral("ﾌｫﾙﾀﾞ名"), InfoColumn::Unit::W, 3);
    table.addColumn(QStringLiteral("ｻｲｽﾞ"), InfoColumn::Unit::W, 1, true);
    table.addColumn(QStringLiteral("ﾌｧｲﾙの種類"));
    table.addColumn(QStringLiteral("更新日時"), InfoColumn::Unit::W, 2);
    TypeNames types;
    table.rows.reserve(hits.size());
    for (const InfoSystem::FoundFile &hit : hits)
        table.rows.push_back(InfoRow{{NameCodec::display(hit.name), NameCodec::display(MainB::AddPathSeparator(hit.folder)),
                                      MainB::PaddedNumber(hit.size), types.of(hit.name),
                                      MainB::LocalTimeText(hit.lastWriteSeconds)},
                                     1, MainB::AddPathSeparator(hit.folder) + hit.name});
    table.iconCount = QString::number(hits.size()) + QStringLiteral(" 個");
    table.summary = unreadableSummary(result.walk.unreadable);
    return table;
}

} // namespace Info
