#include "almanac/startup_state.h"
#include "hebrew/torah_portion.h"

#include <gtest/gtest.h>

#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"
#include "hebrew/festivals.h"

namespace orv {
namespace {

class TorahPortions : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }

    static std::string PortionOf(double fixed, bool diaspora, bool flag = false) {
        LastOutsideIsrael = diaspora;
        CurrentLocation.OutsideIsrael = diaspora;
        HebrewDayRecord rec;
        FixedToHebrewRecord(fixed, true, rec);
        return TorahPortion(rec, flag);
    }
};

double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

enum Region { Diaspora, Israel, Both };

// Published readings of the Shabbatot (and weekdays, which name the coming Shabbat's reading).
TEST_F(TorahPortions, PublishedReadings) {
    struct Case { double fixed; Region region; const char* portion; };
    const Case cases[] = {
        // 5784: a leap year.
        {G(2023, 10, 14), Both, "Bereishit"},
        {G(2023, 10, 21), Both, "Noach"},
        {G(2024, 3, 9), Both, "Vayakhel"},
        {G(2024, 3, 12), Both, "Pekudei"},  // a Tuesday
        {G(2024, 3, 16), Both, "Pekudei"},
        {G(2024, 3, 23), Both, "Vayikra"},
        {G(2024, 4, 21), Both, "Acharei Mot"},  // a weekday before Passover: the Shabbat after it
        {G(2024, 5, 4), Both, "Acharei Mot"},
        {G(2024, 5, 11), Both, "Kedoshim"},
        {G(2024, 6, 1), Both, "Bechukotai"},
        {G(2024, 7, 20), Both, "Balak"},
        {G(2024, 8, 3), Both, "Mattot-Masei"},
        {G(2024, 8, 10), Both, "Devarim"},
        {G(2024, 9, 28), Both, "Nitzavim-Vayeilech"},
        // 5785: Rosh Hashanah on Thursday, a common year.
        {G(2024, 10, 5), Both, "Haazinu"},            // Shabbat Shuvah, still the old cycle
        {G(2024, 10, 7), Diaspora, "V'zot Habrachah"},  // a weekday after the last Shabbat before Sukkot
        {G(2024, 10, 7), Israel, "V'zot Habrachah"},
        {G(2024, 10, 26), Both, "Bereishit"},
        {G(2025, 3, 22), Both, "Vayakhel"},  // too many Shabbatot before Passover to join
        {G(2025, 3, 29), Both, "Pekudei"},
        {G(2025, 5, 3), Both, "Tazria-Metzora"},
        {G(2025, 5, 10), Both, "Acharei Mot-Kedoshim"},
        {G(2025, 5, 24), Both, "Behar-Bechukotai"},
        {G(2025, 8, 2), Both, "Devarim"},
        {G(2025, 9, 20), Both, "Nitzavim"},  // Rosh Hashanah 5786 on Tuesday: no join
        {G(2025, 9, 27), Both, "Vayeilech"},
        // 5783: the second day of Shavuot on Shabbat puts Israel ahead until the Diaspora joins
        // Chukat-Balak (15 Nisan on Thursday).
        {G(2023, 3, 18), Both, "Vayakhel-Pekudei"},
        {G(2023, 5, 27), Israel, "Nasso"},
        {G(2023, 5, 27), Diaspora, ""},
        {G(2023, 6, 24), Israel, "Chukat"},
        {G(2023, 6, 24), Diaspora, "Korach"},
        {G(2023, 7, 1), Israel, "Balak"},
        {G(2023, 7, 1), Diaspora, "Chukat-Balak"},
        // 5782: a leap year with 15 Nisan on Shabbat; the Diaspora catches up with Mattot-Masei.
        {G(2022, 4, 23), Israel, "Acharei Mot"},
        {G(2022, 4, 23), Diaspora, ""},
        {G(2022, 4, 30), Israel, "Kedoshim"},
        {G(2022, 4, 30), Diaspora, "Acharei Mot"},
        {G(2022, 7, 23), Israel, "Mattot"},
        {G(2022, 7, 23), Diaspora, "Pinchas"},
        {G(2022, 7, 30), Israel, "Masei"},
        {G(2022, 7, 30), Diaspora, "Mattot-Masei"},
        {G(2022, 8, 6), Both, "Devarim"},
    };
    for (const auto& c : cases) {
        for (const bool diaspora : {true, false}) {
            if ((c.region == Diaspora && !diaspora) || (c.region == Israel && diaspora)) continue;
            SCOPED_TRACE(FixedToGregorianString(c.fixed) + (diaspora ? " (Diaspora)" : " (Israel)"));
            EXPECT_EQ(PortionOf(c.fixed, diaspora), c.portion);
        }
    }
}

TEST_F(TorahPortions, FestivalDaysGiveTheirTextOnlyWhenAsked) {
    struct Case { double fixed; const char* text; };
    const Case cases[] = {
        {G(2023, 9, 30), "Sukkot 1"},                 // Shabbat festival
        {G(2024, 4, 27), "Chol Hamoed Pesach"},       // Shabbat of the intermediate days
        {G(2023, 12, 13), "Chanukah 6 Rosh Chodesh"},  // a weekday of Chanukah and Rosh Chodesh
        {G(2024, 3, 11), "Rosh Chodesh"},             // a plain weekday Rosh Chodesh
        {G(2024, 3, 21), "Ta'anit Esther"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PortionOf(c.fixed, true, true), c.text);
        EXPECT_EQ(PortionOf(c.fixed, true, false), "");
    }
}

TEST_F(TorahPortions, NothingBeforeTheCycleExisted) {
    HebrewDayRecord rec;
    FixedToHebrewRecord(HebrewToFixed(3622, 1, 8), true, rec);
    EXPECT_EQ(TorahPortion(rec, false), "");
    EXPECT_EQ(TorahPortion(rec, true), "");
    FixedToHebrewRecord(KDayAfter(6, HebrewToFixed(3623, 8, 1)), true, rec);
    EXPECT_FALSE(TorahPortion(rec, false).empty());
}

TEST_F(TorahPortions, TheSearchPostsNothingAndRestoresTheCounter) {
    LastOutsideIsrael = true;
    CurrentLocation.OutsideIsrael = true;
    CurrentMoment = G(2024, 5, 4) + 0.5;  // the Shabbat the search reaches is the displayed day
    HebrewDayRecord rec;
    FixedToHebrewRecord(G(2024, 4, 21), true, rec);
    EventsClear();
    EXPECT_EQ(TorahPortion(rec, false), "Acharei Mot");
    EXPECT_EQ(EventsList().Count(), 0);
    EXPECT_EQ(SuspendUpdates, 0);
}

}  // namespace
}  // namespace orv
