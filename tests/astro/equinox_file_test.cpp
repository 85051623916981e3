// The optional equinox data file: reading, validation of its header, the out-of-range message,
// and the computed fallback.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "almanac/startup_state.h"
#include "astro/astro_state.h"
#include "astro/equinox_file.h"
#include "astro/seasons.h"
#include "astro/solar.h"
#include "astro/time_scales.h"
#include "foundation/day_numbering.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Appends doubles as little-endian bytes.
void PutDoubles(std::vector<unsigned char>& out, std::initializer_list<double> values) {
    for (double v : values) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
}

// Rata die of 1 January of a year (year >= 1), whatever the day numbering in force.
double Jan1RataDie(int year) {
    const int y = year - 1;
    return 365.0 * y + y / 4 - y / 100 + y / 400 + 1;
}

// TT moment (rata die) that the fixture stores for a year and a season: easy to recognise and
// inside its year (the reader refuses a moment outside it).
double Stored(int year, int season) { return Jan1RataDie(year) + 79 + season + 0.25; }

class EquinoxFile : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        folder_ = fs::temp_directory_path() / ("orv_equinox_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        platform_->programFolder = folder_.string();
    }
    void TearDown() override {
        ResetSharedState();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // A data file for years first..last with epoch 1 (rata die); extra trailing bytes or a
    // header that lies about the range come from the arguments.
    void Write(double first, double last, int firstStored, int lastStored, size_t cutBytes = 0,
               double epoch = 1) {
        std::vector<unsigned char> bytes;
        PutDoubles(bytes, {first, last, epoch, 0});
        for (int y = firstStored; y <= lastStored; ++y)
            PutDoubles(bytes, {Stored(y, 0), Stored(y, 90), Stored(y, 180), Stored(y, 270)});
        bytes.resize(bytes.size() - cutBytes);
        std::ofstream(folder_ / EquinoxFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    fs::path folder_;
    ScopedScriptedPlatform platform_;
};

TEST_F(EquinoxFile, ReadsEverySeasonOfEveryYear) {
    Write(2000, 2002, 2000, 2002);
    const struct {
        int32_t year;
        double lambda;
        int storedYear, storedSeason;
    } cases[] = {
        {2000, 0, 2000, 0},      {2000, 90, 2000, 90},   {2001, 180, 2001, 180}, {2002, 270, 2002, 270},
        {2001, 360, 2001, 0},    // 360 is the March equinox of the same record
        {2002, -270, 2001, 270},  // a negative longitude is the year before
        {2001, -0.0, 2001, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SolexEquinoxSolstice(c.year, c.lambda),
                         DynamicalToUniversal(Stored(c.storedYear, c.storedSeason)))
            << c.year << " " << c.lambda;
    }
    EXPECT_EQ(EqSolstFile, 1);
    EXPECT_EQ(EqSolstHeader.field[0], 2000);
    EXPECT_TRUE(platform_->messages.empty());
}

TEST_F(EquinoxFile, StoredMomentsMoveToTheCurrentNumbering) {
    Write(2000, 2000, 2000, 2000);
    GregorianEpoch = -730484;
    SetFixedEpoch(1, 1, "test");
    SetDeltaTDisabled(true);
    EXPECT_EQ(SolexEquinoxSolstice(2000, 90), Stored(2000, 90) + (-730484 - 1));
}

TEST_F(EquinoxFile, YearOutsideTheFileIsRefused) {
    Write(1900, 2100, 1900, 2100);
    EXPECT_EQ(SolexEquinoxSolstice(1899, 0), Never);
    EXPECT_EQ(SolexEquinoxSolstice(1900, -90), Never);  // the June solstice of 1899
    EXPECT_EQ(SolexEquinoxSolstice(2101, 270), Never);
    ASSERT_EQ(platform_->messages.size(), 3u);
    const MessageRequest& first = platform_->messages[0];
    EXPECT_EQ(first.title, "Year Out-of-Range");
    EXPECT_EQ(first.icon, MsgIcon::Critical);
    EXPECT_EQ(first.buttons, MsgButtons::OK);
    EXPECT_EQ(first.text,
              "Requested year 1899 is prior to the earliest year 1900 in the SOLEX \"EqSolstDE421.dat\" database.");
    EXPECT_EQ(platform_->messages[1].text, first.text);
    EXPECT_EQ(platform_->messages[2].text,
              "Requested year 2101 is after the last year 2100 in the SOLEX \"EqSolstDE421.dat\" database.");
    // The first and the last year are read.
    EXPECT_EQ(SolexEquinoxSolstice(1900, 0), DynamicalToUniversal(Stored(1900, 0)));
    EXPECT_EQ(SolexEquinoxSolstice(2100, 270), DynamicalToUniversal(Stored(2100, 270)));
    EXPECT_EQ(platform_->messages.size(), 3u);
}

TEST_F(EquinoxFile, UnsoundFilesCountAsAbsent) {
    const struct {
        const char* what;
        double first, last;
        int firstStored, lastStored;
        size_t cut;
        double epoch;
    } cases[] = {
        {"truncated record", 2000, 2002, 2000, 2002, 5, 1},
        {"header claims more years", 2000, 2005, 2000, 2002, 0, 1},
        {"header claims fewer years", 2000, 2001, 2000, 2002, 0, 1},
        {"first after last", 2002, 2000, 2000, 2002, 0, 1},
        {"fractional year", 2000.5, 2002.5, 2000, 2002, 0, 1},
        {"year not a number", std::nan(""), 2002, 2000, 2002, 0, 1},
        {"epoch not a number", 2000, 2002, 2000, 2002, 0, std::nan("")},
        {"header only half there", 2000, 2000, 2000, 1999, 20, 1},
    };
    for (const auto& c : cases) {
        ResetSharedState();
        Write(c.first, c.last, c.firstStored, c.lastStored, c.cut, c.epoch);
        const double computed = SolarLongitudeAfter(MeanSolarYearToMoment(2001), 90);
        EXPECT_EQ(SolexEquinoxSolstice(2001, 90), computed) << c.what;
        EXPECT_EQ(EqSolstFile, -1) << c.what;
    }
    EXPECT_TRUE(platform_->messages.empty());
}

TEST_F(EquinoxFile, RecordsThatAreNotNumbersOrOutsideTheirYearGiveTheComputedMoment) {
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        double moment;  // stored for year 2001 as its June solstice
    } cases[] = {
        {"not a number", std::nan("")},
        {"infinite", infinity},
        {"minus infinity", -infinity},
        {"a year early", Stored(2000, 90)},
        {"a year late", Stored(2002, 90)},
        {"the last instant before the year", Jan1RataDie(2001) - 1e-6},
        {"the next year's first instant", Jan1RataDie(2002)},
        {"huge", 1e300},
    };
    for (const auto& c : cases) {
        ResetSharedState();
        std::vector<unsigned char> bytes;
        PutDoubles(bytes, {2000, 2002, 1, 0});
        PutDoubles(bytes, {Stored(2000, 0), Stored(2000, 90), Stored(2000, 180), Stored(2000, 270)});
        PutDoubles(bytes, {Stored(2001, 0), c.moment, Stored(2001, 180), Stored(2001, 270)});
        PutDoubles(bytes, {Stored(2002, 0), Stored(2002, 90), Stored(2002, 180), Stored(2002, 270)});
        std::ofstream(folder_ / EquinoxFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const double computed = SolarLongitudeAfter(MeanSolarYearToMoment(2001), 90);
        EXPECT_EQ(SolexEquinoxSolstice(2001, 90), computed) << c.what;
        EXPECT_FALSE(ReadEquinoxRecord(2001)) << c.what;
        // The sound records around it are still read.
        EXPECT_EQ(SolexEquinoxSolstice(2002, 90), DynamicalToUniversal(Stored(2002, 90) + GregorianEpoch - 1)) << c.what;
    }
    // The first and last instants inside the year are accepted.
    for (const double inside : {Jan1RataDie(2001), Jan1RataDie(2002) - 1e-6}) {
        ResetSharedState();
        std::vector<unsigned char> bytes;
        PutDoubles(bytes, {2001, 2001, 1, 0});
        PutDoubles(bytes, {inside, inside, inside, inside});
        std::ofstream(folder_ / EquinoxFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        SolexEquinoxSolstice(2001, 0);
        EXPECT_TRUE(ReadEquinoxRecord(2001)) << inside;
    }
}

TEST_F(EquinoxFile, AbsentFileIsRememberedForTheRun) {
    const double computed = SolarLongitudeAfter(MeanSolarYearToMoment(2000), 0);
    EXPECT_EQ(SolexEquinoxSolstice(2000, 0), computed);
    EXPECT_EQ(EqSolstFile, -1);
    Write(2000, 2002, 2000, 2002);  // put in place too late
    EXPECT_EQ(SolexEquinoxSolstice(2000, 0), computed);
    EXPECT_EQ(EqSolstFile, -1);
    // A folder of that name is no file either.
    ResetSharedState();
    fs::remove(folder_ / EquinoxFileName);
    fs::create_directory(folder_ / EquinoxFileName);
    EXPECT_EQ(SolexEquinoxSolstice(2000, 0), computed);
    EXPECT_EQ(EqSolstFile, -1);
}

TEST_F(EquinoxFile, SeasonMomentUsesTheFileOnceOpen) {
    Write(2000, 2002, 2000, 2002);
    // Before the file is opened the season moment is computed.
    const double computed = SeasonMoment(2001, 90, 0);
    EXPECT_NEAR(computed, JDToFixed(2452082.5), 1.0);  // about 21 June 2001
    SolexEquinoxSolstice(2001, 0);
    ASSERT_EQ(EqSolstFile, 1);
    EXPECT_EQ(SeasonMoment(2001, 90, 0.5), DynamicalToUniversal(Stored(2001, 90)) + 0.5);
    EXPECT_EQ(SeasonMoment(2002, -180, 0), DynamicalToUniversal(Stored(2001, 180)));
    // Other longitudes are still computed.
    EXPECT_NEAR(SeasonMoment(2001, 45, 0), JDToFixed(2452034.5), 2.0);  // about 4 May 2001
    // Out of the file's range the message comes and the never value is passed on.
    EXPECT_GE(SeasonMoment(2003, 0, 0), Never);
    EXPECT_EQ(platform_->messages.size(), 1u);
}

}  // namespace
}  // namespace orv
