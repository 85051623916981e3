/*
 * Works out and posts the events of one oriental day. OrientDayEvents compares the solar terms in
 * force at the midnights that begin and end the day and checks the Korean earth-dominant crossing.
 * It then checks New Year's Eve, the dated festivals and month starts. Each text goes through
 * PostOrientEvent, which labels it with the variant and the stem-branch date. Festival names pass
 * through VariantFestivalName, and term and month texts read the OrientNames tables, so the texts
 * follow the variant and language shown at the time of the call.
 */
#include "lunar/oriental_events.h"

#include "foundation/holidays.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "lunar/lunar_state.h"
#include "lunar/oriental_names.h"

namespace orv::oriental {

namespace {

// A festival: its English, Chinese, Japanese, Korean and Vietnamese names ("n/a": not kept, an
// empty name: the English one).
struct Festival {
    // Indexed 0 English, 1 Chinese, 2 Japanese, 3 Korean, 4 Vietnamese, the argument order of
    // VariantFestivalName.
    const char* names[5];
};

// Festivals of a month and day (never posted in a leap month).
struct DatedFestival {
    int16_t month;
    int16_t day;
    Festival festival;
};

constexpr Festival kQingming = {{"n/a", "Qingming Festival (Qingming jié)", "n/a", "Begin Farming Season (Hansik)", "n/a"}};
constexpr Festival kWinterSolstice = {{"Winter Solstice Festival", "Dongzhì", "n/a", "Dongji", "Dông chí"}};
constexpr Festival kNewYearEve = {{"New Year Eve", "Chúxì", "", "Seotdal Geumeum", "Giao Thù'a"}};

// Every entry that matches the record's month and day is posted, but only outside leap months and
// never on New Year's Eve; the 1/1 entry also gets the marriage augury.
constexpr DatedFestival kFestivals[] = {
    {1, 1, {{"New Year Day", "Chun jié", "Ganjitsu", "Seollal", "Têt Nguyên Dán"}}},
    {1, 15, {{"n/a", "Lantern Festival (Yuánxiao jié)", "n/a", "Great Full Moon (Daeboreum)", "n/a"}}},
    {2, 1, {{"n/a", "n/a", "n/a", "Festival for Servants (Meoseumnal)", "n/a"}}},
    {3, 3, {{"n/a", "n/a", "n/a", "Swallows Return (Samjinnal)", "n/a"}}},
    {4, 8, {{"Buddha's Birthday", "", "n/a", "Lantern Festival (Chopail)", ""}}},
    {5, 5, {{"Dragon Boat Festival", "Duanwu jié", "n/a", "Spring Festival (Dano)", "n/a"}}},
    {6, 15, {{"n/a", "n/a", "n/a", "Water Greeting (Yudu)", "n/a"}}},
    {7, 7, {{"Night of Sevens", "Qi xi", "n/a", "Chilseok", "n/a"}}},
    {7, 15, {{"Ghost Festival", "Zhongyuán jié", "n/a", "Worship Buddha (Baekjung)", "n/a"}}},
    {8, 15, {{"n/a", "Mooncake Festival (Zhongqiu jié)", "n/a", "Harvest Festival (Chuseok)", "n/a"}}},
    {9, 9, {{"n/a", "Double 9th Festival (Chóngyáng jié)", "n/a", "Sparrows Leave (Jungyangjeol)", "n/a"}}},
    {10, 15, {{"n/a", "Xià Yuán Festival (Xiàyuán jié)", "n/a", "n/a", "n/a"}}},
};

std::string NameOf(const Festival& f) {
    return VariantFestivalName(f.names[0], f.names[1], f.names[2], f.names[3], f.names[4]);
}

// An empty text posts nothing, so a festival the variant does not keep leaves both lists
// untouched.
void PostOrientEvent(const OrientRecord& r, std::string& eventsSoFar, const std::string& newEvent) {
    if (newEvent.empty()) return;
    AddDayEvent(VariantName(OrientVariant), OrientEventDateText(r), eventsSoFar, newEvent,
                EventColorLabel::TheOrientDate);
}

// "Name (3rd minor solar term = 15°)" in English, "Name (15°= jiéqì 3)" otherwise.
std::string TermText(const std::array<std::string, 13>& names, int16_t term, int32_t startAngle, const char* kind) {
    // Example: minor term 3 from 285 gives 90 + 285 = 375, mod 360 = 15, so "15°"; term must be 1
    // to 12, as it also indexes names.
    const std::string angle = std::to_string(ToInt32(Modulo(30.0 * term + startAngle, 360))) + "°";
    const std::string text = OrientUseEnglish
                                 ? OrdinalNumber(term) + " " + kind + " solar term = " + angle
                                 : angle + "= " + names[0] + " " + std::to_string(term);
    return names[static_cast<size_t>(term)] + " (" + text + ")";
}

}  // namespace

std::string VariantFestivalName(const std::string& english, const std::string& chinese, const std::string& japanese,
                                const std::string& korean, const std::string& vietnamese) {
    const std::string& name = OrientVariant == 0   ? chinese
                              : OrientVariant == 1 ? japanese
                              : OrientVariant == 2 ? korean
                                                   : vietnamese;
    // Examples for Chinese: "Dragon Boat Festival (Duanwu jié)"; the Qingming name holds "(" and
    // stands alone; Buddha's Birthday has an empty Chinese name and shows in English.
    if (name == "n/a") return "";
    if (name.empty()) return english;
    if (name.find('(') != std::string::npos || english == "n/a") return name;
    return english + " (" + name + ")";
}

int32_t MarriageAuguryType(int16_t cycle, int16_t year) {
    // Minor term 1 begins at 315 degrees and term 12 at 285. For a New Year lying between them,
    // bit 2 is set when this New Year precedes term 1, and bit 1 when the next New Year follows
    // it. This gives the Augury index 0 to 3.
    const bool springBefore = CurrentMinorSolarTerm(NewYear(cycle, year, 0)) != 1;
    const bool springAfter = CurrentMinorSolarTerm(NewYear(cycle, year, 1)) != 12;
    return 2 * (springBefore ? 1 : 0) + (springAfter ? 1 : 0);
}

std::string OrientEventDateText(const OrientRecord& r) {
    return SexagesimalName(r.Year, false) + ", month " + std::to_string(r.Month) + (r.LeapMonth ? "+" : "") +
           ", day " + std::to_string(r.Day);
}

void OrientDayEvents(OrientRecord& r) {
    const double d = r.FixedDay;
    const OrientNameTables& names = OrientNames();
    r.TermEvents.clear();
    r.FestivalEvents.clear();
    // The terms in force at the midnight that begins the day; a term begins on this day when the
    // midnight that ends it has another one.
    r.MinorTerm = CurrentMinorSolarTerm(d);
    const int16_t nextMinor = CurrentMinorSolarTerm(d + 1);
    r.MinorTermStarts = nextMinor != r.MinorTerm;
    r.MajorTerm = CurrentMajorSolarTerm(d);
    const int16_t nextMajor = CurrentMajorSolarTerm(d + 1);
    // A major term is reported only on a day on which no minor term begins, so each day posts at
    // most one term text.
    r.MajorTermStarts = !r.MinorTermStarts && nextMajor != r.MajorTerm;

    // Korean earth-dominant days begin 18 degrees before each season.
    if (OrientVariant == 2 && r.MinorTerm % 3 == 0 && r.MajorTerm % 3 == 2) {
        // Minor terms 3, 6, 9 and 12 begin at 15, 105, 195 and 285 degrees; 30k - 63 gives 27,
        // 117, 207 and 297, each 18 degrees before the next minor term and inside the stretch the
        // major-term test allows.
        const int16_t t = static_cast<int16_t>(30 * r.MinorTerm - 63);
        // Posted only on the one day whose span holds the crossing.
        if (Floor(OrientSolarLongitudeAfter(d, t)) == d)
            PostOrientEvent(r, r.TermEvents, "toe-wang-yong-sa (" + std::to_string(t) + "°" + ")");
    }

    if (r.MinorTermStarts) {
        PostOrientEvent(r, r.TermEvents, TermText(names.MinorTerms, nextMinor, 285, "minor"));
        if (nextMinor == 3) PostOrientEvent(r, r.FestivalEvents, NameOf(kQingming));
    } else if (r.MajorTermStarts) {
        PostOrientEvent(r, r.TermEvents, TermText(names.MajorTerms, nextMajor, 300, "major"));
        if (nextMajor == 11) PostOrientEvent(r, r.FestivalEvents, NameOf(kWinterSolstice));
    }

    if (r.NextNewYearDay - 1 == d) {
        PostOrientEvent(r, r.FestivalEvents, NameOf(kNewYearEve));
    } else if (!r.LeapMonth) {
        for (const DatedFestival& f : kFestivals) {
            if (f.month != r.Month || f.day != r.Day) continue;
            std::string name = NameOf(f.festival);
            if (f.month == 1 && f.day == 1)
                name += " [marriage augury type: " +
                        names.Augury[static_cast<size_t>(MarriageAuguryType(r.Cycle, r.Year))] + "]";
            PostOrientEvent(r, r.FestivalEvents, name);
        }
    }

    // A month start shows only on a day without a festival, so New Year's Day shows its festival
    // instead; a leap first month still gets its start.
    if (r.FestivalEvents.empty() && r.Day == 1 && (r.Month > 1 || r.LeapMonth)) {
        std::string start = "Start " + std::string(r.LeapMonth ? "Leap " : "") + OrdinalNumber(r.Month) + " Month";
        if (!OrientUseEnglish) start += " (" + names.Months[static_cast<size_t>(r.Month - 1)] + ")";
        PostOrientEvent(r, r.FestivalEvents, start);
    }
}

}  // namespace orv::oriental
