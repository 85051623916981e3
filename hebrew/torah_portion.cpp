/*
 * Finds the weekly portion of a day by counting Shabbatot from the first reading Shabbat after the
 * cycle restart in Tishrei, skipping festival Shabbatot and stepping over a second number at each
 * join point. A weekday is first moved to its coming ordinary Shabbat. A day carrying festival or
 * intermediate-day text, or on a weekday fast, minor festival or Rosh Chodesh text, returns that
 * text or nothing instead of a portion. The count runs under SuspendedUpdates because the day
 * records it builds could otherwise add rows to the events list.
 */
#include "hebrew/torah_portion.h"

#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "hebrew/festivals.h"

namespace orv {

// Index 0 is empty so that counter value N names TorahPortionNames[N] directly; a joined pair
// reads entries N-1 and N.
const char* const TorahPortionNames[55] = {
    "",           "Bereishit",   "Noach",        "Lech Lecha",    "Vayeira",   "Chayei Sarah",  "Toldot",
    "Vayeitzei",  "Vayishlach",  "Vayeishev",    "Mikeitz",       "Vayigash",  "Vayechi",       "Shemot",
    "Va'eira",    "Bo",          "Beshalach",    "Yitro",         "Mishpatim", "Terumah",       "Titzaveh",
    "Ki Tisa",    "Vayakhel",    "Pekudei",      "Vayikra",       "Tzav",      "Shemini",       "Tazria",
    "Metzora",    "Acharei Mot", "Kedoshim",     "Emor",          "Behar",     "Bechukotai",    "Bamidbar",
    "Nasso",      "Beha'alotcha", "Shelach",     "Korach",        "Chukat",    "Balak",         "Pinchas",
    "Mattot",     "Masei",       "Devarim",      "Ve'etchanan",   "Eikev",     "Re'eh",         "Shoftim",
    "Ki Teitzei", "Ki Tavo",     "Nitzavim",     "Vayeilech",     "Haazinu",   "V'zot Habrachah"};

namespace {

constexpr int32_t kSaturday = 6;

// Whether a Shabbat reads no portion: a festival or intermediate day.
bool IsFestivalShabbat(double fixed, HebrewDayRecord& rec) {
    // The record is built with its events so that YomTov and CholHamoed are filled; the caller's
    // Rec is reused as scratch and overwritten on every call.
    FixedToHebrewRecord(fixed, true, rec);
    return !rec.YomTov.empty() || !rec.CholHamoed.empty();
}

// Whether the portion of counter value N is read together with the next one this year.
bool JoinsAt(int32_t n, double shabbat, int32_t year, bool leap, double passover, bool diaspora) {
    switch (n) {
        case 22: return CountKDays(kSaturday, shabbat, passover - 1) < 4;
        case 27:
        case 29: return !leap;
        case 32: return diaspora ? !leap : !leap && DayOfWeek(passover) != kSaturday;
        case 39: return diaspora && DayOfWeek(passover) == 4;
        case 42: return CountKDays(kSaturday, shabbat, ObservedTishaBAv(year)) < 3;
        case 51: return HebrewNewYear(year + 1) - shabbat > 3;
        default: return false;
    }
}

}  // namespace

std::string TorahPortion(const HebrewDayRecord& day, bool flag) {
    if (day.Year < 3623) return "";
    std::string s = !day.YomTov.empty() ? day.YomTov : day.CholHamoed;
    // Weekday 7 is Shabbat, where only festival or intermediate-day text replaces the portion;
    // weekdays also yield to fasts, minor festivals and Rosh Chodesh.
    if (s.empty() && day.Weekday != 7) {
        s = !day.Fasts.empty() ? day.Fasts : day.MinorFestivals;
        if (day.RoshChodeshDay != 0) s += s.empty() ? "Rosh Chodesh" : " Rosh Chodesh";
    }
    // With Flag false such a day gets an empty text rather than any portion.
    if (!s.empty()) return flag ? s : "";

    int32_t number = 0;
    bool join = false;
    {
        // The records built here may be the displayed day's: they must add no rows to the events list.
        const SuspendedUpdates suspended;
        HebrewDayRecord rec;
        double target = day.Fixed;
        // A weekday steps to following Saturdays until one is not a festival Shabbat, so the
        // portion shown is that of the next Shabbat that actually reads one.
        if (day.Weekday != 7) {
            do {
                target = KDayAfter(kSaturday, target);
            } while (IsFestivalShabbat(target, rec));
        }

        const bool diaspora = CurrentLocation.OutsideIsrael;
        const int32_t restart = diaspora ? 22 : 21;  // 23 or 22 Tishrei
        int32_t year = day.Year;
        while (target < HebrewNewYear(year) + restart) --year;
        // First is one week before the first reading Shabbat F, so F gives (F - (F - 7)) / 7 = 1,
        // Bereishit.
        const double first = KDayAfter(kSaturday, HebrewNewYear(year) + restart) - 7;

        // Target and First are both Saturdays, so the difference is a whole number of weeks.
        const auto weeks = static_cast<int32_t>((target - first) / 7);
        if (weeks <= 21) {
            number = weeks;  // no festival Shabbat and no join point in the first 21 weeks
        } else {
            const bool leap = isHebrewLeapYear(false, year);
            const double passover = HebrewToFixed(year, 1, 15);
            number = 21;
            // First + 154 is week 22, the first week where a festival Shabbat or a join can occur;
            // from there each ordinary Shabbat is counted one by one, and Join keeps only the
            // result of the last one counted.
            for (double shabbat = first + 154; shabbat <= target; shabbat += 7) {
                if (IsFestivalShabbat(shabbat, rec)) continue;
                ++number;
                join = JoinsAt(number, shabbat, year, leap, passover, diaspora);
                if (join) ++number;
            }
        }
    }

    if (number == 1 && day.Day < 15) number = 54;  // before Sukkot the coming reading is the last
    if (number < 1 || number > 54) return "";
    // After a join Number was raised past the pair, so the pair is the names at Number - 1 and
    // Number.
    if (join) return std::string(TorahPortionNames[number - 1]) + "-" + TorahPortionNames[number];
    return TorahPortionNames[number];
}

}  // namespace orv
