#include "solar/persian.h"

#include <cmath>

#include "astro/solar.h"
#include "astro/sun_events.h"
#include "foundation/checked.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/holidays.h"
#include "foundation/numeric.h"
#include "foundation/presets.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "foundation/time_zones.h"
#include "platform/platform.h"
#include "solar/solar_state.h"

namespace orv::persian {

namespace {

// A year is searched only when its first guess lies within this many days of the supported days:
// a record at either end of them needs the new years up to two years beyond.
constexpr double kSearchMarginDays = 1500;
// A search settles in a handful of steps; this many means the Sun's position is not usable there.
constexpr int kMaxSearchSteps = 400;

// The Sun's apparent longitude, degrees in [0, 360), at local apparent noon of day d on the
// meridian of the current locale (the Iran meridian while a search runs).
double NoonLongitude(double d) { return SolarLongitude(StandardToUniversal(Midday(d)), true, false); }

// A year the search does not handle: beep and give the mean-year guess.
double Refused(double guess, bool& found) {
    platform().Beep();
    found = false;
    return guess;
}

// The day of the mean-year guess of 1 Farvardin of year y (y already moved past year 0).
double FirstGuess(double y) { return Floor((y - 1) * kMeanYear + PersianEpoch); }

// Steps 1 and 2 of the year of a day: the year whose mean start lies nearest the day.
int64_t EstimatedYear(double fixed) {
    const int64_t e = ToInt32((fixed - PersianEpoch) / kMeanYear);
    return fixed >= PersianEpoch ? e + 1 : e - 1;
}

}  // namespace

const Location& IranMeridian() {
    if (Presets[kPresetIranMeridian].ShortName.empty()) BuildPresets();
    return Presets[kPresetIranMeridian];
}

namespace {

// The new-year search of a year already moved past year 0; found is false after a refusal.
double SearchNewYear(double y, bool& found) {
    found = true;
    const double guess = FirstGuess(y);
    if (guess < MinFixedDay - kSearchMarginDays || guess > MaxFixedDay + kSearchMarginDays)
        return Refused(guess, found);

    const ScopedLocation iran(IranMeridian());
    double d = guess;
    // Back to a day whose noon longitude lies above 300 degrees (still the old year), in steps
    // of about one day per degree of the Sun's way.
    bool steppedBack = false;
    for (int step = 0;; ++step) {
        if (step == kMaxSearchSteps) return Refused(guess, found);
        const double lambda = NoonLongitude(d);
        if (lambda > 300) break;
        d -= lambda <= 1 ? 1 : std::trunc(lambda / 0.985);
        steppedBack = true;
    }
    d += 1;
    if (steppedBack) return d;
    // The guess lay in the old year: forward to the first day past 0 degrees.
    for (int step = 0; step < kMaxSearchSteps; ++step) {
        if (NoonLongitude(d) < 300) return d;
        d += 1;
    }
    return Refused(guess, found);
}

// Norouz of a year that may lie one or two beyond the 32-bit years (refused like any far year).
// A record and its conversions back ask for the same few years over and over: those are kept.
double NewYearOf(int64_t persianYear) {
    const int64_t year = persianYear <= 0 ? persianYear + 1 : persianYear;
    for (const NorouzCacheEntry& e : NorouzCache)
        if (e.Filled && e.Year == year && e.Epoch == GregorianEpoch && e.DeltaTOff == DeltaTDisabled) return e.Day;
    bool found = false;
    const double day = SearchNewYear(static_cast<double>(year), found);
    if (found) {
        NorouzCache[NorouzCacheNext] = {true, year, GregorianEpoch, DeltaTDisabled, day};
        NorouzCacheNext = (NorouzCacheNext + 1) % NorouzCache.size();
    }
    return day;
}

}  // namespace

double Norouz(int32_t persianYear) { return NewYearOf(persianYear); }

bool isLeapYear(int32_t persianYear) {
    const ScopedLocation iran(IranMeridian());  // one switch for both searches
    return NewYearOf(int64_t{persianYear} + 1) - NewYearOf(persianYear) > 365;
}

int32_t FixedToPersianYear(double fixedDate) {
    const double d = Floor(fixedDate);
    const int64_t y = EstimatedYear(d);
    const ScopedLocation iran(IranMeridian());
    if (NewYearOf(y) <= d) return ToInt32(static_cast<double>(NewYearOf(y + 1) <= d ? y + 1 : y));
    return ToInt32(static_cast<double>(y - 1));
}

int16_t DaysBeforeMonth(int16_t month) {
    return static_cast<int16_t>(month <= 7 ? 31 * (month - 1) : 30 * (month - 1) + 6);
}

namespace {

void AddPersianEvent(PersianRecord& r, const std::string& newEvent) {
    AddDayEvent(kPersianCaption, PersianDateText(r), r.EventText, newEvent, EventColorLabel::ThePersianDate);
}

// The festival of a month and day, or empty.
struct Festival {
    int16_t month;
    int16_t day;
    const char* name;
};
constexpr Festival kFestivals[] = {
    {1, 13, "Sizdah Bedar (nature day)"},
    {1, 19, "Farvardingân (memorial day)"},
    {4, 13, "Tiregân (pray for rain)"},
    {7, 10, "Mehregân (thanksgiving)"},
    {9, 30, "Yalda (winter solstice, longest night)"},
    {11, 10, "Sadeh (fire festival)"},
    {11, 29, "Sepandar Mazgân (ladies' day)"},
};

// Wednesday in the foundation's weekday numbering (0 = Sunday).
constexpr int32_t kWednesday = 3;
// Se-shanbeh (Tuesday) in the Persian numbering.
constexpr int32_t kSeShanbeh = 3;

void PostDayEvents(PersianRecord& r) {
    if (r.Day == 1 && r.Month >= 2) AddPersianEvent(r, "First day of " + PersianMonthNames[r.Month - 1]);
    const double lastDay = r.NextNewYear - 1;
    if (r.Fixed == r.NewYear) {
        AddPersianEvent(r, "Norouz (new year)");
        AddPersianEvent(r, TahvilEvent(r));
    }
    for (const Festival& f : kFestivals)
        if (f.month == r.Month && f.day == r.Day) AddPersianEvent(r, f.name);
    // The eve of the last Wednesday of the year: a Tuesday with exactly one Wednesday left.
    if (r.Month == 12 && r.Weekday == kSeShanbeh && CountKDays(kWednesday, r.Fixed, lastDay) == 1)
        AddPersianEvent(r, "Eve of Charshanbe Suri");
    if (r.Month == 12 && r.Fixed == lastDay) AddPersianEvent(r, TahvilEvent(r));
}

}  // namespace

PersianRecord FixedToPersianRecord(double moment, bool withEvents) {
    PersianRecord r;
    r.Fixed = Floor(moment);
    const int64_t y = EstimatedYear(r.Fixed);
    int64_t year = y;
    {
        const ScopedLocation iran(IranMeridian());  // one switch for every search of the record
        r.NewYear = NewYearOf(y);
        if (r.NewYear <= r.Fixed) {
            r.NextNewYear = NewYearOf(y + 1);
            if (r.NextNewYear <= r.Fixed) {
                year = y + 1;
                r.NewYear = r.NextNewYear;
                r.NextNewYear = NewYearOf(y + 2);
            }
        } else {
            r.NextNewYear = r.NewYear;
            year = y - 1;
            r.NewYear = NewYearOf(y - 1);
        }
    }
    r.Year = ToInt32(static_cast<double>(year));
    r.IsLeap = r.NextNewYear - r.NewYear > 365;
    r.DayOfYear = ToInt16(r.Fixed - r.NewYear + 1);
    if (r.DayOfYear <= 186) {
        r.Month = ToInt16(Ceiling(r.DayOfYear / 31.0));
        r.MonthLength = 31;
    } else {
        r.Month = ToInt16(Ceiling((r.DayOfYear - 6) / 30.0));
        r.MonthLength = r.Month == 12 && !r.IsLeap ? 29 : 30;
    }
    r.DaysBeforeMonth = DaysBeforeMonth(r.Month);
    r.Day = static_cast<int16_t>(r.DayOfYear - r.DaysBeforeMonth);
    r.Weekday = PersianWeekdayNum(r.Fixed);
    if (withEvents) PostDayEvents(r);
    return r;
}

double PersianToFixed(int32_t year, int16_t month, int16_t day) {
    return Norouz(year) - 1 + DaysBeforeMonth(month) + day;
}

int32_t PersianWeekdayNum(double fixed) { return ToInt32(Modulo(fixed - PersianEpoch - 1, 7)); }

// ---- Texts ------------------------------------------------------------------------------------

const std::array<std::string, 12> PersianMonthNames = {
    "Farvardin", "Ordibehesht", "Khordâd", "Tir",   "Mordâd", "Shahrivar",
    "Mehr",      "Âbân",        "Âzar",    "Dey",   "Bahman", "Esfand",
};
const std::array<std::string, 8> PersianWeekdayNames = {
    "Shanbeh", "Yek-shanbeh", "Do-shanbeh", "Se-shanbeh", "Char-shanbeh", "Panj-shanbeh", "Jom'eh", "",
};
const std::array<std::string, 7> PersianWeekdayAbbrevs = {"Shan", "Yek", "Do", "Se", "Char", "Panj", "Jom"};

std::string PersianDateText(const PersianRecord& r) {
    return std::to_string(r.Day) + " " + PersianMonthNames.at(static_cast<size_t>(r.Month - 1)) + " " +
           std::to_string(r.Year) + (r.Year >= 1 ? " PE" : " BPE");
}

std::string PersianDateCaption(const PersianRecord& r) {
    return " " + PersianWeekdayNames.at(static_cast<size_t>(r.Weekday)) + ", " + PersianDateText(r);
}

std::string TahvilEvent(const PersianRecord& r) {
    const ScopedLocation iran(IranMeridian());
    const double m = UniversalToStandard(SolarLongitudeAfter(r.Fixed - 10, 0));
    if (Floor(m) != r.Fixed) return {};
    return "Tahvil-e sâl (spring equinox) at " + TimeString(m, 2, false) + " Iran Standard Time";
}

std::string PersianInfoText() {
    return "There have been many historical variants of the Persian Calendar.\n"
           "As of Gregorian year 1925 AD, the modern solar astronomical Iranian\n"
           "Calendar has 6 months of 31 days, then 5 months of 30 days, and the\n"
           "12th month (Esfand) has 29 days plus a leap day.\n"
           "\n"
           "At the Official Meridian of Iran = 52.5°E, which is exactly 3.5 hours\n"
           "ahead of Universal Time, the astronomical northward equinox moment\n"
           "(solar ecliptic longitude = 0°) is compared to local apparent noon.\n"
           "\n"
           "If the equinox occurs before noon then that day starts the new year.\n"
           "Otherwise the following day starts the new year and, if the equinox\n"
           "lands after the 29th of Esfand, a leap day is appended to the old year.\n"
           "\n"
           "Typically there are 7 leap years at 4-year intervals followed by one\n"
           "5-year interval, subject to occasional astronomical variations.\n"
           "\n"
           "Persian weeks begin on Saturday = Shanbeh.\n"
           "\n"
           "The epoch was 19 March, 622 AD (Julian)\n"
           "[equinox fell after noon on March 18].";
}

}  // namespace orv::persian
