// The lunar panel's values and events, checked against the published moon phases of early 2024.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almanac/startup_state.h"
#include "astro/moon_test_support.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/label_ref.h"
#include "foundation/location.h"
#include "foundation/state.h"
#include "lunar/lunar_panel.h"
#include "lunar/lunar_state.h"
#include "platform/testing/scripted_platform.h"

namespace orv::lunar {
namespace {

class LunarPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        LunationOffset = 953;
        LunationName = "Brown";
        CurrentLocation = MakeLocation("Greenwich", "Greenwich Observatory, UK", 51.4778, 0, 0, 0, true);
    }
    void TearDown() override { ResetSharedState(); }

    // The events the panel posts for noon UT of a Gregorian day: (date, event) pairs.
    std::vector<std::pair<std::string, std::string>> Events(int32_t y, int16_t m, int16_t d, bool lp180 = false) {
        EventsClear();
        LunarPanelUpdate(GregorianToFixed(y, m, d) + 0.5, lp180, label_);
        std::vector<std::pair<std::string, std::string>> out;
        for (int i = 1; i <= EventsList().Count(); ++i)
            out.emplace_back(EventsList().Row(i).cells[1], EventsList().Row(i).cells[2]);
        return out;
    }
    static int Find(const std::vector<std::pair<std::string, std::string>>& events, const std::string& start) {
        int n = 0;
        for (const auto& e : events) n += e.second.rfind(start, 0) == 0;
        return n;
    }

    testing::FixedColorLabel label_;
    ScopedScriptedPlatform platform_;
};

TEST(LunarPanelText, PhaseAsShown) {
    const struct {
        double phase, shown;
    } cases[] = {{0.4, 0}, {0.6, 1}, {359.6, 0}, {-90.3, -90}, {180, 180}, {-180, -180}, {0.45, 0}, {-0.3, 0}, {45.5, 46}};
    for (const auto& c : cases) EXPECT_EQ(PanelPhaseDegrees(c.phase), c.shown) << c.phase;
    EXPECT_EQ(LunarPhaseTooltip(false),
              "Lunar Phase, relative to Sun, at displayed UT moment (waxing 0-180\xc2\xb0, waning 180-360\xc2\xb0)");
    EXPECT_EQ(LunarPhaseTooltip(true), "Lunar Phase, relative to Sun, at displayed UT moment (waxing >0\xc2\xb0, waning <0\xc2\xb0)");
}

TEST_F(LunarPanelTest, MeanApsisEvents) {
    const double m = GregorianToFixed(2024, 3, 10) + 0.75;
    EXPECT_EQ(LunarEventTexts(m, kMeanApogee, true, false).text, "Mean Apogee");
    EXPECT_EQ(LunarEventTexts(m, kMeanPerigee, true, false).text, "Mean Perigee");
    EXPECT_EQ(LunarEventTexts(m, kMeanPerigee, true, false).date, "18:00 UT");
}

TEST_F(LunarPanelTest, QuarterMoonsOfJanuary2024) {
    // New moon 11 January 11:57 UT, first quarter 18 January 03:53, full moon 25 January 17:54,
    // last quarter 2 February 23:18: Brown lunation 1250.
    const struct {
        int16_t month, day;
        const char* event;
        const char* time;
    } cases[] = {
        {1, 11, "New Moon, Brown Lunation Number 1250", "11:5"},
        {1, 18, "First Quarter Moon, Brown Lunation Number 1250.25", "03:5"},
        {1, 25, "Full Moon, Brown Lunation Number 1250.5", "17:5"},
        {2, 2, "Last Quarter Moon, Brown Lunation Number 1250.75", "23:1"},
    };
    for (const auto& c : cases) {
        const auto events = Events(2024, c.month, c.day);
        ASSERT_EQ(Find(events, c.event), 1) << c.event;
        for (const auto& e : events)
            if (e.second == c.event) {
                EXPECT_EQ(e.first.substr(0, 4), c.time);
            }
        // The day before holds no quarter.
        EXPECT_EQ(Find(Events(2024, c.month, static_cast<int16_t>(c.day - 1)), c.event), 0);
    }
    // With phases from -180 to 180 the last quarter is the same event.
    EXPECT_EQ(Find(Events(2024, 2, 2, true), "Last Quarter Moon, Brown Lunation Number 1250.75"), 1);
    LunarPanelTexts t = LunarPanelUpdate(GregorianToFixed(2024, 1, 11) + 0.5, false, label_);
    EXPECT_EQ(t.age, "New");
    EXPECT_EQ(t.phase, "0.0\xc2\xb0");
    EXPECT_EQ(t.lunationConvention, "Brown Mean Lunation #");
    t = LunarPanelUpdate(GregorianToFixed(2024, 2, 2) + 0.5, true, label_);
    EXPECT_EQ(t.phase.substr(0, 2), "-9");
}

TEST_F(LunarPanelTest, OneFirstAndOneLastVisibleCrescentAroundTheNewMoon) {
    // Jerusalem, standard time UT+2 in January.
    CurrentLocation = MakeLocation("Jerusalem", "Jerusalem, Israel", 31.78, 35.23, 754, 2, true);
    AdjustDSTChecked = false;
    int first = 0, last = 0;
    for (int16_t d = 7; d <= 16; ++d) {
        for (const auto& e : Events(2024, 1, d)) {
            if (e.second.rfind("First new crescent at local dusk, azimuth ", 0) == 0) {
                ++first;
                EXPECT_GE(d, 12);
                EXPECT_EQ(e.first.substr(e.first.size() - 7), " UT+2h ");
                // The Hebrew date of the next day leads the date column: Shevat began on 11 January.
                EXPECT_NE(e.first.find(" Shevat "), std::string::npos) << e.first;
                EXPECT_NE(e.second.find(", arc "), std::string::npos);
            }
            if (e.second.rfind("Last old crescent at local dawn, azimuth ", 0) == 0) {
                ++last;
                EXPECT_LE(d, 10);
                EXPECT_NE(e.first.find(" Tevet "), std::string::npos) << e.first;
            }
        }
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
}

TEST_F(LunarPanelTest, CrescentSeenOnTheNewMoonsOwnDateIsPosted) {
    const testing::Observers at;
    const struct {
        const Location* place;
        int16_t month, day;  // of 2026
        const char* event;
        int count;
    } cases[] = {
        // The new moon of 15 June 2026, 02:54 UT, is on 14 June in New York's standard time; the old
        // crescent is still seen at dawn that day.
        {&at.newYork, 6, 14, "Last old crescent at local dawn", 1},
        {&at.newYork, 6, 13, "Last old crescent at local dawn", 0},
        // At Greenwich the new crescent is already seen at dusk on 15 June.
        {&at.greenwich, 6, 15, "First new crescent at local dusk", 1},
        {&at.greenwich, 6, 16, "First new crescent at local dusk", 0},
        // The new moon of 16 May 2026, 22:01 in Jerusalem: the old crescent at dawn that day.
        {&at.jerusalem, 5, 16, "Last old crescent at local dawn", 1},
        {&at.jerusalem, 5, 15, "Last old crescent at local dawn", 0},
    };
    AdjustDSTChecked = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place->ShortName + " " + std::to_string(c.month) + "-" + std::to_string(c.day));
        CurrentLocation = *c.place;
        EXPECT_EQ(Find(Events(2026, c.month, c.day), c.event), c.count);
    }
}

TEST_F(LunarPanelTest, MoonriseAndMoonsetInTimeOrder) {
    for (int16_t d = 1; d <= 28; ++d) {
        const auto events = Events(2024, 3, d);
        std::vector<std::string> times;
        for (const auto& e : events)
            if (e.second.rfind("Local Moon", 0) == 0) {
                times.push_back(e.first.substr(0, 5));
                EXPECT_NE(e.second.find(", phase "), std::string::npos);
                EXPECT_NE(e.second.find(", azimuth "), std::string::npos);
            }
        EXPECT_GE(times.size(), 1u) << d;
        EXPECT_LE(times.size(), 2u) << d;
        if (times.size() == 2) {
            EXPECT_LT(times[0], times[1]) << d;
        }
    }
}

}  // namespace
}  // namespace orv::lunar
