/*
 * Converts between a stored Location and the editable LocaleEntry of a user locale. Angles become
 * degrees, minutes and tenths of seconds plus a sign flag. The zone becomes a count of half hours,
 * and elevation is given in metres or feet and clamped to fixed limits. EntryFromLocation and
 * LocationFromEntry are the two directions. EntryDiffers, EntryIsClear and EntryInRange judge an
 * entry against the stored value or the limits. The parsing, spinner-stepping and text helpers
 * build the form's input checks, captions and messages.
 */
#include "foundation/locale_entry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/checked.h"
#include "foundation/numeric.h"
#include "foundation/time_text.h"

namespace orv {
namespace {

// Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts once.
size_t CharacterCount(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

// Only spaces are trimmed, not tabs. An empty or all-space string gives "". For "  ab ", first is
// 2, the last non-blank is 3, and substr(2, 2) gives "ab".
std::string TrimBlanks(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A plain decimal number: optional sign, digits with at most one point (at least one digit), and
// an optional exponent. Nothing else, so words, "nan", "inf", hexadecimal and grouped digits are
// not numbers here.
bool IsPlainDecimal(const std::string& s) {
    // Traces: "-1.5e3" and "1." pass. "." fails with no digits, and "1e" fails with an empty
    // exponent. "1.2.3" stops at the second point, so i is short of the end and it fails.
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            ++digits;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == start) return false;
    }
    return i == s.size();
}

int32_t Clamp32(double x, int32_t lo, int32_t hi) {
    // NaN compares false both ways and maps to 0; +inf maps to hi and -inf to lo. Finite values
    // are clamped as doubles first, so ToInt32 only sees values inside [lo, hi].
    if (!std::isfinite(x)) return x > 0 ? hi : (x < 0 ? lo : 0);
    return ToInt32(std::clamp(x, static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace

// The feet limits are the metre limits converted and made whole by ToInt32.
int32_t ElevationMinimum(bool feet) { return feet ? ToInt32(MetersToFeet(kElevationMinMetres)) : kElevationMinMetres; }

int32_t ElevationMaximum(bool feet) { return feet ? ToInt32(MetersToFeet(kElevationMaxMetres)) : kElevationMaxMetres; }

int32_t ElevationInUnit(double metres, bool feet) {
    // NaN becomes 0 rather than a limit; any other value is clamped to the limits of the chosen
    // unit.
    if (std::isnan(metres)) return 0;
    return Clamp32(feet ? MetersToFeet(metres) : metres, ElevationMinimum(feet), ElevationMaximum(feet));
}

int32_t ConvertElevationUnit(int32_t value, bool toFeet) {
    return ToInt32(toFeet ? MetersToFeet(value) : FeetToMeters(value));
}

double ElevationMetres(int32_t value, bool feet) { return feet ? FeetToMeters(value) : value; }

DmsEntry DmsFromDegrees(double angle) {
    DmsEntry dms;
    // A non-finite angle gives the default entry. Otherwise the magnitude is split and the sign
    // kept apart, so -12.5 gives 12° 30′ 0 tenths with negative set.
    if (!std::isfinite(angle)) return dms;
    int16_t deg = 0, min = 0;
    double sec = 0;
    DegreesToDMS(std::fabs(angle), deg, min, sec);
    dms.deg = deg;
    dms.min = min;
    dms.tenths = ToInt32(sec * 10);
    dms.negative = angle < 0;
    return dms;
}

double DegreesFromDms(const DmsEntry& dms) {
    // Tenths are turned back into seconds, so a tenths value of 123 means 12.3″.
    const double angle = AngleFromDMS(dms.deg, dms.min, dms.tenths / 10.0);
    return dms.negative ? -angle : angle;
}

std::string DecimalDegreesText(double angle) {
    // Rounding to 5 places can give -0, and the comparison maps it to 0 so that "-0" is never
    // shown.
    const double rounded = RoundPlaces(angle, 5);
    return NumberText(rounded == 0 ? 0 : rounded);
}

std::string SecondsText(int32_t tenths) { return NumberText(tenths / 10.0); }

// The zone is half hours: 11 becomes 5.5 hours and -7 becomes -3.5.
std::string ZoneText(int32_t halfHours) { return SignedString(halfHours / 2.0); }

char HemisphereLetter(bool latitude, bool negative) {
    if (latitude) return negative ? 'S' : 'N';
    return negative ? 'W' : 'E';
}

std::string HemisphereToolTip(char letter) {
    const char* opposite = "";
    switch (letter) {
        case 'N': opposite = "South"; break;
        case 'S': opposite = "North"; break;
        case 'E': opposite = "West"; break;
        case 'W': opposite = "East"; break;
        default: break;
    }
    return std::string("Click to switch to the ") + opposite + " hemisphere";
}

double GuessZoneFromLongitude(double longitude) {
    // The longitude is divided by 15 degrees an hour and rounded half to even: 97.5 gives 6.5 and
    // then 6, while 112.5 gives 7.5 and then 8. A zero result returns 0, so no -0 appears.
    const double hours = RoundHalfEven(std::fabs(longitude) * 24 / 360);
    if (hours == 0) return 0;
    return longitude < 0 ? -hours : hours;
}

TypedDegrees ParseTypedDegrees(const std::string& text, double limit) {
    const std::string trimmed = TrimBlanks(text);
    // Text failing the syntax check returns the default TypedDegrees, not OutOfRange.
    if (!IsPlainDecimal(trimmed)) return {};
    // A plain decimal that does not read as a finite double is too large for any angle.
    const TypedNumber typed = ParseTypedNumber(trimmed);
    // The limit bounds the magnitude: with limit 90, "-91" is OutOfRange and still carries -91.
    if (typed.kind != TypedKind::Number || std::fabs(typed.value) > limit) return {TypedStatus::OutOfRange, typed.value};
    return {TypedStatus::Accepted, typed.value};
}

SpinnerStep StepSpinner(int32_t value, int32_t delta, int32_t minimum, int32_t maximum) {
    // A delta of 0 counts as upward. A value already at or past the bound in the step's direction
    // is returned unchanged with the flag set. Otherwise the sum is taken in 64 bits and clamped,
    // so 95 + 10 with maximum 100 gives {100, false}.
    if (delta >= 0) {
        if (value >= maximum) return {value, true};
        return {static_cast<int32_t>(std::min<int64_t>(maximum, int64_t{value} + delta)), false};
    }
    if (value <= minimum) return {value, true};
    return {static_cast<int32_t>(std::max<int64_t>(minimum, int64_t{value} + delta)), false};
}

int32_t StepElevation(int32_t elevation, bool up, int32_t size, int32_t minimum, int32_t maximum) {
    const int64_t v = int64_t{elevation} + (up ? size : -size);
    // A step that crosses zero stops at 0: 30 stepped down by 50 gives 0, not -20. Stepping from 0
    // itself is not stopped.
    if ((elevation > 0 && v < 0) || (elevation < 0 && v > 0)) return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(v, minimum, maximum));
}

std::string UserLocaleTitle(int32_t n) { return "User-Defined Locale " + std::to_string(n); }

std::string UserLocaleShortName(int32_t n) { return "User " + std::to_string(n); }

LocaleEntry EntryFromLocation(const Location& loc, bool feet) {
    LocaleEntry entry;
    entry.name = loc.FullName;
    entry.latitude = DmsFromDegrees(loc.Latitude);
    entry.longitude = DmsFromDegrees(loc.Longitude);
    // Hours are doubled into half hours, so 5.5 becomes 11; NaN becomes 0.
    entry.zoneHalfHours = std::isnan(loc.Zone) ? 0 : Clamp32(loc.Zone * 2, kZoneHalfHoursMin, kZoneHalfHoursMax);
    entry.elevation = ElevationInUnit(loc.Elevation, feet);
    entry.noDST = loc.NoDST;
    entry.useLMT = loc.UseLMT;
    return entry;
}

bool EntryDiffers(const LocaleEntry& entry, const Location& stored, bool feet) {
    if (entry.name != stored.FullName) return true;
    // Only a difference that survives rounding to 10 places counts as a change.
    if (RoundPlaces(stored.Latitude - DegreesFromDms(entry.latitude), 10) != 0) return true;
    if (RoundPlaces(stored.Longitude - DegreesFromDms(entry.longitude), 10) != 0) return true;
    if (entry.noDST != stored.NoDST) return true;
    if (entry.useLMT != stored.UseLMT) return true;
    // The zone is compared only when local mean time is off.
    if (!entry.useLMT && entry.zoneHalfHours / 2.0 != stored.Zone) return true;
    // Elevation is compared in the entry's unit, after the stored value is converted and clamped.
    return entry.elevation != ElevationInUnit(stored.Elevation, feet);
}

bool EntryIsClear(const LocaleEntry& entry, int32_t n) {
    // A clear entry has an empty or default name, coordinates showing "0" with no sign flag, and
    // zero elevation and zone. noDST and useLMT play no part.
    return (entry.name.empty() || entry.name == UserLocaleTitle(n)) &&
           DecimalDegreesText(DegreesFromDms(entry.latitude)) == "0" &&
           DecimalDegreesText(DegreesFromDms(entry.longitude)) == "0" && !entry.latitude.negative &&
           !entry.longitude.negative && entry.elevation == 0 && entry.zoneHalfHours == 0;
}

bool EntryInRange(const LocaleEntry& entry, bool feet) {
    return std::fabs(DegreesFromDms(entry.latitude)) <= kLatDegMax &&
           std::fabs(DegreesFromDms(entry.longitude)) <= kLongDegMax && entry.zoneHalfHours >= kZoneHalfHoursMin &&
           entry.zoneHalfHours <= kZoneHalfHoursMax && entry.elevation >= ElevationMinimum(feet) &&
           entry.elevation <= ElevationMaximum(feet);
}

Location LocationFromEntry(const LocaleEntry& entry, int32_t n, bool feet) {
    const std::string shortName = UserLocaleShortName(n);
    std::string name = TrimBlanks(entry.name);
    // A blank name takes the short name, "User 3" for n = 3.
    if (name.empty()) name = shortName;
    // MakeLocation turns OutsideIsrael off for a name that mentions Israel.
    return MakeLocation(shortName, name, DegreesFromDms(entry.latitude), DegreesFromDms(entry.longitude),
                        ElevationMetres(entry.elevation, feet), entry.zoneHalfHours / 2.0, entry.noDST, true,
                        entry.useLMT);
}

std::optional<std::string> ZoneCheckMessage(double longitude, double zoneHours) {
    const double ideal = GuessZoneFromLongitude(longitude);
    const double d = std::fabs(ideal - zoneHours);
    // Only a difference above 3 hours yields a message. Longitude -75 gives an ideal of -5, so
    // zone -8 is accepted (difference 3) and zone 0 is not (difference 5).
    if (d <= 3) return std::nullopt;
    return "Time Zone differs by " + NumberText(d) + " hours from ideal " + NumberText(ideal) +
           " based on Longitude.\r\n\r\nCheck Longitude, East/West Hemisphere, and Time Zone.\r\n\r\nApply anyway?";
}

std::string SaveChangesText(int32_t n, const std::string& name) {
    std::string text = "Save changes to " + UserLocaleTitle(n) + "?";
    // A non-empty name is added as its own paragraph, in parentheses.
    if (!name.empty()) text += "\r\n\r\n(" + name + ")";
    return text;
}

std::string CopyLocCaption(const std::string& fullName, int32_t n) {
    std::string shown = fullName;
    // Each "&" in the name is doubled so it shows literally, leaving "&C" as the only mnemonic.
    // The 30-character test counts the name before doubling.
    ReplaceAll(shown, "&", "&&");
    return "&Copy  \"" + shown + "\"" + (CharacterCount(fullName) < 30 ? "\n" : " ") + "to " + UserLocaleTitle(n);
}

std::string CopyLocToolText(const std::string& fullName, int32_t n) {
    return "Copy locale settings from \"" + fullName + "\" to " + UserLocaleTitle(n);
}

std::string BoundedLocaleName(const std::string& name, int32_t most) {
    int32_t chars = 0;
    // The cut falls at the byte that starts character most + 1, so multi-byte characters are never
    // split. With most = 3, "abcd" gives "abc"; with most = 0, any name gives "".
    for (size_t i = 0; i < name.size(); ++i) {
        // A character starts at every byte that is not a UTF-8 continuation byte.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && ++chars > most)
            return name.substr(0, i);
    }
    return name;
}

std::string LocaleNameCutText() {
    return "A locale name holds at most " + std::to_string(kMaxLocaleNameChars) +
           " characters; the rest of the name was cut off.";
}

}  // namespace orv
