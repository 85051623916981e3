// The events of one oriental year as a report file: one row for every day from New Year to the eve
// of the next on which a festival, a month start, a solar term or (Korean variant) an
// earth-dominant day falls, with the Gregorian and Symmetry dates, the oriental month and day and,
// as asked, the sexagenary day.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "lunar/oriental.h"

namespace orv::oriental {

// The Symmetry calendar's share of the report: the Symmetry window's caption and the short
// Symmetry date of a fixed day. With no date function the report has no Symmetry column and no
// Symmetry line.
struct SymmetryColumn {
    std::string caption;
    std::function<std::string(double)> shortDate;
};

// "Zur454" from a caption such as "52/293 Symmetry454 (start Monday), Leap Week end December":
// the text after the first blank, up to the next blank, with every "metry" removed.
std::string SymmetryShortName(const std::string& caption);

// Writes the report of the oriental year that holds the record `current` (its Cycle, Year,
// WesternYear and EraYear) after asking for the file. with60dayCycle 0 writes no sexagenary-day
// column, any other value adds it, a negative one with the stem-branch names. True when the file
// was written.
bool ReportEvents(const OrientRecord& current, int16_t with60dayCycle, const SymmetryColumn& symmetry);

}  // namespace orv::oriental
