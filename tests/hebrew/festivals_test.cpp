/*
 * Tests the festival rules that FixedToHebrewRecord runs when its second argument is true. It
 * covers the texts posted to the events list for a displayed day, the record fields those rules
 * fill, and public helpers such as Passover and YomHaZikaron. Results depend on shared globals
 * (LastOutsideIsrael, CurrentLocation.OutsideIsrael, LastLocName, CurrentMoment, MoladTimeFormat),
 * so SetUp calls ResetSharedState and PostedOn sets them before each conversion. A day is treated
 * as displayed when CurrentMoment falls within it; only then are rows posted and texts joined with
 * ", " rather than "/".
 */
#include "almanac/startup_state.h"
#include "hebrew/festivals.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/state.h"
#include "hebrew/hebrew_state.h"

namespace orv {
namespace {

class HebrewFestivals : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }

    // The texts a displayed day posts to the events list, joined by "; ".
    static std::string PostedOn(double fixed, bool diaspora, const std::string& locName = "") {
        // Both region flags are set to the same value, so each case sees one consistent region.
        LastOutsideIsrael = diaspora;
        LastLocName = locName;
        CurrentLocation.OutsideIsrael = diaspora;
        // Midday of the converted day makes it the displayed day, so its texts are posted as rows.
        CurrentMoment = fixed + 0.5;
        // Cleared first, so the loop below reads only this day's rows.
        EventsClear();
        HebrewDayRecord rec;
        FixedToHebrewRecord(fixed, true, rec);
        std::string all;
        // Rows are numbered from 1. Each row must be tagged "Hebrew " in its first cell, and the
        // third cell holds the posted text.
        for (int i = 1; i <= EventsList().Count(); ++i) {
            const EventRow& row = EventsList().Row(i);
            EXPECT_EQ(row.cells[0], "Hebrew ");
            if (!all.empty()) all += "; ";
            all += row.cells[2];
        }
        return all;
    }
};

double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

// A Both case runs once for each region; a Diaspora or Israel case runs only for its own region.
enum Region { Diaspora, Israel, Both };

// Each expected string lists the day's posted texts in posting order, so a change in the order the
// rules run shows up here. The ordinal in "76th" is 5784 − 5708, and the 1948 day carries no
// ordinal.
TEST_F(HebrewFestivals, EventsOfADay) {
    struct Case { double fixed; Region region; const char* events; };
    const Case cases[] = {
        // Tishrei 5784 (Rosh Hashanah on Shabbat).
        {G(2023, 9, 16), Both, "Rosh Hashanah 1 (Hebrew New Year); Day 1 of the 10 days of Repentance"},
        {G(2023, 9, 18), Both, "Tzom Gedaliah; Day 3 of the 10 days of Repentance"},
        {G(2023, 9, 25), Both, "Yom Kippur (Atonement); Last Day of the 10 days of Repentance"},
        {G(2023, 10, 1), Diaspora, "Sukkot 2"},
        {G(2023, 10, 1), Israel, "Chol Hamoed Sukkot"},
        {G(2023, 10, 6), Both, "Hoshana Rabbah"},
        {G(2023, 10, 7), Both, "Shemini Atzeret"},
        {G(2023, 10, 8), Diaspora, "Simchat Torah"},
        {G(2023, 10, 8), Israel, "Isru Chag Sukkot"},
        {G(2023, 10, 9), Diaspora, "Isru Chag Sukkot"},
        // 3 Tishrei 5785 on Shabbat: the fast moves to Sunday the 4th.
        {G(2024, 10, 5), Both, "Day 3 of the 10 days of Repentance; Shabbat T'shuvah"},
        {G(2024, 10, 6), Both, "Tzom Gedaliah; Day 4 of the 10 days of Repentance"},
        // Cheshvan 5785.
        {G(2024, 11, 8), Israel, "Begin Sh'elah in Israel (request for rain); Aliyah Day (observed in Israeli schools)"},
        {G(2024, 11, 8), Diaspora, ""},
        {G(2024, 11, 13), Both, "Yitzhak Rabin Memorial Day"},
        // Chanukah: 29-day Kislev of 5784, 30-day Kislev of 5785; Tzom Tevet.
        {G(2023, 12, 8), Both, "Chanukah 1"},
        {G(2023, 12, 13), Both, "Rosh Chodesh; Chanukah 6"},
        {G(2023, 12, 15), Both, "Chanukah 8"},
        {G(2023, 12, 16), Both, "Shabbat Mevarchim is not a Chanukah day"},
        {G(2024, 12, 31), Both, "Rosh Chodesh 1 for Tevet; Chanukah 6"},
        {G(2025, 1, 1), Both, "Rosh Chodesh 2; Chanukah 7"},
        {G(2025, 1, 2), Both, "Chanukah 8"},
        {G(2023, 12, 22), Both, "Tzom Tevet"},
        // Adar of the leap year 5784: 13 Adar II on Shabbat moves the fast to Thursday.
        {G(2024, 2, 23), Both, "Purim Katan"},
        {G(2024, 3, 21), Both, "Ta'anit Esther"},
        {G(2024, 3, 23), Both, "Shabbat Zachor"},
        {G(2024, 3, 24), Both, "Purim"},
        // Adar of the common year 5785: Shekalim on 1 Adar, Parah, HaChodesh on 29 Adar.
        {G(2025, 3, 1), Both, "Shabbat Rosh Chodesh 2; Shabbat Shekalim"},
        {G(2025, 3, 22), Both, "Shabbat Parah"},
        {G(2025, 3, 29), Both,
         "Molad of Nisan = Yom Shabbat at 13 hours 829 parts; Rosh Chodesh Nisan will be next Yom Rishon; "
         "Shabbat HaChodesh"},
        // Nisan: 14 Nisan 5785 on Shabbat moves the fast of the firstborn to Thursday the 12th.
        {G(2025, 4, 10), Both, "Ta'anit Bechorot (Fast of Firstborn)"},
        {G(2025, 4, 11), Both, "Search for Chametz"},
        {G(2025, 4, 12), Both, "Shabbat HaGadol"},
        {G(2024, 4, 23), Diaspora, "Passover 1"},
        {G(2024, 4, 23), Israel, "Passover"},
        {G(2024, 4, 24), Diaspora, "Passover 2; 1st day of the Omer"},
        {G(2024, 4, 24), Israel, "Chol Hamoed Pesach; 1st day of the Omer"},
        {G(2024, 4, 29), Both, "Passover 7; 6th day of the Omer"},
        {G(2024, 4, 30), Diaspora, "Passover 8; 7th day of the Omer (1 week)"},
        {G(2024, 4, 30), Israel, "Isru Chag Pesach; 7th day of the Omer (1 week)"},
        {G(2024, 5, 1), Diaspora, "Isru Chag Pesach; 8th day of the Omer (1 week and 1 day)"},
        // The blessing of Iyar 5784: a 30-day Nisan gives two days of Rosh Chodesh.
        {G(2024, 5, 4), Both,
         "Molad of Iyar = Yom Rivii at 17 hours 746 parts; Rosh Chodesh Iyar will be next Yom Rivii - Yom Chamishi; "
         "11th day of the Omer (1 week and 4 days)"},
        // Yom HaShoah: 27 Nisan 5784 on Sunday moves to Monday; 27 Nisan 5785 stays on Friday.
        {G(2024, 5, 5), Both, "12th day of the Omer (1 week and 5 days)"},
        {G(2024, 5, 6), Both, "Yom HaShoah (Holocaust Memorial Day); 13th day of the Omer (1 week and 6 days)"},
        {G(2025, 4, 25), Both, "Yom HaShoah (Holocaust Memorial Day); 12th day of the Omer (1 week and 5 days)"},
        // Iyar: 4 Iyar 5784 on Sunday moves to Monday; 4 Iyar 5785 on Thursday to Wednesday.
        {G(2024, 5, 13), Both, "Yom HaZikaron (Israel Memorial Day); 20th day of the Omer (2 weeks and 6 days)"},
        {G(2024, 5, 14), Both,
         "Yom HaAtzmaut (76th Israel Independence Day); 21st day of the Omer (3 weeks)"},
        {G(2025, 4, 30), Both, "Yom HaZikaron (Israel Memorial Day); 17th day of the Omer (2 weeks and 3 days)"},
        {G(1948, 5, 14), Both, "Yom HaAtzmaut (Israel Independence Day); 20th day of the Omer (2 weeks and 6 days)"},
        {G(2024, 5, 18), Both, "Birthday of Theodor Herzl; 25th day of the Omer (3 weeks and 4 days)"},
        {G(2024, 5, 26), Both, "Lag B'Omer (33rd day of the Omer); 33rd day of the Omer (4 weeks and 5 days)"},
        {G(2024, 6, 11), Both, "49th day of the Omer (7 weeks)"},
        {G(2024, 6, 12), Diaspora, "Shavuot 1"},
        {G(2024, 6, 12), Israel, "Shavuot"},
        {G(2024, 6, 13), Diaspora, "Shavuot 2"},
        {G(2024, 6, 13), Israel, "Isru Chag Shavuot"},
        // The three weeks of 5785: both fasts on Shabbat move to Sunday.
        {G(2025, 7, 12), Both, "Shabbat Mevarchim is not the 16th of Tammuz"},
        {G(2025, 7, 13), Both, "Tzom Tammuz"},
        {G(2025, 7, 14), Both, "Interval = Bein HaMetzarim (Between the Straits)"},
        {G(2025, 8, 2), Both, "Interval = Bein HaMetzarim (Between the Straits); Shabbat Chazon"},
        {G(2025, 8, 3), Both, "Tisha B'Av"},
        {G(2025, 8, 9), Both, "Tu B'Av; Shabbat Nachamu"},
        // Elul 5784: Selichot start on the Sunday before Rosh Hashanah 5785 (a Thursday).
        {G(2024, 9, 28), Both,
         "Molad of Tishrei = Yom Chamishi at 9 hours 391 parts; Rosh Hashanah will be next Yom Chamishi - Yom Shishi"},
        {G(2024, 9, 29), Both, "Start of Selichot"},
        {G(2024, 9, 30), Both, "Interval = Selichot"},
        // Elul 5785: Rosh Hashanah 5786 on Tuesday, so Selichot start a week earlier.
        {G(2025, 9, 14), Both, "Start of Selichot"},
    };
    for (const auto& c : cases) {
        std::string expected = c.events;
        // Labels starting "Shabbat Mevarchim is not" are descriptions of days that post nothing,
        // not expected output.
        if (expected.rfind("Shabbat Mevarchim is not", 0) == 0) expected.clear();  // a plain day: nothing posted
        for (const bool diaspora : {true, false}) {
            if ((c.region == Diaspora && !diaspora) || (c.region == Israel && diaspora)) continue;
            SCOPED_TRACE(FixedToGregorianString(c.fixed) + (diaspora ? " (Diaspora)" : " (Israel)"));
            EXPECT_EQ(PostedOn(c.fixed, diaspora), expected);
        }
    }
}

// HebrewEpoch − 1 lies in year 0 and posts nothing, while the epoch day itself posts the molad of
// Tohu. With MoladTimeFormat 5 the 204 parts are split into minutes: 204 = 11 × 18 + 6, giving 11
// minutes 6 parts.
TEST_F(HebrewFestivals, TheEpochYears) {
    EXPECT_EQ(PostedOn(HebrewEpoch - 1, true), "");
    EXPECT_EQ(PostedOn(HebrewEpoch, true), "Molad Tohu (chaos) at 5 hours 204 parts");
    EXPECT_EQ(PostedOn(HebrewEpoch + 350, true), "Traditional Rabbinical date of Creation");
    EXPECT_EQ(PostedOn(HebrewEpoch + 354, true), "Molad Adam (Creation of Man) at 14 hours");
    HebrewDayRecord rec;
    FixedToHebrewRecord(HebrewEpoch - 1, true, rec);
    EXPECT_EQ(rec.MevarchimText, "n/a");
    EXPECT_EQ(rec.Observances, "");
    MoladTimeFormat = 5;
    EXPECT_EQ(PostedOn(HebrewEpoch, true), "Molad Tohu (chaos) at 5 hours 11 minutes 6 parts");
}

// Shushan Purim is posted only when the location name is Jerusalem, and upper-case "JERUSALEM"
// matches as well. 15 Adar 5785 is a Shabbat, so it is posted on Sunday the 16th.
TEST_F(HebrewFestivals, ShushanPurimOnlyInJerusalem) {
    EXPECT_EQ(PostedOn(G(2024, 3, 25), false, "Jerusalem, Israel"), "Shushan Purim (in Jerusalem)");
    EXPECT_EQ(PostedOn(G(2024, 3, 25), false, "Haifa, Israel"), "");
    // 15 Adar 5785 is a Shabbat: moved to Sunday the 16th.
    EXPECT_EQ(PostedOn(G(2025, 3, 15), false, "JERUSALEM"), "");
    EXPECT_EQ(PostedOn(G(2025, 3, 16), false, "JERUSALEM"), "Shushan Purim (in Jerusalem)");
}

TEST_F(HebrewFestivals, FieldsOfAnotherDayJoinWithSlashes) {
    LastOutsideIsrael = false;
    CurrentMoment = G(2000, 1, 1);
    HebrewDayRecord rec;
    FixedToHebrewRecord(G(2024, 11, 8), true, rec);
    EXPECT_EQ(rec.Observances, "Begin Sh'elah in Israel (request for rain)/Aliyah Day (observed in Israeli schools)");
    FixedToHebrewRecord(G(2023, 9, 25), true, rec);
    EXPECT_EQ(rec.YomTov, "Yom Kippur (Atonement)");
    EXPECT_EQ(rec.Fasts, "Yom Kippur (Atonement)");
    EXPECT_EQ(EventsList().Count(), 0);
    // The same day displayed joins its texts with ", ".
    CurrentMoment = G(2024, 11, 8) + 0.2;
    FixedToHebrewRecord(G(2024, 11, 8), true, rec);
    EXPECT_EQ(rec.Observances, "Begin Sh'elah in Israel (request for rain), Aliyah Day (observed in Israeli schools)");
    // The second cell holds the Hebrew date text of the posted day.
    EXPECT_EQ(EventsList().Row(1).cells[1], "7 Cheshvan, 5785");
}

TEST_F(HebrewFestivals, RecordFields) {
    LastOutsideIsrael = true;
    HebrewDayRecord rec;
    FixedToHebrewRecord(G(2024, 12, 31), true, rec);
    // RoshChodeshDay is −1 on the first of two Rosh Chodesh days (30 Kislev 5785), 2 on the
    // second, and 1 on a single Rosh Chodesh day.
    EXPECT_EQ(rec.RoshChodeshDay, -1);
    EXPECT_TRUE(rec.IsChanukah);
    EXPECT_EQ(rec.MevarchimText, "n/a");  // not a Shabbat
    FixedToHebrewRecord(G(2025, 1, 1), true, rec);
    EXPECT_EQ(rec.RoshChodeshDay, 2);
    FixedToHebrewRecord(G(2023, 12, 13), true, rec);
    EXPECT_EQ(rec.RoshChodeshDay, 1);
    FixedToHebrewRecord(G(2023, 10, 14), true, rec);  // Shabbat 29 Tishrei 5784
    EXPECT_EQ(rec.SpecialShabbat, "Machar Chodesh");
    // MevarchimText is "n/a" on a weekday and "no" on a Shabbat that gets no blessing, such as
    // Sukkot. Otherwise it names the days of the coming Rosh Chodesh.
    EXPECT_EQ(rec.MevarchimText, "Rosh Chodesh Cheshvan will be next Yom Rishon - Yom Sheini");
    FixedToHebrewRecord(G(2023, 9, 30), true, rec);  // Shabbat 15 Tishrei: Sukkot
    EXPECT_EQ(rec.MevarchimText, "no");
    // 6 October 2023 is the Friday of Hoshana Rabbah, so no special Shabbat is set.
    FixedToHebrewRecord(G(2023, 10, 7 - 1), true, rec);
    EXPECT_EQ(rec.SpecialShabbat, "");
    FixedToHebrewRecord(G(2024, 4, 27), true, rec);  // Shabbat 19 Nisan 5784: Chol Hamoed
    EXPECT_EQ(rec.SpecialShabbat, "Chol Hamoed");
    // The Omer text gains a weeks part only from day 7, e.g. "7th day of the Omer (1 week)". The
    // 4th day has none.
    EXPECT_EQ(rec.OmerText, "4th day of the Omer");
    // Menachem Av in the blessing only.
    FixedToHebrewRecord(G(2024, 8, 3), true, rec);  // Shabbat 28 Tammuz 5784
    // The blessing calls the month Menachem Av, while the molad text calls it Av.
    EXPECT_EQ(rec.MevarchimText, "Rosh Chodesh Menachem Av will be next Yom Sheini");
    EXPECT_EQ(rec.MoladText.rfind("Molad of Av = ", 0), 0u);
}

TEST_F(HebrewFestivals, ShabbatShirahCountsFromTheRestartOfTheCycle) {
    // Shabbat Shirah 5784 fell on 27 January 2024, 5785 on 8 February 2025.
    LastOutsideIsrael = true;
    HebrewDayRecord rec;
    // Shabbat Shirah must come out the same whether CurrentLocation is inside or outside Israel.
    for (const bool outside : {true, false}) {
        CurrentLocation.OutsideIsrael = outside;
        FixedToHebrewRecord(G(2024, 1, 27), true, rec);
        EXPECT_EQ(rec.SpecialShabbat, "Shirah");
        FixedToHebrewRecord(G(2025, 2, 8), true, rec);
        EXPECT_EQ(rec.SpecialShabbat, "Shirah");
    }
}

TEST_F(HebrewFestivals, PublicOperations) {
    // Passover takes a Gregorian year, while YomHaZikaron, ObservedTishaBAv and ObservedTzomTammuz
    // take Hebrew years.
    EXPECT_EQ(Passover(2024), G(2024, 4, 23));
    EXPECT_EQ(Passover(2025), G(2025, 4, 13));
    EXPECT_EQ(Passover(1948), G(1948, 4, 24));
    EXPECT_EQ(YomHaZikaron(5784), G(2024, 5, 13));
    EXPECT_EQ(YomHaZikaron(5785), G(2025, 4, 30));
    EXPECT_EQ(YomHaZikaron(5708), FixedMay14th1948 - 1);
    EXPECT_EQ(ObservedTishaBAv(5785), G(2025, 8, 3));
    EXPECT_EQ(ObservedTzomTammuz(5784), G(2024, 7, 23));
    // Omer is empty on 15 Nisan, the day before the count starts, and on Shavuot, the day after it
    // ends.
    EXPECT_EQ(Omer(G(2024, 4, 23)), "");
    EXPECT_EQ(Omer(G(2024, 6, 12)), "");
    EXPECT_EQ(Omer(G(2024, 5, 1)), "8th day of the Omer (1 week and 1 day)");
}

}  // namespace
}  // namespace orv
