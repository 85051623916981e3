// Helpers shared by the Moon and lunar-calendar tests: reading the published tables and the ephemeris fixture, and
// turning Julian Days into moments of the current day numbering.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/label_ref.h"
#include "foundation/location.h"
#include "foundation/state.h"
#include "support/scratch_folder.h"

namespace orv::testing {

// The rows of a CSV file, each split at commas, without the header and without comment lines.
inline std::vector<std::vector<std::string>> ReadCsvRows(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, ',')) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// The moment of a Julian Day (same time scale) in the current day numbering.
inline double MomentOfJD(double jd) { return jd - 2451545.0 + J2000; }
// The Julian Day of a moment of the current day numbering.
inline double JDOfMoment(double moment) { return moment - J2000 + 2451545.0; }

inline constexpr double Minute = 1.0 / 1440;

// Observers on standard time all year, at whose places some crescents of 2024 to 2026 are seen on a
// new moon's own date.
struct Observers {
    Location newYork = MakeLocation("NYC", "New York, NY", 40.7128, -74.006, 0, -5.0, true);
    Location greenwich = MakeLocation("Greenwich", "Greenwich Observatory, UK", 51.4778, 0, 0, 0, true);
    Location jerusalem = MakeLocation("Jerusalem", "Jerusalem, Israel", 31.78, 35.23, 754, 2, true);
};

// A label with fixed colours, standing for a window's colour source in posted events.
class FixedColorLabel : public LabelRef {
public:
    std::string Caption() const override { return ""; }
    std::string Tag() const override { return ""; }
    std::string ToolTip() const override { return ""; }
    std::string Name() const override { return "MoonPhase"; }
    int32_t BackColor() const override { return 0x123456; }
    int32_t ForeColor() const override { return 0x654321; }
    void SetBackColor(int32_t) override {}
    void SetForeColor(int32_t) override {}
    PanelColors* Panel() const override { return nullptr; }
};

}  // namespace orv::testing
