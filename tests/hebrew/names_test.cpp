/*
 * Checks the text forms of Hebrew dates: long and short strings, how Adar is named, the italic and
 * field flags of HebrewDateText, CommaJoin, the fixed name tables, and the reversed texts used
 * when InHebrew is set. HebrewMonthNames is global and is rewritten by the year functions, so some
 * tests check its contents after each call.
 */
#include "almanac/startup_state.h"
#include "hebrew/names.h"

#include <gtest/gtest.h>

#include "foundation/gregorian.h"
#include "foundation/state.h"

namespace orv {
namespace {

class HebrewNames : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

TEST_F(HebrewNames, LongAndShortDateTexts) {
    struct Case { double fixed; const char* longText; const char* shortText; };
    const Case cases[] = {
        {G(2023, 9, 16), "Yom Shabbat, 1 Tishrei, 5784", "1 Tishrei"},
        {G(2024, 4, 23), "Yom Shlishi, 15 Nisan, 5784", "15 Nisan"},
        {G(2025, 3, 14), "Yom Shishi, 14 Adar, 5785", "14 Adar"},          // common year
        {G(2024, 2, 23), "Yom Shishi, 14 Adar Rishon, 5784", "14 Adar Rishon"},  // leap year, first Adar
        {G(2024, 3, 24), "Yom Rishon, 14 Adar Sheini, 5784", "14 Adar Sheini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longText);
        EXPECT_EQ(FixedToHebrewString(c.fixed), c.longText);
        EXPECT_EQ(FixedToHebrewShortDate(c.fixed), c.shortText);
    }
}

// HebrewMonthNames[12] follows the year last laid out: a leap year makes it Adar Rishon, a common
// year plain Adar.
TEST_F(HebrewNames, AdarIsNamedForTheYearLastLaidOut) {
    EXPECT_EQ(LastMonthOfHebrewYear(5784), 13);
    EXPECT_EQ(HebrewMonthNames[12], "Adar Rishon");
    EXPECT_EQ(LastMonthOfHebrewYear(5785), 12);
    EXPECT_EQ(HebrewMonthNames[12], "Adar");
    HebrewToFixed(5784, 1, 1);  // counting to Nisan passes the year's Adar
    EXPECT_EQ(HebrewMonthNames[12], "Adar Rishon");
    EXPECT_EQ(HebrewMonthNames[13], "Adar Sheini");
}

TEST_F(HebrewNames, ItalicsAndSwitchedParts) {
    HebrewDayRecord rec;
    FixedToHebrewRecord(G(2024, 4, 23), false, rec);
    // The first call leaves out both the weekday and the year; the second includes both, with the
    // names in italics.
    EXPECT_EQ(HebrewDateText(rec, false, true, false), "15 <i>Nisan</i>");
    EXPECT_EQ(HebrewDateText(rec, true, true, true), "<i>Yom Shlishi</i>, 15 <i>Nisan</i>, 5784");
    EXPECT_EQ(HebrewShortDateText(rec, true), "15 Nisan, 5784");
    // A day 400 days before HebrewEpoch falls in year -1, and the year is printed with its sign.
    FixedToHebrewRecord(HebrewEpoch - 400, false, rec);
    EXPECT_EQ(HebrewShortDateText(rec, true).substr(HebrewShortDateText(rec, true).size() - 4), ", -1");
}

TEST_F(HebrewNames, CommaJoinAndTables) {
    EXPECT_EQ(CommaJoin("", "b"), "b");
    EXPECT_EQ(CommaJoin("", ""), "");
    EXPECT_EQ(CommaJoin("a", "b"), "a, b");
    EXPECT_EQ(PlanetaryHourRulers[4], "Chamah (Sun)");
    EXPECT_EQ(WeekdayPlanets[6], "Shabbtai = Saturn");
    EXPECT_EQ(HebrewWeekdayName(G(2023, 9, 16)), "Yom Shabbat");
}

TEST_F(HebrewNames, HebrewScriptTextsRunTheOtherWay) {
    // With InHebrew set and the Hebrew names loaded, the pieces of every text come out in reverse
    // order, CommaJoin included.
    InHebrew = true;
    LoadHebrewNames();
    HebrewDayRecord rec;
    FixedToHebrewRecord(G(2025, 3, 14), false, rec);
    EXPECT_EQ(rec.WeekdayName, "haa ouh");
    EXPECT_EQ(HebrewDateText(rec, true, true, true), "5785 ,rst 14 ,haa ouh");
    EXPECT_EQ(HebrewShortDateText(rec, false), "rst 14");
    EXPECT_EQ(CommaJoin("a", "b"), "b ,a");
    // The reset restores the Latin names, so later tests see Nisan again.
    ResetSharedState();
    EXPECT_EQ(HebrewMonthNames[1], "Nisan");
}

}  // namespace
}  // namespace orv
