/*
 * Fills the event fields of one Hebrew day record and computes the fixed days of the observances
 * whose dates move. FillHebrewDayEvents clears the fields and packs the date into a Day. It runs
 * the Shabbat rules and Rosh Chodesh, dispatches on the month to its rule function, then adds the
 * Omer and the special Shabbat name. Each rule appends through AddDayEvent, which joins texts with
 * "/" except on the day of CurrentMoment, whose events go to the shared day-event list.
 * LastLocName and LastOutsideIsrael must hold the locale before filling.
 */
#include "hebrew/festivals.h"

#include <algorithm>
#include <cctype>

#include "foundation/gregorian.h"
#include "foundation/holidays.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "hebrew/hebrew_state.h"
#include "hebrew/molad.h"
#include "hebrew/names.h"

namespace orv {

// Searched case-insensitively for "jerusalem" to decide whether Shushan Purim is posted.
std::string LastLocName;
bool LastOutsideIsrael{};

namespace {

// Rules gated on Day::torah run only for years above this one.
constexpr int32_t kTorahEra = 2448;  // the rules of the Torah apply after this year
// These follow the record's numbering, 1 = Sunday to 7 = Shabbat, while DayOfWeek, as used below,
// gives 0 for Sunday and 6 for Saturday.
constexpr int32_t kSunday = 1, kMonday = 2, kThursday = 5, kShabbat = 7;  // record weekdays

// The facts of one day that every rule reads.
struct Day {
    HebrewDayRecord& rec;
    int32_t y, m, d;
    double f;
    bool shabbat;
    bool diaspora;
    bool torah;
};

// The text goes through AddDayEvent with a throwaway field, so it lands in no field of the record;
// only the CurrentMoment branch keeps it.
void PostAlone(const HebrewDayRecord& rec, const std::string& text) {
    std::string fresh;
    AddDayEvent(rec, fresh, text);
}

bool ContainsJerusalem(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("jerusalem") != std::string::npos;
}

// The month's rules, in table order: each appends its text to one field of the record.
void TishreiRules(const Day& x) {
    if (!x.torah) return;
    HebrewDayRecord& r = x.rec;
    if (x.d == 1 || x.d == 2) AddDayEvent(r, r.YomTov, "Rosh Hashanah " + std::to_string(x.d) + " (Hebrew New Year)");
    // Traced: the fast is on 3 Tishrei unless that day is Shabbat; then it is on 4 Tishrei, which
    // is a Sunday.
    if (x.y >= 3340 && ((x.d == 3 && !x.shabbat) || (x.d == 4 && r.Weekday == kSunday)))
        AddDayEvent(r, r.Fasts, "Tzom Gedaliah");
    if (x.d == 10) {
        AddDayEvent(r, r.YomTov, "Yom Kippur (Atonement)");
        // Fasts takes a copy of the YomTov field as it stands after the append.
        r.Fasts = r.YomTov;
    }
    if (x.d == 15) AddDayEvent(r, r.YomTov, x.diaspora ? "Sukkot 1" : "Sukkot");
    if (x.d == 16 && x.diaspora) AddDayEvent(r, r.YomTov, "Sukkot 2");
    if ((x.d == 16 && !x.diaspora) || (x.d >= 17 && x.d <= 20)) AddDayEvent(r, r.CholHamoed, "Chol Hamoed Sukkot");
    if (x.d == 21) AddDayEvent(r, r.MinorFestivals, "Hoshana Rabbah");
    if (x.d == 22) AddDayEvent(r, r.YomTov, "Shemini Atzeret");
    if (x.d == 23 && x.diaspora) AddDayEvent(r, r.YomTov, "Simchat Torah");
    if (x.d >= 1 && x.d <= 9)
        AddDayEvent(r, r.Observances, "Day " + std::to_string(x.d) + " of the 10 days of Repentance");
    if (x.d == 10) AddDayEvent(r, r.Observances, "Last Day of the 10 days of Repentance");
    // Isru Chag is the day after the last festival day: 24 Tishrei abroad, after Simchat Torah,
    // and 23 in Israel.
    if (x.d == (x.diaspora ? 24 : 23)) AddDayEvent(r, r.Observances, "Isru Chag Sukkot");
}

void CheshvanRules(const Day& x) {
    HebrewDayRecord& r = x.rec;
    if (x.d == 7 && !x.diaspora) {
        AddDayEvent(r, r.Observances, "Begin Sh'elah in Israel (request for rain)");
        AddDayEvent(r, r.Observances, "Aliyah Day (observed in Israeli schools)");
    }
    if (x.d == 12 && x.y >= 5757) AddDayEvent(r, r.Observances, "Yitzhak Rabin Memorial Day");
    if (x.d == 29 && x.y >= 5769) AddDayEvent(r, r.Observances, "Sigd Festival (Beta Israel)");
}

void ChanukahRule(const Day& x) {
    if (x.y < 3623) return;
    // c counts from 25 Kislev of the same year, which is why Tevet days are covered too. After a
    // 30-day Kislev, 2 Tevet gives c = 8; after a 29-day Kislev, 3 Tevet does.
    const double c = x.f - HebrewToFixed(x.y, 9, 25) + 1;
    if (c >= 1 && c <= 8) {
        AddDayEvent(x.rec, x.rec.MinorFestivals, "Chanukah " + std::to_string(static_cast<int>(c)));
        x.rec.IsChanukah = true;
    }
}

void AdarRules(const Day& x, int32_t lastMonth) {
    HebrewDayRecord& r = x.rec;
    if (x.y < 3406) return;
    // Purim Katan falls on 14 Adar Rishon, which exists only when the year's last month is 13.
    if (x.m == 12 && lastMonth == 13 && x.d == 14) AddDayEvent(r, r.Observances, "Purim Katan");
    // The remaining rules belong to the year's last month: Adar in a common year, Adar Sheini in a
    // leap year.
    if (x.m != lastMonth) return;
    if ((x.d == 13 && !x.shabbat) || (x.d == 11 && r.Weekday == kThursday)) AddDayEvent(r, r.Fasts, "Ta'anit Esther");
    if (x.d == 14) AddDayEvent(r, r.MinorFestivals, "Purim");
    if (ContainsJerusalem(LastLocName) && ((x.d == 15 && !x.shabbat) || (x.d == 16 && r.Weekday == kSunday)))
        AddDayEvent(r, r.MinorFestivals, "Shushan Purim (in Jerusalem)");
}

void NisanRules(const Day& x) {
    HebrewDayRecord& r = x.rec;
    if (x.torah) {
        if (x.d == 10 && !x.diaspora) AddDayEvent(r, r.Observances, "Aliyah Day (Israel)");
        if (x.d == 13) AddDayEvent(r, r.Observances, "Search for Chametz");
        if ((x.d == 14 && !x.shabbat) || (x.d == 12 && r.Weekday == kThursday))
            AddDayEvent(r, r.Fasts, "Ta'anit Bechorot (Fast of Firstborn)");
        if (x.d == 15) AddDayEvent(r, r.YomTov, x.diaspora ? "Passover 1" : "Passover");
        if (x.d == 16 && x.diaspora) AddDayEvent(r, r.YomTov, "Passover 2");
        if ((x.d == 16 && !x.diaspora) || (x.d >= 17 && x.d <= 20)) AddDayEvent(r, r.CholHamoed, "Chol Hamoed Pesach");
        if (x.d == 21) AddDayEvent(r, r.YomTov, "Passover 7");
        if (x.d == 22 && x.diaspora) AddDayEvent(r, r.YomTov, "Passover 8");
        if (x.d == (x.diaspora ? 23 : 22)) AddDayEvent(r, r.Observances, "Isru Chag Pesach");
    }
    // Kept on a Friday too; only a Sunday moves it (to Monday).
    if (x.y >= 5711 && ((x.d == 27 && r.Weekday != kSunday) || (x.d == 28 && r.Weekday == kMonday)))
        AddDayEvent(r, r.MinorFestivals, "Yom HaShoah (Holocaust Memorial Day)");
}

void IyarRules(const Day& x) {
    HebrewDayRecord& r = x.rec;
    // YomHaZikaron returns 4 Iyar moved at most two days back or one day forward. It and the day
    // after therefore both lie within Iyar 2 to 6.
    if (x.d <= 6 && x.f >= FixedMay14th1948) {
        const double z = YomHaZikaron(x.y);
        if (x.f == z && x.y >= 5723) AddDayEvent(r, r.MinorFestivals, "Yom HaZikaron (Israel Memorial Day)");
        // Up to 5708, YomHaZikaron gives the day before FixedMay14th1948, so Yom HaAtzmaut then
        // falls on FixedMay14th1948 itself.
        if (x.f == z + 1)
            AddDayEvent(r, r.MinorFestivals, "Yom HaAtzmaut (" + AnniversaryText(5708, x.y) + "Israel Independence Day)");
    }
    if (x.d == 10 && x.y >= 5765) AddDayEvent(r, r.Observances, "Birthday of Theodor Herzl");
    if (x.d == 14 && x.torah) AddDayEvent(r, r.Observances, "Pesach Sheini (2nd Passover)");
    if (x.d == 18 && x.torah) AddDayEvent(r, r.MinorFestivals, "Lag B'Omer (33rd day of the Omer)");
    if (x.d == 28 && x.y >= 5758) AddDayEvent(r, r.MinorFestivals, "Yom Yerushalayim (Jerusalem Reunification Day)");
}

void SivanRules(const Day& x) {
    if (!x.torah) return;
    HebrewDayRecord& r = x.rec;
    if (x.d == 6) AddDayEvent(r, r.YomTov, x.diaspora ? "Shavuot 1" : "Shavuot");
    if (x.d == 7 && x.diaspora) AddDayEvent(r, r.YomTov, "Shavuot 2");
    if (x.d == (x.diaspora ? 8 : 7)) AddDayEvent(r, r.Observances, "Isru Chag Shavuot");
}

void ThreeWeeksRules(const Day& x) {
    if (x.y < 3176) return;
    HebrewDayRecord& r = x.rec;
    const double tammuz = ObservedTzomTammuz(x.y);
    const double av = ObservedTishaBAv(x.y);
    if (x.f == tammuz) AddDayEvent(r, r.Fasts, "Tzom Tammuz");
    if (x.f > tammuz && x.f < av) AddDayEvent(r, r.Observances, "Interval = Bein HaMetzarim (Between the Straits)");
    if (x.f == av) AddDayEvent(r, r.Fasts, "Tisha B'Av");
}

void ElulRules(const Day& x) {
    HebrewDayRecord& r = x.rec;
    if (x.torah) {
        // Selichot start on the Sunday before Rosh Hashanah, a week earlier when that Sunday
        // lies less than three days before it.
        const double newYear = HebrewNewYear(x.y + 1);
        double s = KDayBefore(0, newYear);
        // Example: a difference of 2 days moves the start back to 9 days before Rosh Hashanah.
        if (newYear - s < 3) s -= 7;
        if (x.f == s) AddDayEvent(r, r.Observances, "Start of Selichot");
        if (x.f > s) AddDayEvent(r, r.Observances, "Interval = Selichot");
    }
    if (x.y == 1 && x.d == 25) AddDayEvent(r, r.Observances, "Traditional Rabbinical date of Creation");
}

// Shabbat: the blessing of the coming month with its molad, and the special Shabbatot.
void ShabbatRules(const Day& x, int32_t lastMonth, int32_t next, const std::string& nextName) {
    HebrewDayRecord& r = x.rec;
    // "no" marks a Shabbat with no blessing of the month. Weekdays keep the "n/a" set in
    // FillHebrewDayEvents, and days 23 to 29 replace "no" below.
    r.MevarchimText = "no";
    bool has30 = false;  // false on days 1 and 30
    if (x.d != 1 && x.d != 30) {
        has30 = LastDayOfHebrewMonth(x.y, x.m) == 30;
        if (x.d >= 23) {
            // The alternative calendars have no traditional molad to announce.
            if (x.y >= 4119 && !AstroHebActive) {
                // The months before this one, plus one, give the next month's lunation, whose
                // molad is announced.
                const int32_t lunation = ElapsedMonths(false, x.y, x.m) + 1;
                const MoladParts t = TraditionalMoladParts(lunation);
                AddDayEvent(r, r.MoladText,
                            "Molad of " + nextName + " = " + HebrewWeekdayName(static_cast<double>(t.day)) + " at " +
                                MoladTimeText(lunation, MoladTimeFormat));
            }
            // This is day 30 of the current month: the only day of Rosh Chodesh after a 29-day
            // month, or the first of two after a 30-day month. Example: on the 25th it is f + 5.
            const double roshChodesh = x.f - x.d + 30;
            std::string text = "Rosh ";
            text += next == 7 ? std::string("Hashanah") : "Chodesh " + (next == 5 ? std::string("Menachem Av") : nextName);
            text += " will be next " + HebrewWeekdayName(roshChodesh);
            if (next == 7 || has30) text += " - " + HebrewWeekdayName(roshChodesh + 1);
            r.MevarchimText = text;
            PostAlone(r, text);
        }
    }
    if (!x.torah) return;
    std::string special;
    if (x.d == 29) special = "Machar Chodesh";
    // Shekalim covers a Shabbat from day 25 (30-day month) or day 24 (29-day month) of the month
    // before the last month, or 1 of the last month. That month before is Shevat in a common year
    // and Adar Rishon in a leap year.
    if (x.y >= 3406 && ((x.m == lastMonth - 1 && x.d >= (has30 ? 25 : 24)) || (x.m == lastMonth && x.d == 1)))
        special = "Shekalim";
    if (x.m == 1 && x.d >= 8 && x.d <= 14) {
        // Later assignments win: any name set in this chain replaces Machar Chodesh or Shekalim,
        // and HaChodesh or Parah below replaces whatever came before.
        special = "HaGadol";
    } else if (x.m == 5 && x.y >= 3176 && x.d >= 4 && x.d <= 9) {
        special = "Chazon";
    } else if (x.m == 5 && x.y >= 3176 && x.d >= 10 && x.d <= 16) {
        special = "Nachamu";
    } else if (x.m == 7 && x.d >= 3 && x.d <= 9) {
        special = "T'shuvah";
    } else if (x.m == 11) {
        // This reads CurrentLocation.OutsideIsrael, not LastOutsideIsrael. Shirah is the Shabbat
        // where CountKDays of weekday 6, from that start day to this one, gives 16.
        const double from = HebrewNewYear(x.y) + (CurrentLocation.OutsideIsrael ? 23 : 22);
        if (CountKDays(6, from, x.f) == 16) special = "Shirah";
    } else if (x.m == lastMonth && x.y >= 3407 && x.d >= 8 && x.d <= 13) {
        special = "Zachor";
    }
    if (x.m == lastMonth || x.m == 1) {
        // g is the number of days left until 1 Nisan: HaChodesh for a Shabbat 0 to 6 days before
        // it, Parah for one 7 to 13 days before.
        const double g = HebrewToFixed(x.y, 1, 1) - x.f;
        if (g >= 0 && g <= 6) special = "HaChodesh";
        if (g >= 7 && g <= 13) special = "Parah";
    }
    r.SpecialShabbat = special;
}

// Length of the month before month M (not Tishrei) of year Y.
int16_t PreviousMonthLength(int32_t y, int32_t m, int32_t lastMonth) {
    // Nisan's previous month is the year's last month, Adar or Adar Sheini. Tishrei never reaches
    // here because the caller skips month 7.
    if (m == 1) return LastDayOfHebrewMonth(y, lastMonth);
    return LastDayOfHebrewMonth(y, m - 1);
}

}  // namespace

void AddDayEvent(const HebrewDayRecord& day, std::string& eventsSoFar, const std::string& newEvent) {
    if (newEvent.empty()) return;
    // Events of the day holding CurrentMoment are handed, with the field, to the shared day-event
    // list under a Hebrew or Astronomical Hebrew label instead of the plain join.
    if (day.Fixed == Floor(CurrentMoment)) {
        orv::AddDayEvent(AstroHebActive ? "Astronomical Hebrew" : "Hebrew", HebrewShortDateText(day, true),
                         eventsSoFar, newEvent, EventColorLabel::HebrewDate);
    } else if (eventsSoFar.empty()) {
        eventsSoFar = newEvent;
    } else {
        eventsSoFar.append("/").append(newEvent);
    }
}

void FillHebrewDayEvents(HebrewDayRecord& rec) {
    rec.MevarchimText = "n/a";
    rec.MoladText.clear();
    rec.RoshChodeshDay = 0;
    rec.SpecialShabbat.clear();
    rec.YomTov.clear();
    rec.CholHamoed.clear();
    rec.MinorFestivals.clear();
    rec.Fasts.clear();
    rec.OmerText.clear();
    rec.Observances.clear();

    const Day x{rec, rec.Year, rec.Month, rec.Day, rec.Fixed, rec.Weekday == kShabbat, LastOutsideIsrael,
                rec.Year > kTorahEra};
    // Days before the epoch get no events at all. Other pre-Torah days get the epoch or Molad Adam
    // marker and still run the ungated rules below.
    if (!x.torah) {
        if (x.f < HebrewEpoch) return;
        if (x.f == HebrewEpoch) PostAlone(rec, "Molad Tohu (chaos) at " + MoladTimeText(0, MoladTimeFormat));
        if (x.f > HebrewEpoch && x.f == Floor(MoladAdamMoment))
            PostAlone(rec, "Molad Adam (Creation of Man) at " + MoladTimeText(12, MoladTimeFormat));
    }

    const int32_t lastMonth = LastMonthOfHebrewYear(x.y);  // also names this year's Adar
    const int32_t next = x.m == lastMonth ? 1 : x.m + 1;
    const std::string nextName = HebrewMonthNames[next];

    if (x.shabbat) ShabbatRules(x, lastMonth, next, nextName);

    const std::string shabbatPrefix = x.shabbat ? "Shabbat " : "";
    // Day 30 is the first Rosh Chodesh day of the next month. Day 1 is Rosh Chodesh 2 after a
    // 30-day month, and 1 Tishrei is left to Rosh Hashanah.
    if (x.d == 30) {
        rec.RoshChodeshDay = -1;
        AddDayEvent(rec, rec.Observances, shabbatPrefix + "Rosh Chodesh 1 for " + nextName);
    } else if (x.d == 1 && x.m != 7) {
        rec.RoshChodeshDay = PreviousMonthLength(x.y, x.m, lastMonth) == 30 ? 2 : 1;
        AddDayEvent(rec, rec.Observances, shabbatPrefix + (rec.RoshChodeshDay == 2 ? "Rosh Chodesh 2" : "Rosh Chodesh"));
    }

    switch (x.m) {
        case 7: TishreiRules(x); break;
        case 8: CheshvanRules(x); break;
        case 9: ChanukahRule(x); break;
        case 10:
            ChanukahRule(x);
            if (x.d == 10 && x.y >= 3176) AddDayEvent(rec, rec.Fasts, "Tzom Tevet");
            break;
        case 11:
            if (x.d == 15 && x.torah) AddDayEvent(rec, rec.MinorFestivals, "Tu B'Shevat (New Year for Trees)");
            break;
        case 12:
        case 13: AdarRules(x, lastMonth); break;
        case 1: NisanRules(x); break;
        case 2: IyarRules(x); break;
        case 3: SivanRules(x); break;
        case 4:
            ThreeWeeksRules(x);
            if (x.d == 29 && x.y >= 5765) AddDayEvent(rec, rec.Observances, "Ze'ev Jabotinsky Memorial Day");
            break;
        case 5:
            ThreeWeeksRules(x);
            if (x.d == 15 && x.y >= 2489) AddDayEvent(rec, rec.MinorFestivals, "Tu B'Av");
            break;
        case 6: ElulRules(x); break;
        default: break;
    }

    if (!x.torah) return;
    // Omer returns empty outside its 49 days and AddDayEvent ignores empty text, so days from
    // Nisan to Sivan outside the count post nothing.
    if (x.m >= 1 && x.m <= 3) {
        rec.OmerText = Omer(x.f);
        PostAlone(rec, rec.OmerText);
    }
    if (!rec.CholHamoed.empty() && x.shabbat) rec.SpecialShabbat = "Chol Hamoed";
    if (!rec.SpecialShabbat.empty()) PostAlone(rec, "Shabbat " + rec.SpecialShabbat);
}

std::string Omer(double fixedDate) {
    const double p = Passover(FixedToGregorianYear(fixedDate));
    // n counts the days after 15 Nisan of the date's Gregorian year. Example: n = 33 gives w = 4
    // and r = 5, so the text ends "(4 weeks and 5 days)".
    const int32_t n = ToInt32(fixedDate - p);
    if (n < 1 || n > 49) return "";
    std::string text = OrdinalNumber(n) + " day of the Omer";
    const int32_t w = n / 7, r = n % 7;
    if (w > 0) {
        text += " (" + std::to_string(w) + (w == 1 ? " week" : " weeks");
        if (r > 0) text += " and " + std::to_string(r) + (r == 1 ? " day" : " days");
        text += ")";
    }
    return text;
}

double Passover(int32_t gregorianYear) {
    // The Hebrew year is the Gregorian year minus the Gregorian year of the epoch day; the fixed
    // day of its 15 Nisan is returned.
    return HebrewToFixed(gregorianYear - FixedToGregorianYear(HebrewEpoch), 1, 15);
}

double YomHaZikaron(int32_t hYear) {
    if (hYear <= 5708) return FixedMay14th1948 - 1;
    const double z = HebrewToFixed(hYear, 2, 4);
    switch (DayOfWeek(z)) {
        case 4: return z - 1;  // Thursday: to Wednesday
        case 5: return z - 2;  // Friday: to Wednesday
        case 0: return hYear >= 5764 ? z + 1 : z;  // Sunday: to Monday since 5764
        default: return z;
    }
}

double ObservedTzomTammuz(int32_t hYear) {
    const double d = HebrewToFixed(hYear, 4, 17);
    return DayOfWeek(d) == 6 ? d + 1 : d;
}

double ObservedTishaBAv(int32_t hYear) {
    const double d = HebrewToFixed(hYear, 5, 9);
    return DayOfWeek(d) == 6 ? d + 1 : d;
}

void ResetHebrewDayEvents() {
    LastLocName.clear();
    LastOutsideIsrael = false;
}

}  // namespace orv
