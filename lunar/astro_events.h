// The lunar and solar events report, as tab-delimited text or comma-separated values: one row per
// lunation (new moon, node, visible crescents, quarters, full moon, Yerm date, lunation length)
// from the lunation of the displayed moment, or one row per Gregorian year (the Sun at the cardinal
// longitudes and between them, the full moons after the equinoxes and solstices, Olympiads) from
// the year of the displayed moment. Every moment is a day number with its fraction.
#pragma once

#include <cstdint>
#include <string>

namespace orv::lunar {

// A universal-time moment as the report writes it: the Julian Day under the Julian Day
// numbering, else the locale's standard time in the current numbering; rounded to the second and
// written with up to 15 significant digits.
std::string AstroEvent(double moment);

// The angle between the Moon's longitude and a node's, in (-180, 180].
double NodeSeparation(double moonLongitude, double nodeLongitude);
// "A + 3° 12'" / "D - 10° 0'" when the Moon lies within Limit degrees of the ascending (A) or
// descending (D) node, else "".
std::string NodeText(double moonLongitude, double ascendingNode, double limit);

// Writes the report after asking for its file: a lunar table over Months lunations when
// Description contains "months", else a solar table over Months years (at least 2). True when a
// file was written.
bool AstroEvents(const std::string& description, int32_t months);

}  // namespace orv::lunar
