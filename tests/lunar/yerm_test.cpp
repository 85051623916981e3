// Yerm dates, their text and events, the yerm and era jumps, the month grid's view and the
// information box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/day_numbering.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/label_ref.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "lunar/lunar_panel.h"
#include "lunar/lunar_test_support.h"
#include "lunar/lunations.h"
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

TEST_F(YermTest, GridShowsOneCivilDayPerYermDayWhateverTheTime) {
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive);
        if (progressive) UseProgressiveFile();
        const double civil = progressive ? 100700 : Floor(CycleStart(21)) + 601;
        CurrentMoment = civil;
        const ViewDate at0 = YermViewDate(record_);
        // Day 1's civil day, with Monday in column 0.
        const double firstDay = civil - (at0.day - 1);
        EXPECT_EQ(at0.column, (DayOfWeek(firstDay) + 6) % 7);
        for (double t : {0.25, 0.49, 0.5, 0.625, 0.99}) {
            CurrentMoment = civil + t;
            const ViewDate v = YermViewDate(record_);
            EXPECT_EQ(v.year, at0.year) << t;
            EXPECT_EQ(v.month, at0.month) << t;
            EXPECT_EQ(v.day, at0.day) << t;
            EXPECT_EQ(v.column, at0.column) << t;
            // A click on the highlighted cell keeps the day, whatever the time of day.
            EXPECT_EQ(YermViewToFixed(record_, v.year, v.month, v.day), civil) << t;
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
