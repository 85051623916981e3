#include "almanac/startup_state.h"
#include "hebrew/year_character.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "astro/time_scales.h"
#include "foundation/report_writer.h"
#include "hebrew/alt_modes.h"
#include "hebrew/arithmetic.h"
#include "support/report_text.h"

namespace orv {
namespace {

class YearCharacter : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

TEST_F(YearCharacter, KnownYears) {
    struct Case { int32_t year; const char* character; };
    const Case cases[] = {{5773, "2D3"}, {5780, "2P5"}, {5772, "5N7"}, {5782, "3N7*"}, {5793, "2D5*"},
                          {5784, "7D3*"}, {5785, "5P1"}, {5786, "3N5"}};
    for (const auto& c : cases) EXPECT_EQ(HebrewYearCharacter(c.year), c.character) << c.year;
}

TEST_F(YearCharacter, TypeTexts) {
    EXPECT_EQ(HebrewYearType(5773, false), "Deficient Non-Leap Year (Cheshvan and Kislev both 29 days)");
    EXPECT_EQ(HebrewYearType(5773), "Deficient Non-Leap Year (Cheshvan and Kislev both 29 days) in year 16 of 19");
    EXPECT_EQ(HebrewYearType(5782, false), "Normal Leap Year (Cheshvan 29 days, Kislev 30 days)");
    EXPECT_EQ(HebrewYearType(5782), "Normal Leap Year (Cheshvan 29 days, Kislev 30 days) in year 6 of 19");
    EXPECT_EQ(HebrewYearType(5780, true, "<br>", "<i>", "</i>"),
              "Perfect Non-Leap Year<br>(<i>Cheshvan</i> and <i>Kislev</i> both 30 days) in year 4 of 19");
    EXPECT_EQ(HebrewYearType(5776).substr(HebrewYearType(5776).size() - 16), "in year 19 of 19");
}

// The 14 types, their first years after the epoch and their counts over the whole cycle.
TEST_F(YearCharacter, FourteenTypesOverTheFullCycle) {
    struct Type { int32_t first; int32_t count; };
    const std::map<std::string, Type> expected = {
        {"2P5", {1, 81335}},   {"7P3", {2, 94563}},   {"5D1*", {3, 26677}},  {"3N5", {4, 43081}},
        {"5P3*", {6, 45899}},  {"5N7", {7, 124416}},  {"2D5*", {8, 40000}},  {"2P7*", {14, 32576}},
        {"2D3", {15, 39369}},  {"7D3*", {19, 40000}}, {"5P1", {23, 22839}},  {"7P5*", {25, 32576}},
        {"7D1", {26, 29853}},  {"3N7*", {27, 36288}}};
    std::map<std::string, Type> seen;
    for (int32_t y = 1; y <= 689472; ++y) {
        auto [it, inserted] = seen.try_emplace(HebrewYearCharacter(y), Type{y, 0});
        ++it->second.count;
    }
    ASSERT_EQ(seen.size(), 14u);
    for (const auto& [character, type] : expected) {
        SCOPED_TRACE(character);
        EXPECT_EQ(seen[character].first, type.first);
        EXPECT_EQ(seen[character].count, type.count);
    }
}

// Over one whole 353-year cycle: 130 leap years, each 383 to 385 days long and every other year
// 353 to 355, Rosh Hashanah never on a Sunday, Wednesday or Friday, and 15 Nisan always 163 days
// (23 weeks and 2 days) before the next Rosh Hashanah.
TEST_F(YearCharacter, The353YearCycle) {
    int leaps = 0;
    std::string next = HebrewYearCharacter353(5700);
    for (int32_t y = 5699; y >= 5700 - 353; --y) {
        const std::string c = HebrewYearCharacter353(y);
        const bool leap = c.size() == 4 && c[3] == '*';
        leaps += leap;
        const int days = DaysInRectHebrewYear(y);
        const int index = (leap ? 385 : 355) - days;  // 0 perfect, 1 normal, 2 deficient
        ASSERT_TRUE(index >= 0 && index <= 2) << y << " " << c << " " << days;
        EXPECT_EQ(c[1], "PND"[index]) << y << " " << days;
        EXPECT_NE(std::string("2357").find(c[0]), std::string::npos) << y << " " << c;
        EXPECT_EQ((c[2] - '1' + 2) % 7, next[0] - '1') << y << " " << c << " then " << next;
        next = c;
    }
    EXPECT_EQ(leaps, 130);
}

// Each of the two characters remembers its own last year: asking one never answers for the other.
TEST_F(YearCharacter, The353CharacterKeepsItsOwnMemo) {
    // 5784 is a leap year by the 19-year rule but not by the 353-year one.
    ASSERT_TRUE(isHebrewLeapYear19(5784));
    ASSERT_FALSE(isHebrewLeapYear353(5784));
    EXPECT_EQ(HebrewYearCharacter(5784), "7D3*");
    const std::string rect = HebrewYearCharacter353(5784);
    EXPECT_EQ(rect.size(), 3u);
    EXPECT_EQ(HebrewYearCharacter(5784), "7D3*");
    EXPECT_EQ(HebrewYearCharacter353(5784), rect);
    // A repeated request is answered from the memo, even after the calendar mode changed.
    AstroHebMode = 0;
    EXPECT_EQ(HebrewYearCharacter353(5784), rect);
    AstroHebMode = 21;
    EXPECT_NE(HebrewYearCharacter353(5785), rect);
}

// Delta T moves the progressive molad, and with it the first of Nisan and the 353-year character
// of many early years: after a switch of Delta T, either way, both answer under the new setting as
// they would from empty caches, though each was asked for the same year just before.
TEST_F(YearCharacter, SwitchingDeltaTEmptiesTheNisanCacheAndTheCharacterMemo) {
    struct Answer {
        double nisan;
        std::string character;
        bool operator==(const Answer&) const = default;
    };
    const auto ask = [](int32_t y) { return Answer{NisanFirstDay(y), HebrewYearCharacter353(y)}; };
    const auto fresh = [&ask](int32_t y) {
        ResetNisanFirstDayCache();
        ResetYearCharacterMemo();
        return ask(y);
    };
    int moved = 0;
    for (int32_t y = 3000; y < 4050; y += 7) {
        SCOPED_TRACE(y);
        SetDeltaTDisabled(false);
        const Answer with = fresh(y);
        SetDeltaTDisabled(true);
        const Answer without = ask(y);
        EXPECT_EQ(without, fresh(y));
        SetDeltaTDisabled(false);
        EXPECT_EQ(ask(y), with);
        if (!(with == without)) ++moved;
    }
    EXPECT_GE(moved, 10) << moved;  // years on which the switch matters
}

TEST_F(YearCharacter, FullCycleFrequencyText) {
    EXPECT_EQ(FullCycleFreq(203785),
              " days (full cycle frequency <small><sup>203785</sup></small>/<small><sub>689472</sub></small> &asymp; "
              "29.6% of years)");
}

TEST_F(YearCharacter, ExplanationLines) {
    const std::string path = (std::filesystem::temp_directory_path() / "orv_explain_character.htm").string();
    {
        ReportFile file(path);
        ASSERT_TRUE(file.Open());
        ExplainCharacter(file);
        ASSERT_TRUE(file.Close());
    }
    const std::string s = testing::ReadAll(path);
    std::remove(path.c_str());
    EXPECT_EQ(s.rfind("<p>There are 14 unique types of Hebrew calendar year.  The following", 0), 0u);
    EXPECT_NE(s.find("<li>D = &quot;Deficient&quot; year: both have 29 days (full cycle frequency "), std::string::npos);
    EXPECT_NE(s.find("&asymp; 44.9% of years)</ul>\r\n<li>A digit 1, 3, 5, or 7"), std::string::npos);
    EXPECT_EQ(s.substr(s.size() - 13), "</i>).</ul>\r\n");
}

}  // namespace
}  // namespace orv
