#pragma once
// Every persistent setting of the program, held in memory for the whole run: read
// once at start (LoadSettings) and written once at a normal end (SaveSettings).
#include <QString>
#include <array>
#include <cstdint>
#include <string>

class KeyValueStore;

using ColorTable = std::array<uint32_t, 8>; // colour references: red in the lowest byte

// Colour slots of ColorTable.
enum ColorSlot {
    ColorBackground = 0, ColorCursor = 1, ColorReadOnly = 2, ColorHidden = 3,
    ColorSystem = 4, ColorVolume = 5, ColorFolder = 6, ColorNormal = 7
};

// A remembered window rectangle in twips (15 twips a pixel); Width or Height 0
// means that nothing is remembered.
struct WindowPlacement {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

enum WindowSlot { PosMain = 0, PosView, PosList, PosGrap, PosTool, PosStrg, WindowSlotCount };

struct ToolEntry {
    std::string name; // the program to start
    std::string cmd;  // its options, possibly with command macros
    std::string nick; // its short name in the tool lists
};

constexpr int kListSlots = 36;
using SlotList = std::array<std::string, kListSlots>;

struct SettingsStore {
    std::string curDir;
    ColorTable color{};
    std::array<WindowPlacement, WindowSlotCount> placements{};
    // "OEdit"/"OView": the editor and viewer the user chose; empty while none is chosen.
    std::string oEdit, oView;
    std::string oFont, oFontV, oUnPack, oBackup, oList;
    int oPoint = 10, oPointV = 10, oCenter = 250, oDrag = 5, oTab = 1;
    bool oUndo = false, oSame = false, oConf = false, oEntr = false, oExpl = false,
         oWave = false, oSfx = false;
    SlotList dirLike, dirHist, dirCopy; // favourite folders, folders shown, copy destinations
    SlotList findFile, findDir;         // searched names and texts, searched folders
    std::array<ToolEntry, kListSlots> tools;
    std::string toolBar; // the toolbar's button layout, kept by the toolbar itself

    // The text editor found on this machine at start; never stored, so an editor
    // installed later takes effect while the user has chosen none.
    std::string foundEditor;
    // The programs in force: the user's choice, else the editor found.
    const std::string &editor() const { return oEdit.empty() ? foundEditor : oEdit; }
    const std::string &viewer() const { return oView.empty() ? foundEditor : oView; }
};

namespace RegB {

// The settings of this run.
SettingsStore &Settings();

// Sub-keys and the store file.
extern const std::string kMainKey;  // "TAVS\NX7"
extern const std::string kFindKey;  // "TAVS\NX7\FIND"
extern const std::string kToolKey;  // "TAVS\NX7\CMD"
// $XDG_CONFIG_HOME/TAVS/ (XDG_CONFIG_HOME defaults to ~/.config): the store and the
// files a Windows program kept beside itself (the delete list, the backup jobs).
std::string ConfigFolder();
// ConfigFolder() + "NX7.conf".
std::string StoreFilePath();
// The folder of the executable, with a trailing "/".
std::string ProgramFolder();
// The user's home folder ($HOME, else the account's), without a trailing "/": shown
// when no start folder is known.
std::string HomeFolder();

// What happened to the store file at the last LoadSettings.
struct LoadReport {
    bool damaged = false;     // the file could not be used; defaults are in force
    std::string keptAsidePath; // where the damaged file was moved; empty when it stayed
    bool saveBlocked = false; // a damaged file could not be moved aside: never overwrite it
};

// Reads the store file into settings (defaults for everything missing). A damaged
// or unreadable file is moved aside, never overwritten, and reported.
LoadReport LoadSettings(SettingsStore &settings);
// Writes settings to the store file atomically; false when it could not be written.
bool SaveSettings(const SettingsStore &settings);

// Fills settings from an already loaded store, and writes settings into one.
void ReadStore(const KeyValueStore &store, SettingsStore &settings);
void WriteStore(const SettingsStore &settings, KeyValueStore &store);

std::string ReadSettingString(const KeyValueStore &store, const std::string &subKey,
                              const std::string &valueName, const std::string &defaultValue);
// Removes trailing blanks, then cuts before the first NUL of what is left.
std::string TrimAtNull(const std::string &buffer);
void LoadWindowPlacement(const KeyValueStore &store, SettingsStore &settings, int slot);

// Inserts item at slot 0, most recent first, without duplicates (compared ignoring case).
void AddToHistory(SlotList &list, const std::string &item);

// The default colours of the list.
ColorTable DefaultColors();
// The first text editor found on this machine; empty when there is none.
std::string FindTextEditor();

} // namespace RegB
