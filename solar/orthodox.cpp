/*
 * Computes Orthodox Easter, either by the classic Julian computus or, while UniformEaster is on,
 * by the astronomical paschal moon. It names the movable feasts by their day offset from an Easter
 * Sunday and posts the Orthodox observances of a Julian record into r.EventText. OrthodoxFeasts
 * posts in a fixed order: the Fast of the Apostles first, then Advent Sunday or the movable feast,
 * then the fixed feasts in table order. JumpOrthoEaster reads and rewrites the shared
 * CurrentMoment.
 */
#include "solar/orthodox.h"

#include <cmath>

#include "foundation/checked.h"
#include "foundation/gregorian.h"
#include "foundation/holidays.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "solar/gregorian_holidays.h"
#include "solar/solar_state.h"

namespace orv {

double OrthodoxEaster(int32_t jYear) {
    double paschalMoon = 0;
    if (UniformEaster) {
        paschalMoon = AstroPaschalMoon(jYear);
    } else {
        // Classic Julian computus: 19 April of the classic Julian year less the shifted epact.
        const double y = jYear >= 1 ? jYear : double(jYear) + 1;
        // For year 2021: 2021 mod 19 = 7, 14 + 77 = 91, and 91 mod 30 = 1, so the paschal moon
        // falls one day before 19 April.
        const double epact = Modulo(14 + 11 * Modulo(y, 19), 30);
        // allowRectify false keeps the classic Julian rule even while the window's Revise box is
        // on.
        paschalMoon = JulianToFixed(jYear, 4, 19, false, true) - epact;
    }
    return KDayAfter(0, paschalMoon);
}

namespace {

struct MovableFeast {
    int16_t daysFromEaster;
    const char* name;
};

// Corpus Christi (60 and 63) gets its American qualifier separately.
constexpr MovableFeast kMovableFeasts[] = {
    {-63, "Septuagesima Sunday"}, {-56, "Sexagesima Sunday"}, {-49, "Shrove Sunday"},
    {-48, "Shrove Monday"},       {-47, "Shrove Tuesday / Mardi Gras"},
    {-46, "Ash Wednesday"},       {-42, "Feast of Orthodoxy"}, {-21, "UK Mothering Sunday"},
    {-14, "Passion Sunday"},      {-7, "Palm Sunday"},         {-3, "Holy Thursday"},
    {-2, "Good Friday"},          {-1, "Holy Saturday"},       {0, "Easter"},
    {1, "Easter Monday"},         {35, "Rogation Sunday"},     {39, "Ascension Day"},
    {49, "Pentecost / Whitsunday"}, {50, "Whitmundy"},         {56, "Trinity Sunday"},
    {60, "Corpus Christi"},       {63, "Corpus Christi"},
};

// Posts an Orthodox event under the Julian window's title and date text.
void AddJulianEvent(JulianRecord& r, const std::string& newEvent) {
    // An empty name from MovableChristianHoliday posts nothing.
    if (newEvent.empty()) return;
    AddDayEvent(JulianCalendarTitle(), JulianShortDateString(r), r.EventText, newEvent, EventColorLabel::TheJulianDate);
}

}  // namespace

std::string MovableChristianHoliday(double fixedDate, int32_t easterSunday, bool orthodox, bool forceAstro) {
    const double days = fixedDate - easterSunday;
    // The table spans -63 to 63 days, so farther days cannot match. This check also keeps the
    // value in range for the 16-bit conversion.
    if (std::fabs(days) >= 64) return "";
    const int16_t n = ToInt16(days);
    std::string name;
    for (const MovableFeast& feast : kMovableFeasts) {
        if (feast.daysFromEaster == n) {
            name = feast.name;
            break;
        }
    }
    // The Mothering Sunday entry (-21) is dropped for the Orthodox calendar.
    if (n == -21 && orthodox) name.clear();
    // Before this day, both Corpus Christi dates keep the plain name without a qualifier.
    if ((n == 60 || n == 63) && fixedDate > FixedJuly4th1776)
        name += n == 60 ? " (not USA Catholics)" : " (USA Catholics)";
    if (name.empty()) return name;
    // The Uniform prefix takes precedence over the Orthodox one.
    if (UniformEaster || forceAstro) return "Uniform " + name;
    if (orthodox) return "Orthodox " + name;
    return name;
}

namespace {

struct FixedFeast {
    int16_t month;
    int16_t firstDay;
    int16_t lastDay;
    const char* name;
    // Winter Lent counts on across the two months: 15 November - 14 is day 1, 30 November is day
    // 16, 1 December + 16 is day 17, and 24 December is day 40.
    int16_t dayShift;  // when not 0: the name is followed by "(day " & day + shift & " of 40)"
};

// In posting order within a day.
constexpr FixedFeast kFixedFeasts[] = {
    {1, 6, 6, "Theophany", 0},
    {2, 2, 2, "Candlemas", 0},
    {2, 29, 29, "Leap Day", 0},
    {3, 25, 25, "Annunciation of Mary", 0},
    {8, 1, 14, "Fast of the Repose of Mary", 0},
    {8, 6, 6, "Transfiguration", 0},
    {8, 15, 15, "Repose of Mary", 0},
    {9, 8, 8, "Nativity of Mary", 0},
    {9, 14, 14, "Elevation of the Cross", 0},
    {11, 15, 30, "Winter Lent", -14},
    {11, 21, 21, "Presentation of Mary in the Temple", 0},
    {12, 1, 24, "Winter Lent", 16},
    {12, 25, 25, "Eastern Orthodox Christmas", 0},
};

}  // namespace

void OrthodoxFeasts(JulianRecord& r) {
    if (r.Year <= 325) return;  // up to the year of the First Council of Nicaea
    const double easter = Floor(OrthodoxEaster(r.Year));
    // The fast runs from 57 days after Easter through 28 June.
    if (r.Fixed - easter >= 57 && (r.Month <= 5 || (r.Month == 6 && r.Day <= 28)))
        AddJulianEvent(r, "Fast of the Apostles");
    // Advent is the Sunday nearest 30 November. Unlike Easter, it follows the window's rule
    // switch.
    const double advent = KDayNearest(0, JulianToFixed(r.Year, 11, 30, true, true));
    if (r.Fixed == advent)
        AddJulianEvent(r, "Advent Sunday");
    else
        AddJulianEvent(r, MovableChristianHoliday(r.Fixed, ToInt32(easter), true, false));
    // Several entries may match one day: 6 August posts the Repose fast and then Transfiguration.
    for (const FixedFeast& feast : kFixedFeasts) {
        if (feast.month != r.Month || r.Day < feast.firstDay || r.Day > feast.lastDay) continue;
        std::string name = feast.name;
        if (feast.dayShift != 0) name += " (day " + std::to_string(r.Day + feast.dayShift) + " of 40)";
        AddJulianEvent(r, name);
    }
}

void JumpOrthoEaster(int16_t plusOrMinus) {
    // The year of the displayed day (not a remembered window record, which a hidden window
    // would leave behind and so repeat the same jump).
    const int32_t year = FixedToJulian(CurrentMoment, false, true).Year;
    const double easter = Floor(OrthodoxEaster(year));
    // Multiplying by the direction turns both cases into one test. Going forward, a moment at or
    // past this year's Easter jumps to next year's Easter. Going back, a moment at or before it
    // jumps to last year's.
    if (plusOrMinus * CurrentMoment >= plusOrMinus * easter) {
        // There is no year 0: forward from -1 goes to 1, and back from 1 goes to -1.
        const int32_t next = plusOrMinus > 0 ? (year == -1 ? 1 : year + 1) : (year == 1 ? -1 : year - 1);
        CurrentMoment = OrthodoxEaster(next);
    } else {
        CurrentMoment = easter;
    }
}

}  // namespace orv
