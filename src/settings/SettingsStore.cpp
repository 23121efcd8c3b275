/*
 * Moves every setting between the in-memory SettingsStore and the key-value file. ReadStore fills
 * each field from its value name, or from a default when the value is missing, and WriteStore sets
 * every field back under the same names. listsOf pairs the five slot lists with their sub-key and
 * stem so that both directions walk them in the same order. LoadSettings records in g_lastLoad
 * whether a damaged file could be moved aside, and SaveSettings refuses to write when it could
 * not. A save reloads the file first, lays the settings over it and saves the whole file
 * atomically.
 */
#include "SettingsStore.h"

#include "KeyValueStore.h"
#include "NameCodec.h"
#include "Path.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStandardPaths>
#include <cstdio>
#include <tuple>
#include <type_traits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegB {

const std::string kMainKey = "TAVS\\NX7";
const std::string kFindKey = "TAVS\\NX7\\FIND";
const std::string kToolKey = "TAVS\\NX7\\CMD";

namespace {

// Indexed by WindowSlot, so this order must follow PosMain through PosStrg.
constexpr const char *kPlacementNames[WindowSlotCount] = {
    "PosMain", "PosView", "PosList", "PosGrap", "PosTool", "PosStrg"};
const std::string kDefaultFont = "ＭＳ Ｐゴシック";

// The number is padded to two digits: ("DirLike", 7) gives "DirLike07" and ("Cmd", 35) gives
// "Cmd35".
std::string slotName(const char *stem, int slot)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%02d", stem, slot);
    return buf;
}

// Red sits in the lowest byte: rgb(255, 0, 0) is 0x0000FF and rgb(0, 0, 255) is 0xFF0000.
uint32_t rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | (g << 8) | (b << 16);
}

void putLe32(KeyValueStore::Blob &blob, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        blob.push_back(uint8_t(v >> (8 * i)));
}

// Little-endian read of bytes at to at+3. Callers check the blob's length first: 16 bytes for a
// placement, 32 for the colours.
uint32_t getLe32(const KeyValueStore::Blob &blob, size_t at)
{
    return uint32_t(blob[at]) | uint32_t(blob[at + 1]) << 8 | uint32_t(blob[at + 2]) << 16
         | uint32_t(blob[at + 3]) << 24;
}

// The five 36-slot lists in their store order: sub-key, value stem, list.
template <typename Settings>
auto listsOf(Settings &s)
{
    using List = std::conditional_t<std::is_const_v<Settings>, const SlotList, SlotList>;
    // The template makes a const SettingsStore yield const lists. This order fixes the order in
    // which a new store first receives the list values.
    return std::array<std::tuple<const std::string *, const char *, List *>, 5>{{
        {&kMainKey, "DirLike", &s.dirLike}, {&kMainKey, "DirHist", &s.dirHist}, {&kMainKey, "DirCopy", &s.dirCopy},
        {&kFindKey, "File", &s.findFile}, {&kFindKey, "Dir", &s.findDir}}};
}

// Creates every parent folder of path, starting after the leading '/' and never the last
// component. For "/h/u/.config/TAVS/NX7.conf" it creates /h, /h/u, /h/u/.config and
// /h/u/.config/TAVS; mkdir errors for folders that already exist are ignored.
void makeFolders(const std::string &path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

} // namespace

SettingsStore &Settings()
{
    static SettingsStore settings;
    return settings;
}

std::string ConfigFolder()
{
    std::string base;
    // XDG_CONFIG_HOME counts only when it is absolute. Without HOME the store falls back to
    // /tmp/TAVS/.
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char *home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = "/tmp";
    return base + "/TAVS/";
}

std::string StoreFilePath()
{
    return ConfigFolder() + "NX7.conf";
}

std::string HomeFolder()
{
    if (const char *home = std::getenv("HOME"); home && *home == '/')
        return MainB::WithoutTrailingSlash(home);
    // Reached when HOME is unset or relative; the account's home directory is used only when it is
    // absolute.
    if (const passwd *account = ::getpwuid(::getuid()); account && account->pw_dir && *account->pw_dir == '/')
        return MainB::WithoutTrailingSlash(account->pw_dir);
    return "/";
}

std::string ProgramFolder()
{
    char buf[4096];
    // readlink writes no NUL, so n is the length. Cutting after the last '/' turns "/opt/x/nx7"
    // into "/opt/x/".
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "./";
    std::string exe(buf, size_t(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

ColorTable DefaultColors()
{
    // The order follows ColorSlot; ColorVolume is 0 here.
    return {rgb(192, 192, 192), rgb(128, 128, 128), rgb(255, 0, 0), rgb(0, 0, 255),
            rgb(128, 0, 128), 0, rgb(255, 255, 0), rgb(0, 0, 0)};
}

std::string FindTextEditor()
{
    // The first name in this order that is on the search path wins, and its name is returned
    // rather than its full path.
    for (const char *editor : {"gnome-text-editor", "gedit", "mousepad", "kate", "kwrite", "xed",
                               "pluma", "featherpad", "geany", "leafpad"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(editor));
        if (!path.isEmpty())
            return editor;
    }
    return {};
}

std::string TrimAtNull(const std::string &buffer)
{
    std::string s = buffer;
    // Blanks are trimmed before the NUL cut, so "ab\0xy  " becomes "ab", while "ab \0" becomes "ab
    // " because its last character is not a blank.
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    const size_t nul = s.find('\0');
    return nul == std::string::npos ? s : s.substr(0, nul);
}

std::string ReadSettingString(const KeyValueStore &store, const std::string &subKey,
                              const std::string &valueName, const std::string &defaultValue)
{
    std::string value;
    // Only a missing value yields the default. A value stored as empty stays empty, which is why
    // OBackup and OList are checked again below.
    if (!store.getString(subKey, valueName, value))
        return defaultValue;
    return TrimAtNull(value);
}

void LoadWindowPlacement(const KeyValueStore &store, SettingsStore &settings, int slot)
{
    KeyValueStore::Blob blob;
    WindowPlacement &p = settings.placements[size_t(slot)];
    // A missing or short blob sets width and height to 0, meaning nothing is remembered; left and
    // top keep their previous values.
    if (!store.getBlob(kMainKey, kPlacementNames[slot], blob) || blob.size() < 16) {
        p.width = p.height = 0;
        return;
    }
    p.left = int32_t(getLe32(blob, 0));
    p.top = int32_t(getLe32(blob, 4));
    p.width = int32_t(getLe32(blob, 8));
    p.height = int32_t(getLe32(blob, 12));
}

void ReadStore(const KeyValueStore &store, SettingsStore &s)
{
    s.curDir = ReadSettingString(store, kMainKey, "CurDir", "");
    for (int slot = 0; slot < WindowSlotCount; ++slot)
        LoadWindowPlacement(store, s, slot);

    KeyValueStore::Blob color;
    // The colour blob holds eight 4-byte colours. When it is missing or short, the defaults apply
    // to every slot except ColorVolume, which keeps its current value.
    if (store.getBlob(kMainKey, "Color", color) && color.size() >= 32) {
        for (size_t i = 0; i < 8; ++i)
            s.color[i] = getLe32(color, i * 4);
    } else {
        const ColorTable defaults = DefaultColors();
        for (size_t i = 0; i < 8; ++i)
            if (i != ColorVolume)
                s.color[i] = defaults[i];
    }

    // Searched again on every ReadStore, so a newly installed editor is picked up.
    s.foundEditor = FindTextEditor();
    s.oEdit = ReadSettingString(store, kMainKey, "OEdit", "");
    s.oView = ReadSettingString(store, kMainKey, "OView", "");
    s.oFont = ReadSettingString(store, kMainKey, "OFont", kDefaultFont);
    s.oFontV = ReadSettingString(store, kMainKey, "OFontV", kDefaultFont);
    s.oUnPack = ReadSettingString(store, kMainKey, "OUnPack", "");
    const std::string backup = ConfigFolder() + "NX7._UP";
    const std::string list = ConfigFolder() + "NX7.LST";
    s.oBackup = ReadSettingString(store, kMainKey, "OBackup", backup);
    if (s.oBackup.empty())
        s.oBackup = backup;
    s.oList = ReadSettingString(store, kMainKey, "OList", list);
    if (s.oList.empty())
        s.oList = list;

    // A missing number takes its fallback. A flag is true for any nonzero value (WriteStore writes
    // -1) and false when missing.
    auto number = [&](const char *name, int fallback) {
        int32_t v = 0;
        return store.getNumber(kMainKey, name, v) ? int(v) : fallback;
    };
    auto flag = [&](const char *name) {
        int32_t v = 0;
        return store.getNumber(kMainKey, name, v) && v != 0;
    };
    s.oPoint = number("OPoint", 10);
    s.oPointV = number("OPointV", 10);
    s.oCenter = number("OCenter", 250);
    s.oDrag = number("ODrag", 5);
    s.oTab = number("OTab", 1);
    s.oUndo = flag("OUndo");
    s.oSame = flag("OSame");
    s.oConf = flag("OConf");
    s.oEntr = flag("OEntr");
    s.oExpl = flag("OExpl");
    s.oWave = flag("OWave");
    s.oSfx = flag("OSfx");

    // Five lists of 36 slots each; a missing slot becomes an empty string.
    for (const auto &[subKey, stem, list] : listsOf(s))
        for (int i = 0; i < kListSlots; ++i)
            (*list)[size_t(i)] = ReadSettingString(store, *subKey, slotName(stem, i), "");
    for (int i = 0; i < kListSlots; ++i) {
        ToolEntry &t = s.tools[size_t(i)];
        t.name = ReadSettingString(store, kToolKey, slotName("Name", i), "");
        t.cmd = ReadSettingString(store, kToolKey, slotName("Cmd", i), "");
        t.nick = ReadSettingString(store, kToolKey, slotName("Nick", i), "");
    }
    s.toolBar = ReadSettingString(store, kMainKey, "ToolBar", "");
}

void WriteStore(const SettingsStore &s, KeyValueStore &store)
{
    // Always written, whatever version the file held before.
    store.setString(kMainKey, "Version", "1.10");
    store.setString(kMainKey, "CurDir", s.curDir);
    KeyValueStore::Blob color;
    for (uint32_t c : s.color)
        putLe32(color, c);
    store.setBlob(kMainKey, "Color", color);
    for (int slot = 0; slot < WindowSlotCount; ++slot) {
        const WindowPlacement &p = s.placements[size_t(slot)];
        KeyValueStore::Blob blob;
        for (int32_t v : {p.left, p.top, p.width, p.height})
            putLe32(blob, uint32_t(v));
        store.setBlob(kMainKey, kPlacementNames[slot], blob);
    }
    store.setString(kMainKey, "OEdit", s.oEdit);
    store.setString(kMainKey, "OView", s.oView);
    store.setString(kMainKey, "OBackup", s.oBackup);
    store.setString(kMainKey, "OList", s.oList);
    store.setString(kMainKey, "OFont", s.oFont);
    store.setString(kMainKey, "OFontV", s.oFontV);
    store.setString(kMainKey, "OUnPack", s.oUnPack);
    store.setNumber(kMainKey, "OPoint", s.oPoint);
    store.setNumber(kMainKey, "OPointV", s.oPointV);
    store.setNumber(kMainKey, "OCenter", s.oCenter);
    store.setNumber(kMainKey, "ODrag", s.oDrag);
    store.setNumber(kMainKey, "OTab", s.oTab);
    for (const auto &[name, value] : {std::pair{"OUndo", s.oUndo}, {"OSame", s.oSame}, {"OConf", s.oConf},
                                      {"OEntr", s.oEntr}, {"OExpl", s.oExpl}, {"OWave", s.oWave},
                                      {"OSfx", s.oSfx}})
        store.setNumber(kMainKey, name, value ? -1 : 0);
    for (const auto &[subKey, stem, list] : listsOf(s))
        for (int i = 0; i < kListSlots; ++i)
            store.setString(*subKey, slotName(stem, i), (*list)[size_t(i)]);
    for (int i = 0; i < kListSlots; ++i) {
        const ToolEntry &t = s.tools[size_t(i)];
        store.setString(kToolKey, slotName("Name", i), t.name);
        store.setString(kToolKey, slotName("Cmd", i), t.cmd);
        store.setString(kToolKey, slotName("Nick", i), t.nick);
    }
    // Skipped when empty. Because SaveSettings starts from the file on disk, a ToolBar value
    // already there survives.
    if (!s.toolBar.empty())
        store.setString(kMainKey, "ToolBar", s.toolBar);
}

namespace {
// Set by LoadSettings and read by SaveSettings; before any load it blocks nothing.
LoadReport g_lastLoad;
} // namespace

LoadReport LoadSettings(SettingsStore &settings)
{
    const std::string path = StoreFilePath();
    KeyValueStore store;
    LoadReport report;
    const auto result = store.load(path);
    // A missing file is not damage: the store stays empty and every default applies. A damaged or
    // unreadable file is renamed to path + ".damaged-yyyyMMdd-HHmmss"; when the rename fails,
    // later saves are blocked so the file is never overwritten.
    if (result == KeyValueStore::LoadResult::Damaged || result == KeyValueStore::LoadResult::Unreadable) {
        report.damaged = true;
        const std::string stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
        const std::string aside = path + ".damaged-" + stamp;
        if (::rename(path.c_str(), aside.c_str()) == 0)
            report.keptAsidePath = aside;
        else
            report.saveBlocked = true;
        // Discards whatever part of the file was parsed before the damage was found.
        store.clear();
    }
    ReadStore(store, settings);
    g_lastLoad = report;
    return report;
}

bool SaveSettings(const SettingsStore &settings)
{
    if (g_lastLoad.saveBlocked)
        return false;
    const std::string path = StoreFilePath();
    makeFolders(path);
    // Start from what is on disk so values this program does not know (the toolbar
    // layout, settings of newer versions) are kept.
    KeyValueStore store;
    // Any result other than Loaded, a missing file included, starts from an empty store.
    if (store.load(path) != KeyValueStore::LoadResult::Loaded)
        store.clear();
    WriteStore(settings, store);
    return store.save(path);
}

void AddToHistory(SlotList &list, const std::string &item)
{
    // Names compare by their upper-cased display form. found ends at the last matching slot,
    // because the loop does not stop at the first match.
    const QString key = NameCodec::display(item).toUpper();
    int found = -1;
    for (int i = 0; i < kListSlots; ++i)
        if (!list[size_t(i)].empty() && NameCodec::display(list[size_t(i)]).toUpper() == key)
            found = i;
    // Shifts slots found down to 1 one place toward the end; an empty slot is never copied
    // forward. Adding "B" to ["a", "b", "c"] gives found 1, list[1] becomes "a", then list[0]
    // becomes "B": ["B", "a", "c"]. A new item in a full list drops slot 35.
    for (int i = found < 0 ? kListSlots - 1 : found; i >= 1; --i)
        if (!list[size_t(i - 1)].empty())
            list[size_t(i)] = list[size_t(i - 1)];
    list[0] = item;
}

} // namespace RegB
