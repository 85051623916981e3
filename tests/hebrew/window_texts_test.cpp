/*
 * Tests the texts that the Hebrew calendar window builds from day records: the cycle line, the
 * report captions, the Torah portion and eve events posted for a displayed day, the zmanim panels
 * and the copy texts for the panels. SetUp resets the shared globals and places every test in
 * Jerusalem. WindowEventsOn then sets the diaspora flags and the current moment, builds records
 * for the day and the next day, empties the events list, posts the window events and joins what
 * was posted. A test that moves CurrentLocation affects only itself, because the next SetUp resets
 * it.
 */
#include "almanac/startup_state.h"
#include "hebrew/window_texts.h"

#include <gtest/gtest.h>

#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/state.h"
#include "hebrew/festivals.h"

namespace orv {
namespace {

class HebrewWindowTexts : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        // The last argument is the zone offset in hours, UT+2 here.
        CurrentLocation = MakeLocation("Jerusalem", "Jerusalem, Israel", 31.7778, 35.2344, 0, 2.0);
        AdjustDSTChecked = false;
    }
    // The texts the window adds for a displayed day (after the day's own events).
    static std::string WindowEventsOn(double fixed, bool diaspora) {
        // Both flags are set so the code that reads the flag and the code that reads the location
        // agree on diaspora rules.
        LastOutsideIsrael = diaspora;
        CurrentLocation.OutsideIsrael = diaspora;
        // Midday of the displayed day, for example fixed 738807 becomes 738807.5, so the current
        // moment lies inside that day.
        CurrentMoment = fixed + 0.5;
        HebrewDayRecord today, tomorrow;
        FixedToHebrewRecord(fixed, true, today);
        // The next day's record is needed because eve texts such as "Erev Yom Kippur" come from
        // the following day's observances.
        FixedToHebrewRecord(fixed + 1, true, tomorrow);
        // Clearing first means only the texts posted by PostHebrewWindowEvents are counted.
        EventsClear();
        PostHebrewWindowEvents(today, tomorrow);
        std::string all;
        // Rows are numbered from 1 and cell 2 holds the text. Texts are joined with "; " and the
        // result is empty when nothing was posted.
        for (int i = 1; i <= EventsList().Count(); ++i) all += (all.empty() ? "" : "; ") + EventsList().Row(i).cells[2];
        return all;
    }
};

// Shorthand that turns a Gregorian date into a fixed day number.
double G(int32_t y, int16_t m, int16_t d) { return GregorianToFixed(y, m, d); }

TEST_F(HebrewWindowTexts, CycleLineAndReportCaptions) {
    HebrewDayRecord day;
    FixedToHebrewRecord(G(2024, 4, 23), false, day);
    // The two day figures add up to the year's length: 221+162=383 days in this leap year.
    EXPECT_EQ(HebrewCycleLine(day), "7D3* leap year 8/19, day 221+162=383, month 71534");
    FixedToHebrewRecord(G(2025, 3, 14), false, day);
    // Only the prefix is checked, up to the start of the year's place in the 19-year cycle.
    EXPECT_EQ(HebrewCycleLine(day).substr(0, 20), "5P1 non-leap year 9/");
    const auto captions = HebrewReportCaptions(day);
    ASSERT_EQ(captions.size(), 8u);
    EXPECT_EQ(captions[0].first, "ReportZmanimMonth");
    EXPECT_EQ(captions[0].second, "Zmanim for &Month of Adar, 5785");
    EXPECT_EQ(captions[1].second, "&Zmanim for Year 5785");
    EXPECT_EQ(captions[3].second, "&Anniversaries for 14 Adar, 5785");
    EXPECT_EQ(captions[7].second, "&Moladot for Year 5785");
}

TEST_F(HebrewWindowTexts, PortionAndEveEvents) {
    EXPECT_EQ(TorahPortionEvent("Bereishit"), "Torah portion is Bereishit");
    EXPECT_EQ(TorahPortionEvent("Vayakhel-Pekudei"), "Torah portions are Vayakhel-Pekudei");
    EXPECT_EQ(TorahPortionEvent(""), "");
    EXPECT_EQ(WindowEventsOn(G(2023, 10, 14), true), "Torah portion is Bereishit");
    // The portion is also posted on the Thursday before its Shabbat, but not on the Wednesday.
    EXPECT_EQ(WindowEventsOn(G(2023, 3, 16), true), "Torah portions are Vayakhel-Pekudei");  // a Thursday
    EXPECT_EQ(WindowEventsOn(G(2023, 3, 15), true), "");                                   // a Wednesday
    // The eve of Yom Kippur (also a fast) posts one text.
    EXPECT_EQ(WindowEventsOn(G(2023, 9, 24), true), "Erev Yom Kippur (Atonement)");
    // The eve of the fast on 21 March 2024.
    EXPECT_EQ(WindowEventsOn(G(2024, 3, 20), true), "Erev Ta'anit Esther");
    // The eve of a minor festival on a festival day posts nothing; on an ordinary day it does.
    EXPECT_EQ(WindowEventsOn(G(2023, 10, 5), true), "Erev Hoshana Rabbah");
    // On a Shabbat that is also an eve, the portion comes first and the eve text follows.
    EXPECT_EQ(WindowEventsOn(G(2024, 3, 23), true), "Torah portion is Vayikra; Erev Purim");
}

TEST_F(HebrewWindowTexts, ZmanimPanels) {
    HebrewDayRecord today, tomorrow;
    LastOutsideIsrael = false;
    FixedToHebrewRecord(G(2024, 3, 5), true, today);  // a Tuesday
    FixedToHebrewRecord(G(2024, 3, 6), true, tomorrow);
    ZmanimPanels z = ComputeZmanimPanels(today, tomorrow);
    EXPECT_EQ(z.tzaitLegend, "Three Stars");
    // On a plain weekday, panel 6 (candle lighting) shows "---".
    EXPECT_EQ(z.panels[6].text, "---");
    EXPECT_EQ(z.panels[9].text, z.panels[7].text);  // Tzait shows the 4°40' dusk
    EXPECT_EQ(z.panels[0].key, std::string("Dawn"));
    FixedToHebrewRecord(G(2024, 3, 8), true, today);  // Friday
    FixedToHebrewRecord(G(2024, 3, 9), true, tomorrow);
    z = ComputeZmanimPanels(today, tomorrow);
    // On Friday the time carries a "<" prefix, which ZmanimCopyText later turns into "before".
    EXPECT_EQ(z.panels[6].text.substr(0, 1), "<");
    EXPECT_EQ(z.panels[6].toolTip, "18 minutes before sunset");
    FixedToHebrewRecord(G(2024, 3, 9), true, today);  // Shabbat
    FixedToHebrewRecord(G(2024, 3, 10), true, tomorrow);
    z = ComputeZmanimPanels(today, tomorrow);
    EXPECT_EQ(z.tzaitLegend, "Shabbat Ends");
    // On Shabbat, Tzait no longer shows the 4°40' dusk time.
    EXPECT_NE(z.panels[9].text, z.panels[7].text);
    FixedToHebrewRecord(G(2024, 3, 21), true, today);  // Ta'anit Esther
    FixedToHebrewRecord(G(2024, 3, 22), true, tomorrow);
    EXPECT_EQ(ComputeZmanimPanels(today, tomorrow).tzaitLegend, "Fast Ends");
    // No sunrise: the four panels counted from the daytime hour show "never".
    CurrentLocation = MakeLocation("North", "80 N", 80, 15, 0, 1.0);
    FixedToHebrewRecord(G(2023, 12, 21), true, today);
    FixedToHebrewRecord(G(2023, 12, 22), true, tomorrow);
    z = ComputeZmanimPanels(today, tomorrow);
    // Panels 2 to 5 all depend on sunrise, which never comes at 80°N in late December.
    for (size_t i = 2; i <= 5; ++i) EXPECT_EQ(z.panels[i].text, "never") << i;
}

TEST_F(HebrewWindowTexts, CopyTexts) {
    // Plain times are joined with " = ". The prefixes <, > and ~ become "before", "after" and
    // "around", and "---" yields an empty text.
    EXPECT_EQ(ZmanimCopyText("Dawn (Maimonides)", "04:51"), "Dawn (Maimonides) = 04:51");
    EXPECT_EQ(ZmanimCopyText("Light Candles", "<19:03"), "Light Candles before 19:03");
    EXPECT_EQ(ZmanimCopyText("Light Candles", ">20:01"), "Light Candles after 20:01");
    EXPECT_EQ(ZmanimCopyText("Light Candles", "~17:20"), "Light Candles around 17:20");
    EXPECT_EQ(ZmanimCopyText("Light Candles", "---"), "");
}

}  // namespace
}  // namespace orv
