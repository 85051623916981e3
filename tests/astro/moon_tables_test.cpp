// The compiled coefficient tables must equal the published ones row for row.
#include <gtest/gtest.h>

#include <string>

#include "astro/moon_tables.h"
#include "astro/moon_test_support.h"

namespace orv {
namespace {

using testing::ReadCsvRows;
namespace tables = lunar::tables;

// The macro is a string literal, so it joins the folder text at compile time; the name is appended
// at run time.
std::string DataPath(const char* name) { return std::string(ORV_SOURCE_DIR "/data/astro/") + name; }

TEST(MoonTables, LongitudeAndDistanceTermsMatchPublishedTable) {
    const auto rows = ReadCsvRows(DataPath("moon_47A.csv"));
    // ASSERT stops the test when the counts differ, so the loop below never indexes past the
    // compiled table.
    ASSERT_EQ(rows.size(), tables::LongitudeDistanceTerms.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& t = tables::LongitudeDistanceTerms[i];
        SCOPED_TRACE("row " + std::to_string(i + 1));
        // Columns 0 to 3 are the multipliers of D, M, M' and F, compared against the table row
        // with the same index.
        EXPECT_EQ(t.d, std::stoi(rows[i][0]));
        EXPECT_EQ(t.m, std::stoi(rows[i][1]));
        EXPECT_EQ(t.mPrime, std::stoi(rows[i][2]));
        EXPECT_EQ(t.f, std::stoi(rows[i][3]));
        // The two coefficients are integers read with stol, so a row must match to the last digit.
        EXPECT_EQ(t.longitude, std::stol(rows[i][4]));
        EXPECT_EQ(t.distance, std::stol(rows[i][5]));
    }
}

TEST(MoonTables, LatitudeTermsMatchPublishedTable) {
    const auto rows = ReadCsvRows(DataPath("moon_47B.csv"));
    ASSERT_EQ(rows.size(), tables::LatitudeTerms.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& t = tables::LatitudeTerms[i];
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(t.d, std::stoi(rows[i][0]));
        EXPECT_EQ(t.m, std::stoi(rows[i][1]));
        EXPECT_EQ(t.mPrime, std::stoi(rows[i][2]));
        EXPECT_EQ(t.f, std::stoi(rows[i][3]));
        // Column 4 holds the single latitude coefficient.
        EXPECT_EQ(t.latitude, std::stol(rows[i][4]));
    }
}

// The published list holds 25 terms; the one in the node alone is kept apart from the 24 in
// M, M' and F, in the published order.
TEST(MoonTables, NewMoonTermsMatchPublishedTable) {
    const auto rows = ReadCsvRows(DataPath("newmoon_49.csv"));
    // One CSV row is the node term, which has no entry in NewMoonTerms, hence the extra row.
    ASSERT_EQ(rows.size(), tables::NewMoonTerms.size() + 1);
    std::size_t next = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const double coefficient = std::stod(rows[i][0]);
        // A nonzero column 5 marks that node term; it must carry no eccentricity power, and the OR
        // of the three multipliers is zero only when each is zero.
        if (std::stoi(rows[i][5]) != 0) {
            EXPECT_EQ(tables::NewMoonNodeCoefficient, coefficient);
            EXPECT_EQ(std::stoi(rows[i][1]), 0);
            EXPECT_EQ(std::stoi(rows[i][2]) | std::stoi(rows[i][3]) | std::stoi(rows[i][4]), 0);
            continue;
        }
        // Guards the index if the file has no node row and so one row too many for the table.
        ASSERT_LT(next, tables::NewMoonTerms.size());
        const auto& t = tables::NewMoonTerms[next++];
        // Doubles are compared exactly, so the compiled literal must round to the same double as
        // the CSV text.
        EXPECT_EQ(t.coefficient, coefficient);
        EXPECT_EQ(t.ePower, std::stoi(rows[i][1]));
        EXPECT_EQ(t.m, std::stoi(rows[i][2]));
        EXPECT_EQ(t.mPrime, std::stoi(rows[i][3]));
        EXPECT_EQ(t.f, std::stoi(rows[i][4]));
    }
    // Confirms every table term was matched in order.
    EXPECT_EQ(next, tables::NewMoonTerms.size());
}

TEST(MoonTables, PlanetaryTermsMatchPublishedTable) {
    const auto rows = ReadCsvRows(DataPath("newmoon_49_additional.csv"));
    ASSERT_EQ(rows.size(), tables::PlanetaryTerms.size() + 1);
    // The first row is A1, the only term with a squared-centuries coefficient; the rest map
    // one-to-one onto PlanetaryTerms.
    EXPECT_EQ(rows[0][0], "A1");
    EXPECT_EQ(tables::NewMoonA1.amplitude, std::stod(rows[0][1]));
    EXPECT_EQ(tables::NewMoonA1.constant, std::stod(rows[0][2]));
    EXPECT_EQ(tables::NewMoonA1.rate, std::stod(rows[0][3]));
    EXPECT_EQ(tables::NewMoonA1SquaredCenturies, std::stod(rows[0][4]));
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto& t = tables::PlanetaryTerms[i - 1];
        SCOPED_TRACE(rows[i][0]);
        EXPECT_EQ(t.amplitude, std::stod(rows[i][1]));
        EXPECT_EQ(t.constant, std::stod(rows[i][2]));
        EXPECT_EQ(t.rate, std::stod(rows[i][3]));
        // Only A1 may carry a squared-centuries term.
        EXPECT_EQ(std::stod(rows[i][4]), 0.0);
    }
}

}  // namespace
}  // namespace orv
