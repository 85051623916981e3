// The built-in locales (Presets, slots 0 to 33) and what the Locale menu reports when the
// current locale changes.
#pragma once

#include <array>
#include <string>

#include "foundation/location.h"

namespace orv {

// Slots that calendar code uses by number.
inline constexpr int kPresetBeijing = 3;
inline constexpr int kPresetHanoi = 11;
inline constexpr int kPresetHome = 12;
inline constexpr int kPresetJerusalem = 13;
inline constexpr int kPresetNileEuphrates = 14;
inline constexpr int kPresetGreenwich = 15;
inline constexpr int kPresetSeoul = 24;
inline constexpr int kPresetTehran = 25;
inline constexpr int kPresetIranMeridian = 26;
inline constexpr int kPresetTokyo = 29;

// Fills Presets: 30 slots from the locale table, the Nile-Euphrates midpoint (14) as a changed
// copy of Jerusalem and the Iran meridian (26) as a changed copy of Tehran; 10 and 12 stay empty.
void BuildPresets();

// The slots whose short names start-up compares with the saved locale name, in that order.
inline constexpr std::array<int, 26> kStartupLocaleSlots = {0,  2,  6,  3,  4,  5,  7,  9,  13, 14, 8,  16, 17,
                                                            18, 19, 20, 27, 28, 22, 23, 25, 21, 30, 31, 33, 32};

// Distance in km between two locales on the WGS-84 ellipsoid (Andoyer's approximation), rounded
// to 4 significant digits.
double OblateDistance(const Location& a, const Location& b);

// The text of the "New Locale" message when the current locale Cur changes to NewLoc: bearing,
// zone change, distances, coordinate differences, ground speeds and local mean time. Lines are
// separated by CR LF; no line break after the last.
std::string LocaleSwitchReport(const Location& cur, const Location& newLoc);

}  // namespace orv
