// The day events of the oriental calendars: solar terms, festivals, the New Year's marriage
// augury, month starts and the Korean earth-dominant days.
#include <gtest/gtest.h>

#include <string>

#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "lunar/oriental.h"
#include "lunar/oriental_events.h"
#include "oriental_test_support.h"

namespace orv {
namespace {

using namespace oriental;

// Checks the day events that FixedToOrient reports when its second argument is true: solar-term
// and festival texts for each calendar variant and language, the term-start flags, the rows posted
// to the shared events list, the Korean earth-dominant days and how VariantFestivalName picks a
// name per variant. The texts depend on the variant and language, so each test calls UseVariant
// before converting. The events list is shared state, so a test clears it before counting rows.
// SuspendUpdates stops rows from being posted, while the returned record still holds the texts.
class OrientalEventsTest : public testing::OrientalFixture {};

// One expected day. The texts show which calendar each variant is: Chinese names for 0, Korean for
// 2 and Vietnamese for 3. An empty string means the day has no event of that kind, and english
// false asks for native term names.
struct DayCase {
    int32_t variant;
    bool english;
    int32_t y;
    int16_t m;
    int16_t d;
    const char* terms;
    const char* festivals;
};

// 2020: New Year 25 January, leap fourth month from 23 May, Qingming 4 April, winter solstice
// 21 December; 2021: New Year 12 February.
const DayCase kDays[] = {
    {0, true, 2020, 4, 4, "Pure brightness (3rd minor solar term = 15°)", "Qingming Festival (Qingming jié)"},
    {0, false, 2020, 4, 4, "Qingmíng (15°= jiéqì 3)", "Qingming Festival (Qingming jié)"},
    {2, true, 2020, 4, 4, "Pure brightness (3rd minor solar term = 15°)", "Begin Farming Season (Hansik)"},
    {1, true, 2020, 4, 4, "Pure brightness (3rd minor solar term = 15°)", ""},
    {0, true, 2020, 4, 5, "", ""},
    {0, true, 2020, 12, 21, "Winter solstice (11th major solar term = 270°)", "Winter Solstice Festival (Dongzhì)"},
    {1, true, 2020, 12, 21, "Winter solstice (11th major solar term = 270°)", ""},
    {3, false, 2020, 12, 21, "Dông chí (270°= trung khí 11)", "Winter Solstice Festival (Dông chí)"},
    {0, true, 2020, 1, 25, "", "New Year Day (Chun jié) [marriage augury type: double bright]"},
    {0, true, 2021, 2, 12, "", "New Year Day (Chun jié) [marriage augury type: widow]"},
    {2, false, 2020, 1, 25, "", "New Year Day (Seollal) [marriage augury type: double bright]"},
    {0, true, 2020, 1, 24, "", "New Year Eve (Chúxì)"},
    {1, true, 2020, 1, 24, "", "New Year Eve"},
    {3, true, 2020, 1, 24, "", "New Year Eve (Giao Thù'a)"},
    {0, true, 2020, 5, 23, "", "Start Leap 4th Month"},
    {0, false, 2020, 5, 23, "", "Start Leap 4th Month (sìyuè)"},
    {0, true, 2020, 6, 6, "", ""},  // day 15 of the leap month: no festival
    {0, true, 2020, 6, 25, "", "Dragon Boat Festival (Duanwu jié)"},
    // The new moon of 23 February 2020 fell at 00:32 on the 24th in Seoul.
    {2, true, 2020, 2, 24, "", "Festival for Servants (Meoseumnal)"},
    {0, true, 2020, 2, 23, "", "Start 2nd Month"},
    {0, true, 2020, 10, 1, "", "Mooncake Festival (Zhongqiu jié)"},
    {3, true, 2020, 10, 1, "", ""},
    {0, true, 2020, 4, 30, "", "Buddha's Birthday"},
    {1, true, 2020, 4, 30, "", ""},
    {0, true, 2020, 11, 29, "", "Xià Yuán Festival (Xiàyuán jié)"},
};

// Variant and language are set before each conversion, because the term and festival texts are
// built from them.
TEST_F(OrientalEventsTest, DayEventsByVariantAndLanguage) {
    for (const DayCase& c : kDays) {
        SCOPED_TRACE(std::to_string(c.variant) + " " + std::to_string(c.y) + "-" + std::to_string(c.m) + "-" +
                     std::to_string(c.d));
        UseVariant(c.variant, c.english);
        const OrientRecord r = FixedToOrient(G(c.y, c.m, c.d), true);
        EXPECT_EQ(r.TermEvents, c.terms);
        EXPECT_EQ(r.FestivalEvents, c.festivals);
    }
}

// Term indexes give the term in force at the day's own midnight, so a term that begins during the
// day is not counted yet. Qingming, the 3rd minor term, gives MinorTerm 2, and the winter
// solstice, the 11th major term, gives MajorTerm 10.
TEST_F(OrientalEventsTest, MinorTermDayReportsNoMajorTerm) {
    const OrientRecord r = FixedToOrient(G(2020, 4, 4), true);
    EXPECT_TRUE(r.MinorTermStarts);
    EXPECT_FALSE(r.MajorTermStarts);
    EXPECT_EQ(r.MinorTerm, 2);  // the term in force at the day's midnight
    const OrientRecord major = FixedToOrient(G(2020, 12, 21), true);
    EXPECT_TRUE(major.MajorTermStarts);
    EXPECT_FALSE(major.MinorTermStarts);
    EXPECT_EQ(major.MajorTerm, 10);
}

// A posted row holds the calendar in cells[0], the date text in cells[1] and the event in
// cells[2]. The decrement after the suspended call turns posting back on.
TEST_F(OrientalEventsTest, EventsAreListedUnlessUpdatesAreSuspended) {
    EventsClear();
    FixedToOrient(G(2020, 5, 23), true);
    ASSERT_EQ(EventsList().Count(), 1);
    EXPECT_EQ(EventsList().Row(1).cells[0], "Chinese ");
    EXPECT_EQ(EventsList().Row(1).cells[1], "Gold-Rat, month 4+, day 1");
    EXPECT_EQ(EventsList().Row(1).cells[2], "Start Leap 4th Month");
    EventsClear();
    ++SuspendUpdates;
    const OrientRecord r = FixedToOrient(G(2020, 4, 4), true);
    --SuspendUpdates;
    EXPECT_EQ(EventsList().Count(), 0);
    EXPECT_FALSE(r.FestivalEvents.empty());
}

// In the Korean variant, each scan of days 1 to 27 of a season's month must find toe-wang-yong-sa
// exactly once. Its degrees step by 90: 27, 117, 207, 297. Variant 0 never reports it.
TEST_F(OrientalEventsTest, KoreanEarthDominantDaysComeOncePerSeason) {
    UseVariant(2, true);
    struct Season {
        int32_t y;
        int16_t m;
        const char* text;
    };
    const Season seasons[] = {{2020, 4, "toe-wang-yong-sa (27°)"},
                              {2020, 7, "toe-wang-yong-sa (117°)"},
                              {2020, 10, "toe-wang-yong-sa (207°)"},
                              {2021, 1, "toe-wang-yong-sa (297°)"}};
    for (const Season& s : seasons) {
        int found = 0;
        for (double d = G(s.y, s.m, 1); d < G(s.y, s.m, 28); ++d)
            if (FixedToOrient(d, true).TermEvents == s.text) ++found;
        EXPECT_EQ(found, 1) << s.text;
    }
    UseVariant(0, true);
    for (double d = G(2020, 4, 1); d < G(2020, 4, 28); ++d)
        EXPECT_EQ(FixedToOrient(d, true).TermEvents.find("toe-wang"), std::string::npos);
}

// The arguments are the English name, then one name each for variants 0 to 3. Variant 0 gets the
// English name with its own name in parentheses. Variant 2 gets its argument unchanged, and "n/a"
// gives an empty result.
TEST_F(OrientalEventsTest, FestivalNamesForTheVariant) {
    struct Case {
        int32_t variant;
        const char* expected;
    };
    const Case cases[] = {{0, "Ghost Festival (Zhongyuán jié)"},
                          {1, ""},
                          {2, "Worship Buddha (Baekjung)"},
                          {3, ""}};
    for (const Case& c : cases) {
        UseVariant(c.variant, true);
        EXPECT_EQ(VariantFestivalName("Ghost Festival", "Zhongyuán jié", "n/a", "Worship Buddha (Baekjung)", "n/a"),
                  c.expected);
    }
    UseVariant(3, true);
    // An empty name for the variant falls back to the English name.
    EXPECT_EQ(VariantFestivalName("Buddha's Birthday", "", "n/a", "x", ""), "Buddha's Birthday");
}

}  // namespace
}  // namespace orv
