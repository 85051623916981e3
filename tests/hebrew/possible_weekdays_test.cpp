/*
 * Checks PossibleWeekdays, which lists the weekdays, 1 for Sunday to 7, on which a Hebrew month
 * and day can fall. It can show each weekday's frequency over the 689472-year cycle as fraction
 * and percent, percent only, fraction only, or HTML cells. Further tests cover ReduceAndShade,
 * YearTypeAfter, PossibleWeekdayStatistics around the displayed year, and ExcessFract. Rosh
 * Hashanah's "2,3,5,7" shows it never falls on days 1, 4 or 6.
 */
#include "almanac/startup_state.h"
#include "hebrew/possible_weekdays.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/gregorian.h"
#include "hebrew/arithmetic.h"
#include "hebrew/excess_fraction.h"

namespace orv {
namespace {

class PossibleWeekdayStats : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

TEST_F(PossibleWeekdayStats, RoshHashanahOverAllYears) {
    EXPECT_EQ(PossibleWeekdays(7, 1), "2,3,5,7");
    // The third argument selects years: -1 all, 1 leap, 0 common. The fourth picks the form: 0
    // fraction and percent, 1 percent only, -1 fraction only.
    EXPECT_EQ(PossibleWeekdays(7, 1, -1, 0.0),
              "2) 3020 / 10773 = 28.0%, 3) 79369 / 689472 = 11.5%, 5) 73277 / 229824 = 31.9%, 7) 2 / 7 = 28.6%");
    EXPECT_EQ(PossibleWeekdays(7, 1, -1, 1.0), "2) 28.0%, 3) 11.5%, 5) 31.9%, 7) 28.6%");
    EXPECT_EQ(PossibleWeekdays(7, 1, -1, -1.0), "2) 3020 / 10773, 3) 79369 / 689472, 5) 73277 / 229824, 7) 2 / 7");
    // The HTML form gives one cell per weekday, starting with Sunday's empty cell. Each cell is
    // coloured by its frequency and followed by the year-type codes that give that weekday.
    const std::string html = PossibleWeekdays(7, 1, -1, 0.0, true);
    EXPECT_EQ(html.rfind("<td></td><TD NOWRAP bgcolor=\"LightBlue\"><small><sup>3020</sup></small>/<small><sub>10773"
                         "</sub></small> &asymp; 28.0%<br>2D3,2P5,2D5*,2P7*<TD NOWRAP bgcolor=\"Gold\">",
                         0),
              0u);
    EXPECT_NE(html.find("<br>3N5,3N7*</td><td></td><TD NOWRAP bgcolor=\"PaleGreen\">"), std::string::npos);
    EXPECT_NE(html.find("</td><td></td><TD NOWRAP bgcolor=\"yellow\">"), std::string::npos);
    // The string ends on a closing cell tag, with no row wrapped around the cells.
    EXPECT_EQ(html.substr(html.size() - 5), "</td>");
}

TEST_F(PossibleWeekdayStats, ThirtiethOfCheshvanOnlyInPerfectYears) {
    const std::string text = PossibleWeekdays(8, 30, -1, 0.0);
    EXPECT_EQ(text.substr(0, 3), "1) ");
    EXPECT_NE(text.find(" = 10.0%, 3) 127139 / 689472 = 18.4%, 5) "), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 5), "16.5%");
    const std::string html = PossibleWeekdays(8, 30, -1, 0.0, true);
    EXPECT_NE(html.find("bgcolor=\"Plum\""), std::string::npos);
    EXPECT_NE(html.find("bgcolor=\"Lavender\"><small><sup>127139</sup>"), std::string::npos);
    EXPECT_NE(html.find("bgcolor=\"SpringGreen\""), std::string::npos);
    EXPECT_EQ(PossibleWeekdays(8, 30), "1,3,5");
}

TEST_F(PossibleWeekdayStats, AdarSelections) {
    // Adar Sheini exists only in leap years; over all years the denominator stays the full cycle.
    const std::string all = PossibleWeekdays(13, 14, -1, 1.0);
    const std::string leap = PossibleWeekdays(13, 14, 1, 1.0);
    EXPECT_NE(all, leap);
    // With no format argument only weekday numbers are printed, so all-year and leap-only
    // selections match even though their frequencies differ.
    EXPECT_EQ(PossibleWeekdays(13, 14, -1), PossibleWeekdays(13, 14, 1));
    // The month before Nisan: Adar in common years, Adar Sheini in leap years (Purim: 1,3,5,6).
    EXPECT_EQ(PossibleWeekdays(13, 14, -2), "1,3,5,6");
    EXPECT_EQ(PossibleWeekdays(12, 14, 0), "1,3,5,6");
    // -2 with another month acts as -1.
    EXPECT_EQ(PossibleWeekdays(7, 1, -2, 0.0), PossibleWeekdays(7, 1, -1, 0.0));
    // The month before the month before Nisan: Shevat in common years, Adar Rishon in leap years;
    // 30 Shevat and 30 Adar Rishon both fall the day before Rosh Chodesh of the following month.
    EXPECT_EQ(PossibleWeekdays(11, 30, -3, 0.0).find("/ 435456"), std::string::npos);
    // 435456 is the number of common years in the cycle; with -3 the frequencies are not taken
    // over common years alone.
    EXPECT_NE(PossibleWeekdays(11, 30, -3), PossibleWeekdays(11, 30, -1));
}

TEST_F(PossibleWeekdayStats, ShadesAndYearTypes) {
    // 193280/689472 shares a factor of 64, giving 3020/10773. 2/14 reduces to 1/7 in a yellow
    // cell, while 1/3 gets no colour.
    EXPECT_EQ(ReduceAndShade(193280, 689472, false), "3020 / 10773");
    EXPECT_EQ(ReduceAndShade(2, 14, true), "<TD NOWRAP bgcolor=\"yellow\"><small><sup>1</sup></small>/<small><sub>7</sub></small>");
    EXPECT_EQ(ReduceAndShade(1, 3, true), "<TD NOWRAP><small><sup>1</sup></small>/<small><sub>3</sub></small>");
    EXPECT_EQ(ReduceAndShade(22322, 72576, true).substr(0, 32), "<TD NOWRAP bgcolor=\"Aquamarine\">");
    // Returns the first later year of that type code. 5772 gives 5773, and 5773 gives 5777. It
    // returns 0 for a code that never occurs or does not match exactly, as with lowercase.
    EXPECT_EQ(YearTypeAfter("2D3", 5772), 5773);
    EXPECT_EQ(YearTypeAfter("2D3", 5773), 5777);
    EXPECT_EQ(YearTypeAfter("4N4", 5700), 0);
    EXPECT_EQ(YearTypeAfter("2d3", 5772), 0);
}

TEST_F(PossibleWeekdayStats, MeasuredAroundTheDisplayedYear) {
    // Sets the displayed day that the statistics are measured around.
    FixedToHebrewRecord(GregorianToFixed(2024, 4, 23), false, CurrentHebrewDay);
    const std::string text = PossibleWeekdayStatistics(7, 1);
    EXPECT_EQ(text.substr(0, 2), "2=");
    EXPECT_NE(text.find(", 3="), std::string::npos);
    EXPECT_EQ(text.find("1="), std::string::npos);
    const std::string tabs = PossibleWeekdayStatistics(7, 1, true);
    // The tab form keeps one field per weekday, even when that field is empty.
    EXPECT_EQ(std::count(tabs.begin(), tabs.end(), '\t'), 7);
    EXPECT_EQ(tabs.substr(0, 2), "\t\t");  // the date always exists and never falls on a Sunday
}

TEST_F(PossibleWeekdayStats, ExcessFractions) {
    struct Case { double excess; int32_t months; const char* plain; const char* compact; };
    // Numerators exactly halfway round to even: 2.5/7 gives 2/7 and 3.5/7 gives 4/7. A small
    // remainder such as 0.4/12 gives 0, and negative values carry an en dash.
    const Case cases[] = {
        {240.0 / 49, 49, "4 + 44 / 49", "4+44/49"},
        {-1680.0 / 17, 17, "\u2013(98 + 14 / 17)", "\u2013(98+14/17)"},
        {240, 15, "240", "240"},
        {2.5 / 7, 7, "2 / 7", "2/7"},
        {3.5 / 7, 7, "4 / 7", "4/7"},
        {-1.0 / 3, 3, "\u20131 / 3", "\u20131/3"},
        {0, 12, "0", "0"},
        {0.4 / 12, 12, "0", "0"},
    };
    for (const auto& c : cases) {
        // months goes in as a variable, and the call must leave its value unchanged.
        int32_t months = c.months;
        EXPECT_EQ(ExcessFract(c.excess, months, false, false), c.plain);
        EXPECT_EQ(ExcessFract(c.excess, months, false, true), c.compact);
        EXPECT_EQ(months, c.months);
    }
    // The HTML flag sets the fractional part as a superscript over a subscript.
    EXPECT_EQ(ExcessFract(240.0 / 49, 49, true, false), "4+<small><sup>44</sup></small>/<small><sub>49</sub></small>");
}

}  // namespace
}  // namespace orv
