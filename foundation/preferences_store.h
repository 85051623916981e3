// The preference store: the two applications, every section and key with its text form and
// default, the typed readers, and the values kept for windows the program does not show (so a
// save writes back everything a load read). The windows apply the values (shell/preferences.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace orv {

inline constexpr const char* kPrefsApp = "Orvendal";
inline constexpr const char* kLocalesApp = "Orvendal-UDLs";

// Text forms of stored values.
std::string IntSettingText(int64_t value);
std::string NumberSettingText(double value);  // invariant, up to 15 significant digits
std::string FlagSettingText(bool value);      // "True" / "False"
std::string CoordSettingText(double twips);   // the single-precision value

// Conversions of stored text; std::nullopt when the text cannot be converted.
std::optional<bool> ParseFlagSetting(const std::string& text);
std::optional<int16_t> ParseIntSetting(const std::string& text);
std::optional<int32_t> ParseLongSetting(const std::string& text);
// The longest invariant-number prefix (blanks skipped); 0 when there is none.
double ParseDoubleSetting(const std::string& text);

// Typed readers: a missing key or unreadable text gives the default.
bool GetBoolSetting(const std::string& app, const std::string& section, const std::string& key, bool def);
int16_t GetIntSetting(const std::string& app, const std::string& section, const std::string& key, int16_t def);
int32_t GetLongSetting(const std::string& app, const std::string& section, const std::string& key, int32_t def);
double GetDoubleSetting(const std::string& app, const std::string& section, const std::string& key, double def);
std::string GetTextSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& def);

// One key of application "Orvendal" with its form, default and the values the program accepts.
enum class PrefForm { Int16, Int32, Number, Flag, Text, Coord, Color, Raw };
struct PrefKey {
    const char* section;
    const char* key;
    PrefForm form;
    const char* defaultText;  // nullptr: the default is computed by the loader
    double low = 0;           // accepted range of numeric forms
    double high = 0;
    bool whole = false;       // a number that must be a whole number
};

// The "Item" keys in the order the writer writes them (after the day-numbering keys).
const std::vector<PrefKey>& ItemKeys();
// The day-numbering keys ("GE", "FixOpt", "FixEpoch", "FixNam").
const std::vector<PrefKey>& NumberingKeys();
// The "Color" keys in the writer's order.
const std::vector<PrefKey>& ColorKeys();
const PrefKey* FindPrefKey(const std::string& section, const std::string& key);

// Reads one key through its typed reader and checks it: a value the program does not accept
// (out of range, not finite, not whole where it must be) gives the default. Returns the value's
// text form, or the default text (empty for a computed default with nothing stored: see
// ReadPrefKeyOr).
std::string ReadPrefKey(const PrefKey& k);
// As ReadPrefKey with the default supplied by the caller (for computed defaults).
std::string ReadPrefKeyOr(const PrefKey& k, const std::string& defaultText);
// Whether a value in text form is acceptable for the key.
bool AcceptablePrefValue(const PrefKey& k, double value);

// Window coordinates: accepted position and size ranges (twips).
inline constexpr double kMaxWindowCoord = 288000;  // 200 inches
bool AcceptableWindowPosition(int64_t twips);
bool AcceptableWindowSize(int64_t twips);
// A stored window size as a window takes it: at least one inch, at most the screen's size (a size
// of 0 would hide the window, one of 200 inches would cost memory and seconds for nothing).
inline constexpr int32_t kMinWindowSize = 1440;
int32_t WindowSizeWithin(int64_t twips, int64_t screenTwips);

// The sections of the windows whose placement is stored, in the writer's order, with the menu
// item behind each "Chk".
struct PlacedWindow {
    const char* section;
    const char* menuItem;
};
const std::vector<PlacedWindow>& PlacedWindows();

// Values read from the store and kept, by "Section/Key" (application "Orvendal") or
// "UDLs:Section/Key" ("Orvendal-UDLs"). The loader fills it with every validated value; the
// writer uses a kept value for every key no live window or variable supplies.
std::string KeptKey(const std::string& section, const std::string& key);
std::string KeptValue(const std::string& section, const std::string& key, const std::string& def);
void KeepValue(const std::string& section, const std::string& key, const std::string& value);
// A kept colour of section "Color" (a whole number), Def when it is missing or unreadable.
int32_t KeptColor(const std::string& key, int32_t def = 0);

// Keys of the application "Orvendal", each as (section, key).
using PrefKeyNames = std::vector<std::pair<std::string, std::string>>;

// Resets the application "Orvendal" to its defaults: erases each key the program itself writes,
// as ProgramKeys names them (the shell knows every window's keys: shell/preferences.h), and
// nothing else. The file is the user's too: their comments, their own sections and keys (in the
// program's sections too) and its byte-order mark stay where they are. The start-up marker is the
// start's, not a preference, and stays as the start left it; the user-defined locales
// ("Orvendal-UDLs") stay.
void DeleteAllPrefs(const PrefKeyNames& programKeys);

// Writes the settings store now (the stored values are written once, here, not key by key); a
// store that cannot be written is reported in a message box, never lost in silence: at every save
// the user asks for, and by the program's own marks in the store (Retell::No) only when it was not
// said yet this session.
void WriteSettingsStore(Retell retell = Retell::Yes);
// Reset All Preferences: resets the application "Orvendal" (DeleteAllPrefs) and writes the store.
// It is also the way out of a settings file that could not be read: each such file is first moved
// aside under a name that says so, and once the defaults are saved in its place the user is told
// where it went, and why it was not read, as the start said it.
void ResetAllPreferences(const PrefKeyNames& programKeys);
// Keeps a copy of the preferences file of a start that did not finish aside, without the start-up
// marker, before start-up resets the preferences. Kept is false when there is a file and no copy
// of it could be kept: the preferences must then not be reset, or the reset written at the start
// would leave no copy of them anywhere. Text is what the start's message says of it ("" when there
// was no file).
struct PrefsKeptAside {
    bool kept = true;
    std::string text;
};
PrefsKeptAside SetPrefsAsideAfterUnfinishedStart();
// Reads both settings files and tells the user, once, that one was not usable and the defaults
// of what it holds apply (it is not saved over).
void TellSettingsWarning();

}  // namespace orv
