#include "hebrew/anniversaries_report.h"

#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "hebrew/names.h"
#include "report_test_support.h"
#include "support/scoped_zone.h"

namespace orv {
namespace {

using hebrew_report_test::ReportTest;

class AnniversariesReportTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        LoadHebrewNames();
        platform_->clock = {2024, 11, 20, 12, 0, 0, 0};  // 19 Cheshvan 5785
        CurrentLocation = MakeLocation("Jerusalem", "Jerusalem, Israel", 31.778, 35.235, 754, 2.0, false, false);
    }
    std::string Report(const std::string& name, AnnivKind kind, bool fromPresent, int32_t y, int32_t m, int16_t d,
                       std::optional<std::string> title = std::string("My List")) {
        ShowDay(HebrewToFixed(y, m, d));
        platform_->inputAnswers.push_back(title);
        return Run(name, [&] { ReportAnniv(kind, fromPresent); });
    }
    // "day month" of the anniversary in year H of an event date.
    static std::string On(AnnivKind kind, int32_t y0, int32_t m0, int16_t d0, int32_t h) {
        HebrewDayRecord r;
        FixedToHebrewRecord(AnniversaryDay(AnniversaryRule(kind, y0, m0, d0), h, m0, d0), false, r);
        return HebrewShortDateText(r, false) + " " + std::to_string(r.Year);
    }
};

TEST_F(AnniversariesReportTest, DaysThatMoveInShorterYears) {
    using K = AnnivKind;
    struct Case {
        K kind;
        int32_t y0, m0;
        int16_t d0;
        int32_t h;
        const char* expected;
    };
    const Case cases[] = {
        // 5786 has 354 days, so every later yahrzeit of 30 Cheshvan 5785 is the month's last day.
        {K::Yahrzeit, 5785, 8, 30, 5786, "29 Cheshvan 5786"},
        {K::Yahrzeit, 5785, 8, 30, 5787, "30 Cheshvan 5787"},
        {K::Birthday, 5785, 8, 30, 5786, "1 Kislev 5786"},
        // 5788 has 355 days: the ordinary rule holds, and runs into Kislev in a 354-day year.
        {K::Yahrzeit, 5787, 8, 30, 5789, "1 Kislev 5789"},
        {K::Yahrzeit, 5784, 12, 30, 5785, "30 Shevat 5785"},
        {K::Yahrzeit, 5784, 12, 30, 5787, "30 Adar Rishon 5787"},
        {K::Birthday, 5784, 12, 30, 5785, "1 Nisan 5785"},
        {K::Yahrzeit, 5784, 13, 14, 5785, "14 Adar 5785"},
        {K::Birthday, 5784, 13, 14, 5785, "14 Adar 5785"},
        {K::Yahrzeit, 5784, 13, 14, 5787, "14 Adar Sheini 5787"},
        {K::Birthday, 5785, 12, 14, 5787, "14 Adar Rishon 5787"},
        {K::Anniversary, 5785, 12, 14, 5786, "14 Adar 5786"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(On(c.kind, c.y0, c.m0, c.d0, c.h), c.expected)
            << static_cast<int>(c.kind) << " " << c.d0 << "/" << c.m0 << "/" << c.y0 << " in " << c.h;
}

TEST_F(AnniversariesReportTest, YahrzeitsAsTabText) {
    AdjustDSTEnabled = false;
    const std::vector<std::string> lines = LinesOf(Report("y.tab", AnnivKind::Yahrzeit, false, 5785, 8, 30));
    EXPECT_EQ(platform_->saveAsRequests.back().defaultName, "Yahrzeits-for-30-Cheshvan-5785");
    ASSERT_EQ(platform_->inputs.size(), 1u);
    EXPECT_EQ(platform_->inputs[0].first, "Enter the Title for the Yahrzeits list:");
    EXPECT_EQ(platform_->inputs[0].second, "Edit Title");
    EXPECT_EQ(lines[0], "My List");
    EXPECT_EQ(lines[4], "(Standard Time)");
    EXPECT_EQ(lines[6], "Years\tHebrew Date\tFrom Sunset\tEarly Minhah\tPlag\tTo Sunset");
    // The event date and 25 years, each row ending with a separator.
    ASSERT_GE(lines.size(), 7u + 26u);
    const auto first = Split(lines[7], '\t');
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first[0], "0");
    EXPECT_EQ(first[1], "Yom Rishon, 30 Cheshvan, 5785");  // Sunday 1 December 2024
    EXPECT_EQ(first[6], "");
    EXPECT_EQ(first[2].substr(0, 11), "11/30/2024 ");  // the platform's date of the evening before
    EXPECT_EQ(Split(lines[8], '\t')[1].substr(Split(lines[8], '\t')[1].find(", ") + 2), "29 Cheshvan, 5786");
    EXPECT_EQ(Split(lines[9], '\t')[1].substr(Split(lines[9], '\t')[1].find(", ") + 2), "30 Cheshvan, 5787");
    EXPECT_EQ(Split(lines[7 + 25], '\t')[0], "25");
    EXPECT_EQ(lines[7 + 26], "");
}

TEST_F(AnniversariesReportTest, BirthdaysWebPageFromPresentYear) {
    // A birth on 30 Adar I 5784, listed from the present year 5785.
    const std::string page =
        Report("b.htm", AnnivKind::Birthday, true, 5784, 12, 30, std::string("Birthdays for 30 Adar Rishon <5784>"));
    EXPECT_TRUE(Has(page, "<TITLE>Birthdays for 30 Adar Rishon &lt;5784&gt;</TITLE>"));
    EXPECT_TRUE(Has(page, "<h1>Birthdays for 30<i> Adar Rishon </i>&lt;5784&gt;</h1>"));
    EXPECT_TRUE(Has(page, "<th>To Sunset</th><th>Days</th></tr></thead>"));
    // Sunday 10 March 2024.
    EXPECT_TRUE(Has(page, "<tr align=center><td align=right>0</td><td NOWRAP><i>Yom Rishon</i>, 30 <i>Adar Rishon</i>, "
                          "5784</td><td NOWRAP>Sat Mar 9, 2024 at "));
    // Row 1 is the present year 5785: 1 Nisan, Sunday 30 March 2025, 385 days after the event.
    EXPECT_TRUE(Has(page, "<tr align=center><td align=right>1</td><td NOWRAP><i>Yom Rishon</i>, 1 <i>Nisan</i>, 5785"
                          "</td><td NOWRAP>Sat Mar 29, 2025 at "));
    EXPECT_TRUE(Has(page, "<td align=right>385</td></tr>"));
    EXPECT_EQ(Count(page, "<tr align=center>"), 121);
    EXPECT_TRUE(Has(page, "<td align=right>1,"));
    EXPECT_EQ(SuspendUpdates, 0);
}

// The present year is the Hebrew year of the locale's date at the system's instant, whatever zone
// the computer is set to: around the start of 5785 (Thursday 3 October 2024 in Jerusalem) a
// computer far east or west of the locale reads a date on the other side of the new year. The
// list from 1 Nisan 5780 goes on from the event's row to the present year's.
TEST_F(AnniversariesReportTest, PresentYearIsTheLocalesOnTheEveOfTheNewYear) {
    const struct Case {
        const char* computerZone;
        int day, hour, minute;  // 2024, October, universal time
        const char* presentRow;
    } cases[] = {
        {"JST-9", 2, 17, 59, "<tr align=center><td align=right>4</td><td NOWRAP><i>Yom Shlishi</i>, 1 <i>Nisan</i>, 5784"},
        {"HST10", 2, 21, 30, "<tr align=center><td align=right>5</td><td NOWRAP><i>Yom Rishon</i>, 1 <i>Nisan</i>, 5785"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.computerZone);
        const testing::ScopedZone zone(c.computerZone);
        platform_->instant = InstantOfUniversalReading({2024, 10, c.day, c.hour, c.minute, 0, 0});
        const std::string page = Report(std::string("present_") + c.computerZone + ".htm", AnnivKind::Birthday, true,
                                        5780, 1, 1);
        const size_t event = page.find("<tr align=center><td align=right>0</td>");
        ASSERT_NE(event, std::string::npos);
        const size_t next = page.find("<tr align=center>", event + 1);
        EXPECT_EQ(page.substr(next, std::string(c.presentRow).size()), c.presentRow);
    }
}

TEST_F(AnniversariesReportTest, AnniversariesCsvQuotesTitleAndCountsDays) {
    const std::vector<std::string> lines =
        LinesOf(Report("a.csv", AnnivKind::Anniversary, false, 5785, 8, 1, std::string("Our \"big\" day, 5785")));
    EXPECT_EQ(lines[0], "\"Our \"\"big\"\" day, 5785\"");
    EXPECT_EQ(lines[6], "\"Years\",\"Hebrew Date\",\"From Sunset\",\"To Sunset\",\"Days\"");
    EXPECT_EQ(lines[7].substr(lines[7].rfind(',')), ",0");
    EXPECT_EQ(lines[8].substr(lines[8].rfind(',')), ",355");  // 5785 has 355 days
}

TEST_F(AnniversariesReportTest, CancellingTheTitleKeepsAnOlderFile) {
    {
        std::ofstream old(PathOf("keep.htm"));
        old << "older report";
    }
    EXPECT_EQ(Report("keep.htm", AnnivKind::Yahrzeit, false, 5785, 8, 30, std::nullopt), "older report");
    EXPECT_EQ(Report("keep.htm", AnnivKind::Yahrzeit, false, 5785, 8, 30, std::string()), "older report");
    EXPECT_EQ(SuspendUpdates, 0);
    EXPECT_EQ(platform_->inputs.size(), 2u);
}

TEST_F(AnniversariesReportTest, DefaultTitleComesFromTheFileName) {
    EXPECT_EQ(AnniversariesDefaultName(AnnivKind::Yahrzeit, 5785, 8, 30), "Yahrzeits for 30 Cheshvan 5785");
    EXPECT_EQ(AnniversariesDefaultName(AnnivKind::Birthday, 5784, 13, 14), "Birthdays for 14 Adar Sheini 5784");
    EXPECT_EQ(AnniversariesTitleFromPath("/home/u/Yahrzeits-for-30-Cheshvan-5785.htm"), "Yahrzeits for 30 Cheshvan 5785");
    EXPECT_EQ(AnniversariesTitleFromPath("/home/u.d/my_list.v2.csv"), "my list.v2");
    EXPECT_EQ(AnniversariesTitleFromPath("plain"), "plain");
}

TEST_F(AnniversariesReportTest, YahrzeitWebPageAndPolarDays) {
    const std::string page = Report("y.htm", AnnivKind::Yahrzeit, false, 5785, 8, 30,
                                    std::string("Yahrzeits for 30 Cheshvan 5785"));
    EXPECT_TRUE(Has(page, "<h1><i>Yahrzeit</i>s for 30<i> Cheshvan </i>5785</h1>"));
    EXPECT_TRUE(Has(page, "<th>From Sunset</th><th>Early<br><i>Minhah</i></th><th><i>Plag</i></th><th>To Sunset</th>"
                          "</tr></thead>"));
    EXPECT_TRUE(Has(page, "<p>(Automatically adjusted for Daylight Saving Time when applicable)</p>"));
    EXPECT_EQ(Count(page, "<tr align=center>"), 26);

    // Midsummer far north: no sunset, no seasonal hour.
    CurrentLocation = MakeLocation("North", "Far North", 80, 15, 0, 1.0, true);
    AdjustDSTEnabled = false;  // as the time panel leaves it for a locale without daylight saving
    const std::vector<std::string> lines = LinesOf(Report("n.tab", AnnivKind::Yahrzeit, false, 5784, 3, 15));
    const auto cells = Split(lines[7], '\t');
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_EQ(cells[2], "Thu Jun 20, 2024 at never");  // the evening before Friday 21 June
    EXPECT_EQ(cells[3], "never");
    EXPECT_EQ(cells[4], "never");
    EXPECT_EQ(lines[4], "(Standard Time)");
}

}  // namespace
}  // namespace orv
