// Helpers shared by the lunar tests: reading the published tables and the ephemeris fixture, and
// turning Julian Days into moments of the current day numbering.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/state.h"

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

}  // namespace orv::testing
