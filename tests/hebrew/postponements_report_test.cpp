/*
 * Tests the Rosh Hashanah postponements report. PostponementRowOf is checked for known years and
 * for range rules over 7000 years. ReportPostponements is checked as a web page, a comma-separated
 * file and a tab-separated file, and also when the save is cancelled. Report shows 1 Tishrei of
 * the first year through ShowDay, because the report starts from the displayed year. It then runs
 * the report under the file name given, whose extension picks the format.
 */
#include "hebrew/postponements_report.h"

#include "foundation/gregorian.h"
#include "report_test_support.h"

namespace orv {
namespace {

using hebrew_report_test::ReportTest;

class PostponementsReportTest : public ReportTest {
protected:
    std::string Report(const std::string& name, int32_t firstYear, int32_t years) {
        ShowDay(HebrewToFixed(firstYear, 7, 1));
        // With firstYear 5785 and 19 years, the report covers 5785 to 5803 (5785 + 19 − 1), as the
        // default name in the web-page test shows.
        return Run(name, [years] { ReportPostponements(years); });
    }
};

TEST_F(PostponementsReportTest, RowsOfKnownYears) {
    struct Case {
        // A value of −1 in hours or parts skips that check. A days value of 0 checks only
        // yearOf19, hours and parts.
        int32_t year, yearOf19, yom, hours, parts, delay, days;  // -1: not checked; days 0: only the time
        const char* gregorian;
        const char* rules;  // R1..R4 as "1" / "0"
    };
    // 5785: molad on Yom 5 (Thursday) at 9h 391 parts, no delay, a 355-day year. 5786: molad at
    // 18h 187 parts, past noon, so rule 1 delays it one day to Tuesday.
    const Case cases[] = {
        {5785, 9, 5, 9, 391, 0, 355, "2024.10.03 Thu", "0000"},
        {5786, 10, 2, 18, 187, 1, 354, "2025.09.23 Tue", "1000"},
        {5781, 5, 5, 20, 701, 2, 353, "2020.09.19 Sat", "1100"},
        {5784, 8, 6, -1, -1, 1, 383, "2023.09.16 Sat", "0100"},
        {5620, 15, 3, -1, -1, 2, 354, "1859.09.29 Thu", "0010"},  // else a 356-day year
        {5766, 9, 2, -1, -1, 1, 354, "2005.10.04 Tue", "0001"},
        // A molad just short of the next hour: whole parts, never "1080".
        {6027, 4, 0, 11, 0, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        const PostponementRow r = PostponementRowOf(c.year, false);
        SCOPED_TRACE(c.year);
        EXPECT_EQ(r.yearOf19, c.yearOf19);
        if (c.hours >= 0) { EXPECT_EQ(r.hours, c.hours); }
        if (c.parts >= 0) { EXPECT_EQ(r.parts, c.parts); }
        // The 6027 row only checks that the parts stay whole, below 1080, next to an hour value.
        if (c.days == 0) continue;
        EXPECT_EQ(r.yom, c.yom);
        EXPECT_EQ(r.delay, c.delay);
        EXPECT_EQ(r.days, c.days);
        EXPECT_EQ(r.gregorian, c.gregorian);
        std::string rules;
        // Packs R1..R4 into a string such as "1000" to compare with the case.
        for (bool b : r.rules) rules += b ? "1" : "0";
        EXPECT_EQ(rules, c.rules);
    }
    // 5785 is a common year of 12 months, so the next year's first lunation is exactly 12 later.
    EXPECT_EQ(PostponementRowOf(5786, false).lunation, PostponementRowOf(5785, false).lunation + 12);
    // Whole parts over a long run: never a full hour of parts, and the molad's day is the day
    // whose evening-based hours hold it.
    for (int32_t y = 1; y <= 7000; ++y) {
        const PostponementRow r = PostponementRowOf(y, false);
        ASSERT_LT(r.parts, 1080) << y;
        ASSERT_LT(r.hours, 24) << y;
        ASSERT_GE(r.delay, 0) << y;
        ASSERT_LE(r.delay, 2) << y;
        // A delay of 0 must go with no rule set, and any delay with at least one rule.
        ASSERT_EQ(r.delay == 0, !r.rules[0] && !r.rules[1] && !r.rules[2] && !r.rules[3]) << y;
    }
}

TEST_F(PostponementsReportTest, WebPage) {
    const std::string page = Report("p.htm", 5785, 19);
    ASSERT_FALSE(page.empty());
    // The default name joins the first and last years: 5785 and 5785 + 19 − 1 = 5803.
    EXPECT_EQ(platform_->saveAsRequests.back().defaultName, "Postponements-5785-5803");
    EXPECT_TRUE(Has(page, "<TITLE>Postponements 5785-5803 (19 years)</TITLE>"));
    EXPECT_TRUE(Has(page, "<h1><i>Rosh Hashanah</i> Postponements 5785-5803 (19 years)</h1>"));
    EXPECT_TRUE(Has(page, "<h3 class=\"break\"><i>Molad</i> ordinal day #1 = Monday, January 1, 1 (Gregorian)</h3>"));
    EXPECT_TRUE(Has(page, "&lt;<a HREF=\"https://orvendal.org/hebrew/postpone.htm\" target=_blank>"
                          "https://orvendal.org/hebrew/postpone.htm</a>&gt;</h3>"));
    EXPECT_TRUE(Has(page, "<font size=\"- 1\"><sup>1</sup></font>/<font size=\"-1\"><sub>4</sub></font>"));
    EXPECT_TRUE(Has(page, "<tr align=center><td>5785</td><td>9</td>"));
    EXPECT_TRUE(Has(page, "<td>9</td><td>391</td><td>0</td><td>355</td><td>"));
    // Rules that do not apply become &nbsp; cells, and the last cell holds the reason's text with
    // tags.
    EXPECT_TRUE(Has(page, "<TD NoWrap>2024.10.03 Thu</td><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;"
                          "</td><td align=left>on the day of the <i>molad</i></td></tr>"));
    // A rule that applies is shown as a check mark; the comma-separated output below shows it as
    // "X".
    EXPECT_TRUE(Has(page, "<TD NoWrap>2025.09.23 Tue</td><td>&#10004;</td><td>&nbsp;</td>"));
    // One table row for each of the 19 years.
    EXPECT_EQ(Count(page, "<tr align=center><td>"), 19);
    EXPECT_TRUE(Has(page, "</table></div>"));
    // The report must leave the update-suspension counter at 0, whether it succeeds or fails.
    EXPECT_EQ(SuspendUpdates, 0);
}

TEST_F(PostponementsReportTest, TextFilesQuoteOnlyTexts) {
    const std::vector<std::string> csv = LinesOf(Report("p.csv", 5785, 2));
    ASSERT_GE(csv.size(), 9u);
    EXPECT_EQ(csv[0], "\"Rosh Hashanah Postponements 5785-5786 (2 years)\"");
    EXPECT_EQ(csv[4], "\"Molad ordinal day #1 = Monday, January 1, 1 (Gregorian)\"");
    // Every header cell is a quoted text. In the data rows only the texts are quoted, and the
    // numbers stay bare.
    EXPECT_EQ(csv[6],
              "\"Year\",\"n of 19\",\"Lunation\",\"Molad\",\"Yom\",\"Hours\",\"Parts\",\"Delay\",\"Days\","
              "\"Character\",\"Gregorian\",\"R1\",\"R2\",\"R3\",\"R4\",\"Rosh Hashanah ...\"");
    const PostponementRow r = PostponementRowOf(5786, false);
    EXPECT_EQ(csv[8], "5786,10," + std::to_string(r.lunation) + "," + std::to_string(r.moladDay) +
                          ",2,18,187,1,354,\"" + r.character +
                          "\",\"2025.09.23 Tue\",\"X\",\"\",\"\",\"\",\"postponed due to molad at or after noon (18h)\"");

    const std::vector<std::string> tab = LinesOf(Report("p.txt", 5785, 1));
    EXPECT_EQ(tab[0], "Rosh Hashanah Postponements 5785-5785 (1 years)");
    // A tab row splits into the same 16 cells as the header names.
    const auto cells = Split(tab[7], '\t');
    ASSERT_EQ(cells.size(), 16u);
    EXPECT_EQ(cells[0], "5785");
    // Cell 11 is R1, which is empty for 5785 because no rule applies.
    EXPECT_EQ(cells[11], "");
    // Ten lines: the title block, the header at 6, the one row at 7, an empty line, and the credit
    // line.
    EXPECT_EQ(tab.size(), 10u);  // one row, then the credit line after an empty line
}

TEST_F(PostponementsReportTest, CycleEndsWithNineteenAndCancelWritesNothing) {
    const std::vector<std::string> lines = LinesOf(Report("c.tab", 5777, 19));  // 5777 is year 1 of its cycle
    EXPECT_EQ(Split(lines[7], '\t')[1], "1");
    EXPECT_EQ(Split(lines[25], '\t')[1], "19");

    // An empty answer to the save dialog cancels. The report then returns false and must still
    // restore the counter.
    platform_->saveAsAnswers.push_back(std::nullopt);
    EXPECT_FALSE(ReportPostponements(19));
    EXPECT_EQ(SuspendUpdates, 0);
}

}  // namespace
}  // namespace orv
