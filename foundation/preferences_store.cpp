/*
 * Reads, checks and resets the program's preferences through the platform settings store. Three
 * tables built once (item, numbering and colour keys) give each key its section, name, form,
 * default text and accepted range. FindPrefKey searches them, and ReadPrefKeyOr reads a key in its
 * form and returns the default when a numeric value is out of range. Setting texts are parsed with
 * one locale-independent number grammar (NumberPrefix). Apart from the store, KeptPreferences
 * holds values under "section/key". Reset and start-up recovery move bad files aside, delete the
 * program's keys, write the store and then tell the user in one message.
 */
#include "foundation/preferences_store.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/checked.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "platform/platform.h"

namespace orv {
namespace {

// Integer bounds kept as doubles, so that they can be compared directly with the parsed double
// values in the key tables.
constexpr double kInt16Min = -32768, kInt16Max = 32767;
constexpr double kInt32Min = -2147483648.0, kInt32Max = 2147483647.0;
// The day numbering's epoch: every epoch constant derived from it must fit 32 bits.
constexpr double kEpochLow = kInt32Min + 2533804, kEpochHigh = kInt32Max - 4382544;
// Moments: the day numbering's whole 32-bit span.
constexpr double kMomentLow = kInt32Min, kMomentHigh = kInt32Max;

// Strips isspace bytes from both ends, so an all-blank text becomes empty; the unsigned char cast
// keeps bytes above 127 from reaching isspace as negative values.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Lowered byte by byte, so that ParseFlagSetting accepts "TRUE" and "False" alike.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Length of the longest invariant number at the start of s: sign, digits, ".", digits and an
// exponent that has at least one digit. 0 when s does not start with a number.
size_t NumberPrefix(const std::string& s) {
    // Traced: "-.5" gives 3, "12.5e" gives 4 (the bare "e" is left out), "." gives 0 and "+" gives
    // 0.
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    // Digits on either side of the point count together, so ".5" and "5." are numbers but a lone
    // "." is not.
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j, ++expDigits;
        // An exponent without digits is not consumed: "3e+" has a prefix of length 1.
        if (expDigits > 0) i = j;
    }
    return i;
}

// A whole text that is one number (blanks around it allowed); nullopt otherwise.
std::optional<double> WholeNumber(const std::string& text) {
    const std::string t = Trim(text);
    const size_t n = NumberPrefix(t);
    if (n == 0 || n != t.size()) return std::nullopt;
    double v = 0;
    // std::from_chars does not accept a leading '+', so the sign is skipped here; a '-' is left
    // for from_chars to read.
    const char* first = t.data() + (t[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(first, t.data() + n, v);
    // An overflowing text such as "1e999" gives result_out_of_range and so nullopt, like any
    // non-finite value.
    if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A null default text is read as empty text by ReadPrefKey; the entries with "" are read the same
// way.
std::vector<PrefKey> MakeItemKeys() {
    using F = PrefForm;
    return {
        {"Item", "Candles", F::Int16, "18", 0, 1440},
        {"Item", "EW", F::Coord, "9360", 0, kMaxWindowCoord},
        {"Item", "EH", F::Coord, nullptr, 0, kMaxWindowCoord},
        {"Item", "Step", F::Int16, "1", 1, 6},
        {"Item", "Year", F::Flag, "True"},
        {"Item", "OrbRAY", F::Text, nullptr},
        {"Item", "JDMJD", F::Text, nullptr},
        {"Item", "Zur454", F::Flag, "True"},
        {"Item", "SymQS", F::Text, "SLS"},
        {"Item", "SymLeap", F::Text, "52/293"},
        {"Item", "SymStart", F::Int16, "1", 0, 6},
        {"Item", "UseZeb454", F::Flag, "False"},
        {"Item", "UseZeb010", F::Flag, "True"},
        {"Item", "Even", F::Flag, "False"},
        {"Item", "CCM", F::Int16, "0", 0, 3},
        {"Item", "CEN", F::Int16, "1", 0, 1},
        {"Item", "THC", F::Int16, "1", 1, 3},
        {"Item", "MTF", F::Int16, "7", kInt16Min, kInt16Max},
        {"Item", "RD", F::Number, "0", kMomentLow, kMomentHigh},
        {"Item", "SD", F::Number, "0", kMomentLow, kMomentHigh},
        {"Item", "AdjDST", F::Int16, "1", 0, 1},
        {"Item", "dT", F::Int16, "1", 0, 1},
        {"Item", "ShowDD", F::Int16, "1", 0, 1},
        {"Item", "Elev", F::Int16, "1", 0, 1},
        {"Item", "UseAUC", F::Int16, "0", 0, 1},
        {"Item", "JCY1", F::Int16, "-2697", -2698, -2637},
        {"Item", "Rectify", F::Int16, "0", 0, 1},
        {"Item", "YRF", F::Int16, "-753", kInt16Min, kInt16Max},
        {"Item", "OSY", F::Int16, "-776", kInt16Min, kInt16Max},
        {"Item", "LP", F::Flag, "False"},
        {"Item", "WCC", F::Flag, "False"},
        {"Item", "LOC", F::Text, "Greenwich"},
        {"Item", "Mix", F::Flag, "False"},
        {"Item", "Map", F::Int16, "1", 0, 7},
        {"Item", "MC", F::Int16, "0", 0, kInt16Max},
        {"Item", "AD", F::Text, "&Across"},
        {"Item", "LunOpt", F::Int16, "1", 1, 6},
        {"Item", "LunOff", F::Raw, ""},
        {"Item", "LunCap", F::Raw, ""},
    };
}

std::vector<PrefKey> MakeColorKeys() {
    using F = PrefForm;
    return {
        {"Color", "LBC", F::Color, "6250335"},    {"Color", "ABC", F::Color, "65535"},
        {"Color", "GBC", F::Color, "12642289"},   {"Color", "IBC", F::Raw, ""},
        {"Color", "SBC", F::Color, "16706033"},   {"Color", "HBC", F::Color, "16777152"},
        {"Color", "PBC", F::Color, "10220253"},   {"Color", "ChinBC", F::Color, "255"},
        {"Color", "ChinFC", F::Color, "65535"},   {"Color", "JapBC", F::Color, "16777215"},
        {"Color", "JapFC", F::Color, "217"},      {"Color", "KorBC", F::Color, "16777215"},
        {"Color", "KorFC", F::Color, "16711680"}, {"Color", "VietBC", F::Color, "65535"},
        {"Color", "VietFC", F::Color, "255"},     {"Color", "JBC", F::Color, "14671871"},
        {"Color", "RBC", F::Raw, ""},             {"Color", "LFC", F::Color, "16777215"},
        {"Color", "AFC", F::Color, "0"},          {"Color", "GFC", F::Color, "0"},
        {"Color", "IFC", F::Raw, ""},             {"Color", "SFC", F::Color, "0"},
        {"Color", "HFC", F::Color, "0"},          {"Color", "PFC", F::Color, "0"},
        {"Color", "CFC", F::Raw, ""},             {"Color", "JFC", F::Color, "0"},
        {"Color", "RFC", F::Raw, ""},
    };
}

std::vector<PrefKey> MakeNumberingKeys() {
    using F = PrefForm;
    return {
        {"Item", "GE", F::Number, "-730484", kEpochLow, kEpochHigh, true},
        {"Item", "FixOpt", F::Int16, "4", 1, 12},
        {"Item", "FixEpoch", F::Number, "1", kMomentLow, kMomentHigh},
        {"Item", "FixNam", F::Text, ""},
    };
}

}  // namespace

std::string IntSettingText(int64_t value) { return std::to_string(value); }
std::string NumberSettingText(double value) { return NumberText(value); }
// ParseFlagSetting reads this "True"/"False" back without regard to case.
std::string FlagSettingText(bool value) { return value ? "True" : "False"; }

// The value is narrowed to float and written in its shortest round-trip form: 9360 gives "9360".
// Whole numbers up to 16777216 stay exact.
std::string CoordSettingText(double twips) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(twips));
    return std::string(buf, r.ptr);
}

std::optional<bool> ParseFlagSetting(const std::string& text) {
    // Traced: " TRUE " gives true, "0" gives false, "2.5" and "1e3" give true, while "" and "yes"
    // give nullopt.
    const std::string t = Lower(Trim(text));
    if (t == "true") return true;
    if (t == "false") return false;
    if (const auto v = WholeNumber(t)) return *v != 0;
    return std::nullopt;
}

namespace {
// A whole-number text rounded (halves to even) into the integer type; nullopt when it does not fit.
template <typename T, T (*Convert)(double)>
std::optional<T> ParseRounded(const std::string& text) {
    // Any text that is not a whole number, or that Convert rejects by throwing ConversionError,
    // becomes nullopt and never an exception.
    const auto v = WholeNumber(text);
    if (!v) return std::nullopt;
    try {
        return Convert(*v);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}
}  // namespace

std::optional<int16_t> ParseIntSetting(const std::string& text) { return ParseRounded<int16_t, ToInt16>(text); }
std::optional<int32_t> ParseLongSetting(const std::string& text) { return ParseRounded<int32_t, ToInt32>(text); }

// Lenient, unlike WholeNumber: spaces and tabs are removed everywhere ("1 000" reads 1000), text
// after the number is ignored ("12abc" reads 12), and a text with no number reads 0.
double ParseDoubleSetting(const std::string& text) {
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t') s += c;
    const size_t n = NumberPrefix(s);
    if (n == 0) return 0;
    double v = 0;
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(first, s.data() + n, v);
    // from_chars reports both overflow and underflow as result_out_of_range, so the two are told
    // apart by a negative exponent in the text: "1e-400" reads 0 and "-1e400" reads minus
    // infinity.
    if (r.ec == std::errc::result_out_of_range) {
        // Too small underflows to 0; too large is infinite (and so accepted by no key).
        const std::string num = s.substr(0, n);
        if (num.find("e-") != std::string::npos || num.find("E-") != std::string::npos) return 0;
        return num[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return r.ec == std::errc() ? v : 0;
}

bool GetBoolSetting(const std::string& app, const std::string& section, const std::string& key, bool def) {
    // The default text is passed to the store, so a missing key reads as Def, and so does an
    // unparsable stored text.
    return ParseFlagSetting(platform().GetSetting(app, section, key, FlagSettingText(def))).value_or(def);
}

int16_t GetIntSetting(const std::string& app, const std::string& section, const std::string& key, int16_t def) {
    return ParseIntSetting(platform().GetSetting(app, section, key, IntSettingText(def))).value_or(def);
}

int32_t GetLongSetting(const std::string& app, const std::string& section, const std::string& key, int32_t def) {
    return ParseLongSetting(platform().GetSetting(app, section, key, IntSettingText(def))).value_or(def);
}

double GetDoubleSetting(const std::string& app, const std::string& section, const std::string& key, double def) {
    // Unlike the other getters, an unparsable stored text gives 0 and not Def, since
    // ParseDoubleSetting has no failure result.
    return ParseDoubleSetting(platform().GetSetting(app, section, key, NumberSettingText(def)));
}

std::string GetTextSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& def) {
    return platform().GetSetting(app, section, key, def);
}

const std::vector<PrefKey>& ItemKeys() {
    // Built on the first call (function-local static initialisation is thread-safe). The reference
    // stays valid for the rest of the program.
    static const std::vector<PrefKey> keys = MakeItemKeys();
    return keys;
}
const std::vector<PrefKey>& NumberingKeys() {
    static const std::vector<PrefKey> keys = MakeNumberingKeys();
    return keys;
}
const std::vector<PrefKey>& ColorKeys() {
    static const std::vector<PrefKey> keys = MakeColorKeys();
    return keys;
}

const PrefKey* FindPrefKey(const std::string& section, const std::string& key) {
    // Numbering keys are searched first. Both it and the item table use the section "Item", so a
    // name in both would resolve to the numbering entry.
    for (const auto* table : {&NumberingKeys(), &ItemKeys(), &ColorKeys()})
        for (const PrefKey& k : *table)
            if (section == k.section && key == k.key) return &k;
    return nullptr;
}

bool AcceptablePrefValue(const PrefKey& k, double value) {
    switch (k.form) {
        // A value such as kInt32Min + 15 passes as a system colour, and 0xFFFFFF + 1 is rejected.
        case PrefForm::Color:
            // A 24-bit colour, or a system colour (bit 31 set, the colour's number in the low byte).
            return (value >= 0 && value <= 0xFFFFFF) || (value >= kInt32Min && value <= kInt32Min + 255);
        case PrefForm::Int16:
        case PrefForm::Int32:
        case PrefForm::Number:
        case PrefForm::Coord:
            // Checking finiteness first keeps infinities from ParseDoubleSetting out of every
            // range; whole keys also reject fractions (GE 1.5 fails).
            if (!std::isfinite(value) || value < k.low || value > k.high) return false;
            return !k.whole || value == std::floor(value);
        // Flag, Text and Raw values are not range-checked.
        default:
            return true;
    }
}

// Each numeric form parses the default text in that form, reads the stored value with it as
// fallback, then replaces an out-of-range value with the default. The result is in canonical text:
// a Flag stored as "1" returns "True", and Step stored as "9" (range 1..6) returns "1".
std::string ReadPrefKeyOr(const PrefKey& k, const std::string& defaultText) {
    const std::string app = kPrefsApp;
    switch (k.form) {
        case PrefForm::Flag: {
            // A default text that is not a flag counts as false; in the integer cases below an
            // unparsable default counts as 0.
            const bool def = ParseFlagSetting(defaultText).value_or(false);
            return FlagSettingText(GetBoolSetting(app, k.section, k.key, def));
        }
        case PrefForm::Int16: {
            const int16_t def = ParseIntSetting(defaultText).value_or(0);
            const int16_t v = GetIntSetting(app, k.section, k.key, def);
            return IntSettingText(AcceptablePrefValue(k, v) ? v : def);
        }
        case PrefForm::Int32:
        case PrefForm::Coord:
        // Coord and Color are read as 32-bit integers, so a fractional coordinate written by
        // CoordSettingText comes back rounded by ParseLongSetting.
        case PrefForm::Color: {
            const int32_t def = ParseLongSetting(defaultText).value_or(0);
            const int32_t v = GetLongSetting(app, k.section, k.key, def);
            return IntSettingText(AcceptablePrefValue(k, v) ? v : def);
        }
        case PrefForm::Number: {
            const double def = ParseDoubleSetting(defaultText);
            const double v = GetDoubleSetting(app, k.section, k.key, def);
            return NumberSettingText(AcceptablePrefValue(k, v) ? v : def);
        }
        case PrefForm::Text:
        case PrefForm::Raw:
            return GetTextSetting(app, k.section, k.key, defaultText);
    }
    // Reached only for a form value that none of the cases above names.
    return defaultText;
}

std::string ReadPrefKey(const PrefKey& k) { return ReadPrefKeyOr(k, k.defaultText ? k.defaultText : ""); }

bool AcceptableWindowPosition(int64_t twips) { return twips >= -kMaxWindowCoord && twips <= kMaxWindowCoord; }
bool AcceptableWindowSize(int64_t twips) { return twips >= 0 && twips <= kMaxWindowCoord; }

// The upper limit is the screen size capped at the int32 maximum but never below kMinWindowSize. A
// screen smaller than the minimum still yields kMinWindowSize, and the clamped result fits the
// cast.
int32_t WindowSizeWithin(int64_t twips, int64_t screenTwips) {
    const int64_t most = std::max<int64_t>(kMinWindowSize, std::min<int64_t>(screenTwips, static_cast<int64_t>(kInt32Max)));
    return static_cast<int32_t>(std::clamp<int64_t>(twips, kMinWindowSize, most));
}

const std::vector<PlacedWindow>& PlacedWindows() {
    // Built once on the first call; all entries are fixed strings.
    static const std::vector<PlacedWindow> windows = {
        {"TimeAstro", "AlwaysToday"}, {"Lunar", "LunarWindow"}, {"Persian", "PersianCal"},
        {"Chinese", "OrientCal"},     {"Events", "ShowEvents"}, {"Julian", "JulianCal"},
        {"Gregorian", "GregCal"},     {"Monthly", "CalendarMonth"}, {"Hebrew", "HebrewCal"},
        {"Symmetry", "SymCal"},       {"User", "SetUserLoc"},
    };
    return windows;
}

// "Color" and "LBC" give "Color/LBC".
std::string KeptKey(const std::string& section, const std::string& key) { return section + "/" + key; }

int32_t KeptColor(const std::string& key, int32_t def) {
    // A colour not kept reads as "", which is not a number, so Def is returned; Def is also
    // returned for a kept text that does not fit 32 bits.
    return ParseLongSetting(KeptValue("Color", key, "")).value_or(def);
}

std::string KeptValue(const std::string& section, const std::string& key, const std::string& def) {
    // find and not operator[], so looking up a missing key adds nothing to the map.
    const auto it = KeptPreferences.find(KeptKey(section, key));
    return it == KeptPreferences.end() ? def : it->second;
}

void KeepValue(const std::string& section, const std::string& key, const std::string& value) {
    // Inserts a new key or overwrites the earlier value.
    KeptPreferences[KeptKey(section, key)] = value;
}

void DeleteAllPrefs(const PrefKeyNames& programKeys) {
    // Key by key, so that every line of the file that gives none of them stays. A key the store
    // does not hold is no error: nothing needs to exist before the erase.
    for (const auto& [section, key] : programKeys) platform().DeleteSetting(kPrefsApp, section, key);
}

namespace {
void WarnIfAny(const char* title, const std::string& text) {
    // An empty text shows nothing, so callers may pass it unconditionally.
    if (text.empty()) return;
    MessageRequest m;
    m.title = title;
    m.text = text;
    m.icon = MsgIcon::Exclamation;
    platform().MessageBox(m);
}
}  // namespace

void WriteSettingsStore(Retell retell) {
    const std::string text = platform().FlushSettings(retell);
    // The title is chosen by whether the flush report contains kNotSavedOpening; the report itself
    // is shown unchanged.
    WarnIfAny(text.find(kNotSavedOpening) != std::string::npos ? "Preferences Not Saved" : "Preferences", text);
}

// Both files are set aside first, then the program's keys are deleted and the store written. Only
// after that is the collected text shown, so it follows any warning from the flush.
void ResetAllPreferences(const PrefKeyNames& programKeys) {
    std::string text;
    for (const char* app : {kPrefsApp, kLocalesApp}) {
        const SettingsAside aside = platform().SetSettingsFileAside(app, AsideReason::Unreadable);
        // Nothing moved for this app means nothing to tell about it; two reports are separated by
        // a blank line.
        if (aside.from.empty()) continue;
        if (!text.empty()) text += "\n\n";
        text += "The preferences file\n" + aside.from + "\n";
        // A link to something that is not a settings file (a folder) is moved aside itself: the
        // user is told where it led, and that what it leads to is left as it is.
        if (!aside.leadsTo.empty())
            text += "is a link to\n" + aside.leadsTo + "\nwhich is not a preferences file, ";
        else
            text += (aside.why.empty() ? std::string("could not be read") : aside.why) + ", ";
        // A failed move overrides the other outcomes: the file stays and no "saved in its place"
        // text is added.
        if (!aside.problem.empty())
            text += "and it could not be moved aside (" + aside.problem + "), so it is kept as it is.";
        else if (!aside.leadsTo.empty())
            text += "so the link has been moved aside to\n" + aside.to +
                    "\n(what it leads to is left as it is) and the defaults are saved in its place.";
        else
            text += "so it has been moved aside to\n" + aside.to + "\nand the defaults are saved in its place.";
    }
    // Keys are deleted only after the moves, so the deletions and the defaults written next go to
    // fresh files where a file was set aside.
    DeleteAllPrefs(programKeys);
    WriteSettingsStore();
    WarnIfAny("Preferences", text);
}

PrefsKeptAside SetPrefsAsideAfterUnfinishedStart() {
    // The copy kept aside holds the preferences as they were, without the start-up marker: moved
    // back, they are read as they were, not as another start that did not finish.
    // Only the marker goes: the rest of its section (the user's notes and keys among it) stays.
    platform().DeleteSetting(kPrefsApp, "Prog", "Launch");
    // The marker is deleted before the file is set aside, so the copy kept aside does not contain
    // it.
    const SettingsAside aside = platform().SetSettingsFileAside(kPrefsApp, AsideReason::UnfinishedStart);
    // Nothing was set aside, so the default-constructed result is returned.
    if (aside.from.empty()) return {};
    if (!aside.problem.empty()) {
        std::string text = "The preferences file\n" + aside.from + "\ncould not be kept aside (" + aside.problem +
                           "), so the preferences are kept as they are.";
        const std::string reset = platform().ResetAllItem();
        // The reset hint is added only when the platform names an item that resets them.
        if (!reset.empty()) text.append(" ").append(reset).append(" resets them.");
        return {false, text};
    }
    return {true, "The preferences as they were are kept in\n" + aside.to};
}

void TellSettingsWarning() {
    // Both files are read now, so that a problem with either is told here, once, at the start
    // (the user-defined locales are otherwise read only later).
    for (const char* app : {kPrefsApp, kLocalesApp}) platform().GetSetting(app, "Prog", "Launch", "");
    // The warning gathered from both reads is taken once; an empty warning shows nothing.
    WarnIfAny("Preferences", platform().TakeSettingsWarning());
}

}  // namespace orv
