/*
 * Tests CandleLightingText. It takes the Hebrew records of an evening and the next day, a sunset
 * time and a nightfall time, returns the marked time, and writes a rule description through its
 * string argument. The fixture resets shared state, puts the clock on standard time and sets
 * LastOutsideIsrael. SetCandlesBeforeSunset changes the offset used by later calls.
 */
#include "almanac/startup_state.h"
#include "hebrew/candles.h"

#include <gtest/gtest.h>

#include "foundation/gregorian.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "hebrew/festivals.h"

namespace orv {
namespace {

class Candles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        AdjustDSTChecked = false;  // standard time on the clock
        LastOutsideIsrael = true;
    }
    // The status hook set in a test captures that test's locals by reference, so it is cleared
    // here before they go out of scope.
    void TearDown() override { Hooks().updateStatus = nullptr; }

    // Festival rules are run on the record because the expected text differs between Shabbat, Yom
    // Tov, Chanukah and plain days.
    static HebrewDayRecord Rec(double fixed) {
        HebrewDayRecord rec;
        FixedToHebrewRecord(fixed, true, rec);
        return rec;
    }
};

double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }
// Adds a clock time to a day as a fraction of 1440 minutes, so At(d, 16, 31) is d + 991/1440.
double At(double day, int h, int m) { return day + (h * 60 + m) / 1440.0; }

TEST_F(Candles, EveningsOfShabbatFestivalsAndChanukah) {
    struct Case { double eve; bool web; const char* text; const char* rule; };
    // Every case uses sunset 16:31 and nightfall 17:20, and the default 18 minutes gives 16:31 −
    // 18 = 16:13. The web form turns < and > into entities and puts a space after each marker.
    const Case cases[] = {
        {G(2024, 3, 8), false, "<16:13", "18 minutes before sunset"},              // a Friday
        {G(2024, 3, 8), true, "&lt; 16:13", "18 minutes before sunset"},
        {G(2023, 12, 8), false, "<16:13", "18 minutes before sunset"},             // Friday of Chanukah
        {G(2023, 12, 9), false, ">17:20", "after Shabbat ends"},                   // Saturday night of Chanukah
        {G(2023, 12, 10), false, "~17:20", "when stars appear"},                   // a weekday of Chanukah
        {G(2023, 12, 10), true, "~ 17:20", "when stars appear"},
        {G(2025, 4, 12), false, ">17:21", "after Shabbat ends"},                   // Shabbat before Passover
        {G(2024, 4, 23), false, ">17:21", "after Yom Tov ends"},                   // second day of Passover
        {G(2024, 4, 23), true, "&gt; 17:21", "after Yom Tov ends"},
        {G(2023, 5, 26), false, "<16:13", "18 minutes before sunset"},             // Shavuot 2 on Shabbat
        {G(2024, 3, 5), false, "", ""},                                            // a plain weekday
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FixedToGregorianString(c.eve));
        // Seeded with a value, so the plain weekday case shows the rule being emptied.
        std::string rule = "unchanged";
        const std::string text = CandleLightingText(Rec(c.eve), Rec(c.eve + 1), At(c.eve, 16, 31), At(c.eve, 17, 20),
                                                    rule, c.web);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(rule, c.rule);
    }
}

TEST_F(Candles, MissingSunsetOrNightfall) {
    std::string rule = "kept";
    EXPECT_EQ(CandleLightingText(Rec(G(2024, 3, 8)), Rec(G(2024, 3, 9)), Never, At(G(2024, 3, 8), 17, 20), rule, false),
              "never");
    EXPECT_EQ(CandleLightingText(Rec(G(2024, 4, 23)), Rec(G(2024, 4, 24)), At(G(2024, 4, 23), 16, 31), Never, rule,
                                 false),
              "never");
    // Only the last call's effect on the rule is checked, and it leaves "kept" untouched.
    rule = "kept";
    EXPECT_EQ(CandleLightingText(Rec(G(2023, 12, 10)), Rec(G(2023, 12, 11)), At(G(2023, 12, 10), 16, 31), Never, rule,
                                 false),
              "never");
    EXPECT_EQ(rule, "kept");
}

TEST_F(Candles, SettingRefreshesEveryTime) {
    // Both calls with 40 trigger the hook, so setting the value already held still refreshes. With
    // 25 minutes the Friday time is 16:31 − 25 = 16:06.
    int refreshes = 0;
    Hooks().updateStatus = [&] { ++refreshes; };
    SetCandlesBeforeSunset(40);
    EXPECT_EQ(GetCandlesBeforeSunset(), 40);
    SetCandlesBeforeSunset(40);
    EXPECT_EQ(refreshes, 2);
    SetCandlesBeforeSunset(25);
    std::string rule;
    EXPECT_EQ(CandleLightingText(Rec(G(2024, 3, 8)), Rec(G(2024, 3, 9)), At(G(2024, 3, 8), 16, 31), Never, rule, false),
              "<16:06");
    EXPECT_EQ(rule, "25 minutes before sunset");
}

}  // namespace
}  // namespace orv
