// The coefficient tables in the program equal the published tables in data/astro/, row by row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "astro/astro_tables.h"

namespace orv {
namespace {

using Row = std::vector<std::string>;

// Rows of a CSV file without its header line; quoted fields may hold commas.
std::vector<Row> ReadCsv(const std::string& name) {
    // The path is fixed at build time by ORV_SOURCE_DIR. A failed open is only an EXPECT, so a
    // missing file gives zero rows and the caller's size assertion then fails.
    std::ifstream in(std::string(ORV_SOURCE_DIR) + "/data/astro/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<Row> rows;
    std::string line;
    // Drops the header line. If the file is empty, the loop below never runs.
    std::getline(in, line);
    while (std::getline(in, line)) {
        // Skips blank lines, so a trailing newline adds no empty row.
        if (line.empty()) continue;
        Row row;
        std::string field;
        bool quoted = false;
        for (char ch : line) {
            // Quote characters toggle the state and are never stored, so a doubled quote inside a
            // field adds nothing to it.
            if (ch == '"') quoted = !quoted;
            else if (ch == ',' && !quoted) row.push_back(field), field.clear();
            else field += ch;
        }
        // The last field has no comma after it, so it is pushed here. A line ending in a comma
        // therefore gets an empty last field.
        row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

// strtod must use up the whole text: "12" passes, while "12x", "12 " and "" each fail the check.
// The parsed value (0 for "") is still returned.
double Number(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    EXPECT_TRUE(end && *end == '\0' && !text.empty()) << "not a number: '" << text << "'";
    return v;
}

TEST(AstroTables, NutationEqualsTable22A) {
    const auto rows = ReadCsv("nutation_22A.csv");
    // This is an ASSERT so that the indexing below stays in range for both the rows and the table.
    ASSERT_EQ(rows.size(), NutationTerms.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const NutationTerm& t = NutationTerms[i];
        // Row numbers start at 1 and count data lines only, not the header.
        SCOPED_TRACE("row " + std::to_string(i + 1));
        // Exact equality requires each table entry to be the same double that the CSV text parses
        // to.
        EXPECT_EQ(t.d, Number(rows[i][0]));
        EXPECT_EQ(t.m, Number(rows[i][1]));
        EXPECT_EQ(t.mprime, Number(rows[i][2]));
        EXPECT_EQ(t.f, Number(rows[i][3]));
        EXPECT_EQ(t.omega, Number(rows[i][4]));
        EXPECT_EQ(t.coefficient, Number(rows[i][5]));
        EXPECT_EQ(t.rate, Number(rows[i][6]));
    }
}

TEST(AstroTables, DeltaTErasEqualEspenakMeeus) {
    const auto rows = ReadCsv("deltat_espenak_meeus.csv");
    ASSERT_EQ(rows.size(), DeltaTEras.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const DeltaTEra& e = DeltaTEras[i];
        SCOPED_TRACE("era " + rows[i][0] + " to " + rows[i][1]);
        EXPECT_EQ(e.start, Number(rows[i][0]));
        EXPECT_EQ(e.end, Number(rows[i][1]));
        // Columns 3 to 10 hold c0 to c7. Column 2 holds the argument text that is checked below.
        for (int k = 0; k < 8; ++k) EXPECT_EQ(e.c[k], Number(rows[i][3 + k])) << "c" << k;
        // The argument column names the origin and the scale: "u=(y-1820)/100", "t=y-1600", "u=y/100".
        std::ostringstream arg;
        // Only the first letter of the column is copied, so the check covers origin and scale. For
        // example, origin 0 with scale 1 rebuilds "u=y".
        arg << rows[i][2][0] << '=';
        const bool scaled = e.scale != 1;
        if (e.origin == 0) arg << 'y';
        else arg << (scaled ? "(" : "") << "y-" << e.origin << (scaled ? ")" : "");
        if (scaled) arg << '/' << e.scale;
        EXPECT_EQ(arg.str(), rows[i][2]);
    }
}

TEST(AstroTables, MeanEquinoxPolynomialsEqualTables27AAnd27B) {
    const struct {
        const char* file;
        const std::array<MeanEquinoxPolynomial, 4>& table;
    } tables[] = {{"equinox_27A.csv", MeanEquinoxTableA}, {"equinox_27B.csv", MeanEquinoxTableB}};
    const char* events[] = {"march_equinox", "june_solstice", "september_equinox", "december_solstice"};
    for (const auto& t : tables) {
        const auto rows = ReadCsv(t.file);
        // Each file holds one row per event. Column 0 is the event name, columns 2 to 6 are the
        // five coefficients, and column 1 is not compared.
        ASSERT_EQ(rows.size(), 4u) << t.file;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(rows[i][0], events[i]) << t.file;
            for (int k = 0; k < 5; ++k) EXPECT_EQ(t.table[i][k], Number(rows[i][2 + k])) << t.file << " row " << i;
        }
    }
}

TEST(AstroTables, PeriodicTermsEqualTable27C) {
    const auto rows = ReadCsv("equinox_27C.csv");
    ASSERT_EQ(rows.size(), EquinoxPeriodicTerms.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(EquinoxPeriodicTerms[i].a, Number(rows[i][0])) << "row " << i;
        EXPECT_EQ(EquinoxPeriodicTerms[i].b, Number(rows[i][1])) << "row " << i;
        EXPECT_EQ(EquinoxPeriodicTerms[i].c, Number(rows[i][2])) << "row " << i;
    }
}

TEST(AstroTables, SolarLongitudeSeriesEndsAsPublished) {
    // The series is not in data/astro; its first, last and largest-rate rows pin the transcription.
    EXPECT_EQ(SolarLongitudeTerms.front().amplitude, 403406);
    EXPECT_EQ(SolarLongitudeTerms.front().phase, 270.54861);
    EXPECT_EQ(SolarLongitudeTerms.front().rate, 0.9287892);
    EXPECT_EQ(SolarLongitudeTerms[10].rate, 445267.1117);
    EXPECT_EQ(SolarLongitudeTerms.back().amplitude, 10);
    EXPECT_EQ(SolarLongitudeTerms.back().phase, 146.1);
    EXPECT_EQ(SolarLongitudeTerms.back().rate, 90073.778);
    // The sum of all amplitudes also covers the rows between the ones pinned above.
    long sum = 0;
    for (const auto& t : SolarLongitudeTerms) sum += t.amplitude;
    EXPECT_EQ(sum, 842879);
}

}  // namespace
}  // namespace orv
