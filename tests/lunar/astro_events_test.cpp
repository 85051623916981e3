// The lunar and solar events report, written through the scripted platform into a temporary
// folder and read back as a spreadsheet would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "almanac/startup_state.h"
#include "astro/lunations.h"
#include "astro/moon_test_support.h"
#include "foundation/day_numbering.h"
#include "foundation/distance.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/numeric.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "foundation/time_zones.h"
#include "lunar/astro_events.h"
#include "lunar/lunar_state.h"
#include "platform/testing/scripted_platform.h"
#include "support/report_text.h"

namespace orv::lunar {
namespace {

namespace fs = std::filesystem;

using orv::testing::CsvTexts;
using orv::testing::ReportLines;
using orv::testing::Split;

size_t IndexOf(const std::vector<std::string>& lines, const std::string& prefix) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) return i;
    return lines.size();
}

// Numbers (moments, counts, years, the hh:mm:ss length) stand bare in a comma-separated row so a
// spreadsheet computes with them; texts are quoted. Empty cells are neither.
void ExpectNumbersBare(const std::string& line) {
    const auto fields = testing::CsvFields(line);
    for (size_t k = 0; k < fields.size(); ++k) {
        const auto& [text, quoted] = fields[k];
        if (text.empty()) continue;
        const bool number = text.find_first_not_of("0123456789.:-") == std::string::npos;
        EXPECT_EQ(quoted, !number) << "cell " << k << " of " << line;
    }
}

class AstroEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        CurrentLocation = MakeLocation("Quote", "The \"Quoted\" Hill, Jerusalem", 31.78, 35.23, 0, 2, true);
        LunationOffset = 953;
        LunationName = "Brown";
    }
    void TearDown() override { ResetSharedState(); }
    fs::path Answer(const std::string& name) {
        platform_->saveAsAnswers.push_back(SaveAsAnswer{(folder_ / name).string(), 0});
        return folder_ / name;
    }

    ScopedScriptedPlatform platform_;
    testing::ScratchFolder folder_{"orv_astro_events_"};
};

TEST_F(AstroEventsTest, BasicYermCycleAsCommaSeparatedValues) {
    // J2000 lunation 10 starts a subcycle of cycle 21 (whose first lunation is -39).
    CurrentMoment = MeanNewMoonUT(10) + 1;
    const fs::path path = Answer("yerm.csv");
    ASSERT_TRUE(AstroEvents("Basic Yerm Cycle (17+17+15=49 months)", 49));
    EXPECT_EQ(platform_->saveAsRequests.at(0).defaultName, "Quote-Lunar-Events-from-Brown-Lunation-963-to-1011");
    const auto lines = ReportLines(path);
    EXPECT_EQ(lines.at(0), "\"Lunar Events: Basic Yerm Cycle (17+17+15=49 months)\"");
    EXPECT_EQ(lines.at(1), "");
    // The locale caption round-trips through a spreadsheet's reading, quotes and all.
    EXPECT_EQ(CsvTexts(lines.at(2)),
              std::vector<std::string>{Utf8ToWindows1252("Locale: " + LocationDescription(CurrentLocation))});
    // Then the locale's map address, which a spreadsheet shows as a link, not an HTML anchor.
    EXPECT_EQ(CsvTexts(lines.at(3)), std::vector<std::string>{MapLink(CurrentLocation, "", true)});
    EXPECT_EQ(lines.at(3).find('<'), std::string::npos) << lines.at(3);
    EXPECT_NE(IndexOf(lines, "\"Fixed Day Numbers are Local Mean Days relative to day 1 on "), lines.size());
    EXPECT_NE(IndexOf(lines, "\"Daylight Savings never applied. Delta T enabled.\""), lines.size());
    EXPECT_NE(IndexOf(lines, "\"Yerm Lunar Calendar date: cc-yy(mm(dd where cc=cycle"), lines.size());
    EXPECT_NE(IndexOf(lines, "\"Yerm Lunar Calendar fixed 52-yerm cycle\""), lines.size());

    const size_t head = IndexOf(lines, "\"Month#\"");
    ASSERT_LT(head + 49, lines.size());
    const std::vector<std::string> names = CsvTexts(lines[head]);
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names[2], "Yerm Date");
    EXPECT_EQ(names[15], "Duration >29d");
    std::vector<int> months;
    for (size_t i = 1; i <= 49; ++i) {
        const std::string& line = lines[head + i];
        const std::vector<std::string> f = CsvTexts(line);
        ASSERT_EQ(f.size(), 16u) << line;
        EXPECT_EQ(f[0], std::to_string(i));
        EXPECT_EQ(f[1], std::to_string(962 + i));
        EXPECT_EQ(line.rfind(std::to_string(i) + "," + std::to_string(962 + i) + ",\"21-", 0), 0u) << line;
        months.push_back(std::stoi(f[2].substr(6, 2)));
        EXPECT_EQ(f[2].substr(9), "01");
        // Quarters follow the new moon in order; a lunation lasts 29 days and some hours.
        const double newMoon = std::stod(f[3]);
        EXPECT_LT(newMoon, std::stod(f[8]));
        EXPECT_LT(std::stod(f[8]), std::stod(f[9]));
        EXPECT_LT(std::stod(f[9]), std::stod(f[11]));
        EXPECT_EQ(f[15].size(), 8u);
        ExpectNumbersBare(line);
        EXPECT_EQ(line.substr(line.size() - 9), "," + f[15]);
        if (f[5] != "never") {
            EXPECT_GT(std::stod(f[5]), newMoon);
            EXPECT_LT(std::stod(f[5]), newMoon + 4);
            EXPECT_NE(f[7].find("\xb0"), std::string::npos);  // the degree sign in Windows-1252
        }
    }
    std::vector<int> expected;
    for (int n : {17, 17, 15})
        for (int m = 1; m <= n; ++m) expected.push_back(m);
    EXPECT_EQ(months, expected);
}

// Saved under a web page's name, the spreadsheet-only reports are tab-delimited text that a
// browser opens: a locale name that is markup is written as text, in the lunar and solar tables.
TEST_F(AstroEventsTest, UnderAWebPageNameTextsAreNotMarkup) {
    CurrentLocation = MakeLocation("User 3", "<script>alert('x')</script> & <b>Hill</b>", 31.78, 35.23, 0, 2, true);
    CurrentMoment = MeanNewMoonUT(10) + 1;
    for (const auto& [name, description, count] :
         {std::tuple{"lunar.htm", "Saros (223 months)", 3}, std::tuple{"solar.HTML", "Solar Events", 2}}) {
        const fs::path path = Answer(name);
        ASSERT_TRUE(AstroEvents(description, count)) << name;
        const std::string text = testing::ReadAll(path);
        EXPECT_EQ(text.find("<script>"), std::string::npos) << name;
        EXPECT_EQ(text.find("<b>"), std::string::npos) << name;
        EXPECT_NE(text.find("&lt;script&gt;alert('x')&lt;/script&gt; &amp; &lt;b&gt;Hill"), std::string::npos) << name;
        EXPECT_NE(text.find('\t'), std::string::npos) << name;  // still tab-delimited text
    }
    // A text file under its own name keeps the text as it is.
    const fs::path tab = Answer("lunar.tab");
    ASSERT_TRUE(AstroEvents("Saros (223 months)", 3));
    EXPECT_NE(testing::ReadAll(tab).find("<script>alert('x')</script> & <b>Hill</b>"), std::string::npos);
}

TEST_F(AstroEventsTest, NeverSeenCrescentsKeepSixteenColumnsInTabText) {
    // In the Arctic summer the Sun never sinks far enough for a crescent to be seen.
    CurrentLocation = MakeLocation("North", "Far North", 78.2, 15.6, 0, 1, true);
    CurrentMoment = GregorianToFixed(2024, 5, 10);
    const fs::path path = Answer("north.tab");
    ASSERT_TRUE(AstroEvents("Basic Yerm Cycle (17+17+15=49 months)", 3));
    const auto lines = ReportLines(path);
    // No quote marks, but for the map link's own markup.
    for (const std::string& line : lines)
        if (line.rfind("<a ", 0) != 0) {
            EXPECT_EQ(line.find('"'), std::string::npos) << line;
        }
    const size_t head = IndexOf(lines, "Month#\t");
    ASSERT_LT(head + 3, lines.size());
    int nevers = 0;
    for (size_t i = 1; i <= 3; ++i) {
        const std::vector<std::string> f = Split(lines[head + i], '\t');
        ASSERT_EQ(f.size(), 16u) << lines[head + i];
        for (size_t c : {5u, 12u})
            if (f[c] == "never") {
                ++nevers;
                EXPECT_EQ(f[c + 1], "");
                EXPECT_EQ(f[c + 2], "");
            }
    }
    EXPECT_GT(nevers, 0);
}

TEST_F(AstroEventsTest, CrescentsSeenOnTheNewMoonsOwnDateStayInTheirRows) {
    const testing::Observers at;
    const struct {
        const Location* place;
        int32_t year;
        int16_t month, day;         // the first row's new moon, universal date
        size_t column;              // 5: first new crescent, 12: last old crescent
        int16_t seenMonth, seenDay; // the sighting's local date, on a new moon's own date
    } cases[] = {
        // The next new moon, 15 June 2026 02:54 UT, is on 14 June in New York's standard time.
        {&at.newYork, 2026, 5, 16, 12, 6, 14},
        {&at.newYork, 2025, 4, 27, 12, 5, 26},
        {&at.jerusalem, 2026, 4, 17, 12, 5, 16},
        {&at.greenwich, 2026, 6, 15, 5, 6, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place->ShortName + " " + std::to_string(c.year) + "-" + std::to_string(c.month));
        CurrentLocation = *c.place;
        CurrentMoment = GregorianToFixed(c.year, c.month, c.day) + 1;
        const fs::path path = Answer(c.place->ShortName + std::to_string(c.year) + ".csv");
        ASSERT_TRUE(AstroEvents("Basic Yerm Cycle (17+17+15=49 months)", 3));
        const auto lines = ReportLines(path);
        const size_t head = IndexOf(lines, "\"Month#\"");
        ASSERT_LT(head + 3, lines.size());
        std::vector<std::vector<std::string>> rows;
        for (size_t i = 1; i <= 3; ++i) rows.push_back(CsvTexts(lines[head + i]));
        EXPECT_EQ(Floor(StandardToUniversal(std::stod(rows[0][3]))), GregorianToFixed(c.year, c.month, c.day));
        EXPECT_EQ(Floor(std::stod(rows[0][c.column])), GregorianToFixed(c.year, c.seenMonth, c.seenDay));
        // Every sighting lies within five days of its own new moon's date: from it on for the new
        // crescent, up to the next one's for the old.
        for (size_t r = 0; r + 1 < rows.size(); ++r) {
            const double newMoon = Floor(std::stod(rows[r][3]));
            const double next = Floor(std::stod(rows[r + 1][3]));
            const double first = std::stod(rows[r][5]);
            const double last = std::stod(rows[r][12]);
            EXPECT_GE(first, newMoon);
            EXPECT_LT(first, newMoon + 6);
            EXPECT_LT(last, next + 1);
            EXPECT_GE(last, next - 5);
        }
    }
}

TEST_F(AstroEventsTest, JulianDayNumbering) {
    SetFixedEpoch(Floor(JDEpoch) + 1, 0.5, "Julian Day Number");
    ASSERT_EQ(JDEpoch, 0.5);
    // The new moon of 6 January 2000 at 18:14 UT is Julian Day 2451550.26.
    CurrentMoment = JDToFixed(2451551.0);
    LunationOffset = 0;
    LunationName = "J2000";
    const fs::path path = Answer("jd.tab");
    ASSERT_TRUE(AstroEvents("Saros (223 months)", 2));
    const auto lines = ReportLines(path);
    EXPECT_NE(IndexOf(lines, "Fixed Day Numbers are Julian Day Numbers, rounded to the nearest second."), lines.size());
    const size_t head = IndexOf(lines, "Month#\t");
    const std::vector<std::string> f = Split(lines.at(head + 1), '\t');
    EXPECT_EQ(f[1], "0");
    EXPECT_NEAR(std::stod(f[3]), 2451550.26, 0.01);
    // Rounded to the second.
    const double jd = std::stod(f[3]);
    EXPECT_NEAR(jd * 86400, RoundHalfEven(jd * 86400), 1e-3);
}

TEST_F(AstroEventsTest, SolarEventsFromBeforeYearZero) {
    CurrentMoment = GregorianToFixed(-5, 6, 1);
    const fs::path path = Answer("solar.csv");
    ASSERT_TRUE(AstroEvents("Solar Events", 19));
    const auto lines = ReportLines(path);
    EXPECT_EQ(lines.at(0), "\"Solar Events from Year-5 to 13 \"");
    EXPECT_NE(IndexOf(lines, "\"Gregorian years, including year zero. Ancient Olympiad start set to Julian year 776 BC. "
                             "Solar Declinations for start and end years:\""),
              lines.size());
    // First pass: the start and end years only, declinations; then the moments of every year.
    const size_t first = IndexOf(lines, "\"Year\"");
    ASSERT_LT(first + 4, lines.size());
    EXPECT_EQ(CsvTexts(lines[first]).size(), 15u);
    EXPECT_EQ(CsvTexts(lines[first + 1])[0], "-5");
    EXPECT_EQ(CsvTexts(lines[first + 2])[0], "13");
    EXPECT_EQ(lines[first + 3], "");
    const std::vector<std::string> decl = CsvTexts(lines[first + 1]);
    EXPECT_EQ(decl[2], "0\xb0");  // at the equinox
    EXPECT_NE(decl[5].find(" N"), std::string::npos);
    EXPECT_EQ(decl[13].substr(decl[13].size() - 2), " S");
    EXPECT_EQ(decl[3], "");
    ExpectNumbersBare(lines[first + 1]);
    const size_t second = first + 4;
    EXPECT_EQ(lines[second], lines[first]);
    for (int y = -5; y <= 13; ++y) {
        const std::vector<std::string> f = CsvTexts(lines.at(second + 1 + static_cast<size_t>(y + 5)));
        ASSERT_EQ(f.size(), 15u);
        EXPECT_EQ(f[0], std::to_string(y));
        // The equinox, its full moon, the solstice and the two full moons after it, in order.
        EXPECT_LT(std::stod(f[2]), std::stod(f[3]));
        EXPECT_LT(std::stod(f[5]), std::stod(f[6]));
        EXPECT_LT(std::stod(f[6]), std::stod(f[8]));
        EXPECT_EQ(f[7].empty(), false);  // the Olympiad of a year after 776 BC
        ExpectNumbersBare(lines.at(second + 1 + static_cast<size_t>(y + 5)));
    }
}

TEST_F(AstroEventsTest, SolarEventsOfRecentYearsHaveNoOlympiadsBefore1896) {
    CurrentMoment = GregorianToFixed(1500, 1, 1);
    const fs::path path = Answer("solar.tab");
    ASSERT_TRUE(AstroEvents("Solar Events", 19));
    const auto lines = ReportLines(path);
    EXPECT_EQ(lines.at(0), "Solar Events from Year 1500 to 1518 ");
    EXPECT_NE(IndexOf(lines, "Gregorian years. Solar Declinations for start and end years:"), lines.size());
    EXPECT_EQ(Split(lines.at(IndexOf(lines, "Year\t")), '\t').size(), 13u);
}

TEST_F(AstroEventsTest, CancelledDialogWritesNothing) {
    platform_->saveAsAnswers.push_back(std::nullopt);
    EXPECT_FALSE(AstroEvents("Solar Events", 19));
    EXPECT_EQ(SuspendUpdates, 0);
    EXPECT_TRUE(fs::is_empty(folder_.path()));
}

TEST(AstroEventText, NodesAndMoments) {
    ResetSharedState();
    const struct {
        double moon, node, limit;
        const char* text;
    } cases[] = {
        {10, 5, 17 + 25.0 / 60, "A + 5\xc2\xb0"},     {1, 359, 17 + 25.0 / 60, "A + 2\xc2\xb0"},
        {358, 3, 17 + 25.0 / 60, "A - 5\xc2\xb0"},    {190, 5, 17 + 25.0 / 60, "D + 5\xc2\xb0"},
        {90, 5, 17 + 25.0 / 60, ""},                     {20, 5, 11 + 38.0 / 60, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NodeText(c.moon, c.node, c.limit), c.text) << c.moon << " " << c.node;
    CurrentLocation = MakeLocation("Z", "Zone", 0, 30, 0, 2, true);
    EXPECT_EQ(AstroEvent(100.25), "100.333333333333");
    EXPECT_EQ(AstroEvent(100.0000001), "100.083333333333");
    ResetSharedState();
}

}  // namespace
}  // namespace orv::lunar
