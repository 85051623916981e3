// How the user-defined locales dialog holds a locale while it is being edited, and every number
// and text it derives from it: coordinates in degrees, minutes and tenths of a second with a
// hemisphere, the time zone in half hours, the elevation in metres or feet, the spinner steps,
// typed decimal degrees and the dialog's messages. No window here, so all of it is testable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/location.h"

namespace orv {

// Ranges of the dialog's spinners.
inline constexpr int32_t kLatDegMax = 90;
inline constexpr int32_t kLongDegMax = 180;
inline constexpr int32_t kMinutesMax = 59;
inline constexpr int32_t kTenthsMax = 599;                          // 59.9 seconds
inline constexpr int32_t kZoneHalfHoursMin = -24;                   // -12 hours
inline constexpr int32_t kZoneHalfHoursMax = 24;                    // +12 hours
inline constexpr int32_t kElevationMinMetres = -450;
inline constexpr int32_t kElevationMaxMetres = 12500;
inline constexpr int32_t kElevationStepMin = -10000;                // the 10/100/1000 step spinners
inline constexpr int32_t kElevationStepMax = 10000;
inline constexpr int32_t kUserLocaleCount = 30;

// The elevation spinner's range in the chosen unit: -450 to 12500 metres, -1476 to 41010 feet.
int32_t ElevationMinimum(bool feet);
int32_t ElevationMaximum(bool feet);
// Metres as the elevation spinner shows them: whole metres, or whole feet (nearest, halves to
// even), limited to the unit's range.
int32_t ElevationInUnit(double metres, bool feet);
// A spinner value in metres or feet converted to the other unit, rounded to a whole number.
int32_t ConvertElevationUnit(int32_t value, bool toFeet);
// The spinner value in metres.
double ElevationMetres(int32_t value, bool feet);

// One angle as its three spinners and hemisphere button hold it: whole degrees, whole minutes,
// tenths of an arc-second, and negative for S or W.
struct DmsEntry {
    int32_t deg = 0;
    int32_t min = 0;
    int32_t tenths = 0;
    bool negative = false;
    bool operator==(const DmsEntry&) const = default;
};
// The spinners of a signed angle in degrees (the hemisphere from its sign); an angle that is not
// a finite number gives 0.
DmsEntry DmsFromDegrees(double angle);
// The signed angle in degrees the spinners stand for (ReadLatitude, ReadLongitude).
double DegreesFromDms(const DmsEntry& dms);
// The decimal-degree label: the angle rounded to 5 decimals as plain number text ("12.5", "-0.5", "0").
std::string DecimalDegreesText(double angle);
// A seconds box: the tenths spinner's value / 10 ("59.9", "0").
std::string SecondsText(int32_t tenths);
// The zone box: half hours / 2 with a "+" before a positive value ("+5.5", "0", "-8").
std::string ZoneText(int32_t halfHours);

// The hemisphere letter of a latitude (N, S) or a longitude (E, W).
char HemisphereLetter(bool latitude, bool negative);
// A hemisphere button's tooltip once it shows Letter: "Click to switch to the South hemisphere".
std::string HemisphereToolTip(char letter);

// The whole hours nearest |Longitude| / 15, halves to even, negative west of Greenwich.
double GuessZoneFromLongitude(double longitude);

// A decimal number typed or pasted by the user, trimmed of blanks. Ignored: empty, or not a
// plain decimal number (a word, "1,5", "0x10"). OutOfRange: a number that is not finite or whose
// magnitude is above Limit; the caller beeps and changes nothing.
enum class TypedStatus { Ignored, OutOfRange, Accepted };
struct TypedDegrees {
    TypedStatus status = TypedStatus::Ignored;
    double value = 0;
};
TypedDegrees ParseTypedDegrees(const std::string& text, double limit);

// The next value of a spinner stepped by Delta, and whether it beeps: a spinner already at the
// limit it is stepped toward stays and beeps; otherwise it moves, stopping at the limit.
struct SpinnerStep {
    int32_t value = 0;
    bool beep = false;
};
SpinnerStep StepSpinner(int32_t value, int32_t delta, int32_t minimum, int32_t maximum);
// The elevation after one step of Size up or down from Elevation: a step that would cross zero
// stops at 0, any other is limited to the spinner's range.
int32_t StepElevation(int32_t elevation, bool up, int32_t size, int32_t minimum, int32_t maximum);

// Everything the dialog shows of one locale.
struct LocaleEntry {
    std::string name;
    DmsEntry latitude;
    DmsEntry longitude;
    int32_t zoneHalfHours = 0;
    int32_t elevation = 0;  // in the chosen unit
    bool noDST = false;
    bool useLMT = false;
    bool operator==(const LocaleEntry&) const = default;
};

// "User-Defined Locale 7" and "User 7".
std::string UserLocaleTitle(int32_t n);
std::string UserLocaleShortName(int32_t n);

// The controls for a stored locale (its full name as it is; ShowLocale names an empty one).
LocaleEntry EntryFromLocation(const Location& loc, bool feet);
// True at the first field in which the controls differ from the stored locale (LocaleEdited):
// the exact name, the angles to 10 decimals, the two flags, the zone unless local mean time is
// used, and the elevation as the stored locale would be shown.
bool EntryDiffers(const LocaleEntry& entry, const Location& stored, bool feet);
// The controls hold an empty locale: no name or the slot's title, both angles 0 as shown, N and E,
// zone and elevation 0.
bool EntryIsClear(const LocaleEntry& entry, int32_t n);
// The latitude and longitude lie within +-90 and +-180 degrees, the zone and the elevation within
// the spinners' limits: the only values the dialog stores.
bool EntryInRange(const LocaleEntry& entry, bool feet);
// The record Apply stores for user locale N: short name "User N"; the name trimmed of blanks, the
// short name when that leaves nothing; the signed angles; the elevation in metres; the zone in
// hours; a name that mentions Israel in any case keeps the Israeli daylight-saving rule.
Location LocationFromEntry(const LocaleEntry& entry, int32_t n, bool feet);

// The question before storing a zone more than 3 hours from the longitude's guess, or nothing
// when the zone is close enough.
std::optional<std::string> ZoneCheckMessage(double longitude, double zoneHours);
// "Save changes to User-Defined Locale N?" and, under it, the name in parentheses.
std::string SaveChangesText(int32_t n, const std::string& name);
// The Copy button after the current locale's full name: its caption (an "&" of the name doubled,
// so the name shows as typed; a line break before "to" for a name under 30 characters, else a
// blank) and its tooltip.
std::string CopyLocCaption(const std::string& fullName, int32_t n);
std::string CopyLocToolText(const std::string& fullName, int32_t n);

// The longest locale name that can be typed, in characters. A name heads messages, menu items and
// the locale window's caption; a longer one would stretch them past the screen. A stored name is
// kept whole, whatever its length, and shown elided where it does not fit.
inline constexpr int32_t kMaxLocaleNameChars = 100;
// Name cut to at most Most characters (UTF-8; never inside a character).
std::string BoundedLocaleName(const std::string& name, int32_t most = kMaxLocaleNameChars);
// What the user is told when a typed or pasted name was cut.
std::string LocaleNameCutText();

}  // namespace orv
