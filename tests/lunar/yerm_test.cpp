// Yerm dates, their text and events, the yerm and era jumps, the month grid's view and the
// information box.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "almanac/startup_state.h"
#include "astro/lunations.h"
#include "astro/moon_test_support.h"
#include "foundation/day_numbering.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/label_ref.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "lunar/lunar_panel.h"
#include "lunar/lunar_state.h"
#include "lunar/yerm.h"
#include "platform/testing/scripted_platform.h"

namespace orv::lunar {
namespace {

namespace fs = std::filesystem;

// A jump from a moment in a direction, and where it lands.
struct JumpCase {
    double from;
    int16_t direction;
    double to;
};

class YermTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
    // A progressive era file in rata die: era 0 of 25544 days (with a yerm zero) from day
    // 100000 at lunation 0, then era 1 of 25101 days.
    void UseProgressiveFile() {
        const std::string path = (folder_ / "eras.txt").string();
        std::ofstream out(path, std::ios::binary);
        out << "Test eras\r\n0\r\n1\r\n0\r\n100000\r\n125544\r\n150645\r\n";
        YermEraPath = path;
    }
    // The same, but era 1 (lunation 865 on, from day 125544) has 25544 days and so a yerm zero
    // too: its yerm 1 starts 443 days and 15 months after the era.
    void UseEraOneWithYermZero(const std::string& description = "Test eras") {
        const std::string path = (folder_ / "eras-one-zero.txt").string();
        std::ofstream out(path, std::ios::binary);
        out << description << "\r\n0\r\n1\r\n0\r\n100000\r\n125544\r\n151088\r\n";
        YermEraPath = path;
    }
    // Start of fixed-cycle era E (noon UT).
    static double CycleStart(int e) { return JDToFixed(1923278.0) + 25101.0 * e; }

    YermEraRecord record_;
    testing::FixedColorLabel label_;
    ScopedScriptedPlatform platform_;
    testing::ScratchFolder folder_{"orv_yermdates_"};
};

TEST_F(YermTest, FixedCycleDatesAndEvents) {
    const double e21 = CycleStart(21);
    const struct {
        double offset;
        const char* date;
        int16_t daysInMonth, monthsInYerm;
        const char* event;
    } cases[] = {
        {0, "21-01(01(01", 30, 17, "First Day of Cycle 21 = 52 yerms"},
        {0.49, "21-01(01(01", 30, 17, "First Day of Cycle 21 = 52 yerms"},
        {29, "21-01(01(30", 30, 17, ""},
        {30, "21-01(02(01", 29, 17, ""},
        {58, "21-01(02(29", 29, 17, ""},
        {472, "21-01(17(01", 30, 17, ""},
        {501, "21-01(17(30", 30, 17, ""},
        {502, "21-02(01(01", 30, 17, "First Day of Yerm 2 = 17 months"},
        {1004, "21-03(01(01", 30, 15, "First Day of Yerm 3 = 15 months"},
        {1446, "21-03(15(30", 30, 15, ""},
        {1447, "21-04(01(01", 30, 17, "First Day of Yerm 4 = 17 months"},
        {25100, "21-52(17(30", 30, 17, ""},
        {25101, "22-01(01(01", 30, 17, "First Day of Cycle 22 = 52 yerms"},
        {-0.01, "20-52(17(30", 30, 17, ""},
        {-21 * 25101.0 - 1, "-1-52(17(30", 30, 17, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EventsClear();
        const YermEraRecord r = FixedToYermRecord(record_, e21 + c.offset, &label_);
        EXPECT_EQ(YermDateString(r), c.date);
        EXPECT_EQ(r.DaysInMonth, c.daysInMonth);
        EXPECT_EQ(r.MonthsInYerm, c.monthsInYerm);
        EXPECT_EQ(YermEventText(r), c.event);
        if (*c.event) {
            ASSERT_EQ(EventsList().Count(), 1);
            EXPECT_EQ(EventsList().Row(1).cells[0], "Yerm Lunar ");
            EXPECT_EQ(EventsList().Row(1).cells[1], c.date);
            EXPECT_EQ(EventsList().Row(1).cells[2], c.event);
            EXPECT_EQ(EventsList().Row(1).backColor, 0x123456);
        } else {
            EXPECT_EQ(EventsList().Count(), 0);
        }
        // Every Yerm day converts back to the moment its day starts.
        EXPECT_DOUBLE_EQ(YermDateToFixed(record_, r.EraNumber, r.Yerm, r.Month, r.Day),
                         e21 + Floor(c.offset));
    }
}

TEST_F(YermTest, ProgressiveEraWithYermZero) {
    UseProgressiveFile();
    const struct {
        double moment;
        const char* date;
        const char* event;
    } cases[] = {
        {100000, "0+00(01(01", "First Day of Era 0 = 53 yerms"},
        {100000.99, "0+00(01(01", "First Day of Era 0 = 53 yerms"},
        {100442, "0+00(15(30", ""},
        {100443, "0+01(01(01", ""},  // yerm 1 of an era with a yerm zero posts nothing
        {100945, "0+02(01(01", "First Day of Yerm 2 = 17 months"},
        {125543, "0+52(17(30", ""},
        {125544, "1+01(01(01", "First Day of Era 1 = 52 yerms"},
        {99999, "-1+52(17(30", ""},  // before the file: era 0's length repeated
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const YermEraRecord r = FixedToYermRecord(record_, c.moment);
        EXPECT_EQ(YermDateString(r), c.date);
        EXPECT_EQ(YermEventText(r), c.event);
        EXPECT_DOUBLE_EQ(YermDateToFixed(record_, r.EraNumber, r.Yerm, r.Month, r.Day), Floor(c.moment));
    }
}

TEST_F(YermTest, LunationsToYermDates) {
    // The 49 months of the first subcycle of cycle 21: 17 + 17 + 15, each from its first day.
    const double first = -17889 + 21 * 850;
    std::vector<int16_t> months;
    for (int i = 0; i < 49; ++i) {
        const YermEraRecord r = LunationToYermRecord(record_, first + i);
        EXPECT_EQ(r.Day, 1);
        EXPECT_EQ(r.Yerm, 1 + i / 17);
        months.push_back(r.Month);
    }
    std::vector<int16_t> expected;
    for (int n : {17, 17, 15})
        for (int16_t m = 1; m <= n; ++m) expected.push_back(m);
    EXPECT_EQ(months, expected);
    EXPECT_EQ(YermDateString(LunationToYermRecord(record_, first + 0.5)), "21-01(01(16");
    EXPECT_EQ(YermDateString(LunationToYermRecord(record_, first + 1.5)), "21-01(02(16");  // 29 x 0.5 + 1 = 15.5 -> 16
    EXPECT_EQ(YermDateString(LunationToYermRecord(record_, first - 1)), "20-52(17(01");
    EXPECT_EQ(record_.DateMoment, Never);
}

TEST_F(YermTest, JumpYermInTheFixedCycle) {
    const double e = CycleStart(21);
    const JumpCase cases[] = {
        {e + 502, -1, e},                 // first day of yerm 2: back a 17-month yerm
        {e + 1447, -1, e + 1004},         // first day of yerm 4: back over the 15-month yerm 3
        {e, -1, e - 502},                 // first day of yerm 1: the previous cycle's last yerm
        {e + 600.125, -1, e + 502},       // 15:00 inside yerm 2: its first day, at noon
        {e + 600.125, 1, e + 1004},       // ... and the next yerm, at noon
        {e + 25101 - 502, 1, e + 25101},  // yerm 52 to yerm 1 of the next cycle
        {e + 1004, 1, e + 1447},          // a 15-month yerm is 443 days
        {e + 0.3, -1, e - 502},           // 19:12 of the first day of yerm 1
    };
    for (const auto& c : cases) {
        CurrentMoment = c.from;
        JumpYerm(record_, c.direction);
        EXPECT_DOUBLE_EQ(CurrentMoment, c.to) << c.from - e << " " << c.direction;
    }
}

TEST_F(YermTest, JumpYermInAnEraWithYermZero) {
    UseProgressiveFile();
    const JumpCase cases[] = {
        {100443, -1, 100000},     // yerm 1 back to yerm 0: 443 days
        {100000, -1, 99498},      // yerm 0 back to the previous era's last yerm: 502 days
        {100005.7, 1, 100443},    // from 16:48 in yerm 0 to yerm 1, at midnight
        {100500.25, -1, 100443},  // inside yerm 1 to its first day
    };
    for (const auto& c : cases) {
        CurrentMoment = c.from;
        JumpYerm(record_, c.direction);
        EXPECT_DOUBLE_EQ(CurrentMoment, c.to) << c.from << " " << c.direction;
    }
}

TEST_F(YermTest, JumpsStartFromTheDisplayedMoment) {
    // A report left a far lunation in the record; the jump still starts from CurrentMoment.
    const double e = CycleStart(21);
    LunationToYermRecord(record_, 40000.5);
    CurrentMoment = e + 502;
    JumpYerm(record_, -1);
    EXPECT_DOUBLE_EQ(CurrentMoment, e);
    LunationToYermRecord(record_, -30000);
    CurrentMoment = e + 1000.3;
    JumpYermEra(record_, -1);
    EXPECT_DOUBLE_EQ(CurrentMoment, e);
}

TEST_F(YermTest, JumpYermEra) {
    const double e = CycleStart(21);
    const JumpCase cases[] = {
        {e + 1000.3, -1, e}, {e, -1, e - 25101}, {e + 5, 1, e + 25101}, {e, 1, e + 25101},
    };
    for (const auto& c : cases) {
        CurrentMoment = c.from;
        JumpYermEra(record_, c.direction);
        EXPECT_DOUBLE_EQ(CurrentMoment, c.to) << c.from - e << " " << c.direction;
    }
}

TEST_F(YermTest, MonthGridNamesAndDays) {
    CurrentMoment = CycleStart(21) + 10;
    YermViewDate(record_);
    const std::vector<std::string> zero = YermMonthNames(record_, 0);  // the previous cycle's yerm 52
    ASSERT_EQ(zero.size(), 17u);
    EXPECT_EQ(zero.front(), "Month 1 of 17");
    EXPECT_EQ(zero.back(), "Month 17 of 17");
    EXPECT_EQ(record_.EraNumber, 20);
    FixedToYermRecord(record_, CurrentMoment);
    EXPECT_EQ(YermMonthNames(record_, 3).size(), 15u);
    EXPECT_EQ(YermMonthNames(record_, 3)[2], "Month 3 of 15");

    const struct {
        int32_t yerm;
        int16_t month, day;
        const char* date;
    } cases[] = {
        {5, 17, 3, "21-05(17(03"}, {6, 17, 1, "21-06(15(01"},  // month 17 of a 15-month yerm is cut
        {53, 1, 1, "22-01(01(01"}, {0, 17, 30, "20-52(17(30"}, {1, 2, 30, "21-01(03(01"},
    };
    for (const auto& c : cases) {
        FixedToYermRecord(record_, CurrentMoment);
        const double midnight = YermViewToFixed(record_, c.yerm, c.month, c.day);
        EXPECT_EQ(midnight, Floor(midnight)) << c.date;
        EXPECT_EQ(FixedToYermString(midnight), c.date);
        EXPECT_EQ(FixedToYermString(midnight - 0.5), c.date);  // the day began at noon before
    }
    std::array<std::string, 7> full, abbrev;
    YermDayNames(full, abbrev);
    EXPECT_EQ(abbrev[0], "Moon");
    EXPECT_EQ(abbrev[6], "Soon");
    EXPECT_EQ(full[2], "Wensnight");
}

// The grid highlights the Yerm day the panel shows at every hour: in the fixed cycle a Yerm day
// runs from noon to noon, so from noon on both show the next day. Each Yerm day stands in the
// column of the civil day whose midnight it holds, the same column all month long, and a click on
// the highlighted day leaves the moment where it is.
TEST_F(YermTest, GridAndPanelShowTheSameYermDayAtEveryHour) {
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "fixed cycle");
        if (progressive) UseProgressiveFile();
        // 1000 days 53 days apart, across era boundaries (and, for the file, before and after it).
        const double first = progressive ? 95000 : Floor(CycleStart(21)) - 3000;
        YermEraRecord panel;
        std::map<std::tuple<int, int, int>, int> columnOfMonth;
        for (int k = 0; k < 1000; ++k) {
            const double civil = first + 53.0 * k;
            for (int h = 0; h < 24; ++h) {
                CurrentMoment = civil + h / 24.0;
                const YermEraRecord shown = FixedToYermRecord(panel, CurrentMoment);
                const ViewDate v = YermViewDate(record_);
                ASSERT_EQ(record_.EraNumber, shown.EraNumber) << civil << " " << h;
                ASSERT_EQ(v.year, shown.Yerm) << civil << " " << h;
                ASSERT_EQ(v.month, shown.Month) << civil << " " << h;
                ASSERT_EQ(v.day, shown.Day) << civil << " " << h;
                ASSERT_EQ(v.daysInMonth, shown.DaysInMonth);
                // The highlighted cell's column (Monday first) names the civil day whose midnight
                // the Yerm day holds: in the fixed cycle, after noon, the next one.
                const double named = !progressive && h >= 12 ? civil + 1 : civil;
                ASSERT_EQ((v.column + v.day - 1) % 7, (DayOfWeek(named) + 6) % 7) << civil << " " << h;
                const auto [it, inserted] =
                    columnOfMonth.try_emplace({shown.EraNumber, shown.Yerm, shown.Month}, v.column);
                ASSERT_EQ(it->second, v.column) << civil << " " << h;
                const double midnight = YermViewToFixed(record_, v.year, v.month, v.day);
                ASSERT_NEAR(YermClickMoment(record_, midnight, CurrentMoment), CurrentMoment, 1e-9)
                    << civil << " " << h;
            }
        }
    }
}

// A click on a grid day at any hour lands in that Yerm day at the same time of day.
TEST_F(YermTest, ClickOnADayKeepsTheTimeInsideThatDay) {
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "fixed cycle");
        if (progressive) UseProgressiveFile();
        const double civil = progressive ? 100700 : Floor(CycleStart(21)) + 601;
        for (double t : {0.0, 0.25, 0.49, 0.5, 0.625, 0.99}) {
            CurrentMoment = civil + t;
            const ViewDate v = YermViewDate(record_);
            for (int16_t day : {int16_t(1), int16_t(5), v.daysInMonth}) {
                const double landed = YermClickMoment(record_, YermViewToFixed(record_, v.year, v.month, day),
                                                      CurrentMoment);
                EXPECT_NEAR(Modulo(landed, 1), t, 1e-9) << t << " day " << day;
                const YermEraRecord r = FixedToYermRecord(record_, landed);
                EXPECT_EQ(r.Yerm, v.year);
                EXPECT_EQ(r.Month, v.month);
                EXPECT_EQ(r.Day, day) << t;
            }
        }
    }
}

TEST_F(YermTest, InformationBox) {
    FixedToYermRecord(record_, CycleStart(21) + 3);
    EXPECT_EQ(YermInfoTitle(record_), "Yerm Lunar Calendar");
    const std::string fixed = YermInfoText(record_);
    for (const char* line :
         {"\r\n\r\nThe active cycle 21 has 25101 days, 52 yerms (starting from yerm 1),\r\n17 subcycles "
          "(17+17+15=49 months per subcycle), and ends with\r\none 17-month yerm.\r\n\r\nThe cycle has 850 months "
          "and a mean month of 29+451/850 days\r\nor 29 days 12 hours 44 minutes 2+14/17 seconds.\r\n\r\nUse the "
          "'Report' --> 'Yerm Eras for Mean Lunar...' menu command\r\nto generate a progressive yerm era series for "
          "any selected locale."})
        EXPECT_NE(fixed.find(line), std::string::npos) << fixed;

    UseProgressiveFile();
    FixedToYermRecord(record_, 100010);
    EXPECT_EQ(YermInfoTitle(record_), "Progressive Yerm Era Calendar");
    const std::string progressive = YermInfoText(record_);
    for (const char* line :
         {"This progressive era variant uses the following era list:\r\n",
          "eras.txt\r\n\r\nDescription from first line of file:\r\nTest eras\r\n",
          "The active era 0 has 25544 days, 53 yerms (starting from yerm 0),\r\na 15-month yerm zero because its "
          "mean month is > 29+26/49 days,\r\n17 subcycles",
          "The era has 865 months and a mean month of 29+459/865 days\r\nor 29 days 12 hours 44 minutes "
          "6+162/173 seconds."})
        EXPECT_NE(progressive.find(line), std::string::npos) << line;
    FixedToYermRecord(record_, 200000);
    EXPECT_EQ(YermInfoTitle(record_), "Progressive Yerm Era Calendar (extrapolated)");
    EXPECT_NE(YermInfoText(record_).find("Extrapolated era 3 has 25101 days"), std::string::npos);
}

TEST_F(YermTest, CalendarWorksAtTheEdgesOfTheNumberedEras) {
    // Eras of one lone yerm (502 days) from an era 0 so far ahead that the day before the first
    // supported day starts era -32767: the file is used, and the calendar converts that day, jumps
    // to the era before it and pages the grid past it without a conversion error. One day
    // further, the supported days would need era -32768 and beyond, and the file is refused.
    const double before = MinFixedDay - 1.0;
    const double lunation = Floor(MomentToLunation(before)) - 1 + 32767.0 * 17;
    for (const double shift : {0.0, 1.0}) {
        SCOPED_TRACE(shift);
        const double start = before + 32767.0 * 502 + shift;
        const std::string path = (folder_ / ("edge" + NumberText(shift) + ".txt")).string();
        std::ofstream(path, std::ios::binary) << "Edge\r\n0\r\n1\r\n"
                                              << NumberText(lunation) << "\r\n"
                                              << NumberText(start) << "\r\n"
                                              << NumberText(start + 502) << "\r\n";
        YermEraPath = path;
        YermEraRecord r;
        ASSERT_NO_THROW(FixedToYermRecord(r, MinFixedDay));
        EXPECT_EQ(r.Progressive, shift == 0);
        if (!r.Progressive) continue;
        EXPECT_EQ(r.EraNumber, -32767);
        EXPECT_EQ(YermDateString(r), "-32767+1(01(02");
        CurrentMoment = MinFixedDay;
        EXPECT_NO_THROW(JumpYermEra(r, -1));
        EXPECT_NO_THROW(JumpYermEra(r, -1));
        EXPECT_DOUBLE_EQ(CurrentMoment, before - 502);
        FixedToYermRecord(r, MinFixedDay);
        EXPECT_NO_THROW(YermMonthNames(r, -2));
        EXPECT_NO_THROW(LunationToYermRecord(r, Floor(MomentToLunation(MinFixedDay))));
        EXPECT_NO_THROW(FixedToYermRecord(r, MaxFixedDay + 0.99));
        EXPECT_NO_THROW(YermInfoText(r));
    }
}

// ---- The further conversions ----------------------------------------------------------------

// Every lunation's Yerm month starts where its Yerm date (by LunationToYermRecord) starts by
// YermDateToFixed; the month arithmetic from era 0 (Tolvar) gives the same days, era after era.
TEST_F(YermTest, LunationsToTheStartsOfTheirMonths) {
    // Era 0 of the fixed cycle starts at noon of Julian Day 1923278 with lunation -17889.
    EXPECT_DOUBLE_EQ(LunationEraToFixed(record_, -17889), JDToFixed(1923278.0));
    EXPECT_DOUBLE_EQ(LunationEraToFixed(record_, -17889 + 850), JDToFixed(1923278.0) + 25101);
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "fixed cycle");
        if (progressive) UseProgressiveFile();
        const double zero = progressive ? 0 : -17889;
        // Eras -1, 0 and 1 (in the file: before it, era 0 with a yerm zero, era 1).
        for (double l = zero - 870; l < zero + 1720; ++l) {
            const YermEraRecord r = LunationToYermRecord(record_, l);
            const double start = YermDateToFixed(record_, r.EraNumber, r.Yerm, r.Month, 1);
            ASSERT_DOUBLE_EQ(LunationEraToFixed(record_, l), start) << l;
            ASSERT_DOUBLE_EQ(TolvarLunationToFixed(record_, l), start) << l;
        }
        // Half a month on: 30 days to a whole month.
        EXPECT_DOUBLE_EQ(LunationEraToFixed(record_, zero + 0.5), LunationEraToFixed(record_, zero) + 15);
    }
}

// Hebrew month counts (months elapsed since Tishrei of year 1) name the Yerm month that begins
// within two days of the Hebrew month.
TEST_F(YermTest, HebrewMonthCountsNameTheYermMonthOfTheSameMoon) {
    for (int32_t year = 5700; year <= 5800; year += 7)
        for (int32_t month : {1, 7, 10}) {
            const double hebrew = HebrewToFixed(year, month, 1);
            const int32_t h = ElapsedMonths19(year, month);
            const double yerm = HebrewLunationEraToFixed(record_, h);
            EXPECT_LE(std::fabs(yerm - hebrew), 2) << year << " " << month;
            const double civil = HCEMtoFixed(record_, h);
            EXPECT_EQ(civil, Floor(civil));
            EXPECT_LE(std::fabs(civil - hebrew), 2) << year << " " << month;
            const YermEraRecord r = HebrewMonthCountToYermRecord(record_, h);
            EXPECT_EQ(r.Day, 1);
            EXPECT_DOUBLE_EQ(YermDateToFixed(record_, r.EraNumber, r.Yerm, r.Month, 1), yerm);
        }
    // The first month of cycle 21, with its event.
    const double first = -17889 + 21 * 850 + 71233;
    EventsClear();
    EXPECT_EQ(YermDateString(HebrewMonthCountToYermRecord(record_, first, &label_)), "21-01(01(01");
    ASSERT_EQ(EventsList().Count(), 1);
    EXPECT_EQ(EventsList().Row(1).cells[2], "First Day of Cycle 21 = 52 yerms");
}

// The civil day of a month by 1447 days to 49 months stays within a day of the Yerm month's noon
// start: each era it begins at the midnight after that noon, its months have 29 or 30 days and an
// era has 25101 of them.
TEST_F(YermTest, MeanMonthArithmeticFollowsTheFixedCycle) {
    for (int era = -2; era <= 3; ++era) {
        SCOPED_TRACE(era);
        const double l0 = -17889 + 850.0 * era;
        EXPECT_DOUBLE_EQ(HCEMtoFixed(record_, l0 + 71233), CycleStart(era) + 0.5);
        EXPECT_DOUBLE_EQ(HCEMtoFixed(record_, l0 + 850 + 71233) - HCEMtoFixed(record_, l0 + 71233), 25101);
        double previous = HCEMtoFixed(record_, l0 + 71233);
        for (double l = l0 + 1; l < l0 + 850; ++l) {
            const double day = HCEMtoFixed(record_, l + 71233);
            ASSERT_DOUBLE_EQ(day, LunationEraToFixed(record_, l) + 0.5) << l - l0;
            ASSERT_TRUE(day - previous == 29 || day - previous == 30) << l - l0;
            previous = day;
        }
    }
}

// The civil day of every month of three eras is the midnight inside the first day of that month,
// as the month's Yerm date names it: by the date route, not by another month formula.
TEST_F(YermTest, MeanMonthArithmeticMatchesTheDateRouteInEveryMonth) {
    for (int era = 20; era <= 22; ++era) {
        const double l0 = -17889 + 850.0 * era;
        int early = 0;
        for (double l = l0; l < l0 + 850; ++l) {
            const YermEraRecord r = LunationToYermRecord(record_, l);
            ASSERT_EQ(r.Day, 1) << l - l0;
            const double first = YermDateToFixed(record_, r.EraNumber, r.Yerm, r.Month, 1);
            early += HCEMtoFixed(record_, l + 71233) != first + 0.5;
        }
        EXPECT_EQ(early, 0) << "era " << era;
    }
}

TEST_F(YermTest, YermDatesToLunations) {
    const double first = -17889 + 21 * 850;
    EXPECT_DOUBLE_EQ(YermDateToLunation(record_, 21, 1, 1, 1), first);
    EXPECT_DOUBLE_EQ(YermDateToLunation(record_, 21, 1, 1, 16), first + 0.5);
    EXPECT_DOUBLE_EQ(YermDateToLunation(record_, 21, 2, 1, 1), first + 17);
    EXPECT_DOUBLE_EQ(YermDateToLunation(record_, 21, 4, 1, 1), first + 49);
    EXPECT_DOUBLE_EQ(YermDateToLunation(record_, 21, 1, 2, 30), first + 1 + 29.0 / 29);  // runs into month 3
    UseProgressiveFile();
    EXPECT_DOUBLE_EQ(YermDateToLunation(record_, 0, 0, 1, 1), 0);
    EXPECT_DOUBLE_EQ(YermDateToLunation(record_, 0, 1, 1, 1), 15);
    EXPECT_DOUBLE_EQ(YermDateToLunation(record_, 1, 1, 1, 1), 865);
}

// Every date an era's yerms, months and days could name: the valid ones, by moments and by
// lunations alike, are exactly the dates of the era's days, one each.
TEST_F(YermTest, ValidYermDatesAreTheDatesOfTheEraDays) {
    using Date = std::tuple<int16_t, int16_t, int16_t>;
    const struct {
        const char* what;
        std::function<void()> use;
        int16_t era;
    } calendars[] = {
        {"fixed cycle", [] {}, 21},
        {"progressive era 0, with a yerm zero", [this] { UseProgressiveFile(); }, 0},
        {"progressive era 1, without one", [this] { UseProgressiveFile(); }, 1},
        {"progressive era 1, with a yerm zero", [this] { UseEraOneWithYermZero(); }, 1},
    };
    for (const auto& c : calendars) {
        SCOPED_TRACE(c.what);
        YermEraPath.clear();
        c.use();
        ComputeYermEra(record_, c.era, EraBy::Number);
        const double start = record_.EraStart;
        const int32_t days = record_.EraDays;
        std::set<Date> ofDays;
        for (int32_t d = 0; d < days; ++d) {
            const YermEraRecord r = FixedToYermRecord(record_, start + d);
            ASSERT_EQ(r.EraNumber, c.era) << d;
            ofDays.insert({r.Yerm, r.Month, r.Day});
        }
        ASSERT_EQ(ofDays.size(), static_cast<size_t>(days));
        std::set<Date> byMoment, byLunation;
        for (int16_t yerm = -1; yerm <= 54; ++yerm)
            for (int16_t month = 0; month <= 18; ++month)
                for (int16_t day = 0; day <= 31; ++day) {
                    if (IsValidYermDate(record_, c.era, yerm, month, day)) byMoment.insert({yerm, month, day});
                    if (IsValidYermLunation(record_, c.era, yerm, month, day)) byLunation.insert({yerm, month, day});
                }
        EXPECT_EQ(byMoment, ofDays);
        EXPECT_EQ(byLunation, ofDays);
    }
    const struct {
        int16_t yerm, month, day;
        bool valid;
    } cases[] = {{1, 1, 30, true},  {1, 1, 31, false},  {1, 2, 29, true},  {1, 2, 30, false},
                 {3, 15, 30, true}, {3, 16, 1, false},  {52, 17, 30, true}, {53, 1, 1, false},
                 {0, 1, 1, false},  {1, 0, 1, false},   {1, 1, 0, false}};
    YermEraPath.clear();
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidYermDate(record_, 21, c.yerm, c.month, c.day), c.valid)
            << c.yerm << "(" << c.month << "(" << c.day;
        EXPECT_EQ(IsValidYermLunation(record_, 21, c.yerm, c.month, c.day), c.valid);
    }
}

TEST_F(YermTest, OnlyTheStartOfAYermDayHasAValidDate) {
    const double e = CycleStart(21);  // noon
    EXPECT_TRUE(FixedHasValidYermDate(record_, e));
    EXPECT_TRUE(FixedHasValidYermDate(record_, e + 700));
    EXPECT_FALSE(FixedHasValidYermDate(record_, e + 0.5));  // the midnight inside the day
    EXPECT_FALSE(FixedHasValidYermDate(record_, e + 700.25));
    UseProgressiveFile();
    EXPECT_TRUE(FixedHasValidYermDate(record_, 100010));
    EXPECT_FALSE(FixedHasValidYermDate(record_, 100010.5));
}

// A lunation's moment by the era's mean month, set against the mean new moon of era 1's first
// lunation at the era's meridian and phase offset.
TEST_F(YermTest, LunationsToMomentsByTheMeanMonth) {
    // The fixed cycle's meridian is 30 degrees east: 2 hours.
    const double eraOne = -17889 + 850;
    EXPECT_NEAR(LunationEraToMoment(record_, eraOne), MeanNewMoonUT(eraOne) + 2.0 / 24, 1e-9);
    const double offset = EraOneMLCoffset;
    EXPECT_NE(offset, 0);
    EXPECT_NEAR(LunationEraToMoment(record_, eraOne + 10), CycleStart(1) + 10 * (29 + 451.0 / 850) - offset, 1e-9);
    // Centuries away the era's mean month stays within hours of the mean new moons.
    for (double l : {-17889.0, 0.0, 3000.0})
        EXPECT_NEAR(LunationEraToMoment(record_, l), MeanNewMoonUT(l) + 2.0 / 24, 0.25) << l;

    // An era file at Greenwich counted from the conjunction plus six hours.
    const std::string path = (folder_ / "six.txt").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << "Greenwich Observatory UK, UT at 0\xb0, Conjunction+6h\r\n0\r\n1\r\n0\r\n100000\r\n125544\r\n"
               "150645\r\n";
    }
    YermEraPath = path;
    EraOneMLCoffset = 0;
    EXPECT_NEAR(LunationEraToMoment(record_, 865), MeanNewMoonUT(865) + 0.25, 1e-9);
    // Once set, the offset is kept.
    EraOneMLCoffset = 3;
    EXPECT_DOUBLE_EQ(LunationEraToMoment(record_, 865), 125544 - 3);
}

// With a yerm zero in era 1, its yerm 1 begins 15 months into the era: the offset is set by the
// mean new moon of that month, not of the era's first, so moments stay on the mean new moons
// (within the hour that 15 mean months differ from the yerm zero's 443 days).
TEST_F(YermTest, LunationsToMomentsWhenEraOneHasAYermZero) {
    UseEraOneWithYermZero("Greenwich Observatory UK, UT at 0\xb0, Conjunction+6h");
    EraOneMLCoffset = 0;
    EXPECT_DOUBLE_EQ(YermDateToLunation(record_, 1, 1, 1, 1), 880);
    for (double l : {880.0, 865.0, 1000.0, 1700.0})
        EXPECT_NEAR(LunationEraToMoment(record_, l), MeanNewMoonUT(l) + 0.25, 0.05) << l;
    // An era away, by another era's mean month, within hours.
    EXPECT_NEAR(LunationEraToMoment(record_, 10), MeanNewMoonUT(10) + 0.25, 0.25);
}

TEST(VedicTithiTest, NamesAndFortnights) {
    const struct {
        double phase;
        const char* text;
    } cases[] = {
        {0, "Vedic Sukla Paksha Tithi 1 = Prathama"},
        {359, "Vedic Krishna Paksha Tithi 15 = Amavasya (new)"},
        {-1, "Vedic Krishna Paksha Tithi 15 = Amavasya (new)"},
        {90, "Vedic Sukla Paksha Tithi 8 = Ashtami"},
        {179.9, "Vedic Sukla Paksha Tithi 15 = Purnima (full)"},
        {180, "Vedic Krishna Paksha Tithi 1 = Prathama"},
        {-150, "Vedic Krishna Paksha Tithi 3 = Tritiya"},
        {347.9, "Vedic Krishna Paksha Tithi 14 = Chaturdasi"},
    };
    for (const auto& c : cases) EXPECT_EQ(VedicTithi(c.phase), c.text) << c.phase;
}

}  // namespace
}  // namespace orv::lunar
